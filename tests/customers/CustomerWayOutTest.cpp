// No customer can keep a day from ending: leaving customers who crowd the way out (or find
// someone standing on it) are still counted, and a walk that cannot arrive is moved on after
// its time-out, with a warning.
#include "CustomerFixture.h"
#include "core/GameManager.h"

namespace customertest {
namespace {

using States = CustomerController::States;

class WayOutRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.started);
    run.RunFor(0.1);
  }
  GameObject& Exit() { return *run.Find("Exit"); }
  GameObject& Drop() { return *run.Find("DropPoint"); }
  int Finished() { return salon::GameManager::Instance()->finishedCustomer; }
  int Warnings() const {
    int n = 0;
    for (const auto& line : run.lines)
      n += line.message.find("in time; moving it on") != std::string::npos;
    return n;
  }
  // A customer that has had its reaction and is about to walk out.
  CustomerController& Leaver(const Vec3& at) {
    CustomerController& customer = NewCustomer(run, at);
    customer._states = States::Happy;
    customer._navMeshController->isThrowen = true;
    return customer;
  }

  testsupport::GameRun run{kSalon};
};

TEST_F(WayOutRun, CustomersCrowdingTheWayOutAreAllCounted) {
  // A customer just created half a metre from the way out stands there; five leave together
  // and push each other (and it) about.
  CustomerController& bystander = NewCustomer(run, Exit().Position() + Vec3(-0.5f, 0, 0));
  std::vector<CustomerController*> leaving;
  for (int i = 0; i < 5; ++i)
    leaving.push_back(&Leaver(Exit().Position() + Vec3(-1.5f, 0, 1.0f + 0.8f * i)));
  for (CustomerController* customer : leaving) customer->EndMove();
  const auto allOut = RunUntilTrue(
      run, [&] { return Finished() == 5; }, Now() + 12);
  ASSERT_TRUE(allOut) << Finished() << " of 5 counted";
  EXPECT_EQ(Warnings(), 0);  // counted in the way-out area, not by the time-out
  EXPECT_EQ(run.Count("GameManager: Customer Finished!"), 5);
  EXPECT_TRUE(bystander.Owner().ActiveSelf());
}

TEST_F(WayOutRun, ACustomerHaltedShortOfItsPlaceSetsOffAgain) {
  CustomerController& customer = NewCustomer(run, Drop().Position() + Vec3(-3, 0, 0));
  customer.MoveTo(Drop());
  run.RunFor(0.6);
  // The agent comes to a halt halfway, as one shoved off its way or blocked for a moment.
  platform::NavMeshAgent& agent = *customer._navMeshController->_agent;
  agent.SetDestination(customer.Owner().Position());
  ASSERT_TRUE(RunUntilTrue(
      run, [&] { return !customer._navMeshController->isMoving; }, Now() + 5));
  EXPECT_LT(FlatDistance(customer.Owner().Position(), Drop().Position()), 0.1f);
  EXPECT_EQ(Warnings(), 0);
}

// Each kind of walk, made impossible by slowing the customer to a crawl once it has set off:
// the time-out comes when the walk's own allowance is spent and moves the customer on.
TEST_F(WayOutRun, AWalkThatCannotArriveIsMovedOnAtItsTimeOut) {
  struct Case {
    const char* walk;
    const char* warning;
  } cases[] = {{"table", "its table"}, {"drop", "its drop point"}, {"out", "the way out"}};
  for (const Case& c : cases) {
    run.lines.clear();
    const Vec3 start = Drop().Position() + Vec3(-3, 0, 6);
    CustomerController& customer = NewCustomer(run, start);
    const platform::Ref<CustomerController> ref(&customer);
    salon::NavMeshController& legs = *customer._navMeshController;
    auto& table = Component<TableController>(run, "Salon/Table");
    const std::string walk = c.walk;
    if (walk == "table") {
      customer.MoveTo(*table.targets[0], table);
    } else if (walk == "drop") {
      customer._states = States::Happy;
      customer.MoveTo(Drop());
    } else {
      customer._states = States::Happy;
      legs.isThrowen = true;
      customer.EndMove();
    }
    const double deadline = legs.walkDeadline;
    EXPECT_GT(deadline, Now() + 10) << c.walk;
    legs._agent->speed = 0.001f;
    run.RunUntil(deadline - 0.3);
    EXPECT_EQ(Warnings(), 0) << c.walk;
    run.RunUntil(deadline + 0.3);
    EXPECT_EQ(Warnings(), 1) << c.walk;
    EXPECT_TRUE(run.TimeOf("NavMeshController: " + customer.Owner().Path() + " did not reach " +
                           c.warning + " in time; moving it on"))
        << c.walk;
    if (walk == "table") {
      EXPECT_FALSE(legs._agent->Enabled());
      EXPECT_TRUE(table.customerReady);  // the table seats it from where it stands
    } else if (walk == "drop") {
      EXPECT_TRUE(legs.isThrowen);
      EXPECT_EQ(run.Count("Throw Thing!!"), 1);
    } else {
      EXPECT_EQ(run.Count("GameManager: Customer Finished!"), 1);
    }
    if (ref) run.Scene().Destroy(customer.Owner());
    table.customerReady = false;
    run.RunFor(kFrame);
  }
}

}  // namespace
}  // namespace customertest
