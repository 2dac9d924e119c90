// RectTransform: the rectangle of a UI element inside its parent's rectangle.
// anchorMin/anchorMax pick a point (or, when they differ, a stretch) of the parent's
// rectangle, as fractions of it; pivot is the element's own reference point (fractions of
// its size); anchoredPosition puts the pivot relative to the anchor; sizeDelta is the size
// (added to the stretch when anchors differ). The object's local position follows from these
// and stays the one source of truth, so position tweens work on UI elements as on any
// object; anchoredPosition is kept in step with it.
#pragma once

#include <array>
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
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  template <class F>
  static void Declare(F& f) {
    f.Field("anchorMin", &RectTransform::anchorMin);
    f.Field("anchorMax", &RectTransform::anchorMax);
    f.Field("pivot", &RectTransform::pivot);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition);
    f.Field("sizeDelta", &RectTransform::sizeDelta);
  }

  void Awake() override;

  // The element's size in its own units.
  Vec2 Size() const;
  // The rectangle in the element's local space (the pivot at the origin).
  Rect LocalRect() const;
  // The rectangle in canvas units for screen-space UI (ignores rotation).
  Rect ScreenRect() const;
  // The parent's rectangle size (the canvas size for a canvas's direct children).
  Vec2 ParentSize() const;

  // Brackets a layout pass: sizes stay put through one, so each is worked out once.
  static void BeginLayoutPass();
  static void EndLayoutPass();

  void SetAnchoredPosition(const Vec2& position);
  // Re-derives anchoredPosition from the local position (after tweens moved the object),
  // and the local position from anchoredPosition when the parent's size changed (or the
  // anchors, the pivot or anchoredPosition itself were written directly). A rectangle whose
  // fields, local position, parent and parent's size and pivot all stand as the last Sync
  // left them, when that Sync changed nothing, is left alone: a still HUD costs a glance per
  // element.
  void Sync();
  // A layout pass: Sync of every enabled rectangle of the list, parents before children.
  static void SyncAll(const ObjectsOfType<RectTransform>& rects);

 private:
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
  // layout (the parent resized, anchors or anchoredPosition written directly).
  // A new parent keeps the element where its transform put it instead.
  void Remember(const Vec2& anchorOffset);
  Vec2 lastAnchorOffset_{0, 0};
  Vec2 syncedAnchoredPosition_{0, 0};
  Ref<GameObject> lastParent_;
  // The UI components around this one, looked up again whenever the scene's canvases or
  // rectangles change (see LinksKey).
  struct Links {
    Canvas* ownCanvas = nullptr;
    bool ownCanvasTopmost = false;  // no canvas above it
    const RectTransform* parentRect = nullptr;
    Canvas* parentCanvas = nullptr;
    bool parentCanvasTopmost = false;
  };
  // Inline: every step of the layout asks, and the answer almost always stands.
  const Links& CurrentLinks() const {
    const uint64_t key = LinksKey();
    if (key != 0 && key == linksKey_) return links_;
    return Relink(key);
  }
  // What the links are worked out from: the canvases and rectangles of the world and their
  // places, which move on only when one of those kinds is added, removed, activated,
  // deactivated or moved in the hierarchy (0: no world, look again every time).
  uint64_t LinksKey() const;
  const Links& Relink(uint64_t key) const;
  void SyncNow(const Links& links);
  void SyncChanged(const Links& links);
  // What a Sync reads, as the last one left it; the same again changes nothing again.
  bool Unchanged(const Links& links) const;
  void NoteSynced(const Links& links, bool changedNothing);
  Vec2 AnchorOffset(const Links& links) const;
  static Vec2 ParentSize(const Links& links);
  mutable Links links_;
  mutable uint64_t linksKey_ = 0;
  // The size worked out in the layout pass numbered sizePass_.
  mutable Vec2 passSize_{0, 0};
  mutable uint64_t sizePass_ = 0;

  // The inputs of the last Sync, kept when it changed nothing; settledEpoch_ is 0 when it
  // changed something or when the element or its bookkeeping moved outside a Sync since.
  mutable uint64_t settledEpoch_ = 0;
  // anchoredPosition, anchorMin, anchorMax, pivot, sizeDelta and the local x and y, as bits.
  std::array<uint64_t, 6> syncedBits_{};
  ObjectRegistry::Handle syncedParent_{};
  uint64_t syncedParentStamp_ = 0;
  std::array<uint64_t, 6> InputBits() const;
  // Moves on whenever the size or the pivot in use of this rectangle changes, so that its
  // children see that their parent changed without working it out.
  uint64_t layoutStamp_ = 0;
  Vec2 stampedSize_{0, 0};
  Vec2 stampedPivot_{0, 0};
};

}  // namespace platform
