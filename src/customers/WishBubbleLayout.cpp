#include "customers/WishBubbleLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// One pass per frame lays out every bubble of a world, with the camera's view of the canvas
// worked out once for all of them.
const World* laidOutWorld = nullptr;
uint64_t laidOutFrame = 0;
// Bubbles ride along with their customers between layouts, so twenty a second is plenty.
constexpr float kLayoutSeconds = 0.05f;
// How long a bubble takes to pop up in a new place.
constexpr float kPopSeconds = 0.2f;
// Faster than this (world units a second) a customer walks; it takes kWalkSettle seconds
// of walking, or of standing, to count.
constexpr float kWalkSpeed = 0.6f;
constexpr float kWalkSettle = 0.25f;
// Heads this close in height (canvas units) stand in one row, taken from left to right.
constexpr float kSameRow = 24;
float sinceLayout = kLayoutSeconds;
bool layoutFrame = false;
Ref<Camera> frameCamera;
bool frameHasCamera = false;
ScreenProjection frameView;

// The bubbles of the loaded scene, in the order they came: kept here rather than searched
// for each frame.
std::vector<Ref<WishBubbleLayout>>& AllLayouts() {
  static std::vector<Ref<WishBubbleLayout>> layouts;
  return layouts;
}

}  // namespace

struct WishBubbleLayout::Placement {
  WishBubbleLayout* layout = nullptr;
  Vec3 head{0, 0, 0};
  Vec2 anchor{0, 0};
  float depth = 0;
  float headRadius = 0;
  bool shown = false;
  bool waiting = false;  // seated and counting: placed first
};

void WishBubbleLayout::Awake() {
  customer_ = Owner().GetComponentInParent<CustomerController>();
}

void WishBubbleLayout::OnEnable() {
  AllLayouts().emplace_back(this);
}

void WishBubbleLayout::OnDisable() {
  auto& layouts = AllLayouts();
  layouts.erase(
      std::remove_if(layouts.begin(), layouts.end(),
                     [this](const Ref<WishBubbleLayout>& l) { return !l || l.Get() == this; }),
      layouts.end());
}

Color WishBubbleLayout::PatienceColor(float share) const {
  share = std::clamp(share, 0.0f, 1.0f);
  if (share >= 0.5f) return Lerp(patienceHalf, patienceFull, (share - 0.5f) * 2);
  return Lerp(patienceLow, patienceHalf, std::max(0.0f, share - 0.15f) / 0.35f);
}

TableCounter* WishBubbleLayout::TableCounterOf() const {
  const CustomerController* customer = customer_.Get();
  const TableController* table = customer ? customer->_tableController.Get() : nullptr;
  if (!table || table->_customerController.Get() != customer) return nullptr;
  return table->_tableCounter.Get();
}

TableCounter* WishBubbleLayout::WaitingCounter() const {
  TableCounter* counter = TableCounterOf();
  const GameObject* display = counter ? counter->child.Get() : nullptr;
  return display && display->LocalScale().x > 0.02f ? counter : nullptr;
}

bool WishBubbleLayout::Measure(Placement& out) const {
  const CustomerController* customer = customer_.Get();
  const Hair* hair = customer ? customer->_hair.Get() : nullptr;
  if (!frameHasCamera || !hair) return false;
  const Vec3 head = hair->Owner().Position() + Vec3(0, headLift, 0);
  const Vec3 screen = frameView.ToScreen(head);
  if (screen.z <= frameView.nearClip) return false;
  out.layout = const_cast<WishBubbleLayout*>(this);
  out.head = head;
  out.anchor = Vec2(screen);
  out.depth = screen.z;
  out.headRadius = headRadius / frameView.UnitsAt(screen.z);
  const GameObject* shrinking = bubble.Get();
  // A head out of the picture (a customer still walking in) shows no bubble yet.
  const Vec2 canvas = frameView.canvas;
  const bool headInView = out.anchor.x >= 0 && out.anchor.x <= canvas.x && out.anchor.y >= 0 &&
                          out.anchor.y <= canvas.y;
  out.waiting = WaitingCounter() != nullptr;
  out.shown = headInView && shrinking && shrinking->ActiveInHierarchy() &&
              shrinking->LocalScale().x > 0.05f && (out.waiting || !walking_);
  return true;
}

namespace {

// Places a bubble may take, as offsets from its head: beside the head on the side towards
// the middle of the screen, on the other side, above it, then rows further up, spread
// sideways. Nearer places come first.
std::vector<Vec2> Candidates(float size, float headRadius, float gap, bool leftHalf,
                             bool besideFirst) {
  const float side = headRadius + size * 0.5f + gap;
  const float toward = leftHalf ? 1.0f : -1.0f;
  const Vec2 above{0, headRadius + size * 0.5f + gap};
  // A seated customer's bubble goes beside the head; in a line, where heads stand side by
  // side, straight above it (the next in line then takes the row above, and so on).
  std::vector<Vec2> places = {{side * toward, size * 0.3f}, {-side * toward, size * 0.3f}};
  places.insert(besideFirst ? places.end() : places.begin(), above);
  const float step = size + gap;
  for (int halfRow = 1; halfRow <= 6; ++halfRow) {
    const float y = headRadius + size * 0.5f + gap + step * 0.5f * static_cast<float>(halfRow);
    if (halfRow % 2 == 0) places.push_back({0, y});
    for (int k = 1; k <= 6; ++k)
      for (const float sign : {toward, -toward})
        places.push_back({sign * step * 0.5f * static_cast<float>(k), y});
  }
  std::stable_sort(places.begin() + 3, places.end(),
                   [](const Vec2& a, const Vec2& b) { return glm::length(a) < glm::length(b); });
  return places;
}

}  // namespace

void WishBubbleLayout::LayOutAll(World& world) {
  Camera* camera = frameCamera.Get();
  if (!camera || !camera->isMain || !camera->IsActiveAndEnabled())
    frameCamera = camera = Camera::Main();
  frameHasCamera = camera != nullptr;
  if (camera) frameView = camera->Projector();
  std::vector<Ref<WishBubbleLayout>>& layouts = AllLayouts();
  layouts.erase(std::remove_if(layouts.begin(), layouts.end(),
                               [](const Ref<WishBubbleLayout>& l) { return !l; }),
                layouts.end());
  std::vector<Placement> all;
  for (const Ref<WishBubbleLayout>& ref : layouts) {
    WishBubbleLayout* layout = ref.Get();
    if (!layout || layout->Owner().GetWorld() != &world) continue;
    layout->placed_ = false;
    layout->measured_ = false;
    Placement p;
    if (layout->IsActiveAndEnabled() && layout->NoteWalking() && layout->Measure(p)) {
      layout->measured_ = true;
      layout->head_ = p.head;
      layout->anchor_ = p.anchor;
      layout->depth_ = p.depth;
      layout->headRadiusOnScreen_ = p.headRadius;
      all.push_back(p);
    }
  }
  // The same heads in the same places (to two units) as last frame: the places stand.
  std::vector<int32_t> signature;
  signature.reserve(all.size() * 5);
  for (const Placement& p : all)
    for (const int32_t v : {static_cast<int32_t>(p.layout->InstanceId()),
                            static_cast<int32_t>(std::lround(p.anchor.x * 0.5f)),
                            static_cast<int32_t>(std::lround(p.anchor.y * 0.5f)),
                            static_cast<int32_t>(std::lround(p.headRadius * 0.125f)),
                            (p.shown ? 1 : 0) + (p.waiting ? 2 : 0)})
      signature.push_back(v);
  static std::vector<int32_t> lastSignature;
  const Vec2 canvasNow = frameView.canvas;
  static Vec2 lastCanvas{0, 0};
  if (signature == lastSignature && canvasNow == lastCanvas) {
    for (const Placement& p : all) p.layout->placed_ = p.shown && p.layout->hasTarget_;
    return;
  }
  lastSignature.swap(signature);
  lastCanvas = canvasNow;

  // Waiting customers first; then from the top of the screen down and from left to right,
  // so a queue's bubbles fill their rows in order; ties by creation.
  std::sort(all.begin(), all.end(), [](const Placement& a, const Placement& b) {
    if (a.waiting != b.waiting) return a.waiting;
    const float rowA = std::floor(a.anchor.y / kSameRow), rowB = std::floor(b.anchor.y / kSameRow);
    if (rowA != rowB) return rowA > rowB;
    if (a.anchor.x != b.anchor.x) return a.anchor.x < b.anchor.x;
    return a.layout->InstanceId() < b.layout->InstanceId();
  });

  const Vec2 canvas = frameView.canvas;
  const Screen::Insets insets = Screen::SafeInsets();
  std::vector<Box> taken;
  // What a place costs a bubble: the bubbles already placed and the heads it would cover
  // (of those showing a bubble: one walking past is gone in a moment), and how far it would
  // stick out of the screen (a place near an edge is nudged in first).
  struct Scorer {
    const Placement& p;
    float s, g;
    Box bounds;
    const std::vector<Box>& taken;
    const std::vector<Placement>& all;
    Vec2 CentreFor(const Vec2& offset) const {
      const Vec2 lowest = bounds.min + Vec2(s * 0.5f), highest = bounds.max - Vec2(s * 0.5f);
      return glm::clamp(p.anchor + offset, lowest, glm::max(lowest, highest));
    }
    float Crowding(const Vec2& offset) const {
      const Box padded = BoxAround(CentreFor(offset), s, g * 0.5f);
      float c = 0;
      for (const Box& other : taken) c += padded.Overlap(other);
      return c;
    }
    float Heads(const Vec2& offset) const {
      const Box padded = BoxAround(CentreFor(offset), s, g * 0.5f);
      float c = 0;
      for (const Placement& q : all)
        if (q.shown) c += padded.Reach(q.anchor, q.headRadius) * s;
      return c;
    }
    float Outside(const Vec2& offset) const {
      const Box box = BoxAround(CentreFor(offset), s, 0);
      const Vec2 outLow = glm::max(bounds.min - box.min, Vec2(0));
      const Vec2 outHigh = glm::max(box.max - bounds.max, Vec2(0));
      return (outLow.x + outLow.y + outHigh.x + outHigh.y) * s;
    }
    float Cost(const Vec2& offset) const {
      return Crowding(offset) + Heads(offset) + Outside(offset);
    }
  };
  const auto scorer = [&](const Placement& p) {
    const WishBubbleLayout& l = *p.layout;
    const float s = l.SizeNow(p.waiting), g = l.gap;
    return Scorer{
        p,     s,
        g,     Box{{g, insets.bottom + g}, {canvas.x - g, canvas.y - insets.top - l.topMargin}},
        taken, all};
  };
  const auto place = [&](WishBubbleLayout& l, const Scorer& score, const Vec2& offset) {
    l.targetOffset_ = score.CentreFor(offset) - score.p.anchor;
    l.targetSize_ = score.s;
    l.placed_ = true;
    l.hasTarget_ = true;
    taken.push_back(BoxAround(score.p.anchor + l.targetOffset_, score.s, score.g * 0.5f));
  };

  // The bubbles whose place is still free keep it, so a head bobbing does not send them
  // hopping (bobbing a unit or two into it does not count); the others take the nearest free
  // place, or the least crowded one.
  const auto keepOrSeek = [&](const std::vector<const Placement*>& group) {
    std::vector<const Placement*> seeking;
    for (const Placement* p : group) {
      WishBubbleLayout& l = *p->layout;
      const Scorer score = scorer(*p);
      const std::vector<Vec2>& places =
          l.PlacesFor(score.s, p->headRadius, p->anchor.x < canvas.x * 0.5f);
      const bool sameSize = l.targetSize_ == score.s;
      const bool nearEnough = glm::length(l.targetOffset_) <= glm::length(places[0]) * 3.5f;
      if (l.hasTarget_ && sameSize && nearEnough && score.Crowding(l.targetOffset_) <= 0 &&
          score.Outside(l.targetOffset_) <= 0 && score.Heads(l.targetOffset_) <= score.s * 8)
        place(l, score, l.targetOffset_);
      else
        seeking.push_back(p);
    }
    for (const Placement* p : seeking) {
      WishBubbleLayout& l = *p->layout;
      const Scorer score = scorer(*p);
      const std::vector<Vec2>& places =
          l.PlacesFor(score.s, p->headRadius, p->anchor.x < canvas.x * 0.5f);
      size_t best = 0;
      float bestCost = 1e30f;
      for (size_t i = 0; i < places.size() && bestCost > 0; ++i) {
        const float c = score.Cost(places[i]);
        if (c < bestCost) {
          bestCost = c;
          best = i;
        }
      }
      place(l, score, places[best]);
    }
  };

  // Seated customers first, beside their heads.
  std::vector<const Placement*> seated, standing;
  for (const Placement& p : all)
    if (p.shown) (p.waiting ? seated : standing).push_back(&p);
  keepOrSeek(seated);

  // Customers standing in a line get their bubbles in two staggered rows over it: every
  // other one straight above its head, the others a row higher, each row kept a bubble
  // apart. A bubble keeps its row while its neighbours stay the same (a line moving up
  // keeps its pattern), and one joining takes the row its neighbour left free. A bubble of
  // the line that would cover something else finds its own place.
  std::vector<const Placement*> alone;
  std::vector<std::vector<const Placement*>> lines;
  std::stable_sort(standing.begin(), standing.end(), [](const Placement* a, const Placement* b) {
    return a->anchor.y > b->anchor.y;
  });
  for (const Placement* p : standing) {
    if (!lines.empty() && std::abs(lines.back().back()->anchor.y - p->anchor.y) <= kSameRow)
      lines.back().push_back(p);
    else
      lines.push_back({p});
  }
  std::vector<const Placement*> misfits;
  for (std::vector<const Placement*>& line : lines) {
    if (line.size() < 2) {
      alone.push_back(line.front());
      continue;
    }
    std::stable_sort(line.begin(), line.end(), [](const Placement* a, const Placement* b) {
      return a->anchor.x < b->anchor.x;
    });
    float rowEnd[4] = {-1e30f, -1e30f, -1e30f, -1e30f};
    int32_t previousRow = -1;
    for (size_t i = 0; i < line.size(); ++i) {
      const Placement& p = *line[i];
      const Scorer score = scorer(p);
      WishBubbleLayout& l = *p.layout;
      if (l.lineRow_ < 0 || l.lineRow_ == previousRow) l.lineRow_ = previousRow == 0 ? 1 : 0;
      previousRow = l.lineRow_;
      // Its row, else the one two higher (the pattern holds), else a place of its own.
      const auto row = static_cast<size_t>(l.lineRow_);
      bool placed = false;
      for (const size_t level : {row, row + 2}) {
        const float above = p.headRadius + score.s * 0.5f + score.g +
                            static_cast<float>(level) * (score.s + score.g);
        const float lowest = score.bounds.min.x + score.s * 0.5f;
        const float x = std::max({p.anchor.x, rowEnd[level] + score.s + score.g, lowest});
        const Vec2 offset(x - p.anchor.x, above);
        if (score.Cost(offset) > 0) continue;
        rowEnd[level] = x;
        place(l, score, offset);
        placed = true;
        break;
      }
      if (!placed) {
        // Its place in the row stays taken, so the others keep theirs: the line's pattern
        // never hangs on whether one of its bubbles fits.
        const float lowest = score.bounds.min.x + score.s * 0.5f;
        rowEnd[row] = std::max({p.anchor.x, rowEnd[row] + score.s + score.g, lowest});
        misfits.push_back(&p);
      }
    }
  }
  keepOrSeek(alone);
  keepOrSeek(misfits);
}

bool WishBubbleLayout::NoteWalking() {
  // A customer on its way somewhere shows no bubble: one standing in line or seated does.
  // Both take a moment to count, so a step or a sway does not make it blink.
  const CustomerController* customer = customer_.Get();
  const Hair* hair = customer ? customer->_hair.Get() : nullptr;
  if (!hair) return true;
  const Vec3 at = hair->Owner().Position();
  const Vec2 ground(at.x, at.z);
  const bool moved = glm::length(ground - lastGround_) > kWalkSpeed * kLayoutSeconds;
  lastGround_ = ground;
  movingFor_ = moved ? movingFor_ + kLayoutSeconds : 0;
  standingFor_ = moved ? 0 : standingFor_ + kLayoutSeconds;
  if (!walking_ && movingFor_ >= kWalkSettle) walking_ = true;
  if (walking_ && standingFor_ >= kWalkSettle) walking_ = false;
  return true;
}

const std::vector<Vec2>& WishBubbleLayout::PlacesFor(float bubbleSize, float headOnScreen,
                                                     bool leftHalf) {
  // The list only changes when the bubble, the head's size on screen (in steps of 8 units)
  // or the side of the screen does: a customer walking nearer keeps it for a while.
  const float head = std::ceil(headOnScreen / 8) * 8;
  if (places_.empty() || placesSize_ != bubbleSize || placesHead_ != head ||
      placesLeft_ != leftHalf) {
    places_ = Candidates(bubbleSize, head, gap, leftHalf, bubbleSize >= size);
    placesSize_ = bubbleSize;
    placesHead_ = head;
    placesLeft_ = leftHalf;
  }
  return places_;
}

float WishBubbleLayout::SizeNow(bool waiting) const {
  return waiting ? size : queueSize;
}

void WishBubbleLayout::LateUpdate() {
  World* world = Owner().GetWorld();
  if (!world || !Screen::Watched()) return;
  if (laidOutWorld != world || laidOutFrame != Time::FrameCount()) {
    const bool newWorld = laidOutWorld != world;
    laidOutWorld = world;
    laidOutFrame = Time::FrameCount();
    sinceLayout += Time::UnscaledDeltaTime();
    layoutFrame = newWorld || sinceLayout + 1e-6f >= kLayoutSeconds;
    if (layoutFrame) {
      LayOutAll(*world);
      sinceLayout = 0;
    }
  }
  // Between layouts a bubble rides along with its customer; only one on its way to a new
  // place (or a new one, hidden until placed) is moved on every frame, for smooth motion.
  const bool moving = pop_ < 1 || shownOffset_ != targetOffset_ || shownSize_ != targetSize_;
  if (layoutFrame || !hasShown_ || moving) Apply(Time::UnscaledDeltaTime());
}

void WishBubbleLayout::Apply(float dt) {
  visible_ = false;
  GameObject* moved = bubble.Get();
  if (!placed_ || !frameHasCamera || !moved) {
    // Out of the picture until placed again (scaled away: hiding it would make every search
    // of the scene start over).
    if (hasShown_)
      if (GameObject* canvas = panel.Get()) canvas->SetLocalScale(Vec3(0));
    hasShown_ = false;
    if (Image* patience = ring.Get()) patience->color.a = 0;
    return;
  }
  const float ease = 1 - std::exp(-follow * dt);
  const bool first = !hasShown_;
  if (first) {
    shownOffset_ = targetOffset_;
    shownSize_ = targetSize_;
    hasShown_ = true;
  } else if (glm::length(targetOffset_ - shownOffset_) > targetSize_ * 0.75f) {
    // A long way to go: rather than slide across its neighbours, the bubble pops up there.
    shownOffset_ = targetOffset_;
    shownSize_ = targetSize_;
    pop_ = 0;
    ++pops_;
  } else {
    shownOffset_ += (targetOffset_ - shownOffset_) * ease;
    shownSize_ += (targetSize_ - shownSize_) * ease;
    // Settled: stop creeping by fractions of a unit, so a resting bubble is left alone.
    if (glm::length(targetOffset_ - shownOffset_) < 0.05f) shownOffset_ = targetOffset_;
    if (std::abs(targetSize_ - shownSize_) < 0.05f) shownSize_ = targetSize_;
  }
  centre_ = anchor_ + shownOffset_;
  visible_ = true;
  const float popScale = pop_ < 1 ? 0.55f + 0.45f * std::sin(pop_ * 1.5708f) : 1.0f;
  if (pop_ < 1) pop_ = std::min(1.0f, pop_ + dt / kPopSeconds);

  TableCounter* counter = WaitingCounter();
  // The table's countdown goes with the bubble from the moment its customer is the table's,
  // so it never pops up anywhere else.
  TableCounter* badgeCounter = TableCounterOf();
  // A bubble at rest beside a head at rest needs no new transform; only the ring moves on.
  const bool resting = !first && glm::length(anchor_ - appliedAnchor_) < 0.5f &&
                       std::abs(depth_ - appliedDepth_) < 1e-3f && shownOffset_ == appliedOffset_ &&
                       shownSize_ == appliedSize_ && popScale == appliedPop_ &&
                       frameView.view == appliedView_ && badgeCounter == appliedCounter_.Get();
  if (!resting) {
    appliedAnchor_ = anchor_;
    appliedDepth_ = depth_;
    appliedOffset_ = shownOffset_;
    appliedSize_ = shownSize_;
    appliedPop_ = popScale;
    appliedView_ = frameView.view;
    appliedCounter_ = badgeCounter;
    // At the head's depth: the bubble sits beside it in the salon as well as on screen. The
    // canvas is drawn for `size`; a bubble of another size is the same one scaled.
    const float units = frameView.UnitsAt(depth_) * shownSize_ / size * popScale;
    moved->SetPosition(frameView.ToWorld(Vec3(centre_, depth_)));
    moved->SetRotation(frameView.rotation);
    if (GameObject* canvas = panel.Get()) canvas->SetLocalScale(Vec3(units));

    // The tail's dots lead from the bubble's edge to the head, spread over the gap between.
    const float distance = glm::length(shownOffset_);
    const Vec2 towardsHead = distance > 1e-3f ? -shownOffset_ / distance : Vec2(0, -1);
    const float toPanel = shownSize_ > 0 ? size / shownSize_ : 1.0f;
    const float nearEdge = size * 0.5f + 6;
    const float farEdge = std::max(nearEdge, (distance - headRadiusOnScreen_) * toPanel - 14);
    for (size_t i = 0; i < tail.size(); ++i)
      if (GameObject* dot = tail[i].Get()) {
        const float along =
            tail.size() > 1 ? static_cast<float>(i) / static_cast<float>(tail.size() - 1) : 0.0f;
        const float reach = std::min(nearEdge + along * (farEdge - nearEdge),
                                     nearEdge + 60.0f * static_cast<float>(i + 1));
        dot->SetLocalPosition(Vec3(towardsHead * reach, 0));
      }
    if (badgeCounter) {
      // The table's countdown rides on the bubble's upper corner, a touch nearer the eye.
      GameObject& badge = badgeCounter->Owner();
      const Vec2 corner = centre_ + Vec2(shownSize_ * 0.4f, shownSize_ * 0.4f);
      const float nearer = std::max(0.5f, depth_ - 0.2f);
      badge.SetPosition(frameView.ToWorld(Vec3(corner, nearer)));
      badge.SetRotation(frameView.rotation);
      badge.SetLocalScale(Vec3(frameView.UnitsAt(nearer) * badgeSize / 100));
    }
  }

  // The ring is only coloured in while the customer waits; switching it on and off would
  // make every search of the scene start over.
  if (Image* patience = ring.Get()) {
    if (!counter) patience->color.a = 0;
    if (counter) {
      const float share = counter->duration > 0
                              ? counter->currentTimer / static_cast<float>(counter->duration)
                              : 0.0f;
      patience->fillAmount = std::clamp(share, 0.0f, 1.0f);
      patience->color = PatienceColor(share);
    }
  }
}

bool WishBubbleLayout::ScreenCentre(Vec2& centre, float& width) const {
  // Where the bubble is now: between layouts it rides along with its customer.
  const Camera* camera = Camera::Main();
  const GameObject* moved = bubble.Get();
  if (!visible_ || !camera || !moved) return false;
  centre = Vec2(camera->WorldToScreenPoint(moved->Position()));
  width = shownSize_;
  return true;
}

bool WishBubbleLayout::TargetCentre(Vec2& centre, float& width) const {
  centre = anchor_ + targetOffset_;
  width = targetSize_;
  return visible_;
}

bool WishBubbleLayout::LaidOutHead(Vec2& head, float& radius) const {
  head = anchor_;
  radius = headRadiusOnScreen_;
  return measured_ && placed_;
}

bool WishBubbleLayout::ScreenHead(Vec2& head, float& radius) const {
  const Camera* camera = Camera::Main();
  const CustomerController* customer = customer_.Get();
  const Hair* hair = customer ? customer->_hair.Get() : nullptr;
  if (!camera || !hair) return false;
  const Vec3 screen = camera->WorldToScreenPoint(hair->Owner().Position() + Vec3(0, headLift, 0));
  if (screen.z <= camera->nearClip) return false;
  head = Vec2(screen);
  radius = headRadius / camera->WorldUnitsPerCanvasUnit(screen.z);
  return true;
}

}  // namespace salon
