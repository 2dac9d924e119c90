#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
constexpr Vec2 kCentre{0.5f, 0.5f};

Vec2 XY(const Vec3& v) {
  return {v.x, v.y};
}
}  // namespace

uint64_t RectTransform::activePass_ = 0;
uint64_t RectTransform::passCount_ = 0;
const World* RectTransform::passWorld_ = nullptr;
uint64_t RectTransform::passLinksKey_ = 0;

uint64_t RectTransform::LinksKeyOf(const World& world) {
  return world.TypeRevision<Canvas>() + world.TypeRevision<RectTransform>() + 1;
}

uint64_t RectTransform::LinksKey() const {
  const World* world = Owner().GetWorld();
  if (world == passWorld_) return passLinksKey_;
  return world ? LinksKeyOf(*world) : 0;
}

bool RectTransform::LinksStand() const {
  const GameObject& object = Owner();
  if (linksKey_ == 0 || object.ComponentChanges() != linkedChanges_) return false;
  const GameObject* parent = object.Parent();
  if (parent ? !(parent->Handle() == linkedParent_) ||
                   parent->ComponentChanges() != linkedParentChanges_
             : linkedParent_.generation != 0)
    return false;
  // The components are the ones linked, so the canvases among them are still there to ask.
  return (!links_.ownCanvas || links_.ownCanvas->Topmost() == links_.ownCanvasTopmost) &&
         (!links_.parentCanvas || links_.parentCanvas->Topmost() == links_.parentCanvasTopmost);
}

const RectTransform::Links& RectTransform::Relink(uint64_t key) const {
  if (LinksStand()) {
    linksKey_ = key;
    return links_;
  }
  const GameObject& object = Owner();
  const Links before = links_;
  links_ = {};
  links_.ownCanvas = object.GetComponent<Canvas>();
  links_.ownCanvasTopmost = links_.ownCanvas && links_.ownCanvas->Topmost();
  const GameObject* parent = object.Parent();
  if (parent) {
    links_.parentRect = parent->GetComponent<RectTransform>();
    links_.parentCanvas = parent->GetComponent<Canvas>();
    links_.parentCanvasTopmost = links_.parentCanvas && links_.parentCanvas->Topmost();
  }
  linksKey_ = key;
  linkedChanges_ = object.ComponentChanges();
  linkedParent_ = parent ? parent->Handle() : ObjectRegistry::Handle{};
  linkedParentChanges_ = parent ? parent->ComponentChanges() : 0;
  if (!(links_ == before)) MarkForLayout();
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
  return ScreenRootCanvas() ? kCentre : pivot_;
}

Vec2 RectTransform::Size() const {
  if (activePass_ != 0 && sizePass_ == activePass_) return passSize_;
  const Vec2 size = ScreenRootCanvas() ? Screen::CanvasSize()
                                       : ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
  if (activePass_ != 0) {
    passSize_ = size;
    sizePass_ = activePass_;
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
  const Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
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
  const Vec2 xy = anchorOffset + anchoredPosition_;
  object.SetLocalPosition({xy.x, xy.y, local.z});
  Remember(anchorOffset);
}

void RectTransform::Remember(const Vec2& anchorOffset) {
  lastAnchorOffset_ = anchorOffset;
  syncedAnchoredPosition_ = anchoredPosition_;
  lastParent_ = Owner().Parent();
}

void RectTransform::Awake() {
  Owner().WatchPosition();
  Enlist();
  if (Canvas* canvas = ScreenRootCanvas()) {
    canvas->FitToScreen();
    return;
  }
  if (!HasLayoutParent()) {
    anchoredPosition_ = XY(Owner().LocalPosition());
    Remember({0, 0});
    return;
  }
  ApplyAnchoredPosition(AnchorOffset());
}

RectTransform::~RectTransform() {
  Discharge();
}

void RectTransform::OnEnable() {
  MarkForLayout();
}

void RectTransform::SetLayoutField(Vec2& field, const Vec2& value) {
  if (SameBits(value, field)) return;
  field = value;
  MarkForLayout();
}

void RectTransform::SetAnchorMin(const Vec2& anchor) {
  SetLayoutField(anchorMin_, anchor);
}

void RectTransform::SetAnchorMax(const Vec2& anchor) {
  SetLayoutField(anchorMax_, anchor);
}

void RectTransform::SetPivot(const Vec2& pivot) {
  SetLayoutField(pivot_, pivot);
}

void RectTransform::SetSizeDelta(const Vec2& size) {
  SetLayoutField(sizeDelta_, size);
}

void RectTransform::SetAnchoredPosition(const Vec2& position) {
  anchoredPosition_ = position;
  MarkForLayout();
  if (ScreenRootCanvas()) return;  // the screen places it
  ApplyAnchoredPosition(HasLayoutParent() ? AnchorOffset() : Vec2(0, 0));
}

bool RectTransform::MovedSinceLayout() const {
  const GameObject& object = Owner();
  const GameObject* parent = object.Parent();
  return !SameBits(XY(object.LocalPosition()), syncedLocal_) ||
         !(parent ? parent->Handle() == syncedParent_ : syncedParent_.generation == 0);
}

void RectTransform::Sync() {
  SyncWith(CurrentLinks());
}

void RectTransform::SyncWith(const Links& links) {
  const GameObject& object = Owner();
  if (links.ownCanvasTopmost && links.ownCanvas->IsScreenSpace()) {
    // Placed by the screen: a fit that moved the canvas is looked at again in the next pass.
    const Vec2 localBefore = XY(object.LocalPosition());
    links.ownCanvas->FitToScreen();
    syncedLocal_ = XY(object.LocalPosition());
    if (!SameBits(syncedLocal_, localBefore)) MarkForLayout();
  } else {
    SyncNow(links);
    syncedLocal_ = XY(object.LocalPosition());
    // The next pass would read the numbers back from where this one left the element: it
    // looks again when they would not read back the same (a place rounded in floats).
    if (!(anchoredPosition_ == syncedAnchoredPosition_ &&
          SameBits(syncedLocal_ - lastAnchorOffset_, anchoredPosition_)))
      MarkForLayout();
  }
  const GameObject* parent = object.Parent();
  syncedParent_ = parent ? parent->Handle() : ObjectRegistry::Handle{};
  // A new child is laid out when it comes, so only a parent keeps what it passed on.
  if (object.Children().empty()) return;
  const Vec2 size = Size(), pivotInUse = EffectivePivot();
  if (!SameBits(size, passedSize_) || !SameBits(pivotInUse, passedPivot_)) {
    passedSize_ = size;
    passedPivot_ = pivotInUse;
    MarkChildrenForLayout();
  }
}

void RectTransform::SyncNow(const Links& links) {
  const bool laidOut = links.parentRect || links.parentCanvas;
  const Vec2 offset = laidOut ? AnchorOffset(links) : Vec2(0, 0);
  const Vec2 local = XY(Owner().LocalPosition());
  // An anchoredPosition not applied yet (given while the screen placed the element) is a
  // request to move there.
  if (anchoredPosition_ != syncedAnchoredPosition_) {
    ApplyAnchoredPosition(offset);
    return;
  }
  // Re-parented: the transform kept the element where it was; only the numbers follow.
  if (lastParent_ != Owner().Parent()) {
    anchoredPosition_ = local - offset;
    Remember(offset);
    return;
  }
  // Otherwise the local position (perhaps moved by a tween) says where the element is, and
  // a resized parent (or new anchors) carries it along.
  anchoredPosition_ = local - lastAnchorOffset_;
  if (offset != lastAnchorOffset_)
    ApplyAnchoredPosition(offset);
  else
    Remember(offset);
}

}  // namespace platform
