// The bot's grid search walks the salon the way it always has: the same cells, the same
// choice among equally short ways, whatever it searched before.
#include "bot/GridSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace salon {
namespace {

using Picture = std::vector<std::string>;

// A floor of 10 x 8 cells: '#' furniture. The corner at the bottom right is walled in.
const Picture kFloor = {
    "..........",  //
    "..........",  //
    "...###....",  //
    "...#......",  //
    "...#..##..",  //
    "......#.##",  //
    "......#.#.",  //
    "........#.",  //
};

struct Floor {
  int width = static_cast<int>(kFloor[0].size());
  int depth = static_cast<int>(kFloor.size());
  std::vector<uint8_t> closed;
  Floor() : closed(static_cast<size_t>((width + 2) * (depth + 2)), 1) {
    for (int z = 0; z < depth; ++z)
      for (int x = 0; x < width; ++x) closed[Cell(x, z)] = kFloor[z][x] == '#';
  }
  size_t Cell(int x, int z) const { return static_cast<size_t>((z + 1) * (width + 2) + x + 1); }
  // The floor with the way drawn on it ('*') from its start ('S'); "none" when not found.
  Picture Walk(GridSearch& search, int sx, int sz, int gx, int gz) const {
    std::vector<int> way{-1};  // something left over, which the search must clear
    if (!search.Find(closed.data(), static_cast<int>(Cell(sx, sz)), static_cast<int>(Cell(gx, gz)),
                     way))
      return {"none"};
    Picture drawn = kFloor;
    for (const int cell : way) drawn[cell / (width + 2) - 1][cell % (width + 2) - 1] = '*';
    drawn[sz][sx] = 'S';
    return drawn;
  }
};

struct Case {
  int sx, sz, gx, gz;
  Picture way;
};

const Case kCases[] = {
    // Of the equally short ways there and back, each direction takes its own.
    {9,
     0,
     0,
     7,
     {".........S", "........*.", "...###.*..", "...#.**...", "...#*.##..", "...**.#.##",
      "..*...#.#.", "**......#."}},
    {0,
     7,
     9,
     0,
     {".........*", "........*.", "...###.*..", "...#.**...", "...#.*##..", "...**.#.##",
      ".**...#.#.", "S.......#."}},
    {0,
     4,
     9,
     4,
     {"..........", "..........", "...###....", "...#.****.", "S*.#.*##.*", "..***.#.##",
      "......#.#.", "........#."}},
    // Round the end of a wall, never across its corner.
    {2,
     3,
     4,
     3,
     {"..........", "..........", "...###....", "..S#*.....", "..*#*.##..", "..***.#.##",
      "......#.#.", "........#."}},
    {5,
     3,
     7,
     7,
     {"..........", "..........", "...###....", "...#.S....", "...#.*##..", ".....*#.##",
      ".....*#.#.", ".....***#."}},
    {4,
     3,
     5,
     5,
     {"..........", "..........", "...###....", "...#S.....", "...#.*##..", ".....*#.##",
      "......#.#.", "........#."}},
    // Already there: an empty way.
    {1,
     1,
     1,
     1,
     {"..........", ".S........", "...###....", "...#......", "...#..##..", "......#.##",
      "......#.#.", "........#."}},
    // A goal on furniture, and one walled in.
    {4, 6, 7, 4, {"none"}},
    {0, 0, 9, 6, {"none"}},
};

TEST(GridSearchTest, FindsTheSameWaysInAnyOrderOfSearches) {
  const Floor floor;
  GridSearch search;
  search.Resize(floor.width, floor.depth);
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.sx << "," << c.sz << " to " << c.gx << "," << c.gz);
    EXPECT_EQ(floor.Walk(search, c.sx, c.sz, c.gx, c.gz), c.way);
  }
  // Backwards, after searches of another floor: what is left in its memory changes nothing.
  search.Resize(3, 3);
  const std::vector<uint8_t> room = {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0,
                                     0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1};
  std::vector<int> way;
  EXPECT_TRUE(search.Find(room.data(), 6, 18, way));
  EXPECT_EQ(way, (std::vector<int>{18, 12}));
  search.Resize(floor.width, floor.depth);
  for (auto c = std::rbegin(kCases); c != std::rend(kCases); ++c) {
    SCOPED_TRACE(testing::Message() << c->sx << "," << c->sz << " to " << c->gx << "," << c->gz);
    EXPECT_EQ(floor.Walk(search, c->sx, c->sz, c->gx, c->gz), c->way);
  }
}

}  // namespace
}  // namespace salon
