// RectTransform: the rectangle of a UI element inside its parent's rectangle.
// anchorMin/anchorMax pick a point (or, when they differ, a stretch) of the parent's
// rectangle, as fractions of it; pivot is the element's own reference point (fractions of
// its size); anchoredPosition puts the pivot relative to the anchor; sizeDelta is the size
// (added to the stretch when anchors differ). The object's local position follows from these
// and stays the one source of truth, so position tweens work on UI elements as on any
// object; anchoredPosition is kept in step with it.
//
// The layout pass (UiSystem, at the end of every frame) looks only at the elements whose
// layout may have changed: a field written through its setter, the local position or the
// parent written (the object is watched), the parent's size or pivot changed (the parent
// passes it down to its children), the canvases and rectangles around it changed, the
// screen changed size. A still HUD costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

namespace platform {

class Canvas;

struct Rect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};
  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  bool Contains(const Vec2& p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

class RectTransform : public Component {
  SALON_COMPONENT(RectTransform)
 public:
  template <class F>
  static void Declare(F& f) {
    f.Field("anchorMin", &RectTransform::anchorMin_);
    f.Field("anchorMax", &RectTransform::anchorMax_);
    f.Field("pivot", &RectTransform::pivot_);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    f.Field("sizeDelta", &RectTransform::sizeDelta_);
  }

  ~RectTransform() override;
  void Awake() override;
  void OnEnable() override;

  const Vec2& AnchorMin() const { return anchorMin_; }
  const Vec2& AnchorMax() const { return anchorMax_; }
  const Vec2& Pivot() const { return pivot_; }
  const Vec2& AnchoredPosition() const { return anchoredPosition_; }
  const Vec2& SizeDelta() const { return sizeDelta_; }
  // The element and its children are laid out again in the next pass.
  void SetAnchorMin(const Vec2& anchor);
  void SetAnchorMax(const Vec2& anchor);
  void SetPivot(const Vec2& pivot);
  void SetSizeDelta(const Vec2& size);
  // Moves the element there at once (a screen-space canvas's own rectangle stays where the
  // screen puts it).
  void SetAnchoredPosition(const Vec2& position);

  // The element's size in its own units.
  Vec2 Size() const;
  // The rectangle in the element's local space (the pivot at the origin).
  Rect LocalRect() const;
  // The rectangle in canvas units for screen-space UI (ignores rotation).
  Rect ScreenRect() const;
  // The parent's rectangle size (the canvas size for a canvas's direct children).
  Vec2 ParentSize() const;

  // Re-derives anchoredPosition from the local position (after tweens moved the object),
  // and the local position from anchoredPosition when the parent's size changed (or the
  // anchors or the pivot).
  void Sync();
  // A layout pass over the world: Sync of every enabled rectangle of its active hierarchy
  // whose layout may have changed since the last pass, parents before their children.
  static void SyncAll(World& world);

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};

  // The layout pass under way (0: none), and how many there have been: sizes stay put
  // through a pass, so each is worked out once.
  static uint64_t activePass_;
  static uint64_t passCount_;
  // The world of the pass under way and its links key (a pass adds, removes and moves no
  // canvas and no rectangle).
  static const World* passWorld_;
  static uint64_t passLinksKey_;

  Vec2 AnchorOffset() const;  // anchor point minus the parent's pivot, in parent units
  // The pivot in use: a screen-space canvas's own rectangle pivots on its middle.
  Vec2 EffectivePivot() const;
  // The screen-space canvas on this very object, if it is a root one (placed, not laid out).
  Canvas* ScreenRootCanvas() const;
  // False when the parent is no UI rectangle (a world-space canvas on a customer): the
  // transform places the element then, and anchoredPosition only mirrors it.
  bool HasLayoutParent() const;
  // The local position for the current anchoredPosition, keeping z.
  void ApplyAnchoredPosition(const Vec2& anchorOffset);

  // What the last layout pass saw, to tell a move of the object (tweens) from a change of the
  // layout (the parent resized, anchors written).
  // A new parent keeps the element where its transform put it instead.
  void Remember(const Vec2& anchorOffset);
  Vec2 lastAnchorOffset_{0, 0};
  Vec2 syncedAnchoredPosition_{0, 0};
  Ref<GameObject> lastParent_;
  // The UI components around this one, looked up again whenever the scene's canvases or
  // rectangles change (see LinksKey); a change of them lays the element out again.
  struct Links {
    Canvas* ownCanvas = nullptr;
    bool ownCanvasTopmost = false;  // no canvas above it
    const RectTransform* parentRect = nullptr;
    Canvas* parentCanvas = nullptr;
    bool parentCanvasTopmost = false;
    bool operator==(const Links& o) const {
      return ownCanvas == o.ownCanvas && ownCanvasTopmost == o.ownCanvasTopmost &&
             parentRect == o.parentRect && parentCanvas == o.parentCanvas &&
             parentCanvasTopmost == o.parentCanvasTopmost;
    }
  };
  // Inline: every step of the layout asks, and the answer almost always stands.
  const Links& CurrentLinks() const {
    const uint64_t key = LinksKey();
    if (key != 0 && key == linksKey_) return links_;
    return Relink(key);
  }
  // The links stand while the object keeps its parent, the two keep their components, and
  // the canvases among those keep what lies above them.
  bool LinksStand() const;
  // What the links are worked out from: the canvases and rectangles of the world and their
  // places, which move on only when one of those kinds is added, removed, activated,
  // deactivated or moved in the hierarchy (0: no world, look again every time).
  uint64_t LinksKey() const;
  static uint64_t LinksKeyOf(const World& world);
  const Links& Relink(uint64_t key) const;
  void SyncWith(const Links& links);
  // The layout of an element the screen does not place.
  void SyncNow(const Links& links);
  Vec2 AnchorOffset(const Links& links) const;
  static Vec2 ParentSize(const Links& links);
  mutable Links links_;
  mutable uint64_t linksKey_ = 0;
  mutable ObjectRegistry::Handle linkedParent_{};
  mutable uint32_t linkedChanges_ = 0, linkedParentChanges_ = 0;
  // The size worked out in the layout pass numbered sizePass_.
  mutable Vec2 passSize_{0, 0};
  mutable uint64_t sizePass_ = 0;

  // --- what the layout passes look at (LayoutQueue.cpp)
  // Among the awake rectangles, which a change of the screen or of the UI around them lays
  // out again.
  void Enlist();
  void Discharge();
  // Asks the next pass to lay the element out.
  void MarkForLayout() const;
  // Writes a layout field; other bits than it holds mark the rectangle for the next pass.
  void SetLayoutField(Vec2& field, const Vec2& value);
  // After a write of the object's local position or parent: whether either differs from
  // what its last layout saw.
  bool MovedSinceLayout() const;
  // Its children lay themselves out again against its size and pivot: in the pass under
  // way, or else in the next one.
  void MarkChildrenForLayout() const;
  // Takes the element up in the pass under way, once.
  void Schedule() const;
  // What the pass does with each element it takes up, parents before their children.
  void LayOutInPass();
  mutable bool marked_ = false;         // waits for the next pass
  mutable uint64_t scheduledPass_ = 0;  // the pass that took it up last
  size_t enlistedAt_ = ~size_t{0};      // its place among the awake rectangles
  // The size and pivot in use that its children were last laid out against.
  Vec2 passedSize_{0, 0};
  Vec2 passedPivot_{0, 0};
  // The local position and the parent the last layout left.
  Vec2 syncedLocal_{0, 0};
  ObjectRegistry::Handle syncedParent_{};
};

}  // namespace platform
