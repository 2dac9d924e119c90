// Level data that --validate used to pass but that leaves a day endless or empty: each is
// named by --validate, and the level says so with an error when it starts.
#include "core/LevelChecks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "GameTypes.h"
#include "platform/base/Prefs.h"
#include "support/TestSupport.h"

namespace salon {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shipped assets, with one scene changed.
class BrokenLevel {
 public:
  // Links all of the shipped assets except the scenes, which are copied as real files because one
  // of them is rewritten below. Through a link, that write would land in the shipped level itself.
  BrokenLevel(const std::string& scene, const std::function<void(json&)>& change) {
    const fs::path shipped = fs::path(SALON_SOURCE_DIR) / "assets";
    for (const auto& entry : fs::directory_iterator(shipped))
      if (entry.path().filename() != "scenes")
        fs::create_directory_symlink(entry.path(), fs::path(dir.Path()) / entry.path().filename());
    fs::copy(shipped / "scenes", fs::path(dir.Path()) / "scenes", fs::copy_options::recursive);
    json level = json::parse(dir.Read("scenes/" + scene + ".json"));
    change(level);
    dir.Write("scenes/" + scene + ".json", level.dump(1));
  }
  // The report goes to a file because ValidateAssets wants a FILE*. It has to be closed before it
  // is read, or buffered text could be absent from the result.
  std::string Validate() const {
    const std::string out = dir.PathOf("validate.txt");
    FILE* file = std::fopen(out.c_str(), "w");
    platform::ValidateAssets(dir.Path(), file);
    std::fclose(file);
    return dir.Read("validate.txt");
  }
  testsupport::TempDir dir;
};

// Returns a reference, so an assignment in a case changes the level itself. It relies on the level
// frame being the first object. A misspelt key would not fail here: operator[] on a changeable
// json adds it.
json& Managers(json& level) {
  return level["objects"][0]["overrides"]["Managers"]["components"];
}

// The static's initializer runs once per process, so both tests can call this, alone or in either
// order, without registering the types twice.
void RegisterTypesOnce() {
  static const bool registered = [] {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    return true;
  }();
  (void)registered;
}

TEST(LevelChecksTest, ALevelThatCannotBeFinishedIsNamedAndSaysSoWhenItStarts) {
  RegisterTypesOnce();
  // Each line is the full report text: scene file, object, component or field, then the problem.
  // An object of "-" stands where the problem belongs to the scene as a whole.
  const struct {
    const char* scene;
    std::function<void(json&)> change;
    const char* line;
  } cases[] = {
      {"Level01", [](json& l) { Managers(l)["HairDresserController"]["tables"] = json::array(); },
       "scenes/Level01.json: LevelFrame/Managers: HairDresserController.tables: no salon table: no "
       "customer "
       "is ever seated"},
      {"Level02", [](json& l) { Managers(l)["GameManager"]["enabled"] = false; },
       "scenes/Level02.json: LevelFrame/Managers: GameManager: is switched off: the day never "
       "ends"},
      {"Level03", [](json& l) { l["objects"] = json::array(); },
       "scenes/Level03.json: -: objects: the scene has no objects: nothing can be played"},
      {"Splash",
       [](json& l) {
         // The contains check matters: operator[] would add a null "components" to an object
         // without one, and erasing from null throws. Erasing a key that is not there does
         // nothing.
         for (json& object : l["objects"])
           if (object.contains("components")) object["components"].erase("SplashScene");
       },
       "scenes/Splash.json: -: SplashScene: the first scene of the build needs a SplashScene to "
       "open the day"},
      {"Level04", [](json& l) { Managers(l)["GameManager"]["customerSpawnAmount"] = 99; },
       "scenes/Level04.json: LevelFrame/Managers: GameManager.customerSpawnAmount: 99 customers "
       "make a day "
       "that is never played to its end (at most 50)"},
      {"Level05", [](json& l) { Managers(l)["GameManager"]["customerSpawnAmount"] = 2147483647; },
       "scenes/Level05.json: LevelFrame/Managers: GameManager.customerSpawnAmount: 2147483647 "
       "customers make "
       "a day that is never played to its end (at most 50)"},
      {"Level06", [](json& l) { Managers(l)["GameManager"]["hairPainterAmount"] = 0; },
       "scenes/Level06.json: LevelFrame/Managers: GameManager.hairPainterAmount: no dye machine in "
       "use: no "
       "piece is ever coloured"},
  };
  for (const auto& c : cases) {
    const BrokenLevel broken(c.scene, c.change);
    EXPECT_NE(broken.Validate().find(c.line), std::string::npos) << c.line;
    // In play: the level names the problem as soon as it starts.
    testsupport::LogCapture log;
    platform::EngineConfig config;
    config.assetsDir = broken.dir.Path();
    config.startScene = c.scene;
    platform::Engine engine;
    // A refused Init does not fail the test by itself; what counts is whether the error was logged
    // by then or during the one frame.
    if (engine.Init(config)) engine.Frame(1.0 / 60);
    // Cuts the file name off, so "scenes/Level02.json: LevelFrame/Managers: GameManager: ..." is
    // looked for in the log from "LevelFrame/Managers" on.
    const std::string problem = std::string(c.line).substr(std::string(c.line).find(": ") + 2);
    bool said = false;
    for (const auto& line : log.lines)
      said = said || (line.level == platform::Log::Level::Error &&
                      line.message.find(problem) != std::string::npos);
    EXPECT_TRUE(said) << c.line;
    // Prefs is reached through static calls, not through this pass's engine, so it is closed
    // before the next case starts another one.
    platform::Prefs::Close();
  }
}

TEST(LevelChecksTest, TheShippedLevelsPassTheChecks) {
  RegisterTypesOnce();
  const std::string shipped = std::string(SALON_SOURCE_DIR) + "/assets";
  testsupport::TempDir dir;
  // The report is written to a temporary folder, which leaves the shipped assets untouched.
  FILE* file = std::fopen(dir.PathOf("out").c_str(), "w");
  EXPECT_EQ(platform::ValidateAssets(shipped, file), 0);
  std::fclose(file);
  EXPECT_EQ(dir.Read("out"), "");
}

}  // namespace
}  // namespace salon
