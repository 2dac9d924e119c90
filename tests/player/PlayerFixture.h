// Shared pieces of the player subsystem's tests: the two small scenes (an open yard with the
// player and the trash bin; the conveyor line with the player, the belt and the bin), hair
// pieces made from the shipped template, and a recorder that watches an object after the
// tweens have moved it, in the same frame as anything that destroys it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/GameRun.h"
#include "core/UIManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"
#include "player/Collectable.h"
#include "player/PlayerController.h"
#include "player/TrashController.h"

namespace playertest {

using platform::GameObject;
using platform::Vec3;

inline constexpr const char* kYard = "scenes/tests/PlayerYard.json";
inline constexpr const char* kLine = "scenes/tests/PlayerConveyor.json";
// A press on the salon floor: starts the level (OnLevelStart follows 0.2 s later).
inline constexpr const char* kStartAtTenth = "0.1 tap 540 900\n";

// Notes where an object is after every frame's tweens; the last note of a destroyed object is
// where it ended.
class Recorder : public platform::Component {
  SALON_COMPONENT(Recorder)
 public:
  platform::Ref<GameObject> watched;
  Vec3 last{0, 0, 0};
  bool seen = false;
  void LateUpdate() override {
    if (const GameObject* o = watched.Get()) {
      last = o->Position();
      seen = true;
    }
  }
};

inline GameObject* Template(testsupport::GameRun& run, const std::string& name) {
  std::vector<platform::LoadError> errors;
  GameObject* prototype = run.engine->Assets().Template(name, errors);
  EXPECT_TRUE(errors.empty()) << errors.front().Text();
  return prototype;
}

inline GameObject* NewPiece(testsupport::GameRun& run, const Vec3& position) {
  GameObject* prototype = Template(run, "HairPiece");
  return prototype ? run.Scene().Instantiate(*prototype, position, platform::Identity()) : nullptr;
}

inline salon::PlayerController& Player() {
  salon::PlayerController* player = salon::PlayerController::Instance();
  EXPECT_NE(player, nullptr);
  return *player;
}

// Where a piece's pickup zone overlaps the player's trigger without the player moving.
inline Vec3 InReach() {
  return Player().Owner().Position() + Vec3(0, 1, 0.4f);
}

inline salon::Collectable& CollectableOf(GameObject& piece) {
  return *piece.GetComponent<salon::Collectable>();
}

inline bool AtRest(const GameObject& object) {
  const platform::Quat q = object.LocalRotation();
  return std::abs(std::abs(q.w) - 1.0f) < 1e-5f;
}

// Tweens running on target (a shake in progress, say).
inline int LiveTweensOn(testsupport::GameRun& run, GameObject& target) {
  const int count = run.Scene().Tweens().PauseTarget(target);
  run.Scene().Tweens().PlayTarget(target);
  return count;
}

}  // namespace playertest
