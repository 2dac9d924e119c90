// Autoplayer: a bot that plays a day through the same joystick values a thumb would give. It
// takes pieces whose style a waiting or seated customer wishes, brings them to the machine
// of the wished colour, then to the table, collects money from the belt, and throws away
// what nobody wants. It walks around the salon's furniture on a grid path.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bot/GridSearch.h"
#include "platform/base/Bounds.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace salon {

class HairPainter;
class QueueController;
class TableController;

class Autoplayer : public platform::Component {
  SALON_COMPONENT(Autoplayer)
 public:
  // Seconds the bot waits after the level scene wakes before its first tap.
  float startDelay = 0.5f;
  // Whether to press the next-level button once the day is won.
  bool pressNext = false;
  // What the bot is doing, for snapshots and logs.
  std::string task;

  template <class F>
  static void Declare(F& f) {
    f.Field("startDelay", &Autoplayer::startDelay);
    f.Field("pressNext", &Autoplayer::pressNext);
    f.Field("task", &Autoplayer::task);
  }

  void Start() override;
  // Presses and releases happen between frames, where a thumb's would.
  void BeginFrame();
  void Update() override;
  void OnDisable() override;

  // True once the day is won and its next-level button is showing.
  bool DayDone() const { return dayDone_; }

 private:
  struct Goal {
    platform::Vec3 position{0, 0, 0};
    float radius = 0.3f;      // close enough
    bool standStill = false;  // stay released once there (station zones)
    std::string task;
    // The belt piece the bot means to pick up: the only one it need not walk around.
    platform::Ref<platform::GameObject> piece;
  };

  std::optional<Goal> Decide();
  void Steer(const Goal& wanted);
  void BuildGrid();
  // The grid cell along one axis nearest to a world coordinate, always one of the grid's.
  int CellIndex(float coordinate, float origin, int count) const;
  bool Blocked(int x, int z) const;
  bool InZone(const platform::Vec3& point) const;
  // The free floor spot nearest to point that lies in no station zone.
  platform::Vec3 OutsideZones(const platform::Vec3& point);
  // avoidPieces: walk around the pieces riding the belt (empty hands pick up what they touch).
  std::vector<platform::Vec3> FindPath(const platform::Vec3& from, const platform::Vec3& to,
                                       bool avoidPieces);
  void MarkPiecesToAvoid(const platform::GameObject* except);
  platform::Vec3 NearestFree(const platform::Vec3& point) const;

  // The salon's stations, found once when the day begins.
  std::vector<platform::Ref<TableController>> tables_;
  std::vector<platform::Ref<QueueController>> queues_;
  std::vector<platform::Ref<HairPainter>> machines_;
  std::vector<platform::Bounds> zones_;
  // The spot OutsideZones found last, and for which point.
  struct Outside {
    bool asked = false;
    platform::Vec3 from{0, 0, 0}, to{0, 0, 0};
  } outside_;

  float clock_ = 0;
  // The goal decided last, and the time until the next decision.
  std::optional<Goal> goal_;
  float decideClock_ = 0;
  bool tapped_ = false;
  bool dayDone_ = false;
  bool nextPressed_ = false;
  // Grid of the salon floor: cells blocked by solid furniture.
  platform::Vec2 gridMin_{0, 0};
  int gridWidth_ = 0, gridDepth_ = 0;
  float cell_ = 0.25f;
  std::vector<uint8_t> blocked_;
  // The search's copies of the grid, with a closed border one cell wide all round so that no
  // step leaves them (a cell (x, z) is at (z + 1) * (gridWidth_ + 2) + x + 1): the furniture,
  // and the furniture with the cells near a belt piece, marked afresh at every plan.
  std::vector<uint8_t> walls_;
  std::vector<uint8_t> wallsAndPieces_;
  // The grid search and the way it found last, kept so that a plan allocates nothing new.
  GridSearch search_;
  std::vector<int> way_;
  // The path being walked and the goal it leads to.
  std::vector<platform::Vec3> path_;
  platform::Vec3 pathGoal_{1e9f, 0, 1e9f};
  float replanClock_ = 0;
  std::string lastTask_;
  float taskClock_ = 0;
};

}  // namespace salon
