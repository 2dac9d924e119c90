// The animator: states and transitions from data, parameters by id, clip poses on child
// objects, cross-fades, blends and clip events.
#include <gtest/gtest.h>

#include <functional>

#include "../support/GameRun.h"
#include "platform/animation/Animator.h"
#include "platform/scene/TypeRegistry.h"

namespace {

using platform::AnimationClip;
using platform::AnimationKey;
using platform::AnimationTrack;
using platform::Animator;
using platform::AnimatorParameter;
using platform::AnimatorTransition;
using platform::GameObject;
using platform::Vec3;

constexpr double kFrame = 1.0 / 60.0;

// Receives the clips' events.
class EventProbe : public platform::Component {
  SALON_COMPONENT(EventProbe)
 public:
  int pings = 0;
  template <class F>
  static void Declare(F& f) {
    f.Method("Ping", &EventProbe::Ping);
  }
  void Ping() { ++pings; }
};

AnimationClip Clip(std::string name, float length, bool loop, std::vector<AnimationTrack> tracks,
                   std::vector<platform::AnimationEvent> events = {}) {
  AnimationClip clip;
  clip.name = std::move(name);
  clip.length = length;
  clip.loop = loop;
  clip.tracks = std::move(tracks);
  clip.events = std::move(events);
  return clip;
}

AnimationTrack Track(std::string property, std::vector<AnimationKey> keys) {
  AnimationTrack track;
  track.path = "Arm";
  track.property = std::move(property);
  track.keys = std::move(keys);
  return track;
}

AnimatorTransition Transition(std::string from, std::string to,
                              std::vector<platform::AnimatorCondition> conditions,
                              float exitTime = -1, float duration = 0) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  t.exitTime = exitTime;
  t.duration = duration;
  return t;
}

class AnimatorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.started);
    platform::TypeRegistry::Get().Register<EventProbe>();
    GameObject& puppet = *run.Scene().Create("Puppet");
    arm = run.Scene().Create("Arm", &puppet);
    arm->SetLocalPosition(Vec3(1, 2, 3));
    probe = puppet.AddComponent<EventProbe>();
    animator = puppet.AddComponent<Animator>();
    animator->parameters = {{"wave", AnimatorParameter::Kind::Bool, 0},
                            {"hop", AnimatorParameter::Kind::Trigger, 0},
                            {"speed", AnimatorParameter::Kind::Float, 0}};
    animator->clips = {
        Clip("Rest", 1, true, {Track("position", {{0, Vec3(0)}})}),
        Clip("Wave", 1, true,
             {Track("rotation", {{0, Vec3(0, 0, 0)}, {0.5f, Vec3(0, 0, 90)}, {1, Vec3(0, 0, 0)}})},
             {{0.5f, "Ping"}}),
        Clip("Hop", 0.5f, false, {Track("position", {{0, Vec3(0)}, {0.5f, Vec3(0, 1, 0)}})},
             {{0.5f, "Ping"}}),
        Clip("Run", 1, true, {Track("position", {{0, Vec3(0, 0, 2)}})}),
    };
    animator->states = {{"Rest", "Rest", 1, "Run", "speed"},
                        {"Wave", "Wave", 1, "", ""},
                        {"Hop", "Hop", 1, "", ""}};
    animator->transitions = {
        Transition("Any", "Hop", {{"hop", "trigger", 0}}),
        Transition("Rest", "Wave", {{"wave", "true", 0}}, -1, 0.2f),
        Transition("Wave", "Rest", {{"wave", "false", 0}}),
        Transition("Hop", "Rest", {}, 1.0f),
    };
    run.RunFor(kFrame);
  }
  int32_t Id(const char* name) { return Animator::StringToHash(name); }
  float ArmRoll() { return arm->LocalEulerAngles().z; }

  testsupport::GameRun run{"scenes/tests/CustomerNavigation.json"};
  GameObject* arm = nullptr;
  EventProbe* probe = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorRun, ABoolMovesToTheStateAndBackWithACrossFade) {
  EXPECT_EQ(animator->currentState, "Rest");
  animator->SetBool(Id("wave"), true);
  run.RunFor(kFrame);
  EXPECT_EQ(animator->currentState, "Wave");
  run.RunFor(0.5 - kFrame);
  // Half a second in, the clip stands at 90 degrees, but the fade has carried it there only
  // since it began: the pose is at the clip's value once the 0.2 s fade is over.
  EXPECT_NEAR(ArmRoll(), 90, 2.5);
  animator->SetBool(Id("wave"), false);
  run.RunFor(kFrame);
  EXPECT_EQ(animator->currentState, "Rest");
  EXPECT_NEAR(ArmRoll(), 0, 1e-3);
}

TEST_F(AnimatorRun, ClipsOffsetTheChildFromItsRestPose) {
  animator->SetTrigger(Id("hop"));
  run.RunFor(0.5);
  EXPECT_NEAR(arm->LocalPosition().y, 3.0f, 1e-3f);  // rest 2 plus the hop's 1
  EXPECT_NEAR(arm->LocalPosition().x, 1.0f, 1e-3f);
}

TEST_F(AnimatorRun, ATriggerIsSpentByTheTransitionItFires) {
  animator->SetTrigger(Id("hop"));
  run.RunFor(kFrame);
  EXPECT_EQ(animator->currentState, "Hop");
  EXPECT_EQ(animator->GetFloat(Id("hop")), 0.0f);
  run.RunFor(0.6);
  EXPECT_EQ(animator->currentState, "Rest");  // by exit time, not by the trigger again
}

TEST_F(AnimatorRun, AStateThatHasStoodLongLeavesAsSoonAsItsConditionHolds) {
  // Rest waits for no exit time: frame after frame nothing fires, until a parameter changes,
  // whether through a setter or written into the list directly.
  run.RunFor(1.0);
  animator->SetTrigger(Id("hop"));
  run.RunFor(kFrame);
  EXPECT_EQ(animator->currentState, "Hop");
  run.RunFor(1.0);
  ASSERT_EQ(animator->currentState, "Rest");
  animator->SetTrigger(Id("hop"));  // the same trigger again, after it was spent
  run.RunFor(kFrame);
  EXPECT_EQ(animator->currentState, "Hop");
  run.RunFor(1.0);
  ASSERT_EQ(animator->currentState, "Rest");
  animator->parameters[0].value = 1;  // "wave"
  run.RunFor(kFrame);
  EXPECT_EQ(animator->currentState, "Wave");
}

TEST_F(AnimatorRun, EventsFireOncePerPassOfTheirClip) {
  animator->SetTrigger(Id("hop"));
  run.RunFor(1.0);
  EXPECT_EQ(probe->pings, 1);  // the hop's event at its very end
  animator->SetBool(Id("wave"), true);
  run.RunFor(3.0);
  EXPECT_EQ(probe->pings, 1 + 3);  // once in each second of waving
}

TEST_F(AnimatorRun, AFloatBlendsTowardTheSecondClip) {
  animator->SetFloat(Id("speed"), 0.25f);
  run.RunFor(kFrame);
  EXPECT_NEAR(arm->LocalPosition().z, 3.0f + 0.5f, 1e-3f);
  animator->SetFloat(Id("speed"), 4.0f);  // clamped to the second clip
  run.RunFor(kFrame);
  EXPECT_NEAR(arm->LocalPosition().z, 3.0f + 2.0f, 1e-3f);
}

TEST_F(AnimatorRun, TransitionsFromAnyAreTriedBeforeTheStatesOwn) {
  animator->SetBool(Id("wave"), true);
  animator->SetTrigger(Id("hop"));
  run.RunFor(kFrame);
  EXPECT_EQ(animator->currentState, "Hop");
}

TEST_F(AnimatorRun, AStillPoseIsWrittenAgainOnlyWhereSomethingElseMovedIt) {
  // Rest poses the arm with clips of one key each: the same pose every frame.
  run.RunFor(0.5);
  const Vec3 posed = arm->LocalPosition();
  arm->SetLocalPosition(Vec3(9, 9, 9));
  run.RunFor(kFrame);
  EXPECT_EQ(arm->LocalPosition(), posed);
  const uint64_t version = arm->TransformVersion();
  run.RunFor(0.5);
  EXPECT_EQ(arm->TransformVersion(), version);  // left alone while it stands
  // A new blend weight is a new pose.
  animator->SetFloat(Id("speed"), 0.5f);
  run.RunFor(kFrame);
  EXPECT_NEAR(arm->LocalPosition().z, posed.z + 1.0f, 1e-3f);
}

TEST_F(AnimatorRun, AStillPoseIsPutBackHoweverThePartWasMoved) {
  run.RunFor(0.5);
  const Vec3 posed = arm->LocalPosition();
  GameObject* holder = run.Scene().Create("Holder");
  holder->SetPosition(Vec3(5, 0, 0));
  struct Case {
    const char* how;
    std::function<void()> move;
  };
  const Case cases[] = {
      {"its local position", [&] { arm->SetLocalPosition(Vec3(9, 9, 9)); }},
      {"its world position", [&] { arm->SetPosition(Vec3(-4, 7, 1)); }},
      {"its local position, to where it already stands", [&] { arm->SetLocalPosition(posed); }},
      {"a new parent that keeps it where it stood",
       [&] {
         GameObject* puppet = arm->Parent();
         arm->SetParent(holder);
         arm->SetParent(puppet);
         arm->SetLocalPosition(arm->LocalPosition() + Vec3(0, 1, 0));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    c.move();
    run.RunFor(kFrame);
    EXPECT_EQ(arm->LocalPosition(), posed);
    run.RunFor(kFrame);
    EXPECT_EQ(arm->LocalPosition(), posed);
  }
}

TEST_F(AnimatorRun, RotationOffsetsTurnTheRestPoseAsEulerAnglesDo) {
  // About one axis, two or all three, with zero and negative angles: the pose is the rest
  // rotation times the offset's Euler rotation, to the bit.
  const Vec3 offsets[] = {Vec3(0, 0, 0),    Vec3(30, 0, 0),  Vec3(0, -45, 0),  Vec3(0, 0, 12.5f),
                          Vec3(20, 0, -35), Vec3(0, 70, 10), Vec3(-15, 25, 0), Vec3(5, -60, 170)};
  const platform::Quat rest = platform::FromEuler(Vec3(10, 20, 30));
  for (const Vec3& offset : offsets) {
    GameObject& puppet = *run.Scene().Create("Turner");
    GameObject& part = *run.Scene().Create("Arm", &puppet);
    part.SetLocalRotation(rest);
    auto* turner = puppet.AddComponent<Animator>();
    turner->clips = {Clip("Hold", 1, true, {Track("rotation", {{0, offset}})})};
    turner->states = {{"Hold", "Hold", 1, "", ""}};
    run.RunFor(kFrame);
    const platform::Quat expected = glm::normalize(rest * platform::FromEuler(offset));
    const platform::Quat posed = part.LocalRotation();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(posed[i], expected[i])
          << "offset " << offset.x << " " << offset.y << " " << offset.z << ", component " << i;
  }
}

TEST_F(AnimatorRun, WritesToUnknownParametersAreIgnoredAndReportedOnce) {
  const size_t before = run.lines.size();
  animator->SetBool(Id("dance"), true);
  animator->SetBool(Id("dance"), true);
  EXPECT_EQ(run.lines.size(), before + 1);
  EXPECT_FALSE(animator->GetBool(Id("dance")));
  EXPECT_EQ(animator->WriteCount(Id("wave")), 0);
}

}  // namespace
