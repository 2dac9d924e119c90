#include "customers/WishBubbleLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "customers/CustomerController.h"
#include "customers/TableController.h"
#include "customers/TableCounter.h"
#include "platform/base/Screen.h"
#include "platform/base/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "player/Hair.h"

namespace salon {

using namespace platform;

namespace {

struct Box {
  Vec2 min, max;
  float Overlap(const Box& o) const {
    const float w = std::min(max.x, o.max.x) - std::max(min.x, o.min.x);
    const float h = std::min(max.y, o.max.y) - std::max(min.y, o.min.y);
    return w > 0 && h > 0 ? w * h : 0;
  }
  // How deep a circle reaches into the box (0: clear of it).
  float Reach(const Vec2& centre, float radius) const {
    const Vec2 nearest = glm::clamp(centre, min, max);
    return std::max(0.0f, radius - glm::length(centre - nearest));
  }
};

Box BoxAround(const Vec2& centre, float size, float pad) {
  const Vec2 half(size * 0.5f + pad);
  return {centre - half, centre + half};
}

// The bubble laid out last frame at a world and frame: one pass per frame for all bubbles.
const World* laidOutWorld = nullptr;
uint64_t laidOutFrame = 0;

}  // namespace

struct WishBubbleLayout::Placement {
  WishBubbleLayout* layout = nullptr;
  Vec2 anchor{0, 0};
  float depth = 0;
  float headRadius = 0;
  bool shown = false;
  bool waiting = false;  // seated and counting: placed first
};

void WishBubbleLayout::Awake() {
  customer_ = Owner().GetComponentInParent<CustomerController>();
}

Color WishBubbleLayout::PatienceColor(float share) const {
  share = std::clamp(share, 0.0f, 1.0f);
  if (share >= 0.5f) return Lerp(patienceHalf, patienceFull, (share - 0.5f) * 2);
  return Lerp(patienceLow, patienceHalf, std::max(0.0f, share - 0.15f) / 0.35f);
}

TableCounter* WishBubbleLayout::WaitingCounter() const {
  const CustomerController* customer = customer_.Get();
  const TableController* table = customer ? customer->_tableController.Get() : nullptr;
  if (!table || table->_customerController.Get() != customer) return nullptr;
  TableCounter* counter = table->_tableCounter.Get();
  const GameObject* display = counter ? counter->child.Get() : nullptr;
  return display && display->LocalScale().x > 0.02f ? counter : nullptr;
}

bool WishBubbleLayout::Measure(Placement& out) const {
  const Camera* camera = Camera::Main();
  const CustomerController* customer = customer_.Get();
  const Hair* hair = customer ? customer->_hair.Get() : nullptr;
  if (!camera || !hair) return false;
  const Vec3 head = hair->Owner().Position() + Vec3(0, headLift, 0);
  const Vec3 screen = camera->WorldToScreenPoint(head);
  if (screen.z <= camera->nearClip) return false;
  out.layout = const_cast<WishBubbleLayout*>(this);
  out.anchor = Vec2(screen);
  out.depth = screen.z;
  out.headRadius = headRadius / camera->WorldUnitsPerCanvasUnit(screen.z);
  const GameObject* shrinking = bubble.Get();
  // A head out of the picture (a customer still walking in) shows no bubble yet.
  const Vec2 canvas = Screen::CanvasSize();
  const bool headInView = out.anchor.x >= 0 && out.anchor.x <= canvas.x && out.anchor.y >= 0 &&
                          out.anchor.y <= canvas.y;
  out.shown = headInView && shrinking && shrinking->ActiveInHierarchy() &&
              shrinking->LocalScale().x > 0.05f;
  out.waiting = WaitingCounter() != nullptr;
  return true;
}

namespace {

// Places a bubble may take, as offsets from its head: beside the head on the side towards
// the middle of the screen, on the other side, above it, then rows further up, spread
// sideways. Nearer places come first.
void MakeCandidates(std::vector<Vec2>& places, float size, float headRadius, float gap,
                    bool leftHalf) {
  const float side = headRadius + size * 0.5f + gap;
  const float toward = leftHalf ? 1.0f : -1.0f;
  places = {{side * toward, size * 0.3f},
            {-side * toward, size * 0.3f},
            {0, headRadius + size * 0.5f + gap}};
  const float step = size + gap;
  for (int halfRow = 1; halfRow <= 6; ++halfRow) {
    const float y = headRadius + size * 0.5f + gap + step * 0.5f * static_cast<float>(halfRow);
    if (halfRow % 2 == 0) places.push_back({0, y});
    for (int k = 1; k <= 6; ++k)
      for (const float sign : {toward, -toward})
        places.push_back({sign * step * 0.5f * static_cast<float>(k), y});
  }
}

// The candidates in order: the first three as made, the others by distance (ties in the
// order made). The order found last time is kept while it still sorts the distances.
const std::vector<Vec2>& NearestFirst(WishBubbleLayout::Candidates& c, float size, float headRadius,
                                      float gap, bool leftHalf) {
  const float from[4] = {size, headRadius, gap, leftHalf ? 1.0f : 0.0f};
  if (std::memcmp(from, c.from, sizeof from) == 0) return c.places;
  std::memcpy(c.from, from, sizeof from);
  MakeCandidates(c.made, size, headRadius, gap, leftHalf);
  const size_t count = c.made.size() - 3;
  c.distances.resize(count);
  for (size_t i = 0; i < count; ++i) c.distances[i] = glm::length(c.made[i + 3]);
  const auto before = [&c](uint8_t a, uint8_t b) {
    return c.distances[a] < c.distances[b] || (c.distances[a] == c.distances[b] && a < b);
  };
  bool sorted = c.order.size() == count;
  for (size_t i = 1; sorted && i < count; ++i) sorted = before(c.order[i - 1], c.order[i]);
  if (!sorted) {
    c.order.resize(count);
    for (size_t i = 0; i < count; ++i) c.order[i] = static_cast<uint8_t>(i);
    std::sort(c.order.begin(), c.order.end(), before);
  }
  c.places.resize(c.made.size());
  std::copy(c.made.begin(), c.made.begin() + 3, c.places.begin());
  for (size_t i = 0; i < count; ++i) c.places[i + 3] = c.made[c.order[i] + 3u];
  return c.places;
}

}  // namespace

void WishBubbleLayout::LayOutAll(World& world) {
  std::vector<Placement> all;
  for (WishBubbleLayout* layout : world.FindObjectsOfType<WishBubbleLayout>()) {
    layout->placed_ = false;
    Placement p;
    if (layout->IsActiveAndEnabled() && layout->Measure(p)) {
      layout->anchor_ = p.anchor;
      layout->depth_ = p.depth;
      layout->headRadiusOnScreen_ = p.headRadius;
      all.push_back(p);
    }
  }
  // Waiting customers first; then from the top of the screen down and from left to right,
  // so a queue's bubbles fill their rows in order; ties by creation.
  std::sort(all.begin(), all.end(), [](const Placement& a, const Placement& b) {
    if (a.waiting != b.waiting) return a.waiting;
    if (std::abs(a.anchor.y - b.anchor.y) > 1) return a.anchor.y > b.anchor.y;
    if (a.anchor.x != b.anchor.x) return a.anchor.x < b.anchor.x;
    return a.layout->InstanceId() < b.layout->InstanceId();
  });

  const Vec2 canvas = Screen::CanvasSize();
  const Screen::Insets insets = Screen::SafeInsets();
  std::vector<Box> taken;
  for (const Placement& p : all) {
    if (!p.shown) continue;
    WishBubbleLayout& l = *p.layout;
    const float s = l.SizeNow(p.waiting), g = l.gap;
    const std::vector<Vec2>& places =
        NearestFirst(l.candidates_, s, p.headRadius, g, p.anchor.x < canvas.x * 0.5f);
    const Box bounds{{g, insets.bottom + g}, {canvas.x - g, canvas.y - insets.top - l.topMargin}};
    const auto cost = [&](const Vec2& offset) {
      const Vec2 centre = p.anchor + offset;
      const Box box = BoxAround(centre, s, 0);
      const Box padded = BoxAround(centre, s, g * 0.5f);
      float c = 0;
      for (const Box& other : taken) c += padded.Overlap(other);
      for (const Placement& q : all) c += padded.Reach(q.anchor, q.headRadius) * s;
      const Vec2 outLow = glm::max(bounds.min - box.min, Vec2(0));
      const Vec2 outHigh = glm::max(box.max - bounds.max, Vec2(0));
      return c + (outLow.x + outLow.y + outHigh.x + outHigh.y) * s;
    };
    // The place taken last frame wins while it is still free, so bubbles do not hop about.
    int32_t best = -1;
    float bestCost = 1e30f;
    if (l.choice_ >= 0 && l.choice_ < static_cast<int32_t>(places.size()) &&
        cost(places[static_cast<size_t>(l.choice_)]) <= 0) {
      best = l.choice_;
      bestCost = 0;
    }
    for (size_t i = 0; i < places.size() && bestCost > 0; ++i) {
      const float c = cost(places[i]);
      if (c < bestCost) {
        bestCost = c;
        best = static_cast<int32_t>(i);
      }
    }
    l.choice_ = best;
    l.targetOffset_ = places[static_cast<size_t>(best)];
    l.targetSize_ = s;
    l.placed_ = true;
    taken.push_back(BoxAround(p.anchor + l.targetOffset_, s, g * 0.5f));
  }
}

float WishBubbleLayout::SizeNow(bool waiting) const {
  return waiting ? size : queueSize;
}

void WishBubbleLayout::LateUpdate() {
  World* world = Owner().GetWorld();
  if (!world) return;
  if (laidOutWorld != world || laidOutFrame != Time::FrameCount()) {
    laidOutWorld = world;
    laidOutFrame = Time::FrameCount();
    LayOutAll(*world);
  }
  Apply();
}

void WishBubbleLayout::Apply() {
  visible_ = false;
  const Camera* camera = Camera::Main();
  GameObject* moved = bubble.Get();
  if (!placed_ || !camera || !moved) {
    // Out of the picture until placed again (scaled away: hiding it would make every search
    // of the scene start over).
    hasShown_ = false;
    if (GameObject* canvas = panel.Get()) canvas->SetLocalScale(Vec3(0));
    if (Image* patience = ring.Get()) patience->SetEnabled(false);
    return;
  }
  const float dt = Time::UnscaledDeltaTime();
  if (!hasShown_) {
    shownOffset_ = targetOffset_;
    shownSize_ = targetSize_;
    hasShown_ = true;
  } else {
    shownOffset_ += (targetOffset_ - shownOffset_) * (1 - std::exp(-follow * dt));
  }
  // At the head's depth: the bubble sits beside it in the salon as well as on screen.
  shownSize_ += (targetSize_ - shownSize_) * (1 - std::exp(-follow * dt));
  // The canvas is drawn for `size`; a bubble of another size is the same one scaled.
  const float units = camera->WorldUnitsPerCanvasUnit(depth_) * shownSize_ / size;
  centre_ = anchor_ + shownOffset_;
  visible_ = true;

  const Quat facing = camera->Owner().Rotation();
  moved->SetPosition(camera->ScreenToWorldPoint(Vec3(centre_, depth_)));
  moved->SetRotation(facing);
  if (GameObject* canvas = panel.Get()) canvas->SetLocalScale(Vec3(units));

  // The tail's dots lead from the bubble's edge to the head, spread over the gap between.
  const float distance = glm::length(shownOffset_);
  const Vec2 towardsHead = distance > 1e-3f ? -shownOffset_ / distance : Vec2(0, -1);
  const float toPanel = shownSize_ > 0 ? size / shownSize_ : 1.0f;
  const float first = size * 0.5f + 6;
  const float last = std::max(first, (distance - headRadiusOnScreen_) * toPanel - 14);
  for (size_t i = 0; i < tail.size(); ++i)
    if (GameObject* dot = tail[i].Get()) {
      const float along = tail.size() > 1 ? static_cast<float>(i) / (tail.size() - 1) : 0.0f;
      const float reach = std::min(first + along * (last - first), first + 60.0f * (i + 1));
      dot->SetLocalPosition(Vec3(towardsHead * reach, 0));
    }

  TableCounter* counter = WaitingCounter();
  if (Image* patience = ring.Get()) {
    patience->SetEnabled(counter != nullptr);
    if (counter) {
      const float share = counter->duration > 0
                              ? counter->currentTimer / static_cast<float>(counter->duration)
                              : 0.0f;
      patience->fillAmount = std::clamp(share, 0.0f, 1.0f);
      patience->color = PatienceColor(share);
    }
  }
  if (counter) {
    // The table's countdown rides on the bubble's upper corner, a touch nearer the eye.
    GameObject& badge = counter->Owner();
    const Vec2 corner = centre_ + Vec2(shownSize_ * 0.4f, shownSize_ * 0.4f);
    badge.SetPosition(camera->ScreenToWorldPoint(Vec3(corner, std::max(0.5f, depth_ - 0.2f))));
    badge.SetRotation(facing);
    badge.SetLocalScale(Vec3(camera->WorldUnitsPerCanvasUnit(depth_ - 0.2f) * badgeSize / 100));
  }
}

bool WishBubbleLayout::ScreenCentre(Vec2& centre, float& width) const {
  centre = centre_;
  width = shownSize_;
  return visible_;
}

bool WishBubbleLayout::TargetCentre(Vec2& centre, float& width) const {
  centre = anchor_ + targetOffset_;
  width = targetSize_;
  return visible_;
}

bool WishBubbleLayout::ScreenHead(Vec2& head, float& radius) const {
  Placement p;
  if (!Measure(p)) return false;
  head = p.anchor;
  radius = p.headRadius;
  return true;
}

}  // namespace salon
