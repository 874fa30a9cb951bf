#pragma once

namespace unpark {

// The kind of an advertisement.
enum class EmAdType { BANNER = 0, INTERSTITIAI = 1, REWARD = 2 };

}  // namespace unpark
