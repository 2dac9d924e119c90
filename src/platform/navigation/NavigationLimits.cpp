/*
 * Checks mesh build input and agent settings against fixed ranges and returns the first problem
 * found as text, or an empty string when there is none. CheckBuildInput goes from single values to
 * ratios, then to each box, and last to the size of the grid; the later steps divide by cell sizes
 * that the earlier ones have bounded.
 */
#include "platform/navigation/NavigationLimits.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

namespace platform {

namespace {
// Voxels per side of the floor's grid, and per agent size: the library keeps its cells and
// span sizes in small integers.
constexpr double kMostCellsPerSide = 4096;
// Tighter than the limit per side: 3000 by 3000 cells fit each side but make 9 million, and are
// refused.
constexpr double kMostCells = 4e6;
constexpr double kMostVoxelsPerAgentSize = 250;
constexpr float kFarthest = 1e5f;

bool Within(float value, float low, float high) {
  return value >= low && value <= high;  // false for NaN
}

std::string Range(const char* what, float value, float low, float high) {
  if (Within(value, low, high)) return {};
  return std::string(what) + " " + Log::Number(value) + " is not within " + Log::Number(low) +
         " to " + Log::Number(high);
}

// A half size of 0 passes, so a floor may be flat; a negative or NaN one does not.
bool SaneBox(const NavBox& box) {
  for (int i = 0; i < 3; ++i)
    if (!Within(box.center[i], -kFarthest, kFarthest) || !Within(box.halfExtents[i], 0, kFarthest))
      return false;
  return std::isfinite(box.yawDegrees);
}
}  // namespace

std::string CheckBuildInput(const NavMeshBuildInput& input) {
  std::string problem;
  for (const auto& [what, value, low, high] :
       {std::tuple{"cell size", input.cellSize, 0.01f, 10.0f},
        std::tuple{"cell height", input.cellHeight, 0.01f, 10.0f},
        std::tuple{"agent radius", input.agentRadius, 0.0f, 50.0f},
        std::tuple{"agent height", input.agentHeight, 0.01f, 100.0f},
        std::tuple{"agent climb", input.agentMaxClimb, 0.0f, 100.0f},
        std::tuple{"agent slope", input.agentMaxSlope, 0.0f, 90.0f}})
    if (!(problem = Range(what, value, low, high)).empty()) return problem;
  // The loop above has refused cell sizes below 0.01, so none of these divides by zero. Cells 0.1
  // high allow an agent about 25 units tall.
  if (input.agentRadius / input.cellSize > kMostVoxelsPerAgentSize ||
      input.agentHeight / input.cellHeight > kMostVoxelsPerAgentSize ||
      input.agentMaxClimb / input.cellHeight > kMostVoxelsPerAgentSize)
    return "the agent is too large for the cell size";
  // The grid spans every floor; each box reaches at most its half diagonal from its centre.
  double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
  for (const NavBox& box : input.floors) {
    if (!SaneBox(box)) return "a floor's place or size is out of range";
    if (box.halfExtents.x < 1e-3f || box.halfExtents.z < 1e-3f)
      return "a floor has no area (a scale of 0?)";
    // The half diagonal covers the box at whatever yaw: half sizes of 3 and 4 reach 5.
    const double reach = std::hypot(box.halfExtents.x, box.halfExtents.z);
    low[0] = std::min(low[0], box.center.x - reach);
    high[0] = std::max(high[0], box.center.x + reach);
    low[1] = std::min(low[1], box.center.z - reach);
    high[1] = std::max(high[1], box.center.z + reach);
  }
  for (const NavBox& box : input.obstacles)
    if (!SaneBox(box)) return "an obstacle's place or size is out of range";
  // Without floors low and high still hold their starting values, and there is no grid to measure.
  if (input.floors.empty()) return {};
  // One cell is added for rounding: a span of 10 units in cells of 0.1 counts as about 101.
  const double width = (high[0] - low[0]) / input.cellSize + 1;
  const double depth = (high[1] - low[1]) / input.cellSize + 1;
  if (width > kMostCellsPerSide || depth > kMostCellsPerSide || width * depth > kMostCells)
    return "the floor is too large for the cell size (" + Log::Number(std::ceil(width)) + " by " +
           Log::Number(std::ceil(depth)) + " cells)";
  return {};
}

// The lower bounds lie above 0, so a speed or acceleration of 0 is refused as well.
std::string CheckAgentParams(const NavAgentParams& params) {
  std::string problem;
  for (const auto& [what, value, low, high] :
       {std::tuple{"radius", params.radius, 0.01f, 10.0f},
        std::tuple{"height", params.height, 0.01f, 100.0f},
        std::tuple{"speed", params.maxSpeed, 0.001f, 1000.0f},
        std::tuple{"acceleration", params.maxAcceleration, 0.001f, 10000.0f}})
    if (!(problem = Range(what, value, low, high)).empty()) return problem;
  return {};
}

}  // namespace platform
