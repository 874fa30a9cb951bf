// The board's colours stay apart for colour-blind players and on a greyscale screen: no obstacle
// wears a car's colour, and every piece stands out from the ground it stands on. The colours are
// read the way the game gets them: the models the level loads, the skins' palette applied to the
// base car and pedestrian, and the lot, grass and road the game scene builds.
//
// Distances are CIE76 delta E under each simulated vision. An obstacle must be at least 20 from
// every car body: about nine just-noticeable differences, the distance at which two small pieces
// seen apart on a phone read as different colours rather than shades of one. A piece must be at
// least 15 from its ground: it is seen against the ground directly, with its shadow and dark tyres
// or trim for an outline. Greyscale leaves only lightness, so there both rules ask for 10 L* (about
// four just-noticeable differences): a flat top still parts from its neighbour at a glance, and it
// is what the two families (cars deep or light, obstacles white or charcoal) can keep while the
// cars stay saturated.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildInfo.h"
#include "board/Game.h"
#include "board/GameRecord.h"
#include "board/SkinLooks.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/model/MeshRenderer.h"
#include "engine/model/ModelCache.h"
#include "progress/screens/GameStage.h"
#include "tests/testkit/ColourVision.h"

namespace unpark::test {
namespace {

constexpr double kObstacleFromCar = 20, kPieceFromGround = 15, kGreyscale = 10;
// Parts smaller than this from above (in cells) are details: a ball's patch, a door, a handle.
constexpr float kDetail = 0.05f;

struct Swatch {
  std::string what;
  Color color;
};

std::string Hex(const Color& c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f));
  return buf;
}

// The opaque parts of `n` that show from above, lamps (they glow) and shadow decals left out;
// hidden parts count too (the jet is hidden between sprays).
void Parts(const Node* n, const std::string& path, std::vector<Swatch>* out) {
  if (const auto* m = n->GetComponent<MeshRenderer>()) {
    Vec3 s = n->lossyScale();
    if (m->visible && m->material != "mat/glow" && m->color.a >= 1 &&
        std::abs(m->size.x * s.x * m->size.z * s.z) >= kDetail)
      out->push_back({path + n->name, m->color});
  }
  for (int i = 0; i < n->childCount(); ++i) Parts(n->child(i), path + n->name + "/", out);
}

Color BodyOf(Node* car) {
  Node* body = car ? car->FindDeep("body") : nullptr;
  EXPECT_NE(body, nullptr);
  auto* m = body ? body->GetComponent<MeshRenderer>() : nullptr;
  return m ? m->color : Color{};
}

Color MeshColour(Node* n) {
  auto* m = n ? n->GetComponent<MeshRenderer>() : nullptr;
  EXPECT_NE(m, nullptr);
  return m ? m->color : Color{};
}

std::vector<int> PaletteSkins(int kind) {
  std::vector<int> ids;
  for (int id : SkinLooks::Ids())
    if (id / 1000 == kind) ids.push_back(id);
  return ids;
}

class BoardPalette : public ::testing::Test {
 protected:
  void SetUp() override { Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS); }

  std::string PathOf(const std::string& key) {
    for (const auto& [k, path] : Game::ModelTable(GameRecord{}))
      if (k == key) return path;
    ADD_FAILURE() << "no model key " << key;
    return "";
  }

  // Every car body: the base skin's variants, each palette skin applied to them, the rescue car and
  // the gift car (they keep their own colours whatever the skin).
  std::vector<Swatch> CarBodies() {
    std::vector<Swatch> out;
    const std::string base = std::to_string(SkinLooks::kBaseCar);
    for (const char* size : {"2_2", "2_3", "2_4"})
      for (int v = 0; v < 3; ++v) {
        const std::string path = "model/car/" + base + "/" + size + "/car" + std::to_string(v);
        out.push_back({base + " " + size + " colour " + std::to_string(v), BodyOf(ModelCache::Instantiate(path))});
        for (int id : PaletteSkins(1)) {
          Node* car = ModelCache::Instantiate(path);
          SkinLooks::Apply(car, id, v);
          out.push_back({std::to_string(id) + " " + size + " colour " + std::to_string(v), BodyOf(car)});
        }
      }
    out.push_back({"rescue car", BodyOf(ModelCache::Instantiate(PathOf("car3_5_ex0")))});
    out.push_back({"gift car", BodyOf(ModelCache::Instantiate(PathOf("car2_3_ex0")))});
    return out;
  }

  std::vector<Swatch> ObstacleParts() {
    std::vector<Swatch> out;
    for (const auto& [key, path] : Game::ModelTable(GameRecord{}))
      if (key.rfind("barrier", 0) == 0 || key == "box1") {
        Node* n = ModelCache::Instantiate(path);
        EXPECT_NE(n, nullptr) << key;
        if (n) Parts(n, key + ":", &out);
      }
    return out;
  }

  std::vector<Swatch> PedestrianParts() {
    std::vector<Swatch> out;
    const std::string base = std::to_string(SkinLooks::kBaseRole);
    std::vector<int> skins = PaletteSkins(4);
    skins.push_back(SkinLooks::kBaseRole);
    for (int id : skins) {
      Node* n = ModelCache::Instantiate(PathOf("role" + base));
      SkinLooks::Apply(n, id);
      if (n) Parts(n, "pedestrian " + std::to_string(id) + ":", &out);
    }
    return out;
  }

  // The lot's ground and the grass round the town as the game scene builds them.
  Swatch LotFloor() {
    Node* board = Node::Create("board");
    GameStage::Build(board);
    return {"lot floor", MeshColour(board->Find("parkplane/asphalt"))};
  }
  Swatch Road() { return {"road", MeshColour(ModelCache::Instantiate(PathOf("road0"))->FindChild("asphalt"))}; }
};

// Lists every pair closer than the rule allows, under every vision.
void ExpectApart(const std::vector<Swatch>& xs, const std::vector<Swatch>& ys, double colourMin) {
  std::ostringstream bad;
  int failures = 0;
  for (const Swatch& x : xs)
    for (const Swatch& y : ys)
      for (Vision v : kVisions) {
        const double min = v == Vision::Greyscale ? kGreyscale : colourMin;
        const double d = DeltaE(x.color, y.color, v);
        if (d < min && ++failures <= 40)
          bad << "\n  " << x.what << " " << Hex(x.color) << " vs " << y.what << " " << Hex(y.color) << ": " << d
              << " in " << Name(v) << " (at least " << min << ")";
      }
  EXPECT_EQ(failures, 0) << bad.str();
}

TEST(ColourVision, GreysStayGreyAndRedGreenPairsCollapseOnlyForTheRedGreenBlind) {
  // Each simulation keeps white, black and greys where they are.
  for (Color grey : {Color{1, 1, 1}, Color{0, 0, 0}, Color{0.6f, 0.6f, 0.6f}})
    for (Vision v : kVisions) {
      Lab lab = Seen(grey, v);
      EXPECT_NEAR(lab.a, 0, 0.5) << Name(v);
      EXPECT_NEAR(lab.b, 0, 0.5) << Name(v);
      EXPECT_NEAR(lab.L, Seen(grey, Vision::Normal).L, 0.5) << Name(v);
    }
  EXPECT_NEAR(Seen({1, 1, 1}, Vision::Normal).L, 100, 0.1);
  // A red and a green of about the same lightness: far apart in normal vision, close for the
  // red-green blind, still apart for the blue-yellow blind.
  const Color red{0.8f, 0.35f, 0.1f}, green{0.45f, 0.5f, 0.1f};
  EXPECT_GT(DeltaE(red, green, Vision::Normal), 30);
  EXPECT_LT(DeltaE(red, green, Vision::Deuteranopia), 14);
  EXPECT_LT(DeltaE(red, green, Vision::Protanopia), 15);
  EXPECT_GT(DeltaE(red, green, Vision::Tritanopia), 25);
  EXPECT_LT(DeltaE(red, green, Vision::Greyscale), 6);
}

TEST_F(BoardPalette, NoObstacleWearsACarsColour) {
  const auto cars = CarBodies(), obstacles = ObstacleParts();
  ASSERT_GE(cars.size(), 9u + 2u);
  ASSERT_FALSE(obstacles.empty());
  ExpectApart(obstacles, cars, kObstacleFromCar);
}

TEST_F(BoardPalette, EveryPieceStandsOutFromTheGroundItStandsOn) {
  const Swatch floor = LotFloor(), road = Road();
  // Cars wait on the lot and leave along the road; obstacles and pedestrians stay on the lot.
  ExpectApart(CarBodies(), {floor, road}, kPieceFromGround);
  ExpectApart(ObstacleParts(), {floor}, kPieceFromGround);
  ExpectApart(PedestrianParts(), {floor}, kPieceFromGround);
}

// A part the base model lacks is recoloured nowhere: the skin would silently wear the base colour.
TEST_F(BoardPalette, EveryPartThePaletteNamesIsAMeshOfTheModelItDresses) {
  std::ifstream in(std::string(UNPARK_SOURCE_ASSETS) + "/" + SkinLooks::kPalette);
  const auto doc = nlohmann::json::parse(in);
  const std::string car = std::to_string(SkinLooks::kBaseCar);
  const std::vector<std::pair<const char*, std::vector<std::string>>> kinds{
      {"cars", {"model/car/" + car + "/2_2/car0", "model/car/" + car + "/2_3/car0", "model/car/" + car + "/2_4/car0"}},
      {"roles", {"model/role/" + std::to_string(SkinLooks::kBaseRole) + "/model"}},
      {"exhausts", {"eff/trailing/weiqi" + std::to_string(SkinLooks::kBaseExhaust)}}};
  for (const auto& [kind, models] : kinds)
    for (const auto& [id, looks] : doc.at(kind).items())
      for (const auto& set : looks.is_array() ? looks : nlohmann::json::array({looks}))
        for (const auto& [part, colour] : set.items())
          for (const std::string& model : models) {
            Node* n = ModelCache::Instantiate(model);
            ASSERT_NE(n, nullptr) << model;
            Node* p = n->FindDeep(part);
            EXPECT_TRUE(p && p->GetComponent<MeshRenderer>()) << kind << " " << id << ": no mesh \"" << part << "\" in " << model;
          }
}

TEST_F(BoardPalette, TheRoadStandsOutFromEveryTownsGrass) {
  GameStage::Build(Node::Create("board"));
  std::vector<Swatch> grounds{{"grass", MeshColour(Scenes::Active().FindRoot("grass"))}};
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(fs::path(UNPARK_SOURCE_ASSETS) / "model" / "scenery")) {
    const std::string skin = e.path().filename().string();
    if (!fs::exists(e.path() / "ground" / "ground.json")) continue;
    Node* g = ModelCache::Instantiate("model/scenery/" + skin + "/ground/ground");
    ASSERT_NE(g, nullptr) << skin;
    grounds.push_back({skin + " ground", MeshColour(g->FindChild("grass"))});
  }
  ASSERT_GT(grounds.size(), 1u);
  ExpectApart({Road()}, grounds, kPieceFromGround);
}

}  // namespace
}  // namespace unpark::test
