#include "GameTypes.h"

#include "bot/BotTypes.h"
#include "core/CoreTypes.h"
#include "customers/CustomerTypes.h"
#include "economy/EconomyTypes.h"
#include "player/PlayerTypes.h"
#include "results/ResultTypes.h"
#include "scenery/SceneryTypes.h"
#include "settings/SettingsTypes.h"
#include "stations/StationTypes.h"

namespace salon {

void RegisterGameTypes() {
  // Once per process: the checks of the levels would otherwise report twice.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Registration order is also the order in which the levels' checks report.
  RegisterCoreTypes();
  RegisterSettingsTypes();
  RegisterSceneryTypes();
  RegisterBotTypes();
  RegisterPlayerTypes();
  RegisterStationTypes();
  RegisterCustomerTypes();
  RegisterEconomyTypes();
  RegisterResultTypes();
}

}  // namespace salon
