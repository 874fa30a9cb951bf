// The decoders are the single-file ones the window back end uses for pictures (and a matching one
// for sounds). Their implementations are not warning-clean and are compiled in this file only.
#include "app/tool/media_decode.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_vorbis.h>

namespace unpark {
namespace {
// Nothing means the file could not be opened. An empty file gives an empty vector, which is left
// for the decoders to refuse.
std::optional<std::vector<unsigned char>> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Reads four bytes, lowest first: 24 08 00 00 in hex gives 0x824, or 2084. The top byte is widened
// to unsigned before its shift, because 0x80 and above would reach the sign bit of an int.
uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
}  // namespace

std::optional<std::string> PngProblem(const std::string& path) {
  auto bytes = ReadBytes(path);
  if (!bytes) return "cannot be read";
  int w = 0, h = 0, n = 0;
  // The final 4 asks for four channels per pixel whatever the picture holds. The pixels are freed
  // at once, since only success or failure matters here.
  unsigned char* px = stbi_load_from_memory(bytes->data(), int(bytes->size()), &w, &h, &n, 4);
  if (!px) return std::string("does not decode as PNG (") + stbi_failure_reason() + ")";
  stbi_image_free(px);
  return std::nullopt;
}

std::optional<std::string> SoundProblem(const std::string& path) {
  auto bytes = ReadBytes(path);
  if (!bytes) return "cannot be read";
  // A .wav is judged by its layout alone and its samples are not decoded. The match is
  // case-sensitive, so any other ending, .WAV included, goes to the Vorbis decoder.
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0) {
    const auto& b = *bytes;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
      return "does not decode as WAV (no RIFF WAVE header)";
    for (size_t at = 12; at + 8 <= b.size(); at += 8 + Le32(&b[at + 4]) + (Le32(&b[at + 4]) & 1))
      if (std::memcmp(&b[at], "data", 4) == 0) return std::nullopt;
    return "does not decode as WAV (no data chunk)";
  }
  int channels = 0, rate = 0;
  short* samples = nullptr;
  int frames = stb_vorbis_decode_memory(bytes->data(), int(bytes->size()), &channels, &rate, &samples);
  // Freed before the result is checked so that both outcomes release it; after a failure the
  // pointer may still be null, which free accepts.
  std::free(samples);
  if (frames < 0) return "does not decode as Ogg Vorbis";
  return std::nullopt;
}

}  // namespace unpark
