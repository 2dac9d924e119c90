// salon: one working day in a hair salon per level. This file wires the game's types into
// the engine and hands over to the runner.
#include "core/GameTypes.h"
#include "platform/Host.h"
#include "platform/Runner.h"
#include "platform/TypeRegistry.h"

int main(int argc, char** argv) {
  platform::RegisterPlatformTypes();
  salon::RegisterGameTypes();
  return platform::RunMain(argc, argv, platform::RunWindowHost, platform::RunHeadlessHost);
}
