// GridSearch: the bot's A* over its floor grid, eight ways with no corners cut past closed
// cells. Which of several equally short ways it takes is settled by the order it looks at
// cells in: the least cost plus estimate first, then the lowest cell number, and a cell's
// neighbours east, west, south, north, then the corners in that order.
//
// The grid is read as bytes, non-zero where closed, with a closed border one cell wide all
// round so that no step leaves it: a cell (x, z) of a floor `width` cells wide is at
// (z + 1) * (width + 2) + x + 1. Its working memory stays between searches.
#pragma once

#include <cstdint>
#include <vector>

namespace salon {

class GridSearch {
 public:
  // The floor's size without the border; a change of size starts the memory afresh.
  void Resize(int width, int depth);
  // The way from start to goal (cells of the bordered grid), written into way from the goal
  // back to the cell after start; empty when start is the goal. False when the goal cannot
  // be reached from start.
  bool Find(const uint8_t* closed, int start, int goal, std::vector<int>& way);

 private:
  struct Node {
    float cost;      // of the cheapest way found to it
    float estimate;  // of the way on to the goal
    int came;        // the cell it is reached from
    uint32_t stamp;  // counts only when the current search's number
  };
  int width_ = 0, depth_ = 0;
  std::vector<Node> nodes_;
  uint32_t number_ = 0;
  // A heap, least first, of a cell's cost plus estimate (its bits: for floats that are not
  // negative their order) above the cell's number, which breaks ties as a pair would.
  std::vector<uint64_t> frontier_;
  // The straight-line distance to the goal by the cells between, |dx| x |dz|.
  std::vector<float> distances_;
};

}  // namespace salon
