// The sizes the navigation library can work with. Beyond them it crashes (a cell size of 0,
// a grid of 2^31 cells), runs out of memory, or never finishes a crowd step (an agent radius
// of 2^31 searches its neighbours without end): the navigation system checks every build and
// every agent here first, and refuses with the reason rather than call the library.
#pragma once

#include <string>

#include "platform/navigation/Navigation.h"

namespace platform {

// Empty when the mesh can be built from input, else what is wrong.
std::string CheckBuildInput(const NavMeshBuildInput& input);
// Empty when an agent of these sizes can walk, else what is wrong.
std::string CheckAgentParams(const NavAgentParams& params);

}  // namespace platform
