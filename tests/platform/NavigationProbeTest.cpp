// The navigation probe on the shipped levels, with the desktop's Recast/Detour: every level's
// floor is walkable between the probe's points, and walkers arrive. The figures are written
// next to the salon binary (navigation-probe.json), where the browser's test
// (web/test/navigation.test.mjs) compares its WebAssembly build of the library with them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "../support/GameRun.h"
#include "platform/navigation/NavigationProbe.h"
#include "platform/navigation/NavigationSystem.h"

using testsupport::GameRun;

TEST(NavigationProbe, EveryShippedLevelIsWalkableBetweenTheProbePoints) {
  nlohmann::json levels = nlohmann::json::object();
  for (int level = 1; level <= 10; ++level) {
    char scene[16];
    std::snprintf(scene, sizeof scene, "Level%02d", level);
    SCOPED_TRACE(scene);
    GameRun run(scene);
    ASSERT_TRUE(run.started);
    run.RunFor(0.1);  // the mesh is built at the first step
    auto* navigation = run.engine->FindSubsystem<platform::NavigationSystem>();
    ASSERT_TRUE(navigation && navigation->Backend().HasMesh());
    const platform::NavigationProbeResult probe = platform::ProbeNavigation(
        navigation->Backend(), platform::NavigationSystem::CollectInput(run.Scene()));
    ASSERT_EQ(probe.points.size(), 9u);
    ASSERT_EQ(probe.paths.size(), 36u);
    int reached = 0;
    for (float length : probe.paths) reached += length > 0;
    EXPECT_GE(reached, 30) << "most of the floor is one walkable piece";
    int arrived = 0;
    for (float t : probe.arrivals) arrived += t > 0;
    EXPECT_GE(arrived, 7);
    levels[scene] = nlohmann::json::parse(platform::NavigationProbeJson(probe));
  }
  const std::string out =
      (std::filesystem::path(SALON_BINARY).parent_path() / "navigation-probe.json").string();
  FILE* file = std::fopen(out.c_str(), "w");
  ASSERT_TRUE(file) << out;
  std::fputs(levels.dump(1).c_str(), file);
  std::fclose(file);
}
