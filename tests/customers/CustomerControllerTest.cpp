// One customer on its own: the delivered hair against the wish, the reaction near the drop
// point, the throw, and the walk out, counted once. The day is not started: the tests drive
// the customer the way the table and the navigation would.
#include "CustomerFixture.h"
#include "core/GameManager.h"
#include "economy/Money.h"
#include "platform/graphics/MeshRenderer.h"
#include "stations/ColorManager.h"

namespace customertest {
namespace {

using States = CustomerController::States;

class CustomerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.started);
    run.RunFor(0.1);
  }
  GameObject& Drop() { return *run.Find("DropPoint"); }
  GameObject& Exit() { return *run.Find("Exit"); }
  int Finished() { return salon::GameManager::Instance()->finishedCustomer; }

  testsupport::GameRun run{kSalon};
};

TEST_F(CustomerRun, DeliveredHairMatchesOnlyInBothStyleAndColour) {
  struct Case {
    int32_t style, color;
    bool matches;
  };
  // The wish is style 2 in colour 1.
  const Case cases[] = {{2, 1, true}, {2, 3, false}, {4, 1, false}};
  for (const Case& c : cases) {
    CustomerController& customer = NewCustomer(run, Vec3(-5, 0, 1));
    customer._hairUIController->hairIndex = 2;
    customer._hairUIController->colorIndex = 1;
    GameObject& piece = Piece(run, c.style, c.color);
    const platform::Ref<GameObject> pieceRef(&piece);
    customer.SetHair(piece);
    EXPECT_EQ(customer.hairStatus, c.matches) << c.style << "/" << c.color;
    EXPECT_EQ(run.lines.back().message,
              std::string("Hair Status is ") + (c.matches ? "True" : "False"));
    run.RunFor(kFrame);
    EXPECT_EQ(piece.GetComponent<salon::Collectable>(), nullptr);  // can't be picked up again
    EXPECT_TRUE(pieceRef);

    run.RunFor(0.55);
    EXPECT_FALSE(pieceRef);
    // The customer wears what it got, matching or not.
    const salon::Hair& own = *customer._hair;
    const GameObject& worn = *own.goodHairs->GetChild(static_cast<size_t>(c.style));
    EXPECT_TRUE(worn.ActiveSelf());
    EXPECT_FALSE(own.badHairs->GetChild(0)->ActiveSelf());
    EXPECT_EQ(worn.GetComponent<platform::MeshRenderer>()->SharedMaterial(),
              salon::ColorManager::Instance()->GetMaterial(c.color));
    run.Scene().Destroy(customer.Owner());
  }
}

TEST_F(CustomerRun, TheReactionAndTheFinishHappenOnceWithTwoChecksRunning) {
  CustomerController& customer = NewCustomer(run, Drop().Position() + Vec3(-6, 0, 4));
  const platform::Ref<CustomerController> ref(&customer);
  customer.hairStatus = true;
  customer._states = States::Happy;
  customer.MoveTo(Drop());
  customer.MoveTo(Drop());  // a second check for the same walk
  ASSERT_TRUE(RunUntilTrue(
      run, [&] { return run.TimeOf("Throw Animation!").has_value(); }, 10));
  const Vec3 thrownFrom = customer.Owner().Position();
  // A second walk-out check, as a repeated EndMove would start.
  customer.EndMove();
  run.RunFor(0.5 + kFrame);
  const auto money = run.Scene().FindObjectsOfType<salon::Money>();
  ASSERT_EQ(money.size(), 1u);
  const Vec3 landed = money[0]->Owner().Position();
  EXPECT_GE(landed.x, -2.0f);
  EXPECT_LE(landed.x, 2.0f);
  EXPECT_NEAR(landed.y, 0.5f, 1e-4f);
  EXPECT_NEAR(landed.z, thrownFrom.z, 0.01f);  // (it has just begun to ride the belt)

  ASSERT_TRUE(RunUntilTrue(
      run, [&] { return !ref; }, Now() + 20));
  EXPECT_EQ(run.Count("Throw Thing!!"), 1);
  EXPECT_EQ(run.Count("Throw Status : True"), 1);
  EXPECT_EQ(run.Count("GameManager: Customer Finished!"), 1);
  EXPECT_EQ(run.Count("Help!"), 1);
  EXPECT_EQ(Finished(), 1);
  const auto help = run.TimeOf("Help!");
  ASSERT_TRUE(help);
  EXPECT_NEAR(Now() - *help, 1.0, 2 * kFrame);  // removed a second after the finish
}

TEST_F(CustomerRun, AnUnhappyCustomerHaltsLooksSadAndThenWalksOut) {
  CustomerController& customer = NewCustomer(run, Drop().Position() + Vec3(-6, 0, 4));
  customer._states = States::Happy;
  customer.MoveTo(Drop());
  ASSERT_TRUE(RunUntilTrue(
      run, [&] { return customer._navMeshController->isThrowen; }, 10));
  EXPECT_TRUE(customer._navMeshController->_agent->IsStopped());
  EXPECT_TRUE(run.TimeOf("Animation: Sad"));
  EXPECT_TRUE(run.SoundRequested("Sad"));
  EXPECT_FALSE(run.SoundRequested("Happy"));
  const auto goes = RunUntilTrue(
      run, [&] { return run.TimeOf("Animation: GameEndMove").has_value(); }, Now() + 3);
  ASSERT_TRUE(goes);
  EXPECT_FALSE(customer._navMeshController->_agent->IsStopped());
  EXPECT_LT(FlatDistance(customer._navMeshController->_agent->Destination(), Exit().Position()),
            1e-4f);
}

// A customer whose drop point lies so close to its table that it arrives before turning
// Happy has no walk left in which to notice; it reacts when it turns Happy instead of
// standing there for good.
TEST_F(CustomerRun, ACustomerAlreadyAtItsDropPointReactsWhenItTurnsHappy) {
  CustomerController& customer = NewCustomer(run, Drop().Position() + Vec3(-0.8f, 0, 0));
  const platform::Ref<CustomerController> ref(&customer);
  customer.DropMoney();
  const double dropped = Now();
  ASSERT_TRUE(RunUntilTrue(
      run, [&] { return !customer._navMeshController->isMoving; }, dropped + 1.5));
  EXPECT_EQ(customer._states, States::Idle);
  const auto reacted = RunUntilTrue(
      run, [&] { return customer._navMeshController->isThrowen; }, dropped + 3);
  ASSERT_TRUE(reacted);
  EXPECT_NEAR(*reacted - dropped, 2.0, 2 * kFrame);
  EXPECT_EQ(run.Count("Throw Status : False"), 1);
  ASSERT_TRUE(RunUntilTrue(
      run, [&] { return !ref; }, Now() + 20));
  EXPECT_EQ(Finished(), 1);
}

}  // namespace
}  // namespace customertest
