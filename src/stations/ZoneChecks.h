// Level-data check of the station zones, run by --validate: no spot of the floor may let the
// player touch two station zones at once, or standing between two machines would arm both
// (and a finished piece would go straight into the neighbour for dyeing again).
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Assets.h"
#include "platform/scene/World.h"

namespace salon {

void CheckStationZones(const platform::World& scene, const std::string& file,
                       std::vector<platform::LoadError>& errors);

// The floor distance between two convex outlines given corner by corner in order (0 when they
// overlap).
float OutlineDistance(const std::vector<platform::Vec2>& a, const std::vector<platform::Vec2>& b);

}  // namespace salon
