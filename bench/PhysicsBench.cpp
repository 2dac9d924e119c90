// One physics step in a busy salon: 300 colliders, most of them small hair pieces riding
// conveyors (a third of them under a moving parent), a few large floor trigger zones for
// the stations and the trash bin, solid counters and walls, and customers as capsules. The
// pieces move every step so pairs keep starting and ending, as they do in play.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace {

using namespace platform;

constexpr int kColliders = 300;
constexpr int kZones = 8;
constexpr int kSolids = 24;
constexpr float kStep = 0.02f;

struct PhysicsSalon {
  World world;
  std::vector<GameObject*> pieces;
  GameObject* belt = nullptr;

  PhysicsSalon() {
    World::SetCurrent(&world);
    Pcg32 random(11);
    auto unit = [&random] { return static_cast<float>(random.Next() >> 8) / 16777216.0f; };
    for (int i = 0; i < kZones; ++i) {
      GameObject* zone = world.Create("Zone" + std::to_string(i));
      zone->SetPosition({static_cast<float>(i % 4) * 5, 0, static_cast<float>(i / 4) * 8});
      auto* box = zone->AddComponent<BoxCollider>();
      box->size = {3, 1, 3};
      box->isTrigger = true;
    }
    for (int i = 0; i < kSolids; ++i) {
      GameObject* solid = world.Create("Solid" + std::to_string(i));
      solid->SetPosition({unit() * 20, 0.5f, unit() * 16});
      solid->SetEulerAngles({0, unit() * 90, 0});
      if (i % 3 == 0)
        solid->AddComponent<CapsuleCollider>()->radius = 0.3f;
      else
        solid->AddComponent<BoxCollider>()->size = {2, 1, 0.6f};
    }
    belt = world.Create("Belt");
    for (int i = kZones + kSolids; i < kColliders; ++i) {
      GameObject* piece = world.Create("Piece" + std::to_string(i), i % 3 == 0 ? belt : nullptr);
      piece->SetPosition({unit() * 20, 0.3f + unit() * 0.5f, unit() * 16});
      if (i % 2)
        piece->AddComponent<SphereCollider>()->radius = 0.15f;
      else
        piece->AddComponent<BoxCollider>()->size = Vec3(0.25f);
      pieces.push_back(piece);
    }
  }
  ~PhysicsSalon() { World::SetCurrent(nullptr); }

  // Pieces drift along x and wrap around; the belt carries its children with it.
  void Advance(int step) {
    for (size_t i = 0; i < pieces.size(); i += 2) {
      Vec3 p = pieces[i]->LocalPosition();
      p.x = p.x > 20 ? -1 : p.x + 0.05f;
      pieces[i]->SetLocalPosition(p);
    }
    belt->SetLocalPosition({static_cast<float>(step % 40) * 0.05f, 0, 0});
  }
};

void BM_PhysicsStep300(benchmark::State& state) {
  PhysicsSalon salon;
  PhysicsSystem physics;
  int step = 0;
  for (auto _ : state) {
    salon.Advance(step++);
    physics.PhysicsStep(salon.world, kStep);
  }
  state.counters["contacts"] = static_cast<double>(physics.ContactCount());
}
BENCHMARK(BM_PhysicsStep300)->Unit(benchmark::kMicrosecond);

// Most steps of a day: the same 300 colliders standing still, the player walking through
// them (in and out of zones, past counters). Only the player's pairs need a test.
void BM_PhysicsStepSettled300(benchmark::State& state) {
  PhysicsSalon salon;
  GameObject* player = salon.world.Create("Player");
  player->AddComponent<CapsuleCollider>()->radius = 0.35f;
  PhysicsSystem physics;
  int step = 0;
  for (auto _ : state) {
    const float angle = static_cast<float>(step++) * 0.01f;
    player->SetPosition({10 + std::cos(angle) * 6, 0.5f, 8 + std::sin(angle) * 6});
    physics.PhysicsStep(salon.world, kStep);
  }
  state.counters["contacts"] = static_cast<double>(physics.ContactCount());
}
BENCHMARK(BM_PhysicsStepSettled300)->Unit(benchmark::kMicrosecond);

// The player's move each frame, sliding among the same 300 colliders.
void BM_CharacterMove300(benchmark::State& state) {
  PhysicsSalon salon;
  Time::Reset(kStep);
  Time::BeginFrame(1.0 / 60.0);
  GameObject* player = salon.world.Create("Player");
  auto* mover = player->AddComponent<CharacterMover>();
  mover->radius = 0.35f;
  int frame = 0;
  for (auto _ : state) {
    // Walk a circle through the salon so the mover keeps meeting obstacles.
    const float angle = static_cast<float>(frame++) * 0.01f;
    mover->Move({std::cos(angle) * 0.08f, 0, std::sin(angle) * 0.08f});
  }
}
BENCHMARK(BM_CharacterMove300)->Unit(benchmark::kMicrosecond);

}  // namespace
