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

// The layout pass under way (0: none), and how many there have been.
uint64_t activePass = 0;
uint64_t passCount = 0;

Vec2 XY(const Vec3& v) {
  return {v.x, v.y};
}
}  // namespace

const RectTransform::Links& RectTransform::Relink() const {
  const GameObject& object = Owner();
  const World* world = object.GetWorld();
  const uint64_t revision = world ? world->Revision() : 0;
  auto topmost = [](const GameObject& o) {
    return !o.Parent() || !o.Parent()->GetComponentInParent<Canvas>();
  };
  links_ = {};
  links_.ownCanvas = object.GetComponent<Canvas>();
  links_.ownCanvasTopmost = links_.ownCanvas && topmost(object);
  if (const GameObject* parent = object.Parent()) {
    links_.parentRect = parent->GetComponent<RectTransform>();
    links_.parentCanvas = parent->GetComponent<Canvas>();
    links_.parentCanvasTopmost = links_.parentCanvas && topmost(*parent);
  }
  linksRevision_ = revision;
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
}

void RectTransform::EndLayoutPass() {
  activePass = 0;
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

void RectTransform::Sync() {
  const Links& links = CurrentLinks();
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
