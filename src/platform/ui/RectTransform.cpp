#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
constexpr Vec2 kCentre{0.5f, 0.5f};

// The layout pass under way (0: none), and how many there have been.
uint64_t activePass = 0;
uint64_t passCount = 0;
// The world of the layout pass under way and its links key (nothing that a pass does adds,
// removes or moves canvases or rectangles).
const World* passWorld = nullptr;
uint64_t passLinksKey = 0;
// Moves on whenever a layout pass finds the canvas another size than the last one did.
uint64_t canvasEpoch = 1;
Vec2 epochCanvasSize{-1, -1};

bool Same(const Vec2& a, const Vec2& b) {
  return std::memcmp(&a, &b, sizeof(Vec2)) == 0;
}
uint64_t Bits(const Vec2& v) {
  static_assert(sizeof(Vec2) == sizeof(uint64_t));
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
// The canvas epoch while a layout pass is under way; outside one, a value no rectangle
// settles at.
constexpr uint64_t kNoPass = ~uint64_t{0};
uint64_t passEpoch = kNoPass;

Vec2 XY(const Vec3& v) {
  return {v.x, v.y};
}
}  // namespace

namespace {
uint64_t LinksKeyOf(const World& world) {
  return world.TypeRevision<Canvas>() + world.TypeRevision<RectTransform>() + 1;
}
}  // namespace

uint64_t RectTransform::LinksKey() const {
  const World* world = Owner().GetWorld();
  if (!world) return 0;
  return world == passWorld ? passLinksKey : LinksKeyOf(*world);
}

const RectTransform::Links& RectTransform::Relink(uint64_t key) const {
  const GameObject& object = Owner();
  auto topmost = [](const GameObject& o) {
    return !o.Parent() || !o.Parent()->GetComponentInParent<Canvas>();
  };
  const Links before = links_;
  links_ = {};
  links_.ownCanvas = object.GetComponent<Canvas>();
  links_.ownCanvasTopmost = links_.ownCanvas && topmost(object);
  if (const GameObject* parent = object.Parent()) {
    links_.parentRect = parent->GetComponent<RectTransform>();
    links_.parentCanvas = parent->GetComponent<Canvas>();
    links_.parentCanvasTopmost = links_.parentCanvas && topmost(*parent);
  }
  linksKey_ = key;
  if (links_.ownCanvas != before.ownCanvas || links_.ownCanvasTopmost != before.ownCanvasTopmost ||
      links_.parentRect != before.parentRect || links_.parentCanvas != before.parentCanvas ||
      links_.parentCanvasTopmost != before.parentCanvasTopmost)
    settledEpoch_ = 0;
  return links_;
}

Canvas* RectTransform::ScreenRootCanvas() const {
  const Links& links = CurrentLinks();
  return links.ownCanvasTopmost && links.ownCanvas->IsScreenSpace() ? links.ownCanvas : nullptr;
}

bool RectTransform::HasLayoutParent() const {
  const Links& links = CurrentLinks();
  return links.parentRect || links.parentCanvas;
}

Vec2 RectTransform::EffectivePivot() const {
  return ScreenRootCanvas() ? kCentre : pivot;
}

void RectTransform::BeginLayoutPass() {
  activePass = ++passCount;
  const Vec2 size = Screen::CanvasSize();
  if (!Same(size, epochCanvasSize)) {
    epochCanvasSize = size;
    ++canvasEpoch;
  }
  passEpoch = canvasEpoch;
}

void RectTransform::EndLayoutPass() {
  activePass = 0;
  passWorld = nullptr;
  passEpoch = kNoPass;
}

Vec2 RectTransform::Size() const {
  if (activePass != 0 && sizePass_ == activePass) return passSize_;
  const Vec2 size = ScreenRootCanvas() ? Screen::CanvasSize()
                                       : ParentSize() * (anchorMax - anchorMin) + sizeDelta;
  if (activePass != 0) {
    passSize_ = size;
    sizePass_ = activePass;
  }
  return size;
}

Vec2 RectTransform::ParentSize() const {
  return ParentSize(CurrentLinks());
}

Vec2 RectTransform::ParentSize(const Links& links) {
  if (links.parentRect) return links.parentRect->Size();
  if (links.parentCanvasTopmost && links.parentCanvas->IsScreenSpace()) return Screen::CanvasSize();
  return {0, 0};
}

Vec2 RectTransform::AnchorOffset() const {
  return AnchorOffset(CurrentLinks());
}

Vec2 RectTransform::AnchorOffset(const Links& links) const {
  const Vec2 parentPivot = links.parentRect ? links.parentRect->EffectivePivot() : kCentre;
  // With stretched anchors the reference point slides across the anchor span with the pivot,
  // so that anchoredPosition 0 keeps the element's pivot where the anchors put it.
  const Vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
  return (anchor - parentPivot) * ParentSize(links);
}

Rect RectTransform::LocalRect() const {
  const Vec2 size = Size();
  return {-EffectivePivot() * size, size};
}

Rect RectTransform::ScreenRect() const {
  const GameObject& object = Owner();
  const Vec2 position = XY(object.Position());
  const Vec2 scale = XY(object.LossyScale());
  const Vec2 size = Size();
  const Vec2 pivotPoint = EffectivePivot();
  // Both corners through the scale, so a mirrored element (negative scale) still has a
  // proper rectangle.
  const Vec2 a = position - pivotPoint * size * scale;
  const Vec2 b = position + (Vec2(1, 1) - pivotPoint) * size * scale;
  const Vec2 min{std::min(a.x, b.x), std::min(a.y, b.y)};
  return {min, Vec2(std::abs(b.x - a.x), std::abs(b.y - a.y))};
}

void RectTransform::ApplyAnchoredPosition(const Vec2& anchorOffset) {
  GameObject& object = Owner();
  const Vec3 local = object.LocalPosition();
  const Vec2 xy = anchorOffset + anchoredPosition;
  object.SetLocalPosition({xy.x, xy.y, local.z});
  Remember(anchorOffset);
}

void RectTransform::Remember(const Vec2& anchorOffset) {
  settledEpoch_ = 0;
  lastAnchorOffset_ = anchorOffset;
  syncedAnchoredPosition_ = anchoredPosition;
  lastParent_ = Owner().Parent();
}

void RectTransform::Awake() {
  if (Canvas* canvas = ScreenRootCanvas()) {
    canvas->FitToScreen();
    return;
  }
  if (!HasLayoutParent()) {
    anchoredPosition = XY(Owner().LocalPosition());
    Remember({0, 0});
    return;
  }
  ApplyAnchoredPosition(AnchorOffset());
}

void RectTransform::SetAnchoredPosition(const Vec2& position) {
  anchoredPosition = position;
  if (ScreenRootCanvas()) return;  // the screen places it
  ApplyAnchoredPosition(HasLayoutParent() ? AnchorOffset() : Vec2(0, 0));
}

std::array<uint64_t, 6> RectTransform::InputBits() const {
  std::array<uint64_t, 6> bits;
  bits[0] = Bits(anchoredPosition);
  bits[1] = Bits(anchorMin);
  bits[2] = Bits(anchorMax);
  bits[3] = Bits(pivot);
  bits[4] = Bits(sizeDelta);
  bits[5] = Bits(XY(Owner().LocalPosition()));
  return bits;
}

inline bool RectTransform::Unchanged(const Links& links) const {
  // Outside a layout pass (passEpoch is never a settled epoch then) the canvas may have
  // changed unseen.
  if (settledEpoch_ != passEpoch) return false;
  // The same bits: a value that reads back exactly as it was written (a NaN that stays NaN
  // counts as unchanged, -0 as changed from 0; either way at most one Sync more).
  const uint64_t differ = (Bits(anchoredPosition) ^ syncedBits_[0]) |
                          (Bits(anchorMin) ^ syncedBits_[1]) | (Bits(anchorMax) ^ syncedBits_[2]) |
                          (Bits(pivot) ^ syncedBits_[3]) | (Bits(sizeDelta) ^ syncedBits_[4]) |
                          (Bits(XY(Owner().LocalPosition())) ^ syncedBits_[5]);
  if (differ != 0) return false;
  // A parent that is not laid out (disabled) keeps no stamp: follow it every time.
  if (const RectTransform* parent = links.parentRect)
    if (!parent->Enabled() || parent->layoutStamp_ != syncedParentStamp_) return false;
  const GameObject* parent = Owner().Parent();
  return parent ? parent->Handle() == syncedParent_ : syncedParent_.generation == 0;
}

void RectTransform::NoteSynced(const Links& links, bool changedNothing) {
  syncedBits_ = InputBits();
  const GameObject* parent = Owner().Parent();
  syncedParent_ = parent ? parent->Handle() : ObjectRegistry::Handle{};
  syncedParentStamp_ = links.parentRect ? links.parentRect->layoutStamp_ : 0;
  settledEpoch_ = changedNothing ? canvasEpoch : 0;
  const Vec2 size = Size(), pivotInUse = EffectivePivot();
  if (!Same(size, stampedSize_) || !Same(pivotInUse, stampedPivot_)) {
    stampedSize_ = size;
    stampedPivot_ = pivotInUse;
    ++layoutStamp_;
  }
}

void RectTransform::Sync() {
  const Links& links = CurrentLinks();
  if (!Unchanged(links)) SyncChanged(links);
}

void RectTransform::SyncAll(const ObjectsOfType<RectTransform>& rects) {
  BeginLayoutPass();
  if (!rects.empty() && rects.front()->Owner().GetWorld()) {
    passWorld = rects.front()->Owner().GetWorld();
    passLinksKey = LinksKeyOf(*passWorld);
  }
  // Every rectangle of the list lives in the pass's world: its links stand while they were
  // made under the pass's key.
  const uint64_t key = passWorld ? passLinksKey : 0;
  for (RectTransform* rect : rects) {
    if (!rect->Enabled()) continue;
    const Links& links = key != 0 && rect->linksKey_ == key ? rect->links_ : rect->CurrentLinks();
    if (!rect->Unchanged(links)) rect->SyncChanged(links);
  }
  EndLayoutPass();
}

void RectTransform::SyncChanged(const Links& links) {
  // Whether this Sync changes anything: if not, the same inputs next time are left alone.
  const Vec2 anchoredBefore = anchoredPosition, localBefore = XY(Owner().LocalPosition());
  const Vec2 offsetBefore = lastAnchorOffset_, syncedBefore = syncedAnchoredPosition_;
  const Ref<GameObject> parentBefore = lastParent_;
  SyncNow(links);
  const bool changedNothing =
      Same(anchoredPosition, anchoredBefore) && Same(XY(Owner().LocalPosition()), localBefore) &&
      Same(lastAnchorOffset_, offsetBefore) && Same(syncedAnchoredPosition_, syncedBefore) &&
      lastParent_ == parentBefore;
  NoteSynced(links, changedNothing);
}

void RectTransform::SyncNow(const Links& links) {
  if (links.ownCanvasTopmost && links.ownCanvas->IsScreenSpace()) {
    links.ownCanvas->FitToScreen();
    return;
  }
  const bool laidOut = links.parentRect || links.parentCanvas;
  const Vec2 offset = laidOut ? AnchorOffset(links) : Vec2(0, 0);
  const Vec2 local = XY(Owner().LocalPosition());
  // A direct write of the field is a request to move there.
  if (anchoredPosition != syncedAnchoredPosition_) {
    ApplyAnchoredPosition(offset);
    return;
  }
  // Re-parented: the transform kept the element where it was; only the numbers follow.
  if (lastParent_ != Owner().Parent()) {
    anchoredPosition = local - offset;
    Remember(offset);
    return;
  }
  // Otherwise the local position (perhaps moved by a tween) says where the element is, and
  // a resized parent (or new anchors) carries it along.
  anchoredPosition = local - lastAnchorOffset_;
  if (offset != lastAnchorOffset_)
    ApplyAnchoredPosition(offset);
  else
    Remember(offset);
}

}  // namespace platform
