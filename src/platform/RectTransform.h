// RectTransform: the rectangle of a UI element inside its parent's rectangle.
// anchorMin/anchorMax pick a point (or, when they differ, a stretch) of the parent's
// rectangle, as fractions of it; pivot is the element's own reference point (fractions of
// its size); anchoredPosition puts the pivot relative to the anchor; sizeDelta is the size
// (added to the stretch when anchors differ). The object's local position follows from these
// and stays the one source of truth, so position tweens work on UI elements as on any
// object; anchoredPosition is kept in step with it.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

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

  void SetAnchoredPosition(const Vec2& position);
  // Re-derives anchoredPosition from the local position (after tweens moved the object),
  // and the local position from anchoredPosition when the parent's size changed.
  void Sync();

 private:
  Vec2 AnchorOffset() const;  // anchor point minus the parent's pivot, in parent units
  Vec2 lastParentSize_{-1, -1};
};

}  // namespace platform
