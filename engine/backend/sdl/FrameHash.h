#pragma once
// A 64-bit digest of everything a frame would draw: equal digests on two frames mean the second
// would draw the same picture, so a window can skip it.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace unpark {

class FrameHash {
 public:
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (; n >= 8; n -= 8, b += 8) {
      uint64_t w;
      std::memcpy(&w, b, 8);
      Word(w);
    }
    uint64_t tail = n;
    for (size_t i = 0; i < n; ++i) tail = (tail << 8) | b[i];
    Word(tail);
  }
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Text(std::string_view s) { Bytes(s.data(), s.size()); }
  uint64_t digest() const { return h_; }

 private:
  void Word(uint64_t w) {
    h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace unpark
