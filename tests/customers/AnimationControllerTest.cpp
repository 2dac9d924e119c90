// The animation front of a character and the emoji player, on the shipped customer: which
// parameters each call writes, and the two clip events that send the customer on its way.
#include "CustomerFixture.h"
#include "customers/AnimationController.h"
#include "customers/EmojiController.h"

namespace customertest {
namespace {

using salon::AnimationController;

// Gives each test its own running salon with one new customer in it. The helpers go through that
// customer, so they work only after SetUp has set it.
class AnimationRun : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running with customer still null.
  void SetUp() override {
    ASSERT_TRUE(run.started);
    run.RunFor(0.1);
    customer = &NewCustomer(run, Vec3(-5, 0, 1));
  }
  AnimationController& Front() { return *customer->_animationController; }
  platform::Animator& Animator() { return *Front()._animator; }

  testsupport::GameRun run{kSalon};
  // Belongs to the scene in run, so the fixture does not delete it.
  CustomerController* customer = nullptr;
};

TEST_F(AnimationRun, WalkWritesOnlyWhenTheStateChanges) {
  struct Case {
    std::vector<bool> calls;
    int writes;
    bool walking;
  };
  // Repeating a state writes nothing: two calls with true make one write, false on a customer that
  // is not walking makes none, and true, false, false makes two.
  const Case cases[] = {
      {{true, true}, 1, true}, {{false}, 0, false}, {{true, false, false}, 2, false}};
  for (const Case& c : cases) {
    // A new customer for each case, because the write count adds up over an animator's life.
    AnimationController& front = *NewCustomer(run, Vec3(-5, 0, 3))._animationController;
    for (bool status : c.calls) front.Walk(status);
    EXPECT_EQ(front._animator->WriteCount(AnimationController::kWalk), c.writes);
    EXPECT_EQ(front._animator->GetBool(AnimationController::kWalk), c.walking);
    EXPECT_EQ(front._state == AnimationController::State::Walk, c.walking);
  }
}

TEST_F(AnimationRun, SpeedIsCappedAtOneAndNotBelow) {
  const int32_t velocity = platform::Animator::StringToHash("Velocity");
  struct Case {
    float given, written;
  };
  // Only the upper end is limited: 3.0 is written as 1.0, while -0.5 goes through unchanged.
  for (const Case& c : {Case{3.0f, 1.0f}, Case{0.4f, 0.4f}, Case{-0.5f, -0.5f}}) {
    Front().ChangeSpeed(c.given);
    EXPECT_FLOAT_EQ(Animator().GetFloat(velocity), c.written) << c.given;
  }
}

TEST_F(AnimationRun, StandingUpWithoutSittingDownStillMarksTheStand) {
  Front().Sit(false);
  EXPECT_FALSE(Animator().GetBool(AnimationController::kSit));
  EXPECT_TRUE(Animator().GetBool(AnimationController::kStand));
  // Unlike Walk, Sit writes even when the value is already false.
  EXPECT_EQ(Animator().WriteCount(AnimationController::kSit), 1);
}

TEST_F(AnimationRun, TheThrowLetsTheMoneyGoHalfwayThroughTheClip) {
  Front().Throw();
  const double thrown = Now();
  // The last argument is a point in game time, not a duration: the run gives up 2 seconds after
  // the throw.
  const auto released = RunUntilTrue(
      run, [&] { return run.TimeOf("Throw Animation!").has_value(); }, thrown + 2);
  ASSERT_TRUE(released);
  // The event can only show on a frame, hence the leeway of three frames.
  EXPECT_NEAR(*released - thrown, 0.5, 3 * kFrame);
  EXPECT_EQ(Animator().currentState, "Throw");
  EXPECT_EQ(run.Scene().FindObjectsOfType<salon::Money>().size(), 1u);
  // The trigger is spent: the throw plays once.
  run.RunFor(1.5);
  EXPECT_EQ(run.Count("Throw Animation!"), 1);
}

TEST_F(AnimationRun, TheSadReactionSetsOffForTheDoorWhenItEnds) {
  Front().Sad();
  const double sighed = Now();
  // Checked before another frame runs, since later log lines would take the last place.
  EXPECT_EQ(run.lines.back().message, "Animation: Sad");
  const auto goes = RunUntilTrue(
      run, [&] { return run.TimeOf("Animation: GameEndMove").has_value(); }, sighed + 3);
  ASSERT_TRUE(goes);
  EXPECT_NEAR(*goes - sighed, 1.6, 3 * kFrame);
  EXPECT_TRUE(customer->_navMeshController->_agent->HasDestination());
}

TEST_F(AnimationRun, SittingPosesTheLegsForward) {
  GameObject& leg = *customer->Owner().Find("Model/LegLeft");
  // Follows a point 0.8 below the leg's pivot. Taking away the pivot's position leaves only the
  // direction of the leg, wherever the customer stands.
  const Vec3 standing = leg.TransformPoint(Vec3(0, -0.8f, 0)) - leg.Position();
  Front().Sit(true);
  run.RunFor(0.8);
  EXPECT_EQ(Animator().currentState, "Sit");
  const Vec3 seated = leg.TransformPoint(Vec3(0, -0.8f, 0)) - leg.Position();
  EXPECT_LT(standing.y, -0.7f);
  EXPECT_GT(seated.z, 0.7f);  // the foot points ahead of the customer
}

TEST_F(AnimationRun, EmojiDrawsLeaveOutTheListsLastEntry) {
  auto& emojis = *customer->Owner()
                      .Find("Model/Hips/Head/Hair/Emojis")
                      ->GetComponent<salon::EmojiController>();
  // A copy, because the controller's own list is cut down below while all the effects are still
  // needed for checking.
  const std::vector<platform::Ref<platform::ParticleEffect>> effects = emojis.goodEmojis;
  ASSERT_GE(effects.size(), 2u);
  struct Case {
    size_t entries;
  };
  // With two entries the second is never drawn. With one, the only entry is also the last, yet it
  // still plays.
  for (const Case& c : {Case{1}, Case{2}}) {
    emojis.goodEmojis.assign(effects.begin(), effects.begin() + static_cast<long>(c.entries));
    // Repeated so that an unwanted pick of the second effect is unlikely to stay hidden by chance.
    for (int draw = 0; draw < 12; ++draw) {
      // Stopped before each draw, so that IsPlaying speaks of this draw and not of an earlier one.
      for (const auto& effect : effects) effect->Stop();
      emojis.PlayGoodEmoji();
      EXPECT_TRUE(effects[0]->IsPlaying()) << c.entries << " entries";
      EXPECT_FALSE(effects[1]->IsPlaying()) << c.entries << " entries";
    }
  }
  emojis.goodEmojis.clear();
  emojis.PlayGoodEmoji();  // an empty list plays nothing, quietly
}

}  // namespace
}  // namespace customertest
