// The stations subsystem's component types and level-data checks, registered at start-up.
#pragma once

namespace salon {

void RegisterStationTypes();

}  // namespace salon
