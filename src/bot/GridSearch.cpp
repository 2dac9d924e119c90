#include "bot/GridSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace salon {

namespace {

uint64_t Key(float f, int cell) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return static_cast<uint64_t>(bits) << 32 | static_cast<uint32_t>(cell);
}

float QueuedCost(uint64_t key) {
  const auto bits = static_cast<uint32_t>(key >> 32);
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// The steps to the neighbours, sides first, then corners.
constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

}  // namespace

void GridSearch::Resize(int width, int depth) {
  if (width == width_ && depth == depth_) return;
  width_ = width;
  depth_ = depth;
  nodes_.assign(static_cast<size_t>((width + 2) * (depth + 2)), Node{0, 0, -1, 0});
  number_ = 0;
  // hypot reads the sizes of its arguments only, so one table serves every goal.
  distances_.resize(static_cast<size_t>(width * depth));
  for (int dz = 0; dz < depth; ++dz)
    for (int dx = 0; dx < width; ++dx)
      distances_[static_cast<size_t>(dz * width + dx)] =
          std::hypot(static_cast<float>(dx), static_cast<float>(dz));
}

bool GridSearch::Find(const uint8_t* closed, int start, int goal, std::vector<int>& way) {
  way.clear();
  // A closed goal (a piece lying on it) is never reached: the whole floor would be searched
  // for nothing.
  if (goal != start && closed[goal]) return false;
  if (++number_ == 0) {
    for (Node& node : nodes_) node.stamp = 0;
    number_ = 1;
  }
  const uint32_t number = number_;
  Node* const nodes = nodes_.data();
  const float* const distances = distances_.data();
  const int width = width_ + 2;
  const int gx = goal % width - 1, gz = goal / width - 1;
  auto estimate = [&](int dx, int dz) {
    return distances[static_cast<size_t>(std::abs(dz) * width_ + std::abs(dx))];
  };
  int offsets[8];
  for (int i = 0; i < 8; ++i) offsets[i] = kSteps[i][1] * width + kSteps[i][0];

  std::vector<uint64_t>& frontier = frontier_;
  frontier.clear();
  const auto later = std::greater<uint64_t>();
  nodes[start] = {0, estimate(start % width - 1 - gx, start / width - 1 - gz), -1, number};
  frontier.push_back(Key(0, start));
  while (!frontier.empty()) {
    std::pop_heap(frontier.begin(), frontier.end(), later);
    const uint64_t top = frontier.back();
    frontier.pop_back();
    const int current = static_cast<int>(top & 0xffffffffu);
    if (current == goal) break;
    const Node& node = nodes[current];
    const float here = node.cost;
    // A cell reached more cheaply since this entry was queued has been searched from already,
    // at that cost: from here it would find nothing cheaper.
    if (here + node.estimate < QueuedCost(top)) continue;
    // The steps open from here, one bit each in the order of kSteps: a corner only past two
    // open sides.
    const unsigned east = closed[current + 1] ? 0 : 1, west = closed[current - 1] ? 0 : 1;
    const unsigned south = closed[current + width] ? 0 : 1;
    const unsigned north = closed[current - width] ? 0 : 1;
    unsigned open = east | west << 1 | south << 2 | north << 3;
    if (east & south && !closed[current + offsets[4]]) open |= 1u << 4;
    if (east & north && !closed[current + offsets[5]]) open |= 1u << 5;
    if (west & south && !closed[current + offsets[6]]) open |= 1u << 6;
    if (west & north && !closed[current + offsets[7]]) open |= 1u << 7;
    // From here to the goal along each axis.
    const int dx = current % width - 1 - gx, dz = current / width - 1 - gz;
    const float straight = here + 1.0f, diagonal = here + 1.4142f;
    for (int i = 0; open != 0; ++i, open >>= 1) {
      if (!(open & 1)) continue;
      const int next = current + offsets[i];
      const float newCost = i < 4 ? straight : diagonal;
      Node& reached = nodes[next];
      const bool seen = reached.stamp == number;
      if (seen && !(newCost < reached.cost)) continue;
      if (!seen) reached.estimate = estimate(dx + kSteps[i][0], dz + kSteps[i][1]);
      reached.cost = newCost;
      reached.came = current;
      reached.stamp = number;
      frontier.push_back(Key(newCost + reached.estimate, next));
      std::push_heap(frontier.begin(), frontier.end(), later);
    }
  }
  auto came = [&](int cell) { return nodes[cell].stamp == number ? nodes[cell].came : -1; };
  if (came(goal) < 0 && goal != start) return false;
  for (int at = goal; at != -1 && at != start; at = came(at)) way.push_back(at);
  return true;
}

}  // namespace salon
