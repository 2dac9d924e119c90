// NavigationProbe: measures a built navigation mesh the same way on every backend, so that
// the desktop's Recast/Detour and the browser's WebAssembly build of it can be compared: nine
// points spread over the largest floor, the path length between every two of them, and how
// long an agent takes to walk nine of those paths. Tests compare the two builds with it.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/navigation/Navigation.h"

namespace platform {

struct NavigationProbeResult {
  std::vector<Vec3> points;     // on the mesh
  std::vector<float> paths;     // every pair i < j in order; negative: no path
  std::vector<float> arrivals;  // seconds from point k to point (k + 4) mod 9; negative: never
};

// Builds nothing: backend must hold the mesh of input. Leaves no agent behind.
NavigationProbeResult ProbeNavigation(NavigationBackend& backend, const NavMeshBuildInput& input);

// As one JSON object: {"points": [[x, y, z]...], "paths": [...], "arrivals": [...]}.
std::string NavigationProbeJson(const NavigationProbeResult& result);

}  // namespace platform
