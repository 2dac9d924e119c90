// salon: one working day in a hair salon per level. This file wires the game's types into
// the engine and hands over to the runner.
#include "GameTypes.h"
#include "bot/AutoplaySystem.h"
#include "platform/app/Host.h"
#include "platform/app/Runner.h"
#include "platform/scene/TypeRegistry.h"

int main(int argc, char** argv) {
  platform::RegisterPlatformTypes();
  salon::RegisterGameTypes();
  salon::AddAutoplayFlags();
  platform::InitPlatform(argc, argv);
  // --autoplay puts the bot into every day; --report plays seeds of each level and prints.
  platform::RunOptions options;
  std::string error;
  salon::AutoplayOptions autoplay;
  if (!platform::ParseCommandLine(argc, argv, options, error) ||
      !salon::ParseAutoplayOptions(options, autoplay, error))
    return platform::CommandLineError(error);
  if (!options.help) {
    if (autoplay.report && options.headless)
      return salon::RunAutoplayReport(options, autoplay, stdout);
    if (autoplay.autoplay)
      platform::SetRunSetup([autoplay](platform::Engine& engine, const platform::RunOptions& run) {
        engine.AddSubsystem(std::make_unique<salon::AutoplaySystem>(autoplay.days, run.headless));
      });
  }
  return platform::RunMain(argc, argv, platform::RunWindowHost, platform::RunHeadlessHost);
}
