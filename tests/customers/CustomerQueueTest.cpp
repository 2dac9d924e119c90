// Customers coming in: the generator's budget and cool-down, the queue's relists, and the
// hand-over of the head of the line to tables. The day is not started, so nothing asks for
// customers but the tests.
#include "CustomerFixture.h"

namespace customertest {
namespace {

class QueueRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.started);
    // Lets the scene's objects get through their first frames before a test reaches into the queue
    // or the generator.
    run.RunFor(0.1);
  }
  salon::CustomerGenerator& Generator() { return *salon::CustomerGenerator::Instance(); }
  salon::QueueController& Queue() { return Component<salon::QueueController>(run, "Salon/Queue"); }
  Vec3 Spot(size_t i) { return Queue().queuePoints[i]->Position(); }

  // Built afresh for each test, so the budget, the cool-down and the game clock start over. No
  // input script is passed, which is what keeps the day from starting.
  testsupport::GameRun run{kSalon};
};

TEST_F(QueueRun, GeneratorKeepsItsCoolDownAndBudget) {
  // The day's budget is 3; after each customer the generator rests 5 s.
  struct Ask {
    double at;
    bool gets;
  };
  // The customer given at 1.0 blocks the generator until 6.0, so 5.9 fails and 6.05 succeeds; the
  // refused ask did not restart the rest. By 16.2 the rest after 11.1 is over, so that refusal,
  // like the one at 30, can come only from the spent budget.
  const Ask asks[] = {{1.0, true},  {5.9, false},  {6.05, true}, {8.0, false},
                      {11.1, true}, {16.2, false}, {30.0, false}};
  for (const Ask& ask : asks) {
    run.RunUntil(ask.at);
    EXPECT_EQ(Generator().GetCustomer() != nullptr, ask.gets) << "asked at " << ask.at;
  }
  EXPECT_EQ(Generator().CustomerSpawnAmount(), 0);
  // Refused asks must not leave a customer behind in the scene either.
  EXPECT_EQ(run.Scene().FindObjectsOfType<CustomerController>().size(), 3u);
}

TEST_F(QueueRun, NewCustomersAppearAtTheGenerator) {
  CustomerController* customer = Generator().GetCustomer();
  ASSERT_NE(customer, nullptr);
  EXPECT_LT(FlatDistance(customer->Owner().Position(), Generator().Owner().Position()), 1e-4f);
  EXPECT_TRUE(run.TimeOf("Customer Generator: Chosen", true));
}

TEST_F(QueueRun, TakingTheHeadClosesUpTheLineHalfASecondApart) {
  CustomerController& a = NewCustomer(run, Vec3(-6, 0, 12));
  CustomerController& b = NewCustomer(run, Vec3(-5, 0, 12));
  CustomerController& c = NewCustomer(run, Vec3(-4, 0, 12));
  // The line is filled by hand, so the test depends on neither the generator nor its cool-down.
  Queue().customers = {&a, &b, &c};

  EXPECT_EQ(Queue().GetCustomer(), &a);
  ASSERT_EQ(Queue().customers.size(), 2u);
  EXPECT_EQ(Queue().customers[0], &b);
  const double taken = Now();
  const auto headed = [](CustomerController& customer) -> const platform::NavMeshAgent& {
    return *customer._navMeshController->_agent;
  };
  // The new head sets off within the GetCustomer call itself, as no frame has run since; those
  // behind it follow in steps.
  ASSERT_TRUE(headed(b).HasDestination());
  EXPECT_LT(FlatDistance(headed(b).Destination(), Spot(0)), 1e-4f);
  EXPECT_FALSE(headed(c).HasDestination());
  // 0.45 and 0.55 bracket the half second, leaving three frames of slack on either side.
  run.RunUntil(taken + 0.45);
  EXPECT_FALSE(headed(c).HasDestination());
  run.RunUntil(taken + 0.55);
  ASSERT_TRUE(headed(c).HasDestination());
  EXPECT_LT(FlatDistance(headed(c).Destination(), Spot(1)), 1e-4f);
  // Taking the head only removes it from the line. Where it walks next is up to the caller.
  EXPECT_FALSE(headed(a).HasDestination());
}

TEST_F(QueueRun, AnEmptyLineGivesNoOne) {
  EXPECT_EQ(Queue().GetCustomer(), nullptr);
}

TEST_F(QueueRun, WalksOfAQuarterOrLessAreNotStarted) {
  struct Case {
    float distance;
    bool walks;
  };
  // 0.24 and 0.26 sit just either side of the 0.25 limit, so a small shift of the limit shows up
  // here.
  const Case cases[] = {{0.24f, false}, {0.26f, true}, {3.0f, true}};
  GameObject& target = *run.Scene().Create("Mark");
  TableController& table = Component<TableController>(run, "Salon/Table");
  float z = -5;
  for (const Case& c : cases) {
    for (bool toTable : {false, true}) {
      // z grows by 1.5 before each use, from -3.5 to 4 over the six customers, so no two are
      // placed on the same spot.
      CustomerController& customer = NewCustomer(run, Vec3(-5, 0, z += 1.5f));
      // Measured from where the customer really stands after its first frame, not from where it
      // was put, so the distance is exact.
      target.SetPosition(customer.Owner().Position() + Vec3(c.distance, 0, 0));
      if (toTable)
        customer.MoveTo(target, table);
      else
        customer.MoveTo(target);
      EXPECT_EQ(customer._navMeshController->isMoving, c.walks) << c.distance;
      EXPECT_EQ(customer._navMeshController->_agent->HasDestination(), c.walks) << c.distance;
      // A refused walk must leave no trace: with the table or arrivalInfo set, the customer would
      // look as if it were on its way.
      if (toTable) {
        EXPECT_EQ(customer._tableController == &table, c.walks) << c.distance;
        EXPECT_EQ(customer._navMeshController->arrivalInfo, c.walks) << c.distance;
      }
      run.Scene().Destroy(customer.Owner());
    }
  }
}

TEST(Tables, TwoAskingInTheSameFrameGetDifferentCustomersInLineOrder) {
  testsupport::GameRun run(kTables);
  ASSERT_TRUE(run.started);
  run.RunFor(0.1);
  auto& queue = Component<salon::QueueController>(run, "Salon/Queue");
  CustomerController& first = NewCustomer(run, Vec3(2, 0, -2));
  CustomerController& second = NewCustomer(run, Vec3(0.9f, 0, -2));
  queue.customers = {&first, &second};
  TableController& a = Component<TableController>(run, "Salon/TableA");
  TableController& b = Component<TableController>(run, "Salon/TableB");
  // Both calls come before another frame runs, with a first, so a must get the head of the line
  // and b the one behind it.
  a.SetCustomer();
  b.SetCustomer();
  run.RunFor(1.05);
  EXPECT_EQ(a._customerController, &first);
  EXPECT_EQ(b._customerController, &second);
  EXPECT_EQ(a._status, TableController::Status::Busy);
  EXPECT_EQ(b._status, TableController::Status::Busy);
  EXPECT_TRUE(queue.customers.empty());
}

TEST(Tables, TablesBeyondTheDaysAmountStayOff) {
  testsupport::GameRun run(kTables, kStart);
  ASSERT_TRUE(run.started);
  run.RunUntil(12);
  // FindByPath still finds an object that is switched off, which lets the test look at TableC at
  // all.
  EXPECT_FALSE(run.Scene().FindByPath("Salon/TableC")->ActiveSelf());
  for (const char* used : {"Salon/TableA", "Salon/TableB"})
    EXPECT_NE(Component<TableController>(run, used)._status, TableController::Status::Idle) << used;
  EXPECT_EQ(Component<TableController>(run, "Salon/TableC")._status, TableController::Status::Idle);
}

}  // namespace
}  // namespace customertest
