/*
 * Renders strings to textures and caches them. Get looks up the text with its size, weight, wrap
 * width and alignment; on a miss it picks a face with HasCjk, gets the sized font from Font,
 * renders the text, keeps the alpha channel and uploads it. Get stamps an entry with frame_, and
 * EndFrame advances that counter and drops entries left idle. Uploads and deletions need the GL
 * context current.
 */
#include "engine/backend/sdl/TextTextures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/backend/sdl/IdleDrop.h"

namespace unpark {
namespace {

// The values index names, system, fonts_ and tried_, so they must stay 0 to 2 in this order.
enum Face { kRegular, kBold, kCjk };

// A copy under assets/fonts wins over the system's, so a packaged build can carry its own.
std::string FontPath(int face) {
  static const char* const names[3] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "wqy-microhei.ttc"};
  static const char* const system[3] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
  std::string local = Paths::AssetsRoot() + "/fonts/" + names[face];
  if (FILE* f = std::fopen(local.c_str(), "rb")) {
    std::fclose(f);
    return local;
  }
  return system[face];
}

}  // namespace

TextTextures::~TextTextures() {
  for (auto& [k, e] : entries_)
    if (e.tex.texture) glDeleteTextures(1, &e.tex.texture);
  // Fonts have to be closed before TTF_Quit shuts the library down.
  for (OpenFont& f : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

// Decodes UTF-8 by hand and stops at the first hit. Bytes E4 B8 AD give 4, then 0x138, then
// 0x4E2D, which lies in the first range. A stray continuation byte leaves cp at 0 and is stepped
// over alone.
bool TextTextures::HasCjk(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned cp = 0;
    int len = 1;
    if (c < 0x80) cp = c;
    else if ((c >> 5) == 0x6) { cp = c & 0x1F; len = 2; }
    else if ((c >> 4) == 0xE) { cp = c & 0x0F; len = 3; }
    else if ((c >> 3) == 0x1E) { cp = c & 0x07; len = 4; }
    // The size check keeps a sequence cut off at the end of the string from being read past it.
    for (int k = 1; k < len && i + size_t(k) < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    i += size_t(len);
    if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F))
      return true;
  }
  return false;
}

// Failures of the library and of each face are remembered, so they are logged once. The font
// returned is shared by all sizes of its face, so its size holds only until the next call for that
// face.
_TTF_Font* TextTextures::Font(int which, int pixelSize) {
  if (!ttfReady_) {
    if (ttfFailed_) return nullptr;
    if (TTF_Init() != 0) {
      ttfFailed_ = true;
      Log::Error(std::string("renderer: no text (SDL_ttf: ") + TTF_GetError() + ")");
      return nullptr;
    }
    ttfReady_ = true;
  }
  OpenFont& f = fonts_[which];
  if (!f.font) {
    if (tried_[which]) return nullptr;
    tried_[which] = true;
    std::string path = FontPath(which);
    f.font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f.font) {
      Log::Error("renderer: cannot open the font " + path + " (" + TTF_GetError() + ")");
      return nullptr;
    }
    f.size = pixelSize;
    if (which == kCjk) TTF_SetFontHinting(f.font, TTF_HINTING_LIGHT);
  }
  if (f.size != pixelSize) {
    if (TTF_SetFontSize(f.font, pixelSize) != 0) return nullptr;
    // Recorded only after success, so a failed resize is tried again next time.
    f.size = pixelSize;
  }
  return f.font;
}

bool TextTextures::Get(const std::string& text, int pixelSize, bool bold, int wrapPx, TextHAlign align,
                       TextTexture* out) {
  if (text.empty() || pixelSize <= 0) return false;
  // Capped before the key is built: sizes 500 and 600 share the entry for 400.
  pixelSize = std::min(pixelSize, 400);
  Key key{text, pixelSize, bold, wrapPx, int(align)};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    *out = it->second.tex;
    return out->texture != 0;
  }
  bool cjk = HasCjk(text);
  TTF_Font* font = Font(cjk ? kCjk : (bold ? kBold : kRegular), pixelSize);
  // A missing bold face falls back to the regular one; a CJK text has no fallback.
  if (!font && !cjk && bold) font = Font(kRegular, pixelSize);
  Entry e;
  e.lastUsed = frame_;
  if (font) {
    // The style stays on the shared font, so it is set for each render. CJK has one face for both
    // weights, and its bold is synthesised.
    TTF_SetFontStyle(font, cjk && bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, align == TextHAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextHAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color white{255, 255, 255, 255};
    // A negative width would turn into a huge Uint32, so it counts as 0.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(std::max(0, wrapPx)));
    if (s) {
      // RGBA32 fixes the byte order in memory, which puts alpha at byte 3 of each pixel. Rows are
      // stepped by pitch, as they may be padded.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        // The colour is white throughout: only the coverage is kept, and read back as white.
        std::vector<unsigned char> coverage(size_t(rgba->w) * size_t(rgba->h));
        const auto* px = static_cast<const unsigned char*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y)
          for (int x = 0; x < rgba->w; ++x)
            coverage[size_t(y) * size_t(rgba->w) + size_t(x)] = px[size_t(y) * size_t(rgba->pitch) + size_t(x) * 4 + 3];
        glGenTextures(1, &e.tex.texture);
        glBindTexture(GL_TEXTURE_2D, e.tex.texture);
        // Rows are w bytes long; with the default alignment of 4, a row of 5 would be read as 8.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, rgba->w, rgba->h, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
        const GLint white[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.tex.width = rgba->w;
        e.tex.height = rgba->h;
        SDL_FreeSurface(rgba);
      }
    }
  }
  // A failed render is cached as texture 0, so it is not repeated while the text is still asked
  // for.
  entries_[key] = e;
  *out = e.tex;
  return e.tex.texture != 0;
}

void TextTextures::EndFrame(int maxIdleFrames) {
  ++frame_;
  DropIdle(entries_, frame_, maxIdleFrames, [](Entry& e) {
    if (e.tex.texture) glDeleteTextures(1, &e.tex.texture);
  });
}

}  // namespace unpark
