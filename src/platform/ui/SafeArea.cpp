/*
 * Insets the element's rectangle by the safe insets plus the margin, redone only when the insets
 * differ from those applied last.
 */
#include "platform/ui/SafeArea.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void SafeArea::Fit() {
  const Screen::Insets insets = Screen::SafeInsets();
  if (fitted_ && insets.top == applied_.top && insets.bottom == applied_.bottom &&
      insets.left == applied_.left && insets.right == applied_.right)
    return;
  auto* rect = Owner().GetComponent<RectTransform>();
  if (!rect) return;
  // Set only once a rectangle is found, so until then each Update tries again.
  fitted_ = true;
  applied_ = insets;
  const float top = insets.top + margin, bottom = insets.bottom + margin;
  const float left = insets.left + margin, right = insets.right + margin;
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 0.5f});
  // Left 50 and right 10 narrow the element by 60 and move its centre 20 right.
  rect->SetSizeDelta({-(left + right), -(top + bottom)});
  rect->SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

}  // namespace platform
