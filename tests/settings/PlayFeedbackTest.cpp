// The game's little reactions: squash and stretch with a haptic tick (under the setting),
// the machine's pop, "+13" over a collected bill, the coin trail and the bin's puff. They
// are looks only and always come back to rest.
#include "settings/PlayFeedback.h"

#include <gtest/gtest.h>

#include <memory>

#include "../support/GameRun.h"
#include "bot/AutoplaySystem.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Text.h"
#include "settings/HapticManager.h"

using platform::GameObject;
using platform::Vec3;
using testsupport::GameRun;

namespace {

int Ticks() {
  int ticks = 0;
  for (const auto& r : platform::Haptics::Recent())
    ticks += r.type == platform::HapticType::LightImpact;
  return ticks;
}

}  // namespace

TEST(PlayFeedback, PickupsAndHandOversSquashBackToRestWithATickUnderTheSetting) {
  GameRun run("Level01");
  run.RunFor(0.1);
  GameObject& model = *run.Scene().Create("Model");
  model.SetLocalScale(Vec3(0.85f));
  int pickups = 0;
  salon::PlayFeedback::Instance()->onPickedUp.Add([&] { ++pickups; });
  for (const bool hapticsOn : {true, false}) {
    SCOPED_TRACE(hapticsOn);
    salon::HapticManager::Instance()->SetHapticOn(hapticsOn);
    platform::Haptics::ClearHistory();
    const int pickupsBefore = pickups;
    salon::PlayFeedback::PiecePickedUp(&model);
    run.RunFor(0.1);
    EXPECT_NE(model.LocalScale(), Vec3(0.85f)) << "squashed";
    EXPECT_NE(model.LocalScale().x, model.LocalScale().y) << "wider than tall, or taller";
    salon::PlayFeedback::PieceServed(&model);  // a second one starts from the rest scale
    run.RunFor(0.6);
    EXPECT_EQ(model.LocalScale(), Vec3(0.85f));
    EXPECT_EQ(Ticks(), hapticsOn ? 2 : 0);
    EXPECT_EQ(pickups, pickupsBefore + 1) << "the lessons hear of it";
  }
  salon::HapticManager::Instance()->SetHapticOn(true);
}

TEST(PlayFeedback, ABillFloatsItsAmountUpAndTheBinPuffs) {
  GameRun run("Level01");
  run.RunFor(0.1);
  const Vec3 where(1, 0.5f, 4);
  salon::PlayFeedback::CashCollected(where, 13);
  run.RunFor(0.2);
  GameObject* pop = run.Find("CashPop");
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->GetComponent<platform::Text>()->text, "+13");
  const float startY = pop->Position().y;
  run.RunFor(0.4);
  EXPECT_GT(pop->Position().y, startY + 50) << "it rises";
  run.RunFor(0.5);
  EXPECT_EQ(pop->LocalScale(), Vec3(0)) << "gone, kept for the next bill";

  salon::PlayFeedback::LandedInBin(where);
  run.RunFor(0.05);
  const platform::ParticleEffect* puff = nullptr;
  for (const auto* effect : run.Scene().FindObjectsOfType<platform::ParticleEffect>())
    if (glm::distance(effect->Owner().Position(), where) < 1e-3f) puff = effect;
  ASSERT_NE(puff, nullptr);
  EXPECT_FALSE(puff->Particles().empty());
}

TEST(PlayFeedback, ADayTicksForItsPickupsAndHandOvers) {
  GameRun run("Level01");
  run.engine->AddSubsystem(std::make_unique<salon::AutoplaySystem>(1, false));
  platform::Haptics::ClearHistory();
  run.RunUntil(16);  // the bot has picked up, dyed, taken back and served once by now
  EXPECT_GE(Ticks(), 4);
  EXPECT_NE(run.TimeOf("First loop: FirstServeDone"), std::nullopt);
}
