// The component types of the settings and feedback, registered with the engine at start-up.
#pragma once

namespace salon {

void RegisterSettingsTypes();

}  // namespace salon
