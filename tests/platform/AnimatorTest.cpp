// The animator: states and transitions from data, parameters by id, clip poses on child
// objects, cross-fades, blends and clip events.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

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
  // The animator's time in its state at each ping.
  std::vector<float> pingTimes;
  template <class F>
  static void Declare(F& f) {
    f.Method("Ping", &EventProbe::Ping);
  }
  void Ping() {
    ++pings;
    if (const auto* animator = Owner().GetComponent<Animator>())
      pingTimes.push_back(animator->StateTime());
  }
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

// A puppet of its own with one part, "Arm", away from its origin and turned, posed by the
// given clips and states.
struct Figure {
  GameObject* part = nullptr;
  Animator* animator = nullptr;
  EventProbe* probe = nullptr;
};

Figure MakeFigure(testsupport::GameRun& run, std::vector<AnimationClip> clips,
                  std::vector<platform::AnimatorState> states,
                  std::vector<AnimatorTransition> transitions = {},
                  std::vector<AnimatorParameter> parameters = {}) {
  GameObject& puppet = *run.Scene().Create("Figure");
  Figure figure;
  figure.part = run.Scene().Create("Arm", &puppet);
  figure.part->SetLocalPosition(Vec3(1, 2, 3));
  figure.part->SetLocalRotation(platform::FromEuler(Vec3(10, 20, 30)));
  figure.probe = puppet.AddComponent<EventProbe>();
  figure.animator = puppet.AddComponent<Animator>();
  figure.animator->parameters = std::move(parameters);
  figure.animator->clips = std::move(clips);
  figure.animator->states = std::move(states);
  figure.animator->transitions = std::move(transitions);
  return figure;
}

void ExpectSamePose(const GameObject& part, const GameObject& expected) {
  EXPECT_EQ(part.LocalPosition(), expected.LocalPosition());
  EXPECT_EQ(part.LocalRotation(), expected.LocalRotation());
  EXPECT_EQ(part.LocalScale(), expected.LocalScale());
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

TEST_F(AnimatorRun, AMovingPoseIsPutBackOnAPartSomethingElseMovedBetweenFrames) {
  // The part turns and grows with time while its position is held; a twin nobody touches
  // shows what the clip poses. Whatever moves the other's part between two frames, the next
  // frame poses it as the twin, bit for bit.
  auto swing = [] {
    return Clip("Swing", 1, true,
                {Track("rotation", {{0, Vec3(0)}, {0.5f, Vec3(0, 0, 40)}, {1, Vec3(0)}}),
                 Track("position", {{0, Vec3(0, 0.5f, 0)}}),
                 Track("scale", {{0, Vec3(0)}, {0.5f, Vec3(0.2f)}, {1, Vec3(0)}})});
  };
  const Figure steady = MakeFigure(run, {swing()}, {{"Swing", "Swing", 1, "", ""}});
  const Figure moved = MakeFigure(run, {swing()}, {{"Swing", "Swing", 1, "", ""}});
  GameObject* part = moved.part;
  const std::function<void()> moves[] = {
      [&] { part->SetLocalPosition(Vec3(9, 9, 9)); },
      [&] { part->SetLocalRotation(platform::FromEuler(Vec3(0, 90, 0))); },
      [&] { part->SetLocalScale(Vec3(2)); },
      [&] { part->SetLocalPosition(part->LocalPosition()); },  // where it already stands
      [&] { part->SetPosition(Vec3(-4, 7, 1)); },
      [] {},
  };
  run.RunFor(kFrame);
  for (int frame = 0; frame < 90; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    moves[static_cast<size_t>(frame) % std::size(moves)]();
    run.RunFor(kFrame);
    ExpectSamePose(*moved.part, *steady.part);
  }
}

TEST_F(AnimatorRun, AStateLeftMidClipCrossFadesFromWhereThePoseStood) {
  const Figure figure =
      MakeFigure(run,
                 {Clip("Swing", 1, true,
                       {Track("position", {{0, Vec3(0)}, {0.5f, Vec3(0, 0, 2)}, {1, Vec3(0)}})}),
                  Clip("Hold", 1, true, {Track("position", {{0, Vec3(0, 1, 0)}})})},
                 {{"Swing", "Swing", 1, "", ""}, {"Hold", "Hold", 1, "", ""}},
                 {Transition("Swing", "Hold", {{"hold", "true", 0}}, -1, 0.2f),
                  Transition("Hold", "Swing", {{"hold", "false", 0}}, -1, 0.2f)},
                 {{"hold", AnimatorParameter::Kind::Bool, 0}});
  GameObject& part = *figure.part;
  Animator& animator = *figure.animator;
  run.RunFor(0.3);
  const Vec3 rest(1, 2, 3);
  const Vec3 before = part.LocalPosition() - rest;
  ASSERT_GT(before.z, 0.5f);  // well into the swing
  animator.SetBool(Id("hold"), true);
  run.RunFor(kFrame);
  ASSERT_EQ(animator.currentState, "Hold");
  // One frame of a 0.2 s fade: a twelfth of the way from where the swing stood.
  const Vec3 fading = glm::mix(before, Vec3(0, 1, 0), 1.0f / 12.0f);
  EXPECT_NEAR(part.LocalPosition().y - rest.y, fading.y, 1e-4f);
  EXPECT_NEAR(part.LocalPosition().z - rest.z, fading.z, 1e-4f);
  // Half way through the fade, back to the swing: the pose goes on from where it stood.
  run.RunFor(0.1);
  const Vec3 midway = part.LocalPosition();
  animator.SetBool(Id("hold"), false);
  run.RunFor(kFrame);
  ASSERT_EQ(animator.currentState, "Swing");
  EXPECT_LT(glm::length(part.LocalPosition() - midway), 0.1f);
  // Held again, for good: once the fade is over the part stands exactly on the held offset.
  animator.SetBool(Id("hold"), true);
  run.RunFor(0.5);
  EXPECT_EQ(part.LocalPosition(), rest + Vec3(0, 1, 0));
}

TEST_F(AnimatorRun, AConstantTrackSetsItsValueOnEnteringTheState) {
  // Both states hold their parts still, and both pose at time 0 with no fade: only the
  // state tells the poses apart.
  const Figure figure = MakeFigure(
      run,
      {Clip("Up", 1, false,
            {Track("position", {{0, Vec3(0, 1, 0)}}), Track("rotation", {{0, Vec3(0, 0, 30)}})}),
       Clip("Out", 1, false, {Track("position", {{0, Vec3(0, 0, 5)}})})},
      {{"Up", "Up", 1, "", ""}, {"Out", "Out", 1, "", ""}},
      {Transition("Up", "Out", {{"out", "true", 0}}),
       Transition("Out", "Up", {{"out", "false", 0}})},
      {{"out", AnimatorParameter::Kind::Bool, 0}});
  GameObject& part = *figure.part;
  const Vec3 rest(1, 2, 3);
  const platform::Quat restRotation = platform::FromEuler(Vec3(10, 20, 30));
  run.RunFor(0.2);
  EXPECT_EQ(part.LocalPosition(), rest + Vec3(0, 1, 0));
  EXPECT_NEAR(glm::dot(part.LocalRotation(), restRotation * platform::FromEuler(Vec3(0, 0, 30))),
              1.0f, 1e-6f);
  for (int round = 0; round < 2; ++round) {
    figure.animator->SetBool(Id("out"), true);
    run.RunFor(kFrame);
    EXPECT_EQ(part.LocalPosition(), rest + Vec3(0, 0, 5));
    // The part "Out" leaves alone goes back to its rest rotation.
    EXPECT_NEAR(glm::dot(part.LocalRotation(), restRotation), 1.0f, 1e-6f);
    figure.animator->SetBool(Id("out"), false);
    run.RunFor(kFrame);
    EXPECT_EQ(part.LocalPosition(), rest + Vec3(0, 1, 0));
  }
}

TEST_F(AnimatorRun, EventsFireInTheFrameTheirClipPassesThem) {
  // A half-second loop with events at its start and half way: entering fires the first,
  // and then each fires in the frame whose step carries the clip past it, once a loop, for as
  // long as the state plays.
  const Figure figure = MakeFigure(run,
                                   {Clip("Tick", 0.5f, true, {Track("position", {{0, Vec3(0)}})},
                                         {{0, "Ping"}, {0.25f, "Ping"}})},
                                   {{"Tick", "Tick", 1, "", ""}});
  run.RunFor(30.1);
  const std::vector<float>& times = figure.probe->pingTimes;
  ASSERT_EQ(times.size(), 121u);  // at 0, 0.25, 0.5, ... 30
  EXPECT_LT(times.front(), 2 * kFrame);
  for (size_t i = 1; i < times.size(); ++i) {
    const float due = 0.25f * static_cast<float>(i);
    EXPECT_GE(times[i] + 1e-3f, due) << "ping " << i;
    EXPECT_LT(times[i], due + kFrame + 1e-3f) << "ping " << i;
  }
}

}  // namespace
