// The economy subsystem's component types and level-data checks, registered at start-up.
#pragma once

namespace salon {

void RegisterEconomyTypes();

}  // namespace salon
