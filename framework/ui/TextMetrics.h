#pragma once
// An estimate of a text's unwrapped width, for sizing the boxes of floating hints: the widest line,
// with Latin letters at a little over half the font size and CJK characters at the full size.
#include <string_view>

namespace unpark {

class UIText;

float PreferredWidth(std::string_view utf8, float fontSize);
float PreferredWidth(const UIText& text);

}  // namespace unpark
