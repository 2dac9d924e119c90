#include "bot/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/UIManager.h"
#include "customers/CustomerController.h"
#include "customers/QueueController.h"
#include "customers/TableController.h"
#include "customers/TableCounter.h"
#include "economy/Money.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "player/Collectable.h"
#include "player/CollectableSpawner.h"
#include "player/Hair.h"
#include "player/PlayerController.h"
#include "player/TrashController.h"
#include "stations/DetectPlayer.h"
#include "stations/HairPainter.h"
#include "stations/HairUIController.h"

namespace salon {

using namespace platform;

namespace {

// The bot thinks of the salon as a floor plan.
Vec3 Flat(const Vec3& v) {
  return {v.x, 0, v.z};
}
float FlatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Flat(a) - Flat(b));
}

// The middle of a station zone: the centre of its trigger, else its object.
Vec3 ZoneCentre(const DetectPlayer& zone) {
  if (auto* trigger = zone.Owner().GetComponentInChildren<Collider>())
    return trigger->WorldBounds().Center();
  return zone.Owner().Position();
}

// Calls visit(dx, dz) for the cells of the square ring r cells round a cell (r = 0: the cell
// itself) in the order a row-by-row scan of the whole square meets them, until visit returns
// true; says whether it did.
template <class Visit>
bool FirstOnRing(int r, Visit visit) {
  for (int dz = -r; dz <= r; ++dz) {
    if (dz == -r || dz == r) {
      for (int dx = -r; dx <= r; ++dx)
        if (visit(dx, dz)) return true;
    } else if (visit(-r, dz) || visit(r, dz)) {
      return true;
    }
  }
  return false;
}

struct Wish {
  int32_t style = 0;
  int32_t color = 0;
  TableController* table = nullptr;  // null for a customer still in the queue
  bool seated = false;
  float patience = 1e9f;  // seconds left on the countdown while seated
};

int32_t StyleOf(const GameObject& piece) {
  const Hair* hair = piece.GetComponentInChildren<Hair>(true);
  return hair ? hair->hairIndex : -1;
}
int32_t ColorOf(const GameObject& piece) {
  const Hair* hair = piece.GetComponentInChildren<Hair>(true);
  return hair ? hair->colorIndex : -1;
}

// Seconds between the bot's decisions.
constexpr float kDecideInterval = 0.1f;

// How fast the belt carries a piece, in metres a second: the spawner sends each piece from
// its head to one unit short of the bin in moveDuration seconds.
float BeltSpeed() {
  const CollectableSpawner* spawner = CollectableSpawner::Instance();
  const GameObject* end = spawner ? spawner->moveTarget.Get() : nullptr;
  if (!end || spawner->moveDuration <= 0) return 1.0f;
  const float ride = std::abs(spawner->Owner().Position().z - (end->Position().z + 1));
  return ride / spawner->moveDuration;
}

// The salon's floor as the bot plans on it: the walkable floor the scene lays out (its
// navigation surfaces), or, without any, the room its solid furniture spans.
constexpr float kWidestFloorPlan = 64;

void FloorRectangle(const World& world, const std::vector<Bounds>& solids, Vec3& lo, Vec3& hi) {
  const NavMeshBuildInput floors = NavigationSystem::CollectInput(world);
  lo = Vec3(std::numeric_limits<float>::max());
  hi = Vec3(std::numeric_limits<float>::lowest());
  for (const NavBox& floor : floors.floors) {
    // The floor's corners, turned by its yaw about the vertical.
    const float radians = glm::radians(floor.yawDegrees);
    const float c = std::cos(radians), s = std::sin(radians);
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
      const float x = corner.x * floor.halfExtents.x, z = corner.y * floor.halfExtents.z;
      const Vec3 at = floor.center + Vec3(x * c + z * s, 0, -x * s + z * c);
      lo = glm::min(lo, at);
      hi = glm::max(hi, at);
    }
  }
  if (!floors.floors.empty()) return;
  for (const Bounds& b : solids) {
    lo = glm::min(lo, b.min);
    hi = glm::max(hi, b.max);
  }
  if (solids.empty()) lo = hi = Vec3(0);
}

bool TakeWish(std::vector<Wish>& wishes, int32_t style, int32_t color) {
  for (auto it = wishes.begin(); it != wishes.end(); ++it)
    if (it->style == style && (color < 0 || it->color == color)) {
      wishes.erase(it);
      return true;
    }
  return false;
}

}  // namespace

void Autoplayer::Start() {
  // The furniture stays put through a day; pieces and money come and go.
  if (World* world = Owner().GetWorld()) {
    for (TableController* table : world->FindObjectsOfType<TableController>())
      tables_.emplace_back(table);
    for (QueueController* queue : world->FindObjectsOfType<QueueController>())
      queues_.emplace_back(queue);
    for (HairPainter* machine : world->FindObjectsOfType<HairPainter>())
      machines_.emplace_back(machine);
    for (DetectPlayer* zone : world->FindObjectsOfType<DetectPlayer>())
      if (const Collider* trigger = zone->Owner().GetComponentInChildren<Collider>())
        zones_.push_back(trigger->WorldBounds());
  }
  BuildGrid();
  Log::Info("Autoplayer: playing");
}

void Autoplayer::OnDisable() {
  Input::SetScriptedJoystick(std::nullopt);
}

void Autoplayer::BeginFrame() {
  UIManager* ui = UIManager::Instance();
  if (!ui || ui->gameStarted) {
    if (tapped_) Input::PointerRelease();
    return;
  }
  // Start the day with a tap on the salon floor, clear of the controls.
  if (!tapped_ && clock_ >= startDelay) {
    tapped_ = true;
    Input::PointerPress(Vec2(540, 1250));
  } else if (tapped_) {
    Input::PointerRelease();
  }
}

void Autoplayer::Update() {
  clock_ += Time::DeltaTime();
  UIManager* ui = UIManager::Instance();
  if (!ui || !ui->gameStarted) return;
  // 2. After the day: wait for the next button, press it if asked.
  if (ui->gameEnd) {
    Input::SetScriptedJoystick(std::nullopt);
    GameObject* next = ui->nextButton.Get();
    if (next && next->ActiveInHierarchy()) {
      dayDone_ = true;
      if (pressNext && !nextPressed_) {
        nextPressed_ = true;
        if (auto* button = next->GetComponent<Button>()) button->Click();
      }
    }
    return;
  }
  // 3. Play. Like a thumb, the bot rethinks a few times a second, not every frame.
  decideClock_ -= Time::DeltaTime();
  if (decideClock_ <= 0) {
    goal_ = Decide();
    decideClock_ = kDecideInterval;
  }
  const std::optional<Goal>& goal = goal_;
  if (!goal) {
    Input::SetScriptedJoystick(std::nullopt);
    return;
  }
  if (goal->task != lastTask_) {
    lastTask_ = goal->task;
    task = goal->task;
    taskClock_ = 0;
    Log::Info("Autoplayer: " + task);
  }
  taskClock_ += Time::DeltaTime();
  Steer(*goal);
}

std::optional<Autoplayer::Goal> Autoplayer::Decide() {
  PlayerController* player = PlayerController::Instance();
  World* world = Owner().GetWorld();
  if (!player || !world) return std::nullopt;
  const Vec3 me = player->Owner().Position();

  // What customers want: seated ones first, the most impatient first; then those walking to
  // a table; then the line.
  std::vector<Wish> wishes;
  for (const Ref<TableController>& ref : tables_) {
    TableController* table = ref.Get();
    if (!table) continue;
    CustomerController* customer = table->_customerController.Get();
    if (!customer || customer->_states == CustomerController::States::Happy) continue;
    const bool seated = table->_status == TableController::Status::WaitingHair;
    const bool coming = table->_status == TableController::Status::Busy;
    if (!seated && !coming) continue;
    const DetectPlayer* zone = table->_detectPlayer.Get();
    // A seated customer whose zone has closed is served or leaving.
    if (seated && (!zone || zone->isIdle)) continue;
    const HairUIController* bubble = customer->_hairUIController.Get();
    if (!bubble) continue;
    Wish wish{bubble->hairIndex, bubble->colorIndex, table, seated, 1e9f};
    if (seated)
      if (const TableCounter* counter = table->_tableCounter.Get())
        wish.patience = counter->currentTimer;
    wishes.push_back(wish);
  }
  std::stable_sort(wishes.begin(), wishes.end(), [](const Wish& a, const Wish& b) {
    if (a.seated != b.seated) return a.seated;
    return a.patience < b.patience;
  });
  for (const Ref<QueueController>& ref : queues_)
    if (const QueueController* queue = ref.Get())
      for (const Ref<CustomerController>& waiting : queue->customers)
        if (const CustomerController* c = waiting.Get())
          if (const HairUIController* bubble = c->_hairUIController.Get())
            wishes.push_back({bubble->hairIndex, bubble->colorIndex, nullptr, false, 1e9f});

  std::vector<HairPainter*> machines;
  for (const Ref<HairPainter>& ref : machines_)
    if (HairPainter* machine = ref.Get())
      if (machine->Enabled() && machine->colorIndex >= 0 && machine->_detectPlayer)
        machines.push_back(machine);
  auto machineOf = [&](int32_t color) -> HairPainter* {
    for (HairPainter* m : machines)
      if (m->colorIndex == color) return m;
    return nullptr;
  };
  // A machine that takes a piece now: idle, with its zone listening.
  auto takesPiece = [](const HairPainter* m) {
    return m && m->_printerStatus == HairPainter::PrinterStatus::Idle && !m->_detectPlayer->isIdle;
  };
  auto zoneGoal = [](const DetectPlayer& zone, const std::string& what) {
    Goal g;
    g.position = ZoneCentre(zone);
    g.radius = 0.25f;
    g.standStill = true;
    g.task = what;
    return g;
  };
  auto waitBeside = [&](const DetectPlayer& zone, const std::string& what) {
    Goal g = zoneGoal(zone, what);
    g.position += Vec3(0, 0, -1.2f);
    g.radius = 0.4f;
    g.standStill = false;
    return g;
  };

  // Wishes that no piece under way answers yet. A machine's piece counts for the wish of its
  // style and the machine's colour.
  std::vector<Wish> open = wishes;
  for (HairPainter* machine : machines)
    if (machine->_printerStatus != HairPainter::PrinterStatus::Idle)
      if (const GameObject* piece = machine->hair.Get())
        TakeWish(open, StyleOf(*piece), machine->colorIndex);

  // A finished piece that a seated or coming customer wants, waiting in its machine.
  HairPainter* readyForSomeone = nullptr;
  HairPainter* readyForLine = nullptr;
  for (HairPainter* machine : machines) {
    if (machine->_printerStatus != HairPainter::PrinterStatus::Ready) continue;
    const GameObject* piece = machine->hair.Get();
    if (!piece) continue;
    for (const Wish& wish : wishes)
      if (wish.style == StyleOf(*piece) && wish.color == machine->colorIndex) {
        if (wish.table && !readyForSomeone) readyForSomeone = machine;
        if (!wish.table && !readyForLine) readyForLine = machine;
        break;
      }
  }

  // A customer at a table whose wish no piece under way answers: holding a piece for the
  // line would keep the hands from it.
  bool tableNeedsWork = false;
  for (const Wish& wish : open) tableNeedsWork |= wish.table != nullptr;

  auto trashGoal = [&]() -> std::optional<Goal> {
    TrashController* bin = TrashController::Instance();
    if (!bin) return std::nullopt;
    Goal g;
    const Collider* trigger = bin->Owner().GetComponentInChildren<Collider>();
    g.position = trigger ? trigger->WorldBounds().Center() : bin->Owner().Position();
    g.radius = 0.4f;
    g.task = "trash";
    return g;
  };

  const PlayerController::Status carrying = player->CollectStatus();
  const GameObject* held = player->hair.Get();
  if (carrying != PlayerController::Status::collecting && held) {
    const int32_t style = StyleOf(*held);
    const bool colored = carrying == PlayerController::Status::hairWithColor;
    const int32_t color = colored ? ColorOf(*held) : -1;
    if (colored) {
      // Hand it to a seated customer who wants exactly this, the most impatient first.
      for (const Wish& wish : wishes)
        if (wish.seated && wish.style == style && wish.color == color)
          return zoneGoal(*wish.table->_detectPlayer, "deliver");
      // Someone walking to a table wants it: meet them there.
      for (const Wish& wish : wishes)
        if (!wish.seated && wish.table && wish.style == style && wish.color == color)
          if (const DetectPlayer* zone = wish.table->_detectPlayer.Get())
            return waitBeside(*zone, "wait to deliver");
    }
    // Hands full while a seated customer's piece waits in its machine: free them.
    const bool blocking = readyForSomeone != nullptr;
    // Dye it for someone who wants this style in another colour.
    for (const Wish& wish : open) {
      if (wish.style != style || wish.color == color) continue;
      HairPainter* machine = machineOf(wish.color);
      if (takesPiece(machine)) return zoneGoal(*machine->_detectPlayer, "dye");
    }
    if (!blocking) {
      // The machine it needs is busy: wait beside it.
      for (const Wish& wish : open) {
        if (wish.style != style || wish.color == color) continue;
        if (HairPainter* machine = machineOf(wish.color))
          if (machine->_printerStatus == HairPainter::PrinterStatus::Painting)
            return waitBeside(*machine->_detectPlayer, "wait to dye");
      }
      // A right piece for someone still in line: hold it near the tables.
      if (colored && !tableNeedsWork)
        for (const Wish& wish : wishes)
          if (!wish.table && wish.style == style && wish.color == color)
            if (!tables_.empty())
              if (const TableController* table = tables_.front().Get())
                if (const DetectPlayer* zone = table->_detectPlayer.Get())
                  return waitBeside(*zone, "hold");
    }
    return trashGoal();
  }

  // Empty hands: a finished piece someone wants.
  if (HairPainter* machine = readyForSomeone  ? readyForSomeone
                             : tableNeedsWork ? nullptr
                                              : readyForLine)
    return zoneGoal(*machine->_detectPlayer, "take dyed");

  // A belt piece for the most pressing open wish whose machine is free, the piece the
  // player reaches soonest. A piece for a busy machine would only tie up the hands.
  const float speed = std::max(1.0f, player->axisLimit * player->speed);
  const float beltSpeed = BeltSpeed();
  // Customers at the tables come before the line.
  std::vector<int32_t> wantedStyles;
  for (const bool atTable : {true, false}) {
    for (const Wish& wish : open)
      if ((wish.table != nullptr) == atTable && takesPiece(machineOf(wish.color)))
        wantedStyles.push_back(wish.style);
    if (!wantedStyles.empty()) break;
  }
  std::optional<Goal> best;
  float bestTime = std::numeric_limits<float>::max();
  if (!wantedStyles.empty()) {
    for (Collectable* piece : world->FindObjectsOfType<Collectable>()) {
      if (!piece->isMoving || piece->isCollected) continue;
      const int32_t style = StyleOf(piece->Owner());
      if (std::find(wantedStyles.begin(), wantedStyles.end(), style) == wantedStyles.end())
        continue;
      const GameObject* end = piece->target.Get();
      const Vec3 at = piece->Owner().Position();
      const float endZ = end ? end->Position().z + 1 : at.z;
      // Where the player meets the piece riding the belt.
      const float direction = endZ < at.z ? -1.0f : 1.0f;
      float t = FlatDistance(me, at) / speed;
      Vec3 meet = at;
      for (int i = 0; i < 4; ++i) {
        meet = at + Vec3(0, 0, direction * beltSpeed * t);
        if ((direction < 0 && meet.z < endZ + 0.5f) || (direction > 0 && meet.z > endZ - 0.5f)) {
          t = -1;
          break;
        }
        t = FlatDistance(me, meet) / speed;
      }
      if (t < 0 || t >= bestTime) continue;
      bestTime = t;
      Goal g;
      g.position = meet;
      g.radius = 0.1f;
      g.task = "pick up";
      g.piece = &piece->Owner();
      best = g;
    }
  }
  // Money on the belt is worth a short detour, and all of the walk when idle.
  for (Money* money : world->FindObjectsOfType<Money>()) {
    if (money->isColledted) continue;
    const Vec3 at = money->Owner().Position();
    if (at.y < 0.2f) continue;
    const float t = FlatDistance(me, at) / speed;
    if (t < bestTime * 0.6f || !best) {
      bestTime = t;
      Goal g;
      g.position = at + Vec3(0, 0, -0.8f);
      g.radius = 0.1f;
      g.task = "collect money";
      best = g;
    }
  }
  if (best) return best;
  // Nothing to do: wait by a machine about to finish a wanted piece, else by the belt.
  for (HairPainter* machine : machines)
    if (machine->_printerStatus == HairPainter::PrinterStatus::Painting)
      return waitBeside(*machine->_detectPlayer, "wait for dye");
  if (CollectableSpawner* spawner = CollectableSpawner::Instance()) {
    Goal g;
    const Vec3 head = spawner->Owner().Position();
    const GameObject* end = spawner->moveTarget.Get();
    g.position = end ? (head + end->Position()) * 0.5f : head;
    g.radius = 0.6f;
    g.task = "wait";
    return g;
  }
  return std::nullopt;
}

void Autoplayer::Steer(const Goal& wanted) {
  PlayerController* player = PlayerController::Instance();
  if (!player) return;
  const Vec3 me = player->Owner().Position();
  // Standing still in a station zone hands over what the player holds, so with full hands
  // every stop but the ones meant for a zone is made outside them all.
  Goal goal = wanted;
  const bool holding = player->CollectStatus() != PlayerController::Status::collecting;
  if (holding && !goal.standStill) goal.position = OutsideZones(goal.position);
  if (FlatDistance(me, goal.position) <= goal.radius) {
    Input::SetScriptedJoystick(std::nullopt);
    path_.clear();
    return;
  }
  replanClock_ -= Time::DeltaTime();
  if (path_.empty() || FlatDistance(pathGoal_, goal.position) > 0.5f || replanClock_ <= 0) {
    const bool emptyHands = !holding;
    if (emptyHands) MarkPiecesToAvoid(goal.piece.Get());
    path_ = FindPath(me, goal.position, emptyHands);
    pathGoal_ = goal.position;
    replanClock_ = 0.5f;
  }
  // Follow the path's next corner; the last leg goes straight to the goal.
  while (path_.size() > 1 && FlatDistance(me, path_.front()) < 0.3f) path_.erase(path_.begin());
  const Vec3 next = path_.empty() ? goal.position : path_.front();
  Vec3 direction = Flat(next - me);
  const float length = glm::length(direction);
  if (length < 1e-4f) {
    Input::SetScriptedJoystick(std::nullopt);
    return;
  }
  direction /= length;
  // The stick steers along the view's floor axes, which turn with the camera.
  const PlayerController::ViewAxes view = PlayerController::FloorAxesOfView();
  direction = Vec3(glm::dot(direction, view.right), 0, glm::dot(direction, view.forward));
  // Ease off near the goal so the last frame does not overshoot a small zone.
  const float remaining = FlatDistance(me, goal.position);
  const float full = player->axisLimit / std::max(player->inputSensivity, 1e-3f);
  const float scale = std::clamp(remaining / 0.6f, 0.35f, 1.0f);
  const float dx = std::clamp(
      direction.x / std::max(std::abs(direction.x), std::abs(direction.z)) * full * scale, -1.0f,
      1.0f);
  const float dz = std::clamp(
      direction.z / std::max(std::abs(direction.x), std::abs(direction.z)) * full * scale, -1.0f,
      1.0f);
  Input::SetScriptedJoystick(Vec2(dx, dz));
}

// --- the floor plan

int Autoplayer::CellIndex(float coordinate, float origin, int count) const {
  // Clamped in floats first: a point far outside the salon (or NaN) must still name a cell
  // of the grid, and no float beyond int's range may be converted.
  const float at = std::round((coordinate - origin) / cell_);
  if (!(at >= 0)) return 0;
  return at >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(at);
}

void Autoplayer::BuildGrid() {
  World* world = Owner().GetWorld();
  PlayerController* player = PlayerController::Instance();
  if (!world || !player) return;
  const float inflate = 0.45f;
  std::vector<Bounds> solids;
  for (Collider* collider : world->FindObjectsOfType<Collider>()) {
    if (collider->isTrigger) continue;
    if (collider->Owner().IsChildOf(player->Owner()) || &collider->Owner() == &player->Owner())
      continue;
    // Customers walk; the bot steps around them by sliding, not by planning.
    if (collider->Owner().GetComponentInParent<CustomerController>()) continue;
    const Bounds b = collider->WorldBounds();
    if (b.max.y < 0.05f) continue;  // the floor itself
    solids.push_back(b);
  }
  Vec3 lo, hi;
  FloorRectangle(*world, solids, lo, hi);
  // At most kWidestFloorPlan metres a side, round the player: a floor or a bin flung far off
  // by bad data must not make a grid of millions of cells.
  Vec3 centre = player->Owner().Position();
  if (!std::isfinite(centre.x) || !std::isfinite(centre.z)) centre = Vec3(0);
  for (const int axis : {0, 2}) {
    lo[axis] = std::max(lo[axis], centre[axis] - kWidestFloorPlan / 2);
    hi[axis] = std::min(hi[axis], centre[axis] + kWidestFloorPlan / 2);
    if (!(lo[axis] <= hi[axis])) lo[axis] = hi[axis] = centre[axis];
  }
  gridMin_ = Vec2(lo.x, lo.z);
  gridWidth_ = static_cast<int>((hi.x - lo.x) / cell_) + 1;
  gridDepth_ = static_cast<int>((hi.z - lo.z) / cell_) + 1;
  blocked_.assign(static_cast<size_t>(gridWidth_ * gridDepth_), 0);
  for (int z = 0; z < gridDepth_; ++z)
    for (int x = 0; x < gridWidth_; ++x) {
      const float wx = gridMin_.x + x * cell_, wz = gridMin_.y + z * cell_;
      for (const Bounds& b : solids)
        if (wx >= b.min.x - inflate && wx <= b.max.x + inflate && wz >= b.min.z - inflate &&
            wz <= b.max.z + inflate) {
          blocked_[static_cast<size_t>(z * gridWidth_ + x)] = 1;
          break;
        }
    }
  const int width = gridWidth_ + 2;
  walls_.assign(static_cast<size_t>(width * (gridDepth_ + 2)), 1);
  for (int z = 0; z < gridDepth_; ++z)
    std::copy_n(blocked_.begin() + z * gridWidth_, gridWidth_,
                walls_.begin() + (z + 1) * width + 1);
  wallsAndPieces_.clear();
}

bool Autoplayer::InZone(const Vec3& point) const {
  const float margin = 1.0f;  // the reach of the player's trigger, and a little more
  for (const Bounds& b : zones_)
    if (point.x >= b.min.x - margin && point.x <= b.max.x + margin && point.z >= b.min.z - margin &&
        point.z <= b.max.z + margin)
      return true;
  return false;
}

Vec3 Autoplayer::OutsideZones(const Vec3& point) {
  // The zones and the furniture stay put through the day, and a goal mostly stays where it
  // was the frame before.
  if (outside_.asked && SameBits(point, outside_.from)) return outside_.to;
  Vec3 result = point;
  if (InZone(point) && gridWidth_ != 0) {
    const int cx = CellIndex(point.x, gridMin_.x, gridWidth_);
    const int cz = CellIndex(point.z, gridMin_.y, gridDepth_);
    for (int r = 1; r < 24; ++r)
      if (FirstOnRing(r, [&](int dx, int dz) {
            if (Blocked(cx + dx, cz + dz)) return false;
            const Vec3 spot(gridMin_.x + (cx + dx) * cell_, 0, gridMin_.y + (cz + dz) * cell_);
            if (InZone(spot)) return false;
            result = spot;
            return true;
          }))
        break;
  }
  outside_ = {true, point, result};
  return result;
}

bool Autoplayer::Blocked(int x, int z) const {
  if (x < 0 || z < 0 || x >= gridWidth_ || z >= gridDepth_) return true;
  return blocked_[static_cast<size_t>(z * gridWidth_ + x)] != 0;
}

Vec3 Autoplayer::NearestFree(const Vec3& point) const {
  if (gridWidth_ == 0) return point;
  const int cx = CellIndex(point.x, gridMin_.x, gridWidth_);
  const int cz = CellIndex(point.z, gridMin_.y, gridDepth_);
  Vec3 result = point;
  for (int r = 0; r < 24; ++r)
    if (FirstOnRing(r, [&](int dx, int dz) {
          if (Blocked(cx + dx, cz + dz)) return false;
          result = {gridMin_.x + (cx + dx) * cell_, 0, gridMin_.y + (cz + dz) * cell_};
          return true;
        }))
      break;
  return result;
}

void Autoplayer::MarkPiecesToAvoid(const GameObject* except) {
  wallsAndPieces_ = walls_;
  World* world = Owner().GetWorld();
  if (!world || gridWidth_ == 0) return;
  // The player's trigger reaches 0.9 m; the piece rides on while the path is walked.
  const float side = 1.3f, ahead = 1.6f, behind = 0.5f;
  const int width = gridWidth_ + 2;
  for (Collectable* piece : world->FindObjectsOfType<Collectable>()) {
    if (!piece->isMoving || piece->isCollected || &piece->Owner() == except) continue;
    const Vec3 at = piece->Owner().Position();
    const GameObject* end = piece->target.Get();
    const float direction = end && end->Position().z > at.z ? 1.0f : -1.0f;
    const float zLo = direction > 0 ? at.z - behind : at.z - ahead;
    const float zHi = direction > 0 ? at.z + ahead : at.z + behind;
    // Cell numbers held in -1..count before they become ints; a piece off the grid marks none.
    const auto cell = [](float at, int count) {
      return !(at >= -1) ? -1 : at > static_cast<float>(count) ? count : static_cast<int>(at);
    };
    const int x0 = std::max(0, cell(std::floor((at.x - side - gridMin_.x) / cell_), gridWidth_));
    const int x1 =
        std::min(gridWidth_ - 1, cell(std::ceil((at.x + side - gridMin_.x) / cell_), gridWidth_));
    const int z0 = std::max(0, cell(std::floor((zLo - gridMin_.y) / cell_), gridDepth_));
    const int z1 =
        std::min(gridDepth_ - 1, cell(std::ceil((zHi - gridMin_.y) / cell_), gridDepth_));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        wallsAndPieces_[static_cast<size_t>((z + 1) * width + x + 1)] = 1;
  }
}

std::vector<Vec3> Autoplayer::FindPath(const Vec3& from, const Vec3& to, bool avoidPieces) {
  if (gridWidth_ == 0) return {to};
  if (avoidPieces && wallsAndPieces_.size() != walls_.size()) avoidPieces = false;
  const uint8_t* const closed = avoidPieces ? wallsAndPieces_.data() : walls_.data();
  // Cells of the bordered grid: (x, z) of the salon's is x + 1, z + 1.
  const int width = gridWidth_ + 2;
  auto cellOf = [&](const Vec3& p) {
    const Vec3 free = NearestFree(p);
    return (CellIndex(free.z, gridMin_.y, gridDepth_) + 1) * width +
           CellIndex(free.x, gridMin_.x, gridWidth_) + 1;
  };
  const int start = cellOf(from), goal = cellOf(to);
  search_.Resize(gridWidth_, gridDepth_);
  if (!search_.Find(closed, start, goal, way_))
    return avoidPieces ? FindPath(from, to, false) : std::vector<Vec3>{to};
  // The way from start on, keeping only the corners.
  std::vector<Vec3> path;
  path.reserve(way_.size());
  for (auto at = way_.rbegin(); at != way_.rend(); ++at)
    path.push_back(
        {gridMin_.x + (*at % width - 1) * cell_, 0, gridMin_.y + (*at / width - 1) * cell_});
  std::vector<Vec3> corners;
  for (size_t i = 0; i < path.size(); ++i) {
    if (i + 1 < path.size() && i > 0) {
      const Vec3 a = path[i] - path[i - 1], b = path[i + 1] - path[i];
      if (glm::length(a - b) < 1e-3f) continue;  // straight on
    }
    corners.push_back(path[i]);
  }
  if (!corners.empty())
    corners.back() = Flat(to);
  else
    corners.push_back(Flat(to));
  return corners;
}

}  // namespace salon
