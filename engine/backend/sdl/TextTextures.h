#pragma once
// Texts rendered once with SDL2_ttf into coverage textures (one byte a pixel, read as white with
// that alpha; the UI shader tints them), kept while they are drawn and dropped after a few seconds
// unused. Each face is opened once and set to the size of the text being rendered. Latin and Cyrillic use DejaVu Sans
// (bold for titles); a text holding CJK characters uses WenQuanYi Micro Hei throughout.
#include <map>
#include <string>
#include <tuple>

#include <epoxy/gl.h>

struct _TTF_Font;

namespace unpark {

enum class TextHAlign { Left, Center, Right };

struct TextTexture {
  GLuint texture = 0;
  int width = 0, height = 0;  // pixels
};

class TextTextures {
 public:
  TextTextures() = default;
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;
  ~TextTextures();

  // `wrapPx` 0: lines break only at '\n'. False when nothing can be drawn (empty text, no font).
  bool Get(const std::string& text, int pixelSize, bool bold, int wrapPx, TextHAlign align, TextTexture* out);
  // Drops textures not used during the last `maxIdleFrames` frames.
  void EndFrame(int maxIdleFrames = 300);
  static bool HasCjk(const std::string& utf8);

 private:
  _TTF_Font* Font(int which, int pixelSize);
  using Key = std::tuple<std::string, int, bool, int, int>;
  struct Entry {
    TextTexture tex;
    long long lastUsed = 0;
  };
  std::map<Key, Entry> entries_;
  struct OpenFont {
    _TTF_Font* font = nullptr;
    int size = 0;
  };
  OpenFont fonts_[3];  // by face; null until first needed, or when it cannot be opened
  bool ttfReady_ = false, ttfFailed_ = false;
  bool tried_[3] = {false, false, false};
  long long frame_ = 0;
};

}  // namespace unpark
