#include "platform/scene/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

// Float sums of frame times land a hair short of round durations (15 frames of 1/60 s
// against 0.25 s); this margin lets them count as reached.
constexpr double kTimeMargin = 1e-6;

constexpr uint64_t kPcgMultiplier = 6364136223846793005ULL;
constexpr uint64_t kPcgIncrement = 1442695040888963407ULL;

uint32_t NextRandom(uint64_t& state) {
  const uint64_t old = state;
  state = old * kPcgMultiplier + kPcgIncrement;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

}  // namespace

struct TweenManager::Tween {
  uint64_t id = 0;
  ObjectRegistry::Handle target;
  float duration = 0;
  float delay = 0;
  Ease ease = kDefaultEase;
  int loops = 1;  // runs; -1 endless
  LoopType loopType = LoopType::Restart;
  std::string stringId;
  std::function<void()> begin;
  std::function<void(float, float)> apply;
  std::function<void()> onComplete;

  double elapsed = 0;  // game time received, delay included
  int64_t run = 0;     // index of the current run
  uint64_t createdFrame = 0;
  bool createdAfterUpdate = false;  // else made before the manager's first Update
  bool begun = false;
  bool paused = false;
  bool finished = false;
  bool unscaled = false;  // runs on while the game is paused

  bool Endless() const { return loops < 0; }
  bool Reversed(int64_t runIndex) const { return loopType == LoopType::Yoyo && runIndex % 2 == 1; }
  // Linear progress where the tween ends: the end of its last run, or of the current run
  // of an endless one.
  double FinalLinear() const {
    const int64_t lastRun = Endless() ? run : loops - 1;
    return Reversed(lastRun) ? 0.0 : 1.0;
  }
};

// Marks a stretch in which game callbacks may run; finished tweens are only freed once the
// outermost one ends, so a callback never pulls a tween out from under a running loop.
class TweenManager::BusyScope {
 public:
  explicit BusyScope(TweenManager& manager) : manager_(manager) { ++manager_.updateDepth_; }
  ~BusyScope() {
    if (--manager_.updateDepth_ == 0 && manager_.hasFinished_) manager_.RemoveFinished();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  TweenManager& manager_;
};

// --- TweenHandle

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (manager_) manager_->SetDelay(id_, seconds);
  return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (manager_) manager_->SetEase(id_, ease);
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (manager_) manager_->SetLoops(id_, loops, type);
  return *this;
}
TweenHandle& TweenHandle::SetId(std::string id) {
  if (manager_) manager_->SetId(id_, std::move(id));
  return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (manager_) manager_->SetUnscaled(id_, unscaled);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (manager_) manager_->SetOnComplete(id_, std::move(callback));
  return *this;
}
void TweenHandle::Kill(bool complete) {
  if (manager_) manager_->Kill(id_, complete);
}
void TweenHandle::Complete() {
  if (manager_) manager_->Complete(id_);
}
void TweenHandle::Pause() {
  if (manager_) manager_->SetPaused(id_, true);
}
void TweenHandle::Play() {
  if (manager_) manager_->SetPaused(id_, false);
}
bool TweenHandle::IsActive() const {
  return manager_ && manager_->IsAlive(id_);
}

// --- TweenManager

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
  // Moved out first: what the callbacks captured may call back in while being freed.
  ++updateDepth_;
  const auto doomed = std::move(tweens_);
}

void TweenManager::SetSeed(uint64_t seed) {
  randomState_ = 0;
  NextRandom(randomState_);
  randomState_ += seed;
  NextRandom(randomState_);
}

float TweenManager::RandomSigned() {
  const double unit = static_cast<double>(NextRandom(randomState_)) / 4294967295.0;
  return static_cast<float>(unit * 2.0 - 1.0);
}

TweenHandle TweenManager::Create(const Object& target, float duration, std::function<void()> begin,
                                 std::function<void(float eased, float linear)> apply) {
  auto tween = std::make_unique<Tween>();
  tween->id = nextId_++;
  tween->target = target.Handle();
  tween->duration = duration > 0 ? duration : 0;
  tween->begin = std::move(begin);
  tween->apply = std::move(apply);
  tween->createdFrame = frame_;
  tween->createdAfterUpdate = updatedOnce_;
  const uint64_t id = tween->id;
  tweens_.push_back(std::move(tween));
  return TweenHandle(this, id);
}

void TweenManager::Update(float dt, uint64_t frame, float unscaledDt) {
  if (unscaledDt < 0) unscaledDt = dt;
  // A paused game (no game time, yet a frame) moves only the tweens that ignore the pause.
  const bool gamePaused = dt <= 0 && unscaledDt > 0;
  frame_ = frame;
  updatedOnce_ = true;
  BusyScope busy(*this);
  // Tweens made by callbacks during this pass land past count and wait for the next frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween& tween = *tweens_[i];
    if (tween.finished) continue;
    if (!ObjectRegistry::Resolve(tween.target)) {
      Finish(tween, false);
      continue;
    }
    if (tween.paused) continue;
    if (tween.createdAfterUpdate && tween.createdFrame == frame) continue;
    if (gamePaused && !tween.unscaled) continue;
    Advance(tween, tween.unscaled ? unscaledDt : dt);
  }
}

void TweenManager::Advance(Tween& tween, float dt) {
  tween.elapsed += dt;
  if (!tween.begun) {
    if (tween.elapsed + kTimeMargin < tween.delay) return;
    Begin(tween);
    if (tween.finished) return;
  }
  if (tween.duration <= 0) {
    if (tween.Endless()) {
      ApplyLinear(tween, tween.FinalLinear());
    } else {
      CompleteNow(tween);
    }
    return;
  }
  const double duration = tween.duration;
  const double runTime = std::max(0.0, tween.elapsed - tween.delay);
  if (!tween.Endless() && runTime + kTimeMargin >= duration * tween.loops) {
    CompleteNow(tween);
    return;
  }
  // Leftover time past a run's end carries into the next run.
  const double runs = std::floor((runTime + kTimeMargin) / duration);
  tween.run = static_cast<int64_t>(runs);
  const double progress = std::clamp((runTime - runs * duration) / duration, 0.0, 1.0);
  ApplyLinear(tween, tween.Reversed(tween.run) ? 1.0 - progress : progress);
}

void TweenManager::Begin(Tween& tween) {
  tween.begun = true;
  if (tween.begin) tween.begin();
}

void TweenManager::ApplyLinear(Tween& tween, double linear) {
  if (!tween.apply) return;
  const auto progress = static_cast<float>(linear);
  tween.apply(Evaluate(tween.ease, progress), progress);
}

void TweenManager::CompleteNow(Tween& tween) {
  if (!ObjectRegistry::Resolve(tween.target)) {
    Finish(tween, false);
    return;
  }
  // A tween still in its delay starts from where its value is now.
  if (!tween.begun) {
    Begin(tween);
    if (tween.finished) return;
  }
  ApplyLinear(tween, tween.FinalLinear());
  if (tween.finished) return;  // the apply step killed it
  Finish(tween, true);
}

void TweenManager::Finish(Tween& tween, bool runCallback) {
  if (tween.finished) return;
  tween.finished = true;
  hasFinished_ = true;
  if (runCallback && tween.onComplete) {
    // Moved out so the callback can do anything to the manager, this tween included.
    const std::function<void()> callback = std::move(tween.onComplete);
    tween.onComplete = nullptr;
    callback();
  }
}

void TweenManager::RemoveFinished() {
  // Freeing a tween frees what its callbacks captured, which may call back in.
  ++updateDepth_;
  while (hasFinished_) {
    hasFinished_ = false;
    auto kept = tweens_.begin();
    for (auto it = tweens_.begin(); it != tweens_.end(); ++it) {
      if ((*it)->finished) {
        graveyard_.push_back(std::move(*it));
      } else {
        if (kept != it) *kept = std::move(*it);
        ++kept;
      }
    }
    tweens_.erase(kept, tweens_.end());
    graveyard_.clear();
  }
  --updateDepth_;
}

TweenManager::Tween* TweenManager::FindTween(uint64_t id) const {
  const auto it = std::lower_bound(
      tweens_.begin(), tweens_.end(), id,
      [](const std::unique_ptr<Tween>& tween, uint64_t key) { return tween->id < key; });
  if (it == tweens_.end() || (*it)->id != id || (*it)->finished) return nullptr;
  return it->get();
}

bool TweenManager::IsAlive(uint64_t id) const {
  return FindTween(id) != nullptr;
}

size_t TweenManager::Count() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                           [](const auto& tween) { return !tween->finished; }));
}

int TweenManager::TouchMatching(const ObjectRegistry::Handle* target, const std::string* stringId,
                                Touch action) {
  if (stringId && stringId->empty()) return 0;  // an empty id names no tween
  BusyScope busy(*this);
  int touched = 0;
  // Tweens that callbacks create meanwhile are not part of this call.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween& tween = *tweens_[i];
    if (tween.finished) continue;
    if (target && !(tween.target == *target)) continue;
    if (stringId && tween.stringId != *stringId) continue;
    ++touched;
    switch (action) {
      case Touch::Kill:
        Finish(tween, false);
        break;
      case Touch::Complete:
        CompleteNow(tween);
        break;
      case Touch::Pause:
        tween.paused = true;
        break;
      case Touch::Play:
        tween.paused = false;
        break;
    }
  }
  return touched;
}

int TweenManager::KillTarget(const Object& target, bool complete) {
  const ObjectRegistry::Handle handle = target.Handle();
  return TouchMatching(&handle, nullptr, complete ? Touch::Complete : Touch::Kill);
}
int TweenManager::CompleteTarget(const Object& target) {
  return KillTarget(target, true);
}
int TweenManager::PauseTarget(const Object& target) {
  const ObjectRegistry::Handle handle = target.Handle();
  return TouchMatching(&handle, nullptr, Touch::Pause);
}
int TweenManager::PlayTarget(const Object& target) {
  const ObjectRegistry::Handle handle = target.Handle();
  return TouchMatching(&handle, nullptr, Touch::Play);
}
int TweenManager::KillId(const std::string& id, bool complete) {
  return TouchMatching(nullptr, &id, complete ? Touch::Complete : Touch::Kill);
}
int TweenManager::CompleteId(const std::string& id) {
  return KillId(id, true);
}
int TweenManager::PauseId(const std::string& id) {
  return TouchMatching(nullptr, &id, Touch::Pause);
}
int TweenManager::PlayId(const std::string& id) {
  return TouchMatching(nullptr, &id, Touch::Play);
}
void TweenManager::SetDelay(uint64_t id, float seconds) {
  // Once begun the delay is history; changing it then would jump the tween.
  if (Tween* tween = FindTween(id); tween && !tween->begun) tween->delay = std::max(0.0f, seconds);
}
void TweenManager::SetEase(uint64_t id, Ease ease) {
  if (Tween* tween = FindTween(id)) tween->ease = ease;
}
void TweenManager::SetLoops(uint64_t id, int loops, LoopType type) {
  if (Tween* tween = FindTween(id)) {
    tween->loops = loops < 0 ? -1 : std::max(1, loops);
    tween->loopType = type;
  }
}
void TweenManager::SetId(uint64_t id, std::string stringId) {
  if (Tween* tween = FindTween(id)) tween->stringId = std::move(stringId);
}
void TweenManager::SetUnscaled(uint64_t id, bool unscaled) {
  if (Tween* tween = FindTween(id)) tween->unscaled = unscaled;
}
void TweenManager::SetOnComplete(uint64_t id, std::function<void()> callback) {
  if (Tween* tween = FindTween(id)) tween->onComplete = std::move(callback);
}
void TweenManager::Kill(uint64_t id, bool complete) {
  BusyScope busy(*this);
  if (Tween* tween = FindTween(id)) {
    if (complete) {
      CompleteNow(*tween);
    } else {
      Finish(*tween, false);
    }
  }
}
void TweenManager::Complete(uint64_t id) {
  Kill(id, true);
}
void TweenManager::SetPaused(uint64_t id, bool paused) {
  if (Tween* tween = FindTween(id)) tween->paused = paused;
}

// --- the tween kinds

namespace Tweens {

namespace {

TweenManager* CurrentTweens() {
  World* world = World::Current();
  return world ? &world->Tweens() : nullptr;
}

// Making a tween with no scene loaded is a mistake worth a line in the log; controlling
// tweens then (say, while a scene unloads) is not.
TweenManager* TweensForNewTween() {
  TweenManager* tweens = CurrentTweens();
  if (!tweens) Log::Warning("a tween was made with no scene loaded; it does nothing");
  return tweens;
}

TweenHandle Make(const Object& target, float duration, std::function<void()> begin,
                 std::function<void(float, float)> apply) {
  TweenManager* tweens = TweensForNewTween();
  if (!tweens) return {};
  return tweens->Create(target, duration, std::move(begin), std::move(apply));
}

// Interpolation that is exact at both ends (a + (b - a) * t need not land on b), so
// finished tweens sit exactly on their end value and yoyos exactly back on their start.
float Mix(float a, float b, float t) {
  return a * (1 - t) + b * t;
}
Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
  return a * (1 - t) + b * t;
}
Color Mix(const Color& a, const Color& b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
Quat Mix(const Quat& a, const Quat& b, float t) {
  if (t == 0) return a;
  if (t == 1) return b;
  return glm::slerp(a, b, t);  // glm takes the shorter way round
}

// A value read at begin and mixed toward end; the engine resolves the target right before
// every call, so the captured object pointer is live whenever these run.
template <class T, class Read, class Write>
TweenHandle ValueTween(const Object& target, float duration, Read read, Write write, const T& end) {
  auto start = std::make_shared<T>();
  return Make(
      target, duration, [start, read = std::move(read)] { *start = read(); },
      [start, write = std::move(write), end](float eased, float) {
        write(Mix(*start, end, eased));
      });
}

int ClampAxis(int axis) {
  return std::clamp(axis, 0, 2);
}

TweenHandle RotateTween(GameObject& target, const Vec3& endEuler, float duration, RotateMode mode,
                        bool local) {
  GameObject* object = &target;
  auto read = [object, local] { return local ? object->LocalRotation() : object->Rotation(); };
  auto write = [object, local](const Quat& q) {
    if (local) {
      object->SetLocalRotation(q);
    } else {
      object->SetRotation(q);
    }
  };
  if (mode == RotateMode::Shortest) {
    return ValueTween(target, duration, read, write, FromEuler(endEuler));
  }
  return ValueTween(
      target, duration, [read] { return ToEuler(read()); },
      [write](const Vec3& euler) { write(FromEuler(euler)); }, endEuler);
}

TweenHandle JumpTween(GameObject& target, const Vec3& end, float jumpPower, int numJumps,
                      float duration, bool local) {
  GameObject* object = &target;
  auto start = std::make_shared<Vec3>();
  const int hops = std::max(1, numJumps);
  return Make(
      target, duration,
      [object, start, local] { *start = local ? object->LocalPosition() : object->Position(); },
      [object, start, end, jumpPower, hops, local](float eased, float linear) {
        // Each hop is a parabola over its share of the time, on linear time so the hops
        // stay evenly spaced whatever the ease does to the travel.
        const float hopTime = linear * static_cast<float>(hops);
        const float f = hopTime - std::floor(hopTime);
        Vec3 p = Mix(*start, end, eased);
        p.y += jumpPower * 4 * f * (1 - f);
        if (local) {
          object->SetLocalPosition(p);
        } else {
          object->SetPosition(p);
        }
      });
}

// Punches and shakes sway one local channel around its rest value, captured at begin.
enum class Channel { Position, Scale, Rotation };

struct Sway {
  GameObject* object = nullptr;
  Channel channel = Channel::Position;
  Vec3 rest{0};
  Quat restRotation = Identity();
  std::vector<Vec3> points;  // shake key offsets, evenly spaced over the run

  void CaptureRest() {
    switch (channel) {
      case Channel::Position:
        rest = object->LocalPosition();
        break;
      case Channel::Scale:
        rest = object->LocalScale();
        break;
      case Channel::Rotation:
        restRotation = object->LocalRotation();
        rest = ToEuler(restRotation);
        break;
    }
  }
  void Write(const Vec3& offset) const {
    switch (channel) {
      case Channel::Position:
        object->SetLocalPosition(rest + offset);
        break;
      case Channel::Scale:
        object->SetLocalScale(rest + offset);
        break;
      case Channel::Rotation:
        // The captured quaternion itself at rest: Euler angles and back are not exact.
        object->SetLocalRotation(offset == Vec3(0) ? restRotation : FromEuler(rest + offset));
        break;
    }
  }
};

Vec3 PunchOffset(const Vec3& punch, float t, int halfSwings, float elasticity) {
  constexpr float kPi = 3.14159265358979323846f;
  float wave = std::sin(kPi * static_cast<float>(halfSwings) * t);
  if (wave < 0) wave *= elasticity;
  return punch * ((1 - t) * wave);
}

TweenHandle PunchTween(GameObject& target, Channel channel, const Vec3& punch, float duration,
                       int vibrato, float elasticity) {
  auto sway = std::make_shared<Sway>();
  sway->object = &target;
  sway->channel = channel;
  const int halfSwings = std::max(1, vibrato);
  const float elastic = std::clamp(elasticity, 0.0f, 1.0f);
  return Make(
             target, duration, [sway] { sway->CaptureRest(); },
             [sway, punch, halfSwings, elastic](float eased, float) {
               const float t = std::clamp(eased, 0.0f, 1.0f);
               sway->Write(t >= 1 ? Vec3(0) : PunchOffset(punch, t, halfSwings, elastic));
             })
      .SetEase(Ease::Linear);
}

// Turns a unit direction by angle degrees, staying within the axes that shake.
Vec3 TurnDirection(const Vec3& direction, float degrees, const Vec3& mask, int activeAxes,
                   TweenManager& random) {
  if (activeAxes < 2) return direction;
  Vec3 axis;
  if (activeAxes == 2) {
    axis = Vec3(1) - mask;  // the one still axis: turning about it keeps the plane
  } else {
    const Vec3 any(random.RandomSigned(), random.RandomSigned(), random.RandomSigned());
    axis = glm::cross(direction, any);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(direction, Vec3(0, 1, 0));
    if (glm::length(axis) < 1e-4f) axis = glm::cross(direction, Vec3(1, 0, 0));
    axis = glm::normalize(axis);
  }
  return glm::normalize(glm::angleAxis(degrees * kDegToRad, axis) * direction);
}

// Key offsets of a shake: rest, n swings, rest. Each swing crosses to the far side of the
// rest value, turned by up to randomness degrees, so randomness 0 shakes along one line.
std::vector<Vec3> ShakePoints(TweenManager& random, float duration, const Vec3& strength,
                              int vibrato, float randomness, bool fadeOut) {
  const int count = std::max(1, static_cast<int>(std::lround(vibrato * duration)));
  const Vec3 mask(strength.x != 0, strength.y != 0, strength.z != 0);
  const int activeAxes = static_cast<int>(mask.x + mask.y + mask.z);
  std::vector<Vec3> points(static_cast<size_t>(count) + 2, Vec3(0));
  if (activeAxes == 0) return points;

  Vec3 direction = mask * Vec3(random.RandomSigned(), random.RandomSigned(), random.RandomSigned());
  if (glm::length(direction) < 1e-4f) {
    direction = mask.x != 0 ? Vec3(1, 0, 0) : mask.y != 0 ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
  }
  direction = glm::normalize(direction);
  const float spread = std::clamp(randomness, 0.0f, 180.0f);
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      direction =
          TurnDirection(-direction, spread * random.RandomSigned(), mask, activeAxes, random);
    }
    const float amplitude = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(count) : 1;
    points[static_cast<size_t>(i) + 1] = strength * direction * amplitude;
  }
  return points;
}

Vec3 SampleShake(const std::vector<Vec3>& points, float t) {
  const size_t segments = points.size() - 1;
  const float at = t * static_cast<float>(segments);
  const size_t index = std::min(static_cast<size_t>(at), segments - 1);
  return Mix(points[index], points[index + 1], at - static_cast<float>(index));
}

TweenHandle ShakeTween(GameObject& target, Channel channel, float duration, const Vec3& strength,
                       int vibrato, float randomness, bool fadeOut) {
  TweenManager* tweens = TweensForNewTween();
  if (!tweens) return {};
  auto sway = std::make_shared<Sway>();
  sway->object = &target;
  sway->channel = channel;
  // The points are drawn at begin, so shakes draw in the order they start.
  return tweens
      ->Create(
          target, duration,
          [sway, tweens, duration, strength, vibrato, randomness, fadeOut] {
            sway->CaptureRest();
            sway->points = ShakePoints(*tweens, duration, strength, vibrato, randomness, fadeOut);
          },
          [sway](float eased, float) {
            const float t = std::clamp(eased, 0.0f, 1.0f);
            sway->Write(t >= 1 ? Vec3(0) : SampleShake(sway->points, t));
          })
      .SetEase(Ease::Linear);
}

}  // namespace

TweenHandle Move(GameObject& target, const Vec3& end, float duration) {
  GameObject* object = &target;
  return ValueTween(
      target, duration, [object] { return object->Position(); },
      [object](const Vec3& p) { object->SetPosition(p); }, end);
}

TweenHandle LocalMove(GameObject& target, const Vec3& end, float duration) {
  GameObject* object = &target;
  return ValueTween(
      target, duration, [object] { return object->LocalPosition(); },
      [object](const Vec3& p) { object->SetLocalPosition(p); }, end);
}

TweenHandle MoveAxis(GameObject& target, int axis, float end, float duration) {
  GameObject* object = &target;
  const int a = ClampAxis(axis);
  // The other axes are read at every step, so other motion on them is kept.
  return ValueTween(
      target, duration, [object, a] { return object->Position()[a]; },
      [object, a](float value) {
        Vec3 p = object->Position();
        p[a] = value;
        object->SetPosition(p);
      },
      end);
}

TweenHandle LocalMoveAxis(GameObject& target, int axis, float end, float duration) {
  GameObject* object = &target;
  const int a = ClampAxis(axis);
  return ValueTween(
      target, duration, [object, a] { return object->LocalPosition()[a]; },
      [object, a](float value) {
        Vec3 p = object->LocalPosition();
        p[a] = value;
        object->SetLocalPosition(p);
      },
      end);
}

TweenHandle Rotate(GameObject& target, const Vec3& endEuler, float duration, RotateMode mode) {
  return RotateTween(target, endEuler, duration, mode, false);
}

TweenHandle LocalRotate(GameObject& target, const Vec3& endEuler, float duration, RotateMode mode) {
  return RotateTween(target, endEuler, duration, mode, true);
}

TweenHandle Scale(GameObject& target, const Vec3& end, float duration) {
  GameObject* object = &target;
  return ValueTween(
      target, duration, [object] { return object->LocalScale(); },
      [object](const Vec3& s) { object->SetLocalScale(s); }, end);
}

TweenHandle Jump(GameObject& target, const Vec3& end, float jumpPower, int numJumps,
                 float duration) {
  return JumpTween(target, end, jumpPower, numJumps, duration, false);
}

TweenHandle LocalJump(GameObject& target, const Vec3& end, float jumpPower, int numJumps,
                      float duration) {
  return JumpTween(target, end, jumpPower, numJumps, duration, true);
}

TweenHandle PunchPosition(GameObject& target, const Vec3& punch, float duration, int vibrato,
                          float elasticity) {
  return PunchTween(target, Channel::Position, punch, duration, vibrato, elasticity);
}

TweenHandle PunchScale(GameObject& target, const Vec3& punch, float duration, int vibrato,
                       float elasticity) {
  return PunchTween(target, Channel::Scale, punch, duration, vibrato, elasticity);
}

TweenHandle PunchRotation(GameObject& target, const Vec3& punch, float duration, int vibrato,
                          float elasticity) {
  return PunchTween(target, Channel::Rotation, punch, duration, vibrato, elasticity);
}

TweenHandle ShakePosition(GameObject& target, float duration, const Vec3& strength, int vibrato,
                          float randomness, bool fadeOut) {
  return ShakeTween(target, Channel::Position, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle ShakeRotation(GameObject& target, float duration, const Vec3& strength, int vibrato,
                          float randomness, bool fadeOut) {
  return ShakeTween(target, Channel::Rotation, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle ShakeScale(GameObject& target, float duration, const Vec3& strength, int vibrato,
                       float randomness, bool fadeOut) {
  return ShakeTween(target, Channel::Scale, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle Float(const Object& owner, std::function<float()> get, std::function<void(float)> set,
                  float end, float duration) {
  return ValueTween(owner, duration, std::move(get), std::move(set), end);
}

TweenHandle Int(const Object& owner, std::function<int32_t()> get, std::function<void(int32_t)> set,
                int32_t end, float duration) {
  auto start = std::make_shared<int32_t>(0);
  return Make(
      owner, duration, [start, get = std::move(get)] { *start = get(); },
      [start, set = std::move(set), end](float eased, float) {
        // Mixed as a double so large counts stay exact, then rounded to the nearest whole.
        const double value = *start + (static_cast<double>(end) - *start) * eased;
        set(static_cast<int32_t>(std::lround(value)));
      });
}

TweenHandle ColorTo(const Object& owner, std::function<Color()> get,
                    std::function<void(const Color&)> set, const Color& end, float duration) {
  return ValueTween(owner, duration, std::move(get), std::move(set), end);
}

int KillTarget(const Object& target, bool complete) {
  TweenManager* tweens = CurrentTweens();
  return tweens ? tweens->KillTarget(target, complete) : 0;
}

int CompleteTarget(const Object& target) {
  TweenManager* tweens = CurrentTweens();
  return tweens ? tweens->CompleteTarget(target) : 0;
}

int PauseTarget(const Object& target) {
  TweenManager* tweens = CurrentTweens();
  return tweens ? tweens->PauseTarget(target) : 0;
}

int KillId(const std::string& id, bool complete) {
  TweenManager* tweens = CurrentTweens();
  return tweens ? tweens->KillId(id, complete) : 0;
}

int CompleteId(const std::string& id) {
  TweenManager* tweens = CurrentTweens();
  return tweens ? tweens->CompleteId(id) : 0;
}

int PauseId(const std::string& id) {
  TweenManager* tweens = CurrentTweens();
  return tweens ? tweens->PauseId(id) : 0;
}

int PlayTarget(const Object& target) {
  TweenManager* tweens = CurrentTweens();
  return tweens ? tweens->PlayTarget(target) : 0;
}

int PlayId(const std::string& id) {
  TweenManager* tweens = CurrentTweens();
  return tweens ? tweens->PlayId(id) : 0;
}

}  // namespace Tweens

}  // namespace platform
