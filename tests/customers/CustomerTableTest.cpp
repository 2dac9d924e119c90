// A table's cycle in the salon scene: the call, the seating, the delivery or the timeout, and
// the release, with the chair's spins; and the patience countdown on its own.
#include <cmath>
#include <functional>

#include "CustomerFixture.h"
#include "platform/ui/Text.h"
#include "stations/DetectPlayer.h"
#include "stations/HairUIController.h"

namespace customertest {
namespace {

using Status = TableController::Status;

// Adds up how far the chair has turned about its vertical axis, frame by frame, after the
// tweens have moved it.
class TurnMeter : public platform::Component {
  SALON_COMPONENT(TurnMeter)
 public:
  // Must be set before the first frame, because Start reads the chair's angle.
  platform::Ref<GameObject> chair;
  // Signed degrees, not wrapped at 360, so whole extra turns and their direction stay visible.
  double total = 0;
  float last = 0;
  void Start() override { last = chair->LocalEulerAngles().y; }
  void LateUpdate() override {
    const float now = chair->LocalEulerAngles().y;
    // The remainder brings each step into -180 to 180: going from 350 to 10 gives -340, which
    // counts as +20. This holds as long as the chair turns less than half a turn in a frame.
    total += std::remainder(now - last, 360.0f);
    last = now;
  }
};

// Brings the yaw into 0 to 360, so -90 reads as 270. A chair resting a hair below zero would read
// as about 359.8, so values above 359.5 become 0 and compare well with a nearby angle.
float YawOf(const GameObject& chair) {
  const float yaw = std::fmod(chair.LocalEulerAngles().y + 360.0f, 360.0f);
  return yaw > 359.5f ? 0 : yaw;
}

class TableRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.started);
    // No frame has run yet, so the meter sees the chair's movement from the very start of the day.
    meter = run.Scene().Create("TurnMeter")->AddComponent<TurnMeter>();
    meter->chair = run.Scene().FindByPath("Salon/Table/Chair");
  }
  TableController& Table() { return Component<TableController>(run, "Salon/Table"); }
  GameObject& Chair() { return *Table().chair; }
  // The limit is a point in game time, not a duration, hence calls such as Now() + 30. An empty
  // result means the status did not come up in time.
  std::optional<double> RunUntilStatus(Status status, double limit) {
    return RunUntilTrue(
        run, [&] { return Table()._status == status; }, limit);
  }
  // Hands the seated customer a piece with its wished style and colour, as the zone would.
  void DeliverWish() {
    // Needs a customer at the table. Reading the wish from that customer makes the delivery match
    // whatever style and colour it asked for.
    const salon::HairUIController& wish = *Table()._customerController->_hairUIController;
    Table().GetHair(&Piece(run, wish.hairIndex, wish.colorIndex));
  }

  testsupport::GameRun run{kSalon, kStart};
  TurnMeter* meter = nullptr;
};

TEST_F(TableRun, TheCycleKeepsItsTimesAndTheChairSpinsTheLongWay) {
  ASSERT_TRUE(RunUntilStatus(Status::WaitingHair, 30));
  // The seating spin ends 0.45 s after the zone opens.
  run.RunFor(0.5);
  // Called (-90) and seated (one and a quarter turns to -180).
  EXPECT_NEAR(meter->total, -90 - 450, 1.0);
  // -90 - 450 is -540, which is the same heading as 180.
  EXPECT_NEAR(YawOf(Chair()), 180, 0.5);
  EXPECT_FALSE(Table()._detectPlayer->isIdle);

  run.RunFor(2.5);
  DeliverWish();
  const double delivered = Now();
  // The table still counts as waiting while the delivery plays out; it turns idle 3.6 s after the
  // piece is handed over, so 3.55 is just before the change.
  run.RunUntil(delivered + 3.55);
  EXPECT_EQ(Table()._status, Status::WaitingHair);
  const auto idle = RunUntilStatus(Status::Idle, delivered + 4);
  ASSERT_TRUE(idle);
  EXPECT_NEAR(*idle - delivered, 3.6, 2 * kFrame);
  // Released: one and a quarter turns to -270.
  EXPECT_NEAR(meter->total, -90 - 450 - 450, 1.0);
  // The running total is now -990, and adding three full turns gives 90.
  EXPECT_NEAR(YawOf(Chair()), 90, 0.5);

  // The next customer: called (-180 from a yaw of 90) and seated again.
  ASSERT_TRUE(RunUntilStatus(Status::WaitingHair, Now() + 30));
  run.RunFor(0.5);
  EXPECT_NEAR(meter->total, -90 - 450 - 450 - 180 - 450, 1.0);
  // -990 - 180 - 450 is -1620, again a heading of 180, so the seated pose is the same whatever yaw
  // the call began from.
  EXPECT_NEAR(YawOf(Chair()), 180, 0.5);
}

TEST_F(TableRun, ASeatedCustomerSitsOnTheChairWithItsWishOpen) {
  ASSERT_TRUE(RunUntilStatus(Status::WaitingHair, 30));
  CustomerController& customer = *Table()._customerController;
  // As a child of the chair the customer turns with it, and its agent is off so that navigation
  // does not steer it meanwhile.
  EXPECT_EQ(customer.Owner().Parent(), &Chair());
  EXPECT_FALSE(customer._navMeshController->_agent->Enabled());
  EXPECT_NEAR(customer.Owner().LocalPosition().y, 0.05f, 1e-3f);
  EXPECT_TRUE(run.TimeOf("Timer Start"));
}

TEST_F(TableRun, ACustomerWhosePatienceRunsOutLeavesSadWithBadHairAndIsCounted) {
  ASSERT_TRUE(RunUntilStatus(Status::WaitingHair, 30));
  // Held as a Ref because the customer is destroyed before the test ends; the Ref then tests
  // false, which the wait below relies on.
  const platform::Ref<CustomerController> customer = Table()._customerController;
  const double seated = Now();
  // 45 s leaves room for the 35.9 s of patience and the release that follows.
  ASSERT_TRUE(RunUntilStatus(Status::Idle, seated + 45));
  const auto stop = run.TimeOf("Timer Stop");
  ASSERT_TRUE(stop);
  EXPECT_NEAR(*stop - seated, 35.9, 2 * kFrame);

  ASSERT_TRUE(customer);
  const salon::Hair& hair = *customer->_hair;
  EXPECT_FALSE(customer->hairStatus);
  EXPECT_TRUE(hair.badHairs->GetChild(0)->ActiveSelf());
  EXPECT_TRUE(hair.particles->GetChild(0)->ActiveSelf());   // good-hair effect after standing
  EXPECT_FALSE(hair.particles->GetChild(1)->ActiveSelf());  // bad one stopped
  // Let go from the chair, so the next spin does not carry it along.
  EXPECT_EQ(customer->Owner().Parent(), nullptr);

  ASSERT_TRUE(RunUntilTrue(
      run, [&] { return !customer; }, Now() + 30));
  const auto sad = run.TimeOf("Throw Status : False");
  const auto goes = run.TimeOf("Animation: GameEndMove");
  const auto counted = run.TimeOf("GameManager: Customer Finished!");
  ASSERT_TRUE(sad && goes && counted);
  EXPECT_LT(*sad, *goes);
  EXPECT_LT(*goes, *counted);
  // An unhappy customer leaves without the throw and without any money in the scene.
  EXPECT_FALSE(run.TimeOf("Throw Animation!"));
  EXPECT_TRUE(run.Scene().FindObjectsOfType<salon::Money>().empty());
}

TEST_F(TableRun, TheWishBubbleKeepsFacingTheCameraWhateverTurnsOrMovesIt) {
  ASSERT_TRUE(RunUntilStatus(Status::WaitingHair, 30));
  // Waits out the seating spin, so that each change below is the only thing disturbing the bubble.
  run.RunFor(0.5);
  const salon::HairUIController& wish = *Table()._customerController->_hairUIController;
  GameObject& bubble = wish.Owner();
  GameObject& customer = *bubble.Parent();
  const GameObject& camera = *wish.lookTarget;
  auto facesCamera = [&] {
    const platform::Vec3 toCamera = glm::normalize(camera.Position() - bubble.Position());
    // A dot product above 0.9999 means the bubble is within about 0.8 degrees of facing the
    // camera.
    return glm::dot(bubble.Forward(), toCamera) > 0.9999f;
  };
  ASSERT_TRUE(wish.lookAt);
  EXPECT_TRUE(facesCamera());
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes add up, since none is undone before the next. Each gets a single frame to be
  // corrected.
  const Case cases[] = {
      {"nothing (it stands still)", [] {}},
      {"the bubble turned by someone else",
       [&] {
         bubble.SetLocalRotation(platform::FromEuler({0, 90, 0}));
       }},
      {"the customer turned",
       [&] {
         customer.SetRotation(platform::FromEuler({0, 45, 0}));
       }},
      {"the customer moved", [&] { customer.SetPosition(customer.Position() + Vec3(1, 0, 0.5f)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    run.RunFor(kFrame);
    EXPECT_TRUE(facesCamera());
  }
}

class CountdownRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.started);
    run.RunFor(0.1);
  }
  salon::TableCounter& Counter() {
    return Component<salon::TableCounter>(run, "Salon/Table/Counter");
  }
  std::string Label() { return Counter()._text->text; }
  float DisplayScale() { return Counter().child->LocalScale().x; }
  // Counts only lines logged at or after since, so a test with two counts can look at the second
  // alone.
  int Logged(const std::string& message, double since) {
    int n = 0;
    for (double t : TimesOf(run, message)) n += t >= since;
    return n;
  }

  testsupport::GameRun run{kSalon};
};

TEST_F(CountdownRun, OneCountFromStartToTimeout) {
  EXPECT_EQ(Label(), "35");
  const double start = Now();
  Counter().StartCount();
  const auto counting = RunUntilTrue(
      run, [&] { return Counter().counting; }, start + 2);
  ASSERT_TRUE(counting);
  // StartCount has a lead-in of one second before the timer runs, which is part of all the times
  // measured from start.
  EXPECT_NEAR(*counting - start, 1.0, 2 * kFrame);
  EXPECT_EQ(Label(), "35");
  run.RunFor(kFrame);
  // The label drops the fraction: one frame in, about 34.98 s are left and it reads 34.
  EXPECT_EQ(Label(), "34");

  Counter().StartCount();  // already counting: ignored
  EXPECT_EQ(Logged("Timer Start", start), 1);

  const auto warning = RunUntilTrue(
      run, [&] { return Counter().warningStarted; }, start + 40);
  ASSERT_TRUE(warning);
  // One second of lead-in plus 29 s of counting brings the timer from 35 to 6. Just below 6 the
  // label already reads 5.
  EXPECT_NEAR(*warning - start, 30.0, 2 * kFrame);
  EXPECT_EQ(Label(), "5");
  EXPECT_NEAR(Counter().currentTimer, 6.0, 2 * kFrame);

  const auto stopped = RunUntilTrue(
      run, [&] { return !Counter().counting; }, start + 40);
  ASSERT_TRUE(stopped);
  // The count ends 34.9 s after the lead-in, with about 0.1 s left on the timer, so the label
  // shows 0.
  EXPECT_NEAR(*stopped - start, 35.9, 2 * kFrame);
  EXPECT_EQ(Label(), "0");
  EXPECT_EQ(Logged("Timer Stop", start), 1);
  // The table was told once: its zone went back on hold.
  EXPECT_TRUE(Component<TableController>(run, "Salon/Table")._detectPlayer->isIdle);

  // By now the display has shrunk away and the label is back at 35 for the next count, without a
  // second stop being logged.
  run.RunFor(0.7);
  EXPECT_EQ(Label(), "35");
  EXPECT_NEAR(DisplayScale(), 0, 1e-4);
  EXPECT_EQ(Logged("Timer Stop", start), 1);
}

TEST_F(CountdownRun, AStopDuringTheWarningEndsThePulseAndTheNextCountWarnsAgain) {
  Counter().StartCount();
  const double first = Now();
  // 1.5 s into the warning, so the pulse is running when the stop comes.
  run.RunUntil(first + 31.5);
  ASSERT_TRUE(Counter().warningStarted);
  Counter().StopCount();
  // No frame has run since StopCount, so the flag must be cleared by the call itself.
  EXPECT_FALSE(Counter().warningStarted);
  run.RunFor(0.7);
  // A pulse still running would keep changing the scale, and the display would not stay at zero.
  EXPECT_NEAR(DisplayScale(), 0, 1e-4);
  EXPECT_EQ(Label(), "35");
  EXPECT_NEAR(Counter().currentTimer, 35, 1e-4);

  Counter().StartCount();
  const double second = Now();
  // The second warning must again take the full 30 s; time left over from the first count would
  // bring it early.
  run.RunUntil(second + 29.9);
  EXPECT_FALSE(Counter().warningStarted);
  EXPECT_EQ(Logged("Timer Warning", second), 0);
  run.RunUntil(second + 30.1);
  EXPECT_EQ(Logged("Timer Warning", second), 1);
}

TEST_F(CountdownRun, AStopWithinTheFirstSecondKeepsTheCountFromStarting) {
  Counter().StartCount();
  run.RunFor(0.5);
  Counter().StopCount();
  // Runs well past the moment the lead-in would have ended, so a start still pending would show up
  // as counting or a lower label.
  run.RunFor(2);
  EXPECT_FALSE(Counter().counting);
  EXPECT_EQ(Label(), "35");
}

}  // namespace
}  // namespace customertest
