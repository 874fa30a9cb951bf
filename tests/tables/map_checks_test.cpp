// Pieces must lie inside the lot and not cover each other, with footprints turned by heading.
#include <gtest/gtest.h>

#include "tables/MapChecks.h"

using namespace unpark;

namespace {

// Builds small lots and counts the problems MapChecks finds in the pieces placed on them. Lot
// makes a map 6 columns wide and 8 rows high, so cells run from 0 to 47 and a cell is its column
// plus 6 times its row. The first test places pieces by such cell numbers, and the second checks
// how a map angle becomes a heading.
MapTile Lot(std::vector<TileData> tiles) {
  MapTile m;
  m.width = 6;
  m.height = 8;
  m.tiles = std::move(tiles);
  return m;
}

// Cell 13 is column 1, row 2, the corner from which CAR1 covers two columns and three rows. CAR3
// at 3 + 3 * 6 fills columns 3 to 5 and rows 3 to 7, just inside; one anchored at row 4 would need
// row 8. Cell 48 is the first one beyond the lot, for an anchor as for a route.
TEST(MapChecks, FootprintsAtEachHeading) {
  struct Case {
    const char* what;
    std::vector<TileData> tiles;
    size_t problems;
  } cases[] = {
      {"CAR1 at 13 heading 0 fits (columns 1-2, rows 2-4)", {{EmTType::CAR1, 13, 0, 1, {}}}, 0},
      {"CAR1 in the last column leaves the lot", {{EmTType::CAR1, 5, 0, 1, {}}}, 1},
      {"CAR1 turned 90 covers three columns", {{EmTType::CAR1, 3, 90, 1, {}}}, 0},
      {"CAR1 turned 270 from column 4 leaves the lot", {{EmTType::CAR1, 4, 270, 1, {}}}, 1},
      {"CAR3 is 3 x 5", {{EmTType::CAR3, 3 + 3 * 6, 0, 1, {}}}, 0},
      {"CAR3 at row 4 leaves the lot", {{EmTType::CAR3, 4 * 6, 0, 1, {}}}, 1},
      {"two cars sharing a cell", {{EmTType::CAR0, 0, 0, 1, {}}, {EmTType::CAR0, 7, 0, 1, {}}}, 1},
      {"side by side cars", {{EmTType::CAR0, 0, 0, 1, {}}, {EmTType::CAR0, 2, 0, 1, {}}}, 0},
      {"BARRIER10 is 4 x 4", {{EmTType::BARRIER10, 2, 0, 0, {}}, {EmTType::BOX1, 1, 0, 0, {}}}, 0},
      {"a gate pole still occupies its cell", {{EmTType::GATEPOLE, 0, 0, 0, {}}, {EmTType::BOX1, 0, 0, 0, {}}}, 1},
      {"anchor beyond the lot", {{EmTType::BOX1, 48, 0, 0, {}}}, 1},
      {"unknown type", {{static_cast<EmTType>(40), 0, 0, 0, {}}}, 1},
      {"angle not a multiple of 90", {{EmTType::BOX1, 0, 45, 0, {}}}, 1},
      {"route leaves the lot", {{EmTType::ROLE0, 0, 0, 0, {1, 48}}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MapChecks::Pieces("0_0", Lot(c.tiles)).size(), c.problems) << c.what;
}

// The heading is 360 minus the angle, brought into 0 to 359: 450 is the same as 90 and gives 270,
// and -90 gives 90. An angle that is no multiple of 90 gives -1.
TEST(MapChecks, HeadingIsTheMapAngleTurnedClockwise) {
  EXPECT_EQ(MapChecks::Heading(0), 0);
  EXPECT_EQ(MapChecks::Heading(90), 270);
  EXPECT_EQ(MapChecks::Heading(270), 90);
  EXPECT_EQ(MapChecks::Heading(-90), 90);
  EXPECT_EQ(MapChecks::Heading(450), 270);
  EXPECT_EQ(MapChecks::Heading(10), -1);
}

}  // namespace
