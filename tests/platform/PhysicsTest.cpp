#include "platform/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "../support/Allocations.h"
#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

constexpr float kStep = 0.02f;
using Events = std::vector<std::string>;

// Notes every physics callback its object receives as "receiver.Event(other)".
class ContactLog : public Component {
  SALON_COMPONENT(ContactLog)
 public:
  Events* events = nullptr;
  // Run after noting an enter (a pickup, a trash bin...).
  std::function<void(Collider& other)> onEnter;
  // Run after noting a stay, an exit.
  std::function<void(Collider& other)> onStay;
  std::function<void(Collider& other)> onExit;

  void OnTriggerEnter(Collider& other) override {
    Note("Enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider& other) override {
    Note("Stay", other);
    if (onStay) onStay(other);
  }
  void OnTriggerExit(Collider& other) override {
    Note("Exit", other);
    if (onExit) onExit(other);
  }
  void OnCollisionEnter(Collider& other) override { Note("Collide", other); }

 private:
  void Note(const char* what, Collider& other) {
    if (events) events->push_back(Owner().Name() + "." + what + "(" + other.Owner().Name() + ")");
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    World::SetCurrent(&world);
    Time::Reset(kStep);
  }
  ~PhysicsTest() override { World::SetCurrent(nullptr); }

  template <class C>
  C* Add(const std::string& name, const Vec3& position, bool trigger) {
    GameObject* object = world.Create(name);
    object->SetPosition(position);
    auto* log = object->AddComponent<ContactLog>();
    log->events = &events;
    auto* collider = object->AddComponent<C>();
    collider->isTrigger = trigger;
    return collider;
  }
  BoxCollider* Box(const std::string& name, const Vec3& position, bool trigger = false) {
    return Add<BoxCollider>(name, position, trigger);
  }
  SphereCollider* Ball(const std::string& name, const Vec3& position, bool trigger = false) {
    return Add<SphereCollider>(name, position, trigger);
  }
  // Physics steps; returns the callbacks they caused.
  Events Step(int count = 1) {
    events.clear();
    for (int i = 0; i < count; ++i) physics.PhysicsStep(world, kStep);
    return events;
  }
  Events Flush() {
    events.clear();
    world.FlushDestroyed(Time::NowPrecise());
    return events;
  }

  Events events;
  World world;
  PhysicsSystem physics;  // after the world, so it goes first and the teardown reports nothing
};

// --- trigger sequences

TEST_F(PhysicsTest, TriggerEntersOnceStaysEveryLaterStepAndExitsOnSeparation) {
  Box("Zone", {0, 0, 0}, true);
  SphereCollider* player = Ball("Player", {5, 0, 0});
  EXPECT_EQ(Step(), Events{});

  player->Owner().SetPosition({0.8f, 0, 0});
  EXPECT_EQ(Step(), (Events{"Zone.Enter(Player)", "Player.Enter(Zone)"}));
  EXPECT_EQ(Step(), (Events{"Zone.Stay(Player)", "Player.Stay(Zone)"}));
  EXPECT_EQ(Step(2), (Events{"Zone.Stay(Player)", "Player.Stay(Zone)", "Zone.Stay(Player)",
                             "Player.Stay(Zone)"}));

  player->Owner().SetPosition({1.2f, 0, 0});
  EXPECT_EQ(Step(), (Events{"Zone.Exit(Player)", "Player.Exit(Zone)"}));
  EXPECT_EQ(Step(), Events{});

  // Coming back is a new visit.
  player->Owner().SetPosition({0, 0, 0});
  EXPECT_EQ(Step(), (Events{"Zone.Enter(Player)", "Player.Enter(Zone)"}));
}

TEST_F(PhysicsTest, CallbacksGoInInstanceOrderWithExitsBeforeEnters) {
  // The player walks from one counter zone straight into the next in one step.
  Box("ZoneA", {0, 0, 0}, true);
  Box("ZoneB", {3, 0, 0}, true);
  SphereCollider* player = Ball("Player", {0, 0, 0});
  Step();
  player->Owner().SetPosition({3, 0, 0});
  EXPECT_EQ(Step(), (Events{"ZoneA.Exit(Player)", "Player.Exit(ZoneA)", "ZoneB.Enter(Player)",
                            "Player.Enter(ZoneB)"}));
}

TEST_F(PhysicsTest, AStayThatEndsAPairKeepsItsLaterStaysFromBeingHeard) {
  // Two pieces lie in a zone; the zone's first listener, hearing piece A stay, takes a piece
  // away. Whatever pair ended hears an exit (the zone only) and no stay after it, whether
  // the zone has one listener or two.
  struct Case {
    const char* name;
    bool takesA;       // else B, whose pair is told later in the step
    bool deactivates;  // else its collider is disabled
    int listeners;
    Events expected;
  };
  const Case cases[] = {
      {"B deactivated",
       false,
       true,
       1,
       {"Zone.Stay(PieceA)", "Zone.Exit(PieceB)", "PieceA.Stay(Zone)"}},
      {"B's collider disabled",
       false,
       false,
       2,
       {"Zone.Stay(PieceA)", "Zone.Stay(PieceA)", "Zone.Exit(PieceB)", "Zone.Exit(PieceB)",
        "PieceA.Stay(Zone)"}},
      {"A deactivated",
       true,
       true,
       1,
       {"Zone.Stay(PieceA)", "Zone.Exit(PieceA)", "Zone.Stay(PieceB)", "PieceB.Stay(Zone)"}},
      {"A's collider disabled, two listeners",
       true,
       false,
       2,
       {"Zone.Stay(PieceA)", "Zone.Exit(PieceA)", "Zone.Exit(PieceA)", "Zone.Stay(PieceB)",
        "Zone.Stay(PieceB)", "PieceB.Stay(Zone)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCollider* zone = Box("Zone", {0, 0, 0}, true);
    if (c.listeners == 2) zone->Owner().AddComponent<ContactLog>()->events = &events;
    SphereCollider* pieceA = Ball("PieceA", {0.2f, 0, 0});
    SphereCollider* pieceB = Ball("PieceB", {-0.2f, 0, 0});
    Step(2);
    Collider* taken = c.takesA ? pieceA : pieceB;
    bool done = false;
    zone->Owner().GetComponent<ContactLog>()->onStay = [&](Collider& other) {
      if (done || &other != pieceA) return;
      done = true;
      if (c.deactivates)
        taken->Owner().SetActive(false);
      else
        taken->SetEnabled(false);
    };
    EXPECT_EQ(Step(), c.expected);
    // Only the pair that is left stays on: each of the zone's listeners and the piece.
    EXPECT_EQ(Step().size(), c.listeners + 1u);
    world.Destroy(zone->Owner());
    world.Destroy(pieceA->Owner());
    world.Destroy(pieceB->Owner());
    Flush();
  }
}

TEST_F(PhysicsTest, AnExitThatEndsAStayingPairKeepsItsStayFromBeingHeard) {
  // The player leaves one zone, whose exit takes away a piece lying in the other zone: that
  // pair exits (to the zone only) in the same step and does not also stay.
  BoxCollider* door = Box("Door", {0, 0, 0}, true);
  SphereCollider* player = Ball("Player", {0.2f, 0, 0});
  Box("Shelf", {10, 0, 0}, true);
  SphereCollider* piece = Ball("Piece", {10.2f, 0, 0});
  Step(2);
  door->Owner().GetComponent<ContactLog>()->onExit = [piece](Collider&) {
    piece->SetEnabled(false);
  };
  player->Owner().SetPosition({-5, 0, 0});
  EXPECT_EQ(Step(), (Events{"Door.Exit(Player)", "Player.Exit(Door)", "Shelf.Exit(Piece)"}));
  EXPECT_EQ(Step(), Events{});
}

TEST_F(PhysicsTest, CollidersOnTheSameObjectNeverPair) {
  BoxCollider* zone = Box("Zone", {0, 0, 0}, true);
  zone->Owner().AddComponent<SphereCollider>();
  EXPECT_EQ(Step(), Events{});
}

// --- leaving while inside

// Destruction reports when the object goes at the end of the frame, the rest at once.
struct LeaveCase {
  const char* name;
  std::function<void(World&, Collider& piece)> leave;
};

TEST_F(PhysicsTest, APieceThatLeavesWhileInsideReportsOneExitToTheZoneOnly) {
  const LeaveCase cases[] = {
      {"deactivated", [](World&, Collider& piece) { piece.Owner().SetActive(false); }},
      {"collider disabled", [](World&, Collider& piece) { piece.SetEnabled(false); }},
      {"parent deactivated",
       [](World&, Collider& piece) { piece.Owner().Parent()->SetActive(false); }},
      {"destroyed", [](World& w, Collider& piece) { w.Destroy(piece.Owner()); }},
      {"collider destroyed", [](World& w, Collider& piece) { w.Destroy(piece); }},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCollider* zone = Box("Zone", {0, 0, 0}, true);
    GameObject* tray = world.Create("Tray");
    SphereCollider* piece = Ball("Piece", {0.2f, 0, 0});
    piece->Owner().SetParent(tray);
    Step(2);

    events.clear();
    c.leave(world, *piece);
    Events left = events;
    const Events flushed = Flush();
    left.insert(left.end(), flushed.begin(), flushed.end());
    EXPECT_EQ(left, Events{"Zone.Exit(Piece)"});
    EXPECT_EQ(Step(2), Events{});
    EXPECT_EQ(physics.ContactCount(), 0u);

    world.Destroy(zone->Owner());
    world.Destroy(*tray);
    Flush();
  }
}

TEST_F(PhysicsTest, ADestroyRequestedDuringTheStepsFrameExitsAtTheNextStep) {
  // Destroyed from a FixedUpdate: the object still exists until the frame ends, so the step
  // that follows reports the exit with it.
  Box("Zone", {0, 0, 0}, true);
  SphereCollider* piece = Ball("Piece", {0.2f, 0, 0});
  Step(2);
  world.Destroy(piece->Owner());
  EXPECT_EQ(Step(), Events{"Zone.Exit(Piece)"});
  EXPECT_EQ(Flush(), Events{});
}

TEST_F(PhysicsTest, TheZoneDeactivatedWhilePlayerInsideTellsThePlayerAndReentersLater) {
  BoxCollider* zone = Box("Zone", {0, 0, 0}, true);
  Ball("Player", {0, 0, 0});
  Step(2);
  events.clear();
  zone->Owner().SetActive(false);
  EXPECT_EQ(events, Events{"Player.Exit(Zone)"});
  EXPECT_EQ(Step(), Events{});
  zone->Owner().SetActive(true);
  EXPECT_EQ(Step(), (Events{"Zone.Enter(Player)", "Player.Enter(Zone)"}));
}

TEST_F(PhysicsTest, CallbacksMayDeactivateDestroyAndCreateColliders) {
  // The player picks up every piece it touches by hiding it, and a trash bin destroys what
  // enters it and spawns a replacement collider far away.
  SphereCollider* player = Ball("Player", {0, 0, 0}, true);
  Ball("PieceA", {0.3f, 0, 0});
  Ball("PieceB", {-0.3f, 0, 0});
  player->Owner().GetComponent<ContactLog>()->onEnter = [](Collider& other) {
    other.Owner().SetActive(false);
  };
  EXPECT_EQ(Step(), (Events{"Player.Enter(PieceA)", "Player.Exit(PieceA)", "Player.Enter(PieceB)",
                            "Player.Exit(PieceB)"}));
  EXPECT_EQ(Step(), Events{});

  BoxCollider* bin = Box("Bin", {10, 0, 0}, true);
  bin->Owner().GetComponent<ContactLog>()->onEnter = [this](Collider& other) {
    world.Destroy(other.Owner());
    Box("Spawned", {-10, 0, 0});
  };
  Ball("Junk", {10, 0, 0});
  // The junk is on its way out once the bin has destroyed it, so it hears nothing more.
  EXPECT_EQ(Step(), Events{"Bin.Enter(Junk)"});
  EXPECT_EQ(Flush(), Events{"Bin.Exit(Junk)"});
  EXPECT_EQ(Step(), Events{});
}

// --- solid contacts

TEST_F(PhysicsTest, SolidsReportCollisionEnterOnceWhenContactBegins) {
  BoxCollider* crate = Box("Crate", {0, 0, 0});
  BoxCollider* cart = Box("Cart", {3, 0, 0});
  EXPECT_EQ(Step(), Events{});
  cart->Owner().SetPosition({1.0f, 0, 0});  // face to face
  EXPECT_EQ(Step(), (Events{"Crate.Collide(Cart)", "Cart.Collide(Crate)"}));
  EXPECT_EQ(Step(3), Events{});
  EXPECT_TRUE(physics.AreInContact(*crate, *cart));

  cart->Owner().SetPosition({3, 0, 0});
  EXPECT_EQ(Step(), Events{});
  cart->Owner().SetPosition({0.5f, 0, 0});
  EXPECT_EQ(Step(), (Events{"Crate.Collide(Cart)", "Cart.Collide(Crate)"}));
}

TEST_F(PhysicsTest, SolidsWithinTheContactOffsetCountAsTouching) {
  struct GapCase {
    float gap;
    bool touching;
  };
  const GapCase cases[] = {{0.0f, true}, {0.015f, true}, {0.05f, false}};
  BoxCollider* crate = Box("Crate", {0, 0, 0});
  BoxCollider* cart = Box("Cart", {10, 0, 0});
  for (const GapCase& c : cases) {
    cart->Owner().SetPosition({10, 0, 0});
    Step();
    cart->Owner().SetPosition({1.0f + c.gap, 0, 0});
    Step();
    EXPECT_EQ(physics.AreInContact(*crate, *cart), c.touching) << "gap " << c.gap;
  }
}

// --- shapes

// An object at a pose with one collider, for the shape table below.
struct Placed {
  enum Kind { Box, Ball, Capsule } kind;
  Vec3 position;
  float yaw = 0;
  Vec3 scale{1, 1, 1};
  int direction = 1;  // capsules: 0 x, 1 y, 2 z
};

struct ShapeCase {
  const char* name;
  Placed a, b;
  bool overlap;
};

TEST_F(PhysicsTest, ShapesOverlapExactlyAcrossRotationAndScale) {
  using P = Placed;
  const ShapeCase cases[] = {
      {"boxes apart", {P::Box, {0, 0, 0}}, {P::Box, {1.05f, 0, 0}}, false},
      {"box turned 45 reaches with its corner",
       {P::Box, {0, 0, 0}},
       {P::Box, {1.05f, 0, 0}, 45},
       true},
      {"both boxes turned 45, corners apart",
       {P::Box, {0, 0, 0}, 45},
       {P::Box, {1.45f, 0, 0}, 45},
       false},
      {"turned boxes, faces meet", {P::Box, {0, 0, 0}, 45}, {P::Box, {0.7f, 0, 0.7f}, 45}, true},
      {"scaled box reaches", {P::Box, {0, 0, 0}}, {P::Box, {1.4f, 0, 0}, 0, {2, 2, 2}}, true},
      {"scaled box short", {P::Box, {0, 0, 0}}, {P::Box, {1.6f, 0, 0}, 0, {2, 2, 2}}, false},
      {"ball near a box face", {P::Box, {0, 0, 0}}, {P::Ball, {0.9f, 0, 0}}, true},
      {"ball off a box corner", {P::Box, {0, 0, 0}}, {P::Ball, {1.2f, 0, 1.2f}}, false},
      {"ball inside its box's bounds but off the corner",
       {P::Box, {0, 0, 0}, 45},
       {P::Ball, {0.85f, 0, 0.85f}, 0, {0.5f, 0.5f, 0.5f}},
       false},
      {"ball touches a turned box", {P::Box, {0, 0, 0}, 45}, {P::Ball, {1.15f, 0, 0}}, true},
      {"balls apart", {P::Ball, {0, 0, 0}}, {P::Ball, {1.01f, 0, 0}}, false},
      {"balls overlap", {P::Ball, {0, 0, 0}}, {P::Ball, {0.99f, 0, 0}}, true},
      {"lying capsule over a box top",
       {P::Box, {0, 0, 0}},
       {P::Capsule, {0, 0.95f, 0}, 0, {1, 1, 1}, 0},
       true},
      {"lying capsule above a box top",
       {P::Box, {0, 0, 0}},
       {P::Capsule, {0, 1.05f, 0}, 0, {1, 1, 1}, 0},
       false},
      {"capsule end reaches a box",
       {P::Box, {0, 0, 0}},
       {P::Capsule, {1.45f, 0, 0}, 0, {1, 1, 1}, 0},
       true},
      {"upright capsule off a turned box's face",
       {P::Box, {0, 0, 0}, 45},
       {P::Capsule, {0.9f, 0, 0.9f}},
       false},
      {"upright capsule against a turned box's edge",
       {P::Box, {0, 0, 0}, 45},
       {P::Capsule, {1.15f, 0, 0}},
       true},
      {"crossed capsules close",
       {P::Capsule, {0, 0, 0}, 0, {1, 1, 1}, 0},
       {P::Capsule, {0, 0.95f, 0}, 0, {1, 1, 1}, 2},
       true},
      {"crossed capsules apart",
       {P::Capsule, {0, 0, 0}, 0, {1, 1, 1}, 0},
       {P::Capsule, {0, 1.05f, 0}, 0, {1, 1, 1}, 2},
       false},
      {"capsule turned by its object",
       {P::Capsule, {0, 0, 0}, 90, {1, 1, 1}, 0},
       {P::Ball, {0, 0, 1.4f}},
       true},
  };
  auto place = [this](const std::string& name, const Placed& p) -> Collider* {
    GameObject* object = world.Create(name);
    object->SetPosition(p.position);
    object->SetEulerAngles({0, p.yaw, 0});
    object->SetLocalScale(p.scale);
    Collider* collider = nullptr;
    if (p.kind == Placed::Box) collider = object->AddComponent<BoxCollider>();
    if (p.kind == Placed::Ball) collider = object->AddComponent<SphereCollider>();
    if (p.kind == Placed::Capsule) {
      auto* capsule = object->AddComponent<CapsuleCollider>();
      capsule->radius = 0.5f;
      capsule->height = 2.0f;
      capsule->direction = p.direction;
      collider = capsule;
    }
    collider->isTrigger = true;
    return collider;
  };
  for (const ShapeCase& c : cases) {
    Collider* a = place("A", c.a);
    Collider* b = place("B", c.b);
    Step();
    EXPECT_EQ(physics.AreInContact(*a, *b), c.overlap) << c.name;
    world.Destroy(a->Owner());
    world.Destroy(b->Owner());
    Flush();
  }
}

TEST_F(PhysicsTest, ChildCollidersFollowTheirParentsPose) {
  GameObject* shelf = world.Create("Shelf");
  shelf->SetPosition({10, 0, 0});
  shelf->SetEulerAngles({0, 90, 0});
  shelf->SetLocalScale({2, 2, 2});
  GameObject* slot = world.Create("Slot", shelf);
  slot->SetLocalPosition({1, 0, 0});  // local +x turns to world -z and doubles: (10, 0, -2)
  auto* slotBox = slot->AddComponent<BoxCollider>();
  slotBox->isTrigger = true;
  const Bounds bounds = slotBox->WorldBounds();
  EXPECT_NEAR(bounds.Center().x, 10, 1e-4f);
  EXPECT_NEAR(bounds.Center().z, -2, 1e-4f);
  EXPECT_NEAR(bounds.Size().x, 2, 1e-4f);

  SphereCollider* probe = Ball("Probe", {10, 0, -2});
  probe->radius = 0.1f;
  Step();
  EXPECT_TRUE(physics.AreInContact(*slotBox, *probe));
  EXPECT_EQ(PhysicsSystem::OverlapSphere(world, {10, 0, -2}, 0.05f),
            (std::vector<Collider*>{slotBox, probe}));
  EXPECT_EQ(PhysicsSystem::OverlapSphere(world, {10, 0, -2}, 0.05f, false),
            (std::vector<Collider*>{probe}));

  // The placed shape is remembered between steps: moving a parent or changing the shape's own
  // numbers must still be seen.
  shelf->SetPosition({20, 0, 0});
  Step();
  EXPECT_FALSE(physics.AreInContact(*slotBox, *probe));
  EXPECT_NEAR(slotBox->WorldBounds().Center().x, 20, 1e-4f);
  slotBox->size = Vec3(12, 1, 1);  // along its local x (world z), doubled: z = -8..16 below
  shelf->SetPosition({10, 0, 6});
  Step();
  EXPECT_TRUE(physics.AreInContact(*slotBox, *probe));
}

// A plank carried by its cart, past a probe: a carry keeps the plank's turn and size, a turn
// or a scaling of the cart changes them, and each must be seen whichever came before.
TEST_F(PhysicsTest, AChildColliderFollowsItsParentsTurnsAndScalesBetweenCarries) {
  GameObject* cart = world.Create("Cart");
  GameObject* plank = world.Create("Plank", cart);
  auto* board = plank->AddComponent<BoxCollider>();
  board->size = {4, 0.2f, 0.2f};
  board->isTrigger = true;
  SphereCollider* probe = Ball("Probe", {0, 0, 1.5f});
  probe->radius = 0.1f;
  struct Pose {
    const char* name;
    Vec3 position;
    float yaw;
    float scale;
    bool touching;
  };
  const Pose poses[] = {
      {"along x", {0, 0, 0}, 0, 1, false},
      {"carried along x", {0.5f, 0, 0}, 0, 1, false},
      {"turned along z, over the probe", {0, 0, 0}, 90, 1, true},
      {"carried along z", {0, 0, 0.2f}, 90, 1, true},
      {"shrunk short of the probe", {0, 0, 0}, 90, 0.5f, false},
      {"turned back and carried onto the probe", {0, 0, 1.5f}, 0, 1, true},
  };
  for (const Pose& pose : poses) {
    cart->SetPosition(pose.position);
    cart->SetEulerAngles({0, pose.yaw, 0});
    cart->SetLocalScale(Vec3(pose.scale));
    Step();
    EXPECT_EQ(physics.AreInContact(*board, *probe), pose.touching) << pose.name;
  }
}

// Boxes overlap exactly when an edge of one reaches into the other (the intersection of two
// convex solids has a corner, and every corner lies on an edge of one of them). This checks
// the separating-axis test against that independent rule.
bool BoxesOverlapByEdges(const CollisionShape& a, const CollisionShape& b) {
  for (const auto* pair : {&a, &b}) {
    const CollisionShape& from = *pair;
    const CollisionShape& into = pair == &a ? b : a;
    for (int axis = 0; axis < 3; ++axis) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      for (int corner = 0; corner < 4; ++corner) {
        const Vec3 across =
            from.axes[u] * (corner & 1 ? from.halfExtents[u] : -from.halfExtents[u]) +
            from.axes[v] * (corner & 2 ? from.halfExtents[v] : -from.halfExtents[v]);
        const Vec3 along = from.axes[axis] * from.halfExtents[axis];
        const Vec3 start = from.center + across - along, end = from.center + across + along;
        if (Overlaps(CollisionShape::Capsule(start, end, 0), into)) return true;
      }
    }
  }
  return false;
}

TEST(CollisionShapeTest, OrientedBoxesAgreeWithTheEdgeRuleInEveryOrientation) {
  Pcg32 random(7);
  auto unit = [&random] { return static_cast<float>(random.Next() >> 8) / 16777216.0f; };
  int overlapping = 0, checked = 0;
  for (int i = 0; i < 3000; ++i) {
    CollisionShape boxes[2];
    for (CollisionShape& box : boxes) {
      const Quat turn =
          glm::normalize(Quat(unit() * 2 - 1, unit() * 2 - 1, unit() * 2 - 1, unit() * 2 - 1));
      const Vec3 axes[3] = {turn * Vec3(1, 0, 0), turn * Vec3(0, 1, 0), turn * Vec3(0, 0, 1)};
      box = CollisionShape::Box(Vec3(unit(), unit(), unit()) * 2.5f, {axes[0], axes[1], axes[2]},
                                Vec3(0.1f + unit(), 0.1f + unit() * 0.3f, 0.1f + unit()));
    }
    // Cases within a hair of touching are left out: either answer is fair there.
    const bool grown = BoxesOverlapByEdges(boxes[0].Inflated(1e-3f), boxes[1]);
    const bool shrunk = BoxesOverlapByEdges(boxes[0].Inflated(-1e-3f), boxes[1]);
    if (grown != shrunk) continue;
    ++checked;
    overlapping += grown;
    EXPECT_EQ(Overlaps(boxes[0], boxes[1]), grown) << "case " << i;
  }
  // The scene mixes both outcomes, so neither answer passes by default.
  EXPECT_GT(overlapping, checked / 10);
  EXPECT_LT(overlapping, checked * 9 / 10);
}

// --- broad phase

TEST_F(PhysicsTest, BroadPhaseFindsTheSamePairsAsTestingEveryPair) {
  Pcg32 random(2024);
  auto unit = [&random] { return static_cast<float>(random.Next() >> 8) / 16777216.0f; };
  std::vector<Collider*> colliders;
  for (int i = 0; i < 300; ++i) {
    GameObject* object = world.Create("Thing" + std::to_string(i));
    object->SetPosition({unit() * 20, unit() * 2, unit() * 20});
    object->SetEulerAngles({0, unit() * 360, 0});
    const float size = 0.2f + unit() * 1.5f;
    Collider* collider = nullptr;
    switch (i % 3) {
      case 0:
        collider = object->AddComponent<BoxCollider>();
        break;
      case 1:
        collider = object->AddComponent<SphereCollider>();
        break;
      default:
        collider = object->AddComponent<CapsuleCollider>();
        break;
    }
    object->SetLocalScale(Vec3(size));
    collider->isTrigger = i % 4 == 0;
    colliders.push_back(collider);
    if (i % 25 == 0) colliders.push_back(object->AddComponent<SphereCollider>());  // same object
  }
  auto expectEveryPairTested = [&](const char* when) {
    SCOPED_TRACE(when);
    size_t expected = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
      for (size_t j = i + 1; j < colliders.size(); ++j) {
        const Collider& a = *colliders[i];
        const Collider& b = *colliders[j];
        bool overlap = false;
        if (&a.Owner() != &b.Owner()) {
          overlap =
              a.isTrigger || b.isTrigger
                  ? Overlaps(a.WorldShape(), b.WorldShape())
                  : Overlaps(a.WorldShape().Inflated(physics.ContactOffset()), b.WorldShape());
        }
        expected += overlap;
        EXPECT_EQ(physics.AreInContact(a, b), overlap)
            << a.Owner().Name() << " and " << b.Owner().Name();
      }
    }
    EXPECT_EQ(physics.ContactCount(), expected);
    EXPECT_GT(expected, 50u);  // a crowded scene, not a trivial one
  };
  Step();
  expectEveryPairTested("first step");

  // Pairs of colliders that stood still are taken from the last step: after some move, grow,
  // change kind or go away and come back, the table must still match testing every pair.
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider& collider = *colliders[i];
    GameObject& object = collider.Owner();
    if (i % 7 == 0) object.SetPosition(object.Position() + Vec3(unit() - 0.5f, 0, unit() - 0.5f));
    if (i % 11 == 0) collider.isTrigger = !collider.isTrigger;
    if (i % 13 == 0) collider.center = Vec3(0.3f, 0, 0);
    if (i % 17 == 0) {
      object.SetActive(false);
      object.SetActive(true);
    }
  }
  Step();
  expectEveryPairTested("after changes");
  Step();
  expectEveryPairTested("standing still");
}

// The set of colliders a step works on is kept between steps: every way a collider joins
// or leaves must reach it, whether or not a step comes in between, and whether or not the
// system is the running one (which its colliders tell when they are enabled).
TEST_F(PhysicsTest, TheColliderSetFollowsEveryWayOfJoiningAndLeaving) {
  for (const bool running : {true, false}) {
    SCOPED_TRACE(running ? "the running system" : "a system that is not the running one");
    std::unique_ptr<PhysicsSystem> newer = running ? nullptr : std::make_unique<PhysicsSystem>();
    BoxCollider* zone = Box("Zone", {0, 0, 0}, true);
    SphereCollider* player = Ball("Player", {0.3f, 0, 0});
    GameObject* shelf = world.Create("Shelf");
    SphereCollider* piece = Ball("Piece", {-0.3f, 0, 0});
    piece->Owner().SetParent(shelf);
    GameObject* cupboard = world.Create("Cupboard");
    cupboard->SetActive(false);
    GameObject* tray = world.Create("Tray");
    SphereCollider* crumb = Ball("Crumb", {0, 0, -0.2f});
    crumb->Owner().SetParent(tray);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a collider added",
         [&] {
           Ball("Late", {0, 0, 0.2f});
         }},
        {"a collider disabled", [&] { player->SetEnabled(false); }},
        {"a collider enabled", [&] { player->SetEnabled(true); }},
        {"a parent deactivated", [&] { shelf->SetActive(false); }},
        {"a parent activated", [&] { shelf->SetActive(true); }},
        {"moved into an inactive parent", [&] { piece->Owner().SetParent(cupboard); }},
        {"the inactive parent activated", [&] { cupboard->SetActive(true); }},
        {"added to an inactive object",
         [&] {
           cupboard->SetActive(false);
           cupboard->AddComponent<BoxCollider>();
         }},
        {"enabled on an inactive object",
         [&] { cupboard->GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"a destroy requested", [&] { world.Destroy(zone->Owner()); }},
        {"the destroyed object gone", [&] { Flush(); }},
        {"a collider component destroyed", [&] { world.Destroy(*player); }},
        {"an object above destroyed", [&] { world.Destroy(*tray); }},
        {"moved out from under it in time", [&] { crumb->Owner().SetParent(nullptr); }},
        {"the object above gone", [&] { Flush(); }},
    };
    Step();
    for (const auto& [what, change] : changes) {
      SCOPED_TRACE(what);
      change();
      EXPECT_EQ(physics.Colliders(world), Collider::AllEnabled(world));
      Step();
      EXPECT_EQ(physics.Colliders(world), Collider::AllEnabled(world));
    }
    for (GameObject* root : std::vector<GameObject*>(world.Roots())) world.Destroy(*root);
    Flush();
  }
}

// The ways a collider joins while the player stands in a zone; some are done by a callback
// of the step itself. Either way the pair enters at the next step, not before.
TEST_F(PhysicsTest, AColliderThatJoinsMidPlayEntersAtTheNextStep) {
  struct JoinCase {
    const char* name;
    bool objectInactive;  // the late one's object waits inactive, else its collider disabled
    bool fromCallback;    // done by the zone's stay callback
    std::function<Collider*(GameObject& late)> join;
  };
  auto enable = [](GameObject& late) {
    late.GetComponent<SphereCollider>()->SetEnabled(true);
    return late.GetComponent<SphereCollider>();
  };
  auto activate = [](GameObject& late) {
    late.SetActive(true);
    return late.GetComponent<SphereCollider>();
  };
  auto add = [](GameObject& late) {
    auto* added = late.AddComponent<SphereCollider>();
    added->radius = 0.1f;
    return added;
  };
  const JoinCase cases[] = {
      {"enabled", false, false, enable},
      {"enabled by a callback", false, true, enable},
      {"its object activated", true, false, activate},
      {"its object activated by a callback", true, true, activate},
      {"added", false, false, add},
      {"added by a callback", false, true, add},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCollider* zone = Box("Zone", {0, 0, 0}, true);
    Ball("Player", {0.3f, 0, 0})->radius = 0.1f;
    SphereCollider* waiting = Ball("Late", {-0.3f, 0, 0});
    waiting->radius = 0.1f;
    GameObject& late = waiting->Owner();
    if (c.objectInactive)
      late.SetActive(false);
    else
      waiting->SetEnabled(false);
    Step(2);
    Collider* joined = nullptr;
    if (c.fromCallback) {
      zone->Owner().GetComponent<ContactLog>()->onStay = [&](Collider&) {
        if (!joined) joined = c.join(late);
      };
      EXPECT_EQ(Step(), (Events{"Zone.Stay(Player)", "Player.Stay(Zone)"}));
    } else {
      joined = c.join(late);
    }
    EXPECT_EQ(Step(), (Events{"Zone.Enter(Late)", "Late.Enter(Zone)", "Zone.Stay(Player)",
                              "Player.Stay(Zone)"}));
    EXPECT_TRUE(physics.AreInContact(*zone, *joined));
    for (GameObject* root : std::vector<GameObject*>(world.Roots())) world.Destroy(*root);
    Flush();
  }
}

// A still collider carried by its parent's move, while the player walks by: wherever it
// comes to rest, the player's steps must find it (the still colliders near a moving one are
// noted once, and must be noted again when one comes to rest there).
TEST_F(PhysicsTest, AColliderMovedByItsParentIsMetWhereItComesToRest) {
  GameObject* cart = world.Create("Cart");
  cart->SetPosition({0, 0, 50});
  GameObject* zoneObject = world.Create("Zone", cart);
  zoneObject->AddComponent<ContactLog>()->events = &events;
  zoneObject->AddComponent<BoxCollider>()->isTrigger = true;
  SphereCollider* player = Ball("Player", {0, 0, 0});
  auto walk = [player](int steps, std::function<void(PhysicsSystem&)> step,
                       PhysicsSystem& physics) {
    for (int i = 0; i < steps; ++i) {
      player->Owner().SetPosition(player->Owner().Position() + Vec3(0.05f, 0, 0));
      step(physics);
    }
  };
  auto step = [this](PhysicsSystem& system) { system.PhysicsStep(world, kStep); };
  events.clear();
  walk(3, step, physics);
  // The cart brings the zone just ahead of the player (its near edge at x = 1), and stands.
  cart->SetPosition({1.5f, 0, 0});
  walk(1, step, physics);
  EXPECT_EQ(events, Events{});
  // The player's edge is at x = 0.7 now: it reaches the zone after six more steps.
  walk(5, step, physics);
  EXPECT_EQ(events, Events{});
  walk(1, step, physics);
  EXPECT_EQ(events, (Events{"Zone.Enter(Player)", "Player.Enter(Zone)"}));
  // The cart takes the zone away, under the player's feet.
  events.clear();
  cart->SetPosition({0, 0, 50});
  walk(1, step, physics);
  EXPECT_EQ(events, (Events{"Zone.Exit(Player)", "Player.Exit(Zone)"}));
}

// A collider that turns into a trigger (or back) starts its pairs afresh: the solid pair's
// contact gives way to a trigger pair that enters, and back.
TEST_F(PhysicsTest, AColliderThatTurnsIntoATriggerStartsItsPairsAfresh) {
  BoxCollider* crate = Box("Crate", {0, 0, 0});
  Box("Cart", {1.0f, 0, 0});
  Box("Shelf", {-1.0f, 0, 0});
  EXPECT_EQ(Step(), (Events{"Crate.Collide(Cart)", "Cart.Collide(Crate)", "Crate.Collide(Shelf)",
                            "Shelf.Collide(Crate)"}));
  crate->isTrigger = true;
  EXPECT_EQ(Step(), (Events{"Crate.Enter(Cart)", "Cart.Enter(Crate)", "Crate.Enter(Shelf)",
                            "Shelf.Enter(Crate)"}));
  EXPECT_EQ(Step().size(), 4u);  // stays
  crate->isTrigger = false;
  EXPECT_EQ(Step(), (Events{"Crate.Exit(Cart)", "Cart.Exit(Crate)", "Crate.Exit(Shelf)",
                            "Shelf.Exit(Crate)", "Crate.Collide(Cart)", "Cart.Collide(Crate)",
                            "Crate.Collide(Shelf)", "Shelf.Collide(Crate)"}));
  EXPECT_EQ(Step(), Events{});
}

// A stay callback destroys one piece and disables another: the destroyed one hears nothing
// more and its pair goes when it does; the disabled one's pair exits at once (to the zone);
// the pairs after them in the step are still told, in order.
TEST_F(PhysicsTest, ADestroyInsideACallbackLeavesTheRestOfTheStepInOrder) {
  BoxCollider* zone = Box("Zone", {0, 0, 0}, true);
  SphereCollider* pieceA = Ball("PieceA", {0.2f, 0, 0});
  SphereCollider* pieceB = Ball("PieceB", {-0.2f, 0, 0});
  Ball("PieceC", {0, 0, 0.2f});
  Step(2);
  bool done = false;
  zone->Owner().GetComponent<ContactLog>()->onStay = [&](Collider& other) {
    if (done || &other != pieceA) return;
    done = true;
    world.Destroy(pieceA->Owner());
    pieceB->SetEnabled(false);
  };
  EXPECT_EQ(Step(), (Events{"Zone.Stay(PieceA)", "Zone.Exit(PieceB)", "Zone.Stay(PieceC)",
                            "PieceC.Stay(Zone)"}));
  EXPECT_EQ(Flush(), Events{"Zone.Exit(PieceA)"});
  EXPECT_EQ(Step(), (Events{"Zone.Stay(PieceC)", "PieceC.Stay(Zone)"}));
}

TEST_F(PhysicsTest, ACollidersThatComesBackWhereItStoodEntersAgain) {
  // Nothing moved, but the pair ended when the collider left: it must be tested afresh.
  Box("Zone", {0, 0, 0}, true);
  SphereCollider* player = Ball("Player", {0.3f, 0, 0});
  Step(2);
  player->SetEnabled(false);
  player->SetEnabled(true);
  EXPECT_EQ(Step(), (Events{"Zone.Enter(Player)", "Player.Enter(Zone)"}));
}

TEST_F(PhysicsTest, AFewMovingAmongManyStillFindTheSamePairsAsTestingEveryPair) {
  Pcg32 random(7);
  auto unit = [&random] { return static_cast<float>(random.Next() >> 8) / 16777216.0f; };
  std::vector<Collider*> colliders;
  for (int i = 0; i < 60; ++i) {
    Collider* collider =
        i % 2 ? static_cast<Collider*>(Box("Box" + std::to_string(i), {}, i % 4 == 1))
              : Ball("Ball" + std::to_string(i), {});
    collider->Owner().SetPosition({unit() * 6, 0, unit() * 6});
    colliders.push_back(collider);
  }
  Step();
  for (int step = 0; step < 20; ++step) {
    // Three move each step; one of them grows instead, which moves no transform.
    for (int k = 0; k < 3; ++k) {
      Collider& collider = *colliders[random.Next() % colliders.size()];
      if (k == 2 && dynamic_cast<BoxCollider*>(&collider))
        static_cast<BoxCollider&>(collider).size *= 1.3f;
      else
        collider.Owner().SetPosition(collider.Owner().Position() +
                                     Vec3(unit() - 0.5f, 0, unit() - 0.5f));
    }
    Step();
    size_t expected = 0;
    for (size_t i = 0; i < colliders.size(); ++i)
      for (size_t j = i + 1; j < colliders.size(); ++j) {
        const Collider& a = *colliders[i];
        const Collider& b = *colliders[j];
        const bool overlap =
            a.isTrigger || b.isTrigger
                ? Overlaps(a.WorldShape(), b.WorldShape())
                : Overlaps(a.WorldShape().Inflated(physics.ContactOffset()), b.WorldShape()) ||
                      Overlaps(b.WorldShape().Inflated(physics.ContactOffset()), a.WorldShape());
        // Which side the offset grows is the step's choice; a pair on the edge may go either way.
        const bool strict =
            a.isTrigger || b.isTrigger ||
            Overlaps(a.WorldShape().Inflated(physics.ContactOffset()), b.WorldShape()) ==
                Overlaps(b.WorldShape().Inflated(physics.ContactOffset()), a.WorldShape());
        if (strict) {
          EXPECT_EQ(physics.AreInContact(a, b), overlap) << step;
        }
        expected += physics.AreInContact(a, b);
      }
    EXPECT_EQ(physics.ContactCount(), expected);
  }
}

// Hears stays without allocating, unlike ContactLog.
class StayCounter : public Component {
  SALON_COMPONENT(StayCounter)
 public:
  int stays = 0;
  void OnTriggerStay(Collider&) override { ++stays; }
};

TEST_F(PhysicsTest, AStayListenerAddedDuringAStepHearsTheStaysLeftInIt) {
  // The player stands in two zones. The first zone's listener gives the second zone, which
  // has none yet, a listener of its own: that one hears the second zone's stay at once.
  Box("ZoneA", {0, 0, 0}, true);
  GameObject* zoneB = world.Create("ZoneB");
  zoneB->SetPosition({1.8f, 0, 0});
  zoneB->AddComponent<BoxCollider>()->isTrigger = true;
  GameObject* playerObject = world.Create("Player");
  playerObject->SetPosition({0.9f, 0, 0});
  const SphereCollider* player = playerObject->AddComponent<SphereCollider>();
  Step(2);
  StayCounter* counter = nullptr;
  world.FindByName("ZoneA")->GetComponent<ContactLog>()->onStay = [&](Collider& other) {
    if (&other == player && !counter) counter = zoneB->AddComponent<StayCounter>();
  };
  EXPECT_EQ(Step(), Events{"ZoneA.Stay(Player)"});
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->stays, 1);
  Step(2);
  EXPECT_EQ(counter->stays, 3);
}

TEST_F(PhysicsTest, ASettledStepAllocatesNothing) {
  // A zone with the player standing in it (a stay every step), and a row of counters.
  GameObject* zone = world.Create("Zone");
  zone->AddComponent<BoxCollider>()->isTrigger = true;
  auto* counter = zone->AddComponent<StayCounter>();
  GameObject* player = world.Create("Player");
  player->SetPosition({0.2f, 0, 0});
  player->AddComponent<SphereCollider>();
  for (int i = 0; i < 10; ++i) {
    GameObject* solid = world.Create("Counter" + std::to_string(i));
    solid->SetPosition({2.0f + static_cast<float>(i), 0, 0});
    solid->AddComponent<BoxCollider>();
  }
  Step(3);
  const int before = counter->stays;
  const testsupport::AllocationWatch watch;
  Step(10);
  EXPECT_EQ(watch.Count(), 0u);
  EXPECT_EQ(counter->stays - before, 10);
}

// --- through the engine

// Counts the trigger enters its object receives.
class ZoneEnterCounter : public Component {
  SALON_COMPONENT(ZoneEnterCounter)
 public:
  int32_t enters = 0;
  template <class F>
  static void Declare(F& f) {
    f.Field("enters", &ZoneEnterCounter::enters);
  }
  void OnTriggerEnter(Collider&) override { ++enters; }
};

TEST(PhysicsSceneTest, ASceneFilesTriggerZoneHearsThePlayerThroughTheEnginesFrame) {
  RegisterPlatformTypes();
  TypeRegistry::Get().Register<ZoneEnterCounter>();
  const std::filesystem::path assets =
      std::filesystem::temp_directory_path() / ("salon-physics-" + std::to_string(::getpid()));
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(assets / "build.json") << R"({"scenes": ["scenes/Zone.json"]})";
  std::ofstream(assets / "scenes/Zone.json") << R"({"objects": [
    {"name": "Zone", "components": {
      "BoxCollider": {"center": [0, 0.5, 0], "size": [2, 1, 2], "isTrigger": true},
      "ZoneEnterCounter": {}}},
    {"name": "Player", "position": [0, 0, 0], "components": {
      "CapsuleCollider": {"center": [0, 1, 0], "radius": 0.3, "height": 2, "direction": 1},
      "CharacterMover": {"radius": 0.3, "height": 2, "center": [0, 1, 0], "skinWidth": 0.01}}},
    {"name": "Splash", "components": {"ParticleEffect": {"burstCount": 3, "emissionRate": 0,
      "looping": false, "startColor": "#ff0080"}}}
  ]})";
  std::vector<std::string> problems;
  Log::SetListener([&problems](Log::Level level, const std::string& line) {
    if (level != Log::Level::Info) problems.push_back(line);
  });
  {
    Engine engine;
    EngineConfig config;
    config.assetsDir = assets.string();
    ASSERT_TRUE(engine.Init(config));
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
    GameObject* zone = engine.Scene().FindByName("Zone");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetComponent<ZoneEnterCounter>()->enters, 1);
    EXPECT_NE(engine.FindSubsystem<PhysicsSystem>(), nullptr);
    // The effect's fields came from the file too: three pink particles from its burst.
    const auto* splash = engine.Scene().FindByName("Splash")->GetComponent<ParticleEffect>();
    ASSERT_EQ(splash->Particles().size(), 3u);
    EXPECT_EQ(splash->Particles()[0].startColor.g, 0.0f);
    EXPECT_NEAR(splash->Particles()[0].startColor.b, 0.5f, 0.01f);
  }
  Log::SetListener({});
  EXPECT_EQ(problems, std::vector<std::string>{});
  std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace platform
