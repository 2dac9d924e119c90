// The floor plan of a day: --validate names the places customers could never reach, customers
// created in the way out, and station zones the player could touch two at a time; the
// shipped days have none of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../support/GameRun.h"
#include "platform/scene/Fields.h"
#include "stations/ZoneChecks.h"

namespace {

using platform::Json;

std::string Validate(const std::string& assetsDir, const std::string& reportPath) {
  FILE* out = std::fopen(reportPath.c_str(), "w");
  EXPECT_NE(out, nullptr);
  platform::ValidateAssets(assetsDir, out);
  std::fclose(out);
  return testsupport::TempDir::ReadFile(reportPath);
}

Json& Child(Json& parent, const std::string& name) {
  for (Json& child : parent["children"])
    if (child["name"] == name) return child;
  ADD_FAILURE() << "no " << name;
  return parent;
}

Json& Top(Json& scene, const std::string& name) {
  for (Json& object : scene["objects"])
    if (object["name"] == name) return object;
  ADD_FAILURE() << "no " << name;
  return scene;
}

TEST(LevelLayout, ValidationNamesWhatABrokenDayGetsWrong) {
  testsupport::GameRun registered;  // the game's types and checks
  testsupport::TempDir copy;
  std::filesystem::copy(std::string(SALON_SOURCE_DIR) + "/assets", copy.PathOf("assets"),
                        std::filesystem::copy_options::recursive);
  const std::string level = copy.PathOf("assets/scenes/Level10.json");
  Json scene = Json::parse(testsupport::TempDir::ReadFile(level));
  Json& salon = Top(scene, "Salon");
  Child(salon, "DropPoint2")["position"] = {-3.1, 0, 6.6};  // in Table2's desk
  Child(salon, "Queue")["overrides"] = {{"Spot1", {{"position", {2.5, 0, 4}}}}};  // on the belt
  Child(salon, "Table3")["overrides"] = {{"ApproachPoint", {{"position", {0, 0, 0}}}}};  // chair
  Child(salon, "Exit")["position"] = {-4.6, 0, -5.8};  // beside where customers come in
  Child(Top(scene, "Machines"), "DyeMachine2")["position"] = {5.2, 0, 10.0};
  std::ofstream(level) << scene.dump(2);

  const std::string text = Validate(copy.PathOf("assets"), copy.PathOf("report.txt"));
  const char* expected[] = {
      "scenes/Level10.json: LevelFrame/Managers: GameManager.dropPositions[1]: Salon/DropPoint2 "
      "lies ",
      "scenes/Level10.json: Salon/Queue: QueueController.queuePoints[1]: Salon/Queue/Spot1 lies ",
      "scenes/Level10.json: Salon/Table3: TableController.targets[0]: Salon/Table3/ApproachPoint "
      "lies ",
      "scenes/Level10.json: LevelFrame/Managers: CustomerGenerator: customers are created 0.40 "
      "from the way out (Salon/Exit)",
      "scenes/Level10.json: Machines/DyeMachine1/Zone: DetectPlayer: the player can touch this "
      "zone and Machines/DyeMachine2/Zone at once",
  };
  for (const char* line : expected) EXPECT_NE(text.find(line), std::string::npos) << text;
  // Nothing else of the day is wrong, and the other days are untouched.
  EXPECT_EQ(text.find("Level09"), std::string::npos) << text;
}

TEST(LevelLayout, TheShippedDaysAreClean) {
  testsupport::GameRun registered;
  testsupport::TempDir report;
  const std::string text =
      Validate(std::string(SALON_SOURCE_DIR) + "/assets", report.PathOf("report.txt"));
  EXPECT_EQ(text, "");
}

TEST(LevelLayout, OutlineDistanceMeasuresTheGapBetweenZones) {
  using platform::Vec2;
  const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  struct Case {
    Vec2 offset;
    float distance;
  } cases[] = {{{3, 0}, 2}, {{0.5f, 0.5f}, 0}, {{2, 2}, std::sqrt(2.0f)}, {{0, -1.5f}, 0.5f}};
  for (const Case& c : cases) {
    std::vector<Vec2> other;
    for (const Vec2& corner : square) other.push_back(corner + c.offset);
    EXPECT_NEAR(salon::OutlineDistance(square, other), c.distance, 1e-5f) << c.offset.x;
  }
  // A diamond whose tip points into the square's side: 0.25 short of it.
  const std::vector<Vec2> diamond{{2, 0.5f}, {2.75f, -0.25f}, {3.5f, 0.5f}, {2.75f, 1.25f}};
  EXPECT_NEAR(salon::OutlineDistance(square, diamond), 1.0f, 1e-5f);
}

}  // namespace
