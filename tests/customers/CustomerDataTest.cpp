// Level data the customers cannot work with is rejected by --validate.
#include <cstdio>

#include "CustomerFixture.h"

namespace customertest {
namespace {

// The report goes through a file in the same temporary directory as the assets, and is closed
// before it is read back, so that buffered text has reached the disk.
std::string Validate(testsupport::TempDir& assets) {
  const std::string report = assets.PathOf("report.txt");
  FILE* out = std::fopen(report.c_str(), "w");
  EXPECT_NE(out, nullptr);
  platform::ValidateAssets(assets.Path(), out);
  std::fclose(out);
  return testsupport::TempDir::ReadFile(report);
}

TEST(CustomerData, ValidationRejectsDaysThatCouldNeverEnd) {
  testsupport::GameRun registered;  // the game's types and checks
  testsupport::TempDir assets;
  assets.Write("build.json", R"({"scenes": ["scenes/Day.json"]})");
  // Near stands at x 2.2 and Spot0 at x 2 with the same z, so they are 0.2 apart, inside the 0.25
  // limit. The zero spawn amount and the empty prefab list supply the other two complaints.
  assets.Write("scenes/Day.json", R"({"objects": [
    {"name": "Managers", "components": {
      "GameManager": {"customerSpawnAmount": 0},
      "CustomerGenerator": {"customerPrefab": []}}},
    {"name": "Queue", "components": {"QueueController": {"queuePoints": ["Queue/Spot0"]}},
     "children": [{"name": "Spot0", "position": [2, 0, 1]}]},
    {"name": "Table", "components": {"TableController": {
       "targets": ["Table/Near", "Table/Near", "Table/Near"], "_queueController": "Queue"}},
     "children": [{"name": "Near", "position": [2.2, 0, 1]}]}]})");
  // A test scene stages part of a day: no customers needed there.
  assets.Write("scenes/tests/Bits.json", R"({"objects": [
    {"name": "Managers", "components": {"GameManager": {"customerSpawnAmount": 0},
                                         "CustomerGenerator": {}}}]})");
  const std::string text = Validate(assets);
  const char* expected[] = {
      "scenes/Day.json: Managers: GameManager.customerSpawnAmount: a level needs at least one "
      "customer (has 0)",
      "scenes/Day.json: Managers: CustomerGenerator.customerPrefab: needs at least one customer "
      "template",
      "scenes/Day.json: Table: TableController.targets[0]: the approach point lies within 0.25 "
      "of queue spot 0 (Queue/Spot0)",
  };
  // Lines are looked up as substrings, so further complaints about Day.json, such as one for
  // targets[1], do not fail the test.
  for (const char* line : expected) EXPECT_NE(text.find(line), std::string::npos) << text;
  // The path alone must be absent, so a complaint of whatever kind about the staged scene fails
  // here.
  EXPECT_EQ(text.find("scenes/tests/Bits.json"), std::string::npos) << text;
}

TEST(CustomerData, TheShippedTestScenesAndTemplatesAreClean) {
  testsupport::GameRun registered;
  testsupport::TempDir report;
  const std::string path = report.PathOf("report.txt");
  FILE* out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  platform::ValidateAssets(std::string(SALON_SOURCE_DIR) + "/assets", out);
  std::fclose(out);
  const std::string text = testsupport::TempDir::ReadFile(path);
  // These are searched as prefixes: the first covers both CustomerSalon.json and
  // CustomerTables.json. Complaints about assets outside this list are left alone, so the test
  // does not depend on them.
  for (const char* mine : {"scenes/tests/Customer", "templates/Customer", "templates/Table.json",
                           "templates/Queue.json"})
    EXPECT_EQ(text.find(mine), std::string::npos) << text;
}

}  // namespace
}  // namespace customertest
