// A headless day on the conveyor line with scripted joystick input: the player walks into a
// piece on the belt, carries it, throws it into the bin, and the pieces nobody takes fall in.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "platform/base/Time.h"

using testsupport::GameRun;
using namespace playertest;

TEST(PlayerLevel, WalkCarryAndThrowAwayWhileTheBeltRunsOn) {
  // Level start at 0.3: the first piece rides down the belt from z 11.5. The player crosses the
  // belt at z 6.5 as the piece passes, then walks down to the bin at the belt's end.
  GameRun run(kLine, std::string(kStartAtTenth) +
                         "5.5 joystick -1 0\n"
                         "6.3 joystick 0 -1\n"
                         "8.8 joystick 1 0\n"
                         "9.6 joystick 0 0\n");
  ASSERT_TRUE(run.started);
  salon::PlayerController& player = Player();
  GameObject& model = *salon::TrashController::Instance()->model;

  run.RunUntil(7.0);
  GameObject* carried = player.hair.Get();
  ASSERT_NE(carried, nullptr);
  EXPECT_EQ(carried->Parent(), player.carryPosition.Get());
  EXPECT_TRUE(CollectableOf(*carried).isCollected);
  // The snapshot shows the carry state by its number.
  const platform::Json snapshot = run.engine->Snapshot();
  bool reported = false;
  for (const auto& object : snapshot["objects"])
    if (object["path"] == "Player") {
      EXPECT_EQ(object["components"]["PlayerController"]["collectStatus"], 1);
      reported = true;
    }
  EXPECT_TRUE(reported);
  EXPECT_EQ(LiveTweensOn(run, model), 0);

  platform::Ref<GameObject> thrown(carried);
  run.RunUntil(8.9);
  EXPECT_EQ(player.CollectStatus(), salon::PlayerController::Status::collecting);
  EXPECT_EQ(player.hair.Get(), nullptr);
  EXPECT_FALSE(thrown);
  EXPECT_EQ(LiveTweensOn(run, model), 1);  // shaking
  EXPECT_GE(run.Count("Interaction collision: TrashBin"), 1);

  // The player steps aside; the pieces spawned at 4.3 and 8.3 ride on and fall into the bin.
  run.RunUntil(9.8);
  auto pieces = run.Scene().FindObjectsOfType<salon::Collectable>();
  std::vector<platform::Ref<GameObject>> riding;
  for (salon::Collectable* piece : pieces) riding.emplace_back(&piece->Owner());
  ASSERT_GE(riding.size(), 2u);
  run.RunUntil(8.3 + 15.5 + 0.1);
  for (const auto& piece : riding) EXPECT_FALSE(piece);
  EXPECT_EQ(player.hair.Get(), nullptr);
}
