// Level-data checks of the customers' walks, run by --validate: every place a customer is
// sent to (queue spots, table approach points, drop points, the way out) must lie on the
// walkable floor and be reachable from where customers come in, and customers must not be
// created in the way out.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Assets.h"
#include "platform/scene/World.h"

namespace salon {

void CheckWalkways(const platform::World& scene, const std::string& file,
                   std::vector<platform::LoadError>& errors);

}  // namespace salon
