// unpark-atlas: draws every UI picture the game names and packs them into sprite atlases, written
// under the assets root as PNG pages, a frame table per atlas and the atlas configs the sprite
// loader reads ("Sprite2Atlas/<atlas>.json").
//
//   unpark-atlas [--out ASSETS_DIR] [--skins SKIN_CSV]
//
// Skin pictures are drawn for every id of the skin table (default: ASSETS_DIR/config/skin.csv).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/atlas/Sprites.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// Padding goes on each side, so a 60x40 sprite takes up a 64x44 rectangle on its page.
constexpr int kPad = 2;
// Keep these in ascending order: Pack stops at the first size that holds everything and treats the
// last entry as the fallback for an overflowing set.
const int kPageSizes[] = {512, 1024, 2048};

// Ids from the first column of the skin table, skipping its two header rows and anything not a
// number.
std::vector<int> ReadSkinIds(const fs::path& csv) {
  std::vector<int> ids;
  std::ifstream in(csv);
  std::string line;
  while (std::getline(in, line)) {
    std::string cell = line.substr(0, line.find(','));
    // Only a cell made purely of digits passes, so a sign, a space or a quote also makes the row
    // be skipped.
    if (cell.empty() || cell.find_first_not_of("0123456789") != std::string::npos) continue;
    ids.push_back(std::stoi(cell));
  }
  // std::unique drops only neighbouring duplicates, so the sort must come first: 3, 1, 3 becomes
  // 1, 3, 3 and then 1, 3.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// Position of one sprite: page indexes the pageSizes list filled by Pack, and x, y is the top left
// of the picture itself, inside its padding. def is borrowed, so the catalogue must outlive it.
struct Placed {
  const atlas::SpriteDef* def;
  int page, x, y;
};

// Packs into as few pages as it can, each the smallest size that holds what is left (or the
// largest size, then again for the rest).
std::vector<Placed> Pack(const std::vector<const atlas::SpriteDef*>& sprites, std::vector<int>& pageSizes) {
  std::vector<Placed> out;
  std::vector<const atlas::SpriteDef*> left = sprites;
  while (!left.empty()) {
    for (int size : kPageSizes) {
      // With at least as many nodes as the page is wide, stb_rect_pack does not have to round
      // widths up.
      std::vector<stbrp_node> nodes(static_cast<size_t>(size));
      stbrp_context ctx;
      stbrp_init_target(&ctx, size, size, nodes.data(), size);
      std::vector<stbrp_rect> rects(left.size());
      for (size_t i = 0; i < left.size(); ++i)
        rects[i] = {static_cast<int>(i), left[i]->w + kPad * 2, left[i]->h + kPad * 2, 0, 0, 0};
      bool all = stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) != 0;
      // A partial fit on a smaller page is thrown away and the next size tried; only the largest
      // page is accepted with sprites left over.
      if (!all && size != kPageSizes[std::size(kPageSizes) - 1]) continue;
      int page = static_cast<int>(pageSizes.size());
      pageSizes.push_back(size);
      std::vector<const atlas::SpriteDef*> rest;
      for (const auto& r : rects) {
        if (r.was_packed)
          out.push_back({left[static_cast<size_t>(r.id)], page, r.x + kPad, r.y + kPad});
        else
          rest.push_back(left[static_cast<size_t>(r.id)]);
      }
      // Nothing fitted even on the largest page, so another pass would repeat forever. With
      // padding, the limit is 2044 pixels a side on a 2048 page.
      if (rest.size() == left.size()) {
        std::fprintf(stderr, "unpark-atlas: a sprite is larger than a page\n");
        std::exit(1);
      }
      // Leaving the size loop makes the remainder start again from the smallest page.
      left = std::move(rest);
      break;
    }
  }
  return out;
}

// Turns a source path into a frame name: with srcPath "gameres/" and splitChar "_",
// "gameres/common/coins" becomes "common_coins". The path must begin with srcPath, since the
// prefix is cut by length without comparing it.
std::string AtlasName(const atlas::AtlasDef& a, const std::string& path) {
  std::string handle = path.substr(a.srcPath.size());
  std::string name;
  for (char c : handle) {
    if (c == '/')
      name += a.splitChar;
    else
      name += c;
  }
  return name;
}

void WriteText(const fs::path& p, const std::string& text) {
  // Binary mode keeps "\n" as a single byte on every platform.
  std::ofstream(p, std::ios::binary) << text;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out = "assets";
  fs::path skins;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given last without its value fails this test and ends in the usage message.
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--skins" && i + 1 < argc) {
      skins = argv[++i];
    } else {
      std::fprintf(stderr, "usage: unpark-atlas [--out ASSETS_DIR] [--skins SKIN_CSV]\n");
      return 2;
    }
  }
  // Resolved after the loop so that --out counts wherever it stands on the command line.
  if (skins.empty()) skins = out / "config" / "skin.csv";
  std::vector<int> ids;
  if (fs::exists(skins)) {
    ids = ReadSkinIds(skins);
  } else {
    std::fprintf(stderr, "unpark-atlas: no skin table at %s, drawing no skin pictures\n", skins.string().c_str());
  }

  // Pack and Placed hold pointers into this vector, so it must stay unchanged until the last atlas
  // is written.
  const auto sprites = atlas::Catalogue(ids);
  fs::path cfgDir = out / "Sprite2Atlas";
  fs::path pageDir = cfgDir / "atlas";
  fs::create_directories(pageDir);

  for (const auto& a : atlas::Atlases()) {
    std::vector<const atlas::SpriteDef*> mine;
    for (const auto& s : sprites)
      if (s.atlas == a.name) mine.push_back(&s);
    if (mine.empty()) continue;
    std::vector<int> pageSizes;
    auto placed = Pack(mine, pageSizes);

    std::vector<std::vector<unsigned char>> pages;
    // Zeroed RGBA leaves unused page area fully transparent.
    for (int size : pageSizes) pages.emplace_back(static_cast<size_t>(size * size * 4), 0);
    ordered_json frames = ordered_json::object();
    std::vector<std::string> handled;
    // Path order, not packing order, decides the order of the frames and handled paths, because
    // ordered_json keeps insertion order.
    std::sort(placed.begin(), placed.end(), [](const Placed& l, const Placed& r) { return l.def->path < r.def->path; });
    for (const auto& p : placed) {
      atlas::Canvas c(p.def->w, p.def->h);
      p.def->draw(c);
      int size = pageSizes[static_cast<size_t>(p.page)];
      auto& px = pages[static_cast<size_t>(p.page)];
      for (int y = 0; y < c.h(); ++y)
        for (int x = 0; x < c.w(); ++x) {
          const auto& col = c.at(x, y);
          size_t o = static_cast<size_t>(((p.y + y) * size + (p.x + x)) * 4);
          // Clamps, then rounds to nearest: 0.5 gives 128 and 1.2 gives 255.
          auto b = [](float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
          px[o] = b(col.r);
          px[o + 1] = b(col.g);
          px[o + 2] = b(col.b);
          px[o + 3] = b(col.a);
        }
      // Repeat the edge pixels into the padding, so that a stretched sprite whose edge is opaque
      // (a plain fill) does not fade out where filtering reaches past its frame.
      for (int y = -kPad; y < c.h() + kPad; ++y)
        for (int x = -kPad; x < c.w() + kPad; ++x) {
          if (x >= 0 && y >= 0 && x < c.w() && y < c.h()) continue;
          // Clamping picks the nearest picture pixel, so x = -2 copies column 0 and corners repeat
          // the corner pixel. Writes stay within the sprite's own padded rectangle and cannot
          // touch a neighbour.
          int sx = std::clamp(x, 0, c.w() - 1), sy = std::clamp(y, 0, c.h() - 1);
          size_t from = static_cast<size_t>(((p.y + sy) * size + (p.x + sx)) * 4);
          size_t to = static_cast<size_t>(((p.y + y) * size + (p.x + x)) * 4);
          std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(from), 4, px.begin() + static_cast<std::ptrdiff_t>(to));
        }
      frames[AtlasName(a, p.def->path)] = {{"page", p.page}, {"x", p.x}, {"y", p.y}, {"w", p.def->w}, {"h", p.def->h}};
      handled.push_back(p.def->path.substr(a.srcPath.size()));
    }

    ordered_json pageList = ordered_json::array();
    for (size_t i = 0; i < pages.size(); ++i) {
      std::string file = a.name + "_" + std::to_string(i) + ".png";
      int size = pageSizes[i];
      stbi_write_png_compression_level = 9;
      // A failed page ends the run before this atlas's table and config are written; files of
      // earlier atlases remain.
      if (!stbi_write_png((pageDir / file).string().c_str(), size, size, 4, pages[i].data(), size * 4)) {
        std::fprintf(stderr, "unpark-atlas: cannot write %s\n", (pageDir / file).string().c_str());
        return 1;
      }
      // Pages are listed in index order, so a frame's "page" value is its position in this list.
      pageList.push_back({{"file", "Sprite2Atlas/atlas/" + file}, {"w", size}, {"h", size}});
    }
    ordered_json table = {{"_", "frames of the atlas; made by tools/atlas (unpark-atlas)"},
                          {"pages", pageList},
                          {"sprites", frames}};
    WriteText(pageDir / (a.name + ".atlas"), table.dump(1) + "\n");

    // atlasPath has no extension; it is the shared stem of the ".atlas" table and the numbered PNG
    // pages.
    ordered_json cfg = {{"atlasPath", "Sprite2Atlas/atlas/" + a.name},
                        {"srcPath", a.srcPath},
                        {"splitChar", a.splitChar},
                        {"m_HandledSpritePaths", handled}};
    WriteText(cfgDir / (a.name + ".json"), cfg.dump(1) + "\n");
    std::printf("%s: %zu sprites on %zu page(s)\n", a.name.c_str(), placed.size(), pages.size());
  }
  return 0;
}
