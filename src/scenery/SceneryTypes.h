// The component types of the level scenery and their checks, registered at start-up.
#pragma once

namespace salon {

void RegisterSceneryTypes();

}  // namespace salon
