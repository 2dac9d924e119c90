// The sky by level, the room's look by day, the turn controls and the hidden level menu.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "../support/GameRun.h"
#include "core/LevelChanger.h"
#include "core/UIManager.h"
#include "platform/base/Prefs.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Sky.h"
#include "platform/ui/Dropdown.h"
#include "scenery/Rotator.h"
#include "scenery/SalonTheme.h"
#include "scenery/SkyboxManager.h"
#include "settings/GA_EventManager.h"

using testsupport::GameRun;

namespace {
// One frame at 60 frames a second, used to run exactly one step between two presses.
constexpr double kFrameLength = 1.0 / 60.0;
}  // namespace

TEST(Sky, ChangesEverySixthLevelAndNeverPicksTheLastByLevel) {
  struct Case {
    int level, expected;
  } cases[] = {{1, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2}, {17, 2}, {18, 0}, {23, 0}, {24, 1}};
  // The arguments are the level, the levels per sky and the number of skies. The level is divided
  // by 6 and wrapped by one less than the four skies: 17 gives 2, 18 gives 3 and wraps to 0, 24
  // gives 4 and wraps to 1. Index 3 is never reached.
  for (const Case& c : cases)
    EXPECT_EQ(salon::SkyboxManager::SkyIndexForLevel(c.level, 6, 4), c.expected) << c.level;
  EXPECT_EQ(salon::SkyboxManager::SkyIndexForLevel(7, 6, 1), 0);  // bad data: no crash
  // Zero levels per sky would be a division by zero, and also falls back to the first sky.
  EXPECT_EQ(salon::SkyboxManager::SkyIndexForLevel(7, 0, 4), 0);
}

TEST(Sky, TheLevelsSceneGetsItsSky) {
  GameRun run("Splash");
  // The level is stored before its scene loads, because the sky is chosen from the stored number
  // during the load.
  platform::Prefs::SetInt("GameLevel", 6);
  run.engine->LoadScene("Level06");
  run.RunFor(0.05);
  const auto* sky = run.Scene().FindFirstObjectOfType<platform::SkySource>();
  ASSERT_TRUE(sky && sky->SkyMaterial());
  EXPECT_EQ(sky->SkyMaterial()->Name(), "SkyNoon");
  EXPECT_TRUE(run.TimeOf("SkyBoxManager : 1"));
}

TEST(Rotation, TurnsRaiseOneEventEachAndSettleOnQuarterTurns) {
  GameRun run("Level01");
  run.RunFor(0.05);
  auto* rotator = salon::Rotator::Instance();
  ASSERT_NE(rotator, nullptr);
  platform::GameObject* origin = rotator->_cameraOriginRef.Get();
  ASSERT_NE(origin, nullptr);
  // The turn controls are the rotator's first child. They stay hidden until the level starts and
  // are hidden again on success.
  EXPECT_FALSE(rotator->Owner().GetChild(0)->ActiveSelf());
  salon::UIManager::Instance()->StartLevel(true);
  run.RunFor(0.3);
  EXPECT_TRUE(rotator->Owner().GetChild(0)->ActiveSelf());
  rotator->RotateLeft();
  run.RunFor(1.05);
  EXPECT_NEAR(origin->LocalEulerAngles().y, 90, 0.01);
  // Two presses without a frame between them. Neither may be lost, so the count of right turns
  // must be 2.
  rotator->RotateRight();
  rotator->RotateRight();
  run.RunFor(1.05);
  auto* stats = salon::GA_EventManager::Instance();
  EXPECT_EQ(stats->leftRotates, 1);
  EXPECT_EQ(stats->rightRotates, 2);
  salon::UIManager::Instance()->SuccessGame();
  EXPECT_FALSE(rotator->Owner().GetChild(0)->ActiveSelf());
}

// The two presses 0.3 s apart (and a third straight after): each press finishes the
// running turn first, so the view comes to rest on the quarter grid.
TEST(Rotation, QuickPressesStillComeToRestOnQuarterTurns) {
  GameRun run("Level01");
  run.RunFor(0.05);
  auto* rotator = salon::Rotator::Instance();
  platform::GameObject* origin = rotator->_cameraOriginRef.Get();
  ASSERT_NE(origin, nullptr);
  // Taken from the forward vector, so the result lies between -180 and 180 degrees however the
  // Euler angles are split. A half turn can come out with either sign, hence the absolute value
  // below.
  const auto yaw = [&] {
    const platform::Vec3 forward = origin->Forward();
    return std::atan2(forward.x, forward.z) * 57.2957795f;
  };
  rotator->RotateLeft();
  // Well inside the running turn. If the second press started from the angle reached so far, the
  // view would stop short of 180.
  run.RunFor(0.3);
  rotator->RotateLeft();
  run.RunFor(1.2);
  EXPECT_NEAR(std::abs(yaw()), 180, 0.01);
  rotator->RotateRight();
  run.RunFor(kFrameLength);
  rotator->RotateRight();
  rotator->RotateRight();
  run.RunFor(1.2);
  // Three right turns from 180 take off 270 degrees, which leaves -90.
  EXPECT_NEAR(yaw(), -90, 0.01);
}

TEST(Rotation, A2DLevelIgnoresTurns) {
  GameRun run("Level01");
  run.RunFor(0.05);
  auto* rotator = salon::Rotator::Instance();
  rotator->is2DLevel = true;
  int turns = 0;
  // The listener counts raised events, so the test shows that a 2D level suppresses the event
  // itself and not just the camera's movement.
  rotator->turnLeft.Add([&] { ++turns; });
  rotator->RotateLeft();
  EXPECT_EQ(turns, 0);
}

TEST(DebugMenu, OpensAfterAFullHoldOnceTheLevelRuns) {
  GameRun run("Level02", "", 1, /*debug=*/true);
  run.RunFor(0.05);
  auto* changer = run.Scene().FindFirstObjectOfType<salon::LevelChanger>();
  ASSERT_NE(changer, nullptr);
  changer->ClickOn();
  run.RunFor(1.0);  // not started: the hold does not count
  EXPECT_EQ(changer->timeCounter, 0);
  salon::UIManager::Instance()->StartLevel(true);
  // The press made before the start is still held. The menu stays shut 5.15 s after StartLevel, so
  // counting begins a little later than that call.
  run.RunFor(0.25 + 4.9);
  // Letting go must reset the count. Otherwise the two holds of 4.9 s would add up and open the
  // menu early, while the last 0.15 s takes the second hold alone past five seconds.
  changer->ClickOut();
  changer->ClickOn();
  run.RunFor(4.9);
  EXPECT_FALSE(run.TimeOf("Open The Level Menu!"));
  run.RunFor(0.15);
  ASSERT_TRUE(run.TimeOf("Open The Level Menu!"));
  platform::Dropdown* list = changer->_dropdown.Get();
  ASSERT_TRUE(list && list->Owner().ActiveInHierarchy());
  // The splash scene and the ten levels. With the splash at index 0, an entry's index equals its
  // level number, so choosing 5 below loads Level05.
  ASSERT_EQ(changer->sceneNames.size(), 11u);
  EXPECT_EQ(changer->sceneNames.front(), "Splash");
  EXPECT_EQ(changer->sceneNames[3], "Level03");
  list->SetValue(list->value);  // the same entry: nothing loads
  run.RunFor(0.05);
  EXPECT_EQ(run.Scene().Name(), "Level02");
  list->SetValue(5);
  run.RunFor(0.05);
  EXPECT_EQ(run.Scene().Name(), "Level05");
}

TEST(DebugMenu, TheCloseControlShutsItAndThePlayerWalksAgain) {
  // The tap starts the day, the click closes the menu, and the drag then moves up the screen,
  // which walks the player towards larger z.
  GameRun run("Level02",
              "0.5 tap 540 1200\n"
              "6.0 click levelMenuClose\n"
              "6.5 down 540 1500\n6.6 move 540 1400\n6.7 move 540 1300\n7.5 up\n",
              1, /*debug=*/true);
  run.RunUntil(0.8);
  auto* changer = run.Scene().FindFirstObjectOfType<salon::LevelChanger>();
  ASSERT_NE(changer, nullptr);
  changer->ClickOn();
  // Held from 0.8 s without a release, 5.1 s in all, so the menu is open before the scripted click
  // at 6.0 s.
  run.RunUntil(5.9);
  ASSERT_TRUE(run.TimeOf("Open The Level Menu!"));
  platform::GameObject* close = changer->_closeButton.Get();
  ASSERT_TRUE(close && close->ActiveInHierarchy());
  // Read before the menu closes, so that the later distance comes from the drag.
  const platform::Vec3 start = run.Find("Player")->Position();
  run.RunUntil(6.2);
  EXPECT_FALSE(changer->Owner().GetChild(0)->ActiveSelf());
  EXPECT_FALSE(changer->_dropdown->Owner().ActiveSelf());
  EXPECT_FALSE(close->ActiveSelf());
  run.RunUntil(7.6);
  EXPECT_GT(run.Find("Player")->Position().z, start.z + 0.5f);
  // Closing the menu must not count as choosing a level.
  EXPECT_EQ(run.Scene().Name(), "Level02");
}

TEST(DebugMenu, IsOffWithoutDebugAndItsSpotTakesNoPress) {
  // A first press where the hidden spot would be starts the day.
  GameRun run("Level02", "0.5 tap 540 40\n");
  run.RunUntil(1.0);
  // The true also finds inactive objects. Without it the switched-off menu would not be in the
  // list at all.
  const auto changers = run.Scene().FindObjectsOfType<salon::LevelChanger>(true);
  ASSERT_EQ(changers.size(), 1u);
  const salon::LevelChanger* changer = changers.front();
  EXPECT_FALSE(changer->Owner().ActiveInHierarchy());
  EXPECT_TRUE(salon::UIManager::Instance()->gameStarted);
}

// Each of the ten days has a room of its own: its own floor, walls and chairs.
TEST(SalonLook, EveryDayOfTheTenHasItsOwnLook) {
  // Floors must differ by themselves, while the second set holds the whole signatures.
  std::set<std::string> floors, seen;
  for (int day = 1; day <= 10; ++day) {
    GameRun run("Splash");
    platform::Prefs::SetInt("GameLevel", day);
    run.engine->LoadScene("Level" + std::string(day < 10 ? "0" : "") + std::to_string(day));
    run.RunFor(0.05);
    const auto* theme = run.Scene().FindFirstObjectOfType<salon::SalonTheme>();
    ASSERT_NE(theme, nullptr) << day;
    EXPECT_EQ(theme->chosenLook, day - 1);
    const platform::GameObject* floor = run.Find("Floor");
    ASSERT_NE(floor, nullptr);
    const platform::Material* material =
        floor->GetComponent<platform::MeshRenderer>()->SharedMaterial();
    ASSERT_NE(material, nullptr);
    floors.insert(material->Name());
    // The whole look: the floor with the walls and the chairs, as one signature.
    std::string look = material->Name();
    // A room may lack one of these parts. It is then left out of the signature instead of failing
    // the test.
    for (const char* part : {"BackWall", "Frame"})
      if (const platform::GameObject* o = run.Find(part))
        look += "/" + o->GetComponent<platform::MeshRenderer>()->SharedMaterial()->Name();
    // The insertion reports false when the same signature is already in the set.
    EXPECT_TRUE(seen.insert(look).second) << "day " << day << " looks like an earlier day";
  }
  EXPECT_EQ(floors.size(), 10u);
  // Later days go round the looks again.
  EXPECT_EQ(salon::SalonTheme::LookForLevel(11, 10), 0);
  // Levels count from 1, so level 0 is one step before the first look and wraps to the last, index
  // 9. With no looks at all the answer is -1.
  EXPECT_EQ(salon::SalonTheme::LookForLevel(0, 10), 9);
  EXPECT_EQ(salon::SalonTheme::LookForLevel(3, 0), -1);
}
