// WishBubbleLayout: keeps every wish bubble readable. A bubble keeps one size on screen (at
// least 140 units wide on the 1080-wide canvas), floats beside its customer's head without
// hiding it, faces the screen, and finds a place where it covers no other bubble and no
// other head, below the HUD's top band. While the customer waits at a table, a ring round
// the bubble shows the patience left, turning from green to red, and the table's countdown
// sits on the bubble's corner.
//
// One layout per bubble (on the customer's WishBubble, after its HairUIController); the first
// to run in a frame places all of them, each then moves its own bubble. The placement is
// worked out on screen from the heads' positions, so it holds for any camera.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"

namespace salon {

class CustomerController;
class TableCounter;

class WishBubbleLayout : public platform::Component {
  SALON_COMPONENT(WishBubbleLayout)
 public:
  // The bubble (first child, which the wish bubble's CloseUI shrinks), its canvas, its
  // patience ring and the dots of its tail, nearest the bubble first.
  platform::Ref<platform::GameObject> bubble;
  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Image> ring;
  std::vector<platform::Ref<platform::GameObject>> tail;
  float size = 196;         // a waiting customer's bubble on screen, canvas units
  float queueSize = 150;    // the bubbles of the queue and of walking customers
  float headLift = 0.3f;    // the head's middle above the hair point, world units
  float headRadius = 0.5f;  // the room the head needs, world units
  float gap = 10;           // canvas units between bubbles, heads and edges
  float topMargin = 210;    // kept free under the top of the safe area (the HUD's band)
  float badgeSize = 96;     // the table countdown's size on the bubble's corner
  float follow = 14;        // how fast a bubble slides to a new place, per second
  platform::Color patienceFull{0.30f, 0.83f, 0.48f, 1};
  platform::Color patienceHalf{1.0f, 0.83f, 0.31f, 1};
  platform::Color patienceLow{1.0f, 0.35f, 0.31f, 1};

  template <class F>
  static void Declare(F& f) {
    f.Field("bubble", &WishBubbleLayout::bubble);
    f.Field("panel", &WishBubbleLayout::panel);
    f.Field("ring", &WishBubbleLayout::ring);
    f.Field("tail", &WishBubbleLayout::tail);
    f.Field("size", &WishBubbleLayout::size);
    f.Field("queueSize", &WishBubbleLayout::queueSize);
    f.Field("headLift", &WishBubbleLayout::headLift);
    f.Field("headRadius", &WishBubbleLayout::headRadius);
    f.Field("gap", &WishBubbleLayout::gap);
    f.Field("topMargin", &WishBubbleLayout::topMargin);
    f.Field("badgeSize", &WishBubbleLayout::badgeSize);
    f.Field("follow", &WishBubbleLayout::follow);
    f.Field("patienceFull", &WishBubbleLayout::patienceFull);
    f.Field("patienceHalf", &WishBubbleLayout::patienceHalf);
    f.Field("patienceLow", &WishBubbleLayout::patienceLow);
  }

  void Awake() override;
  void LateUpdate() override;

  // Where the bubble's middle is on screen (canvas units) and its width there, after the last
  // layout; false while it is not shown. Target: where it is heading (it slides there).
  bool ScreenCentre(platform::Vec2& centre, float& width) const;
  bool TargetCentre(platform::Vec2& centre, float& width) const;
  // The head's middle on screen and its radius (canvas units).
  bool ScreenHead(platform::Vec2& head, float& radius) const;
  // The colour of the ring with share (0..1) of the patience left.
  platform::Color PatienceColor(float share) const;

 private:
  struct Placement;
  // Lays out every bubble of the scene once per frame.
  static void LayOutAll(platform::World& world);
  bool Measure(Placement& out) const;
  float SizeNow(bool waiting) const;
  void Apply();
  TableCounter* WaitingCounter() const;

  platform::Ref<CustomerController> customer_;
  bool placed_ = false;    // the layout gave this bubble a place this frame
  bool hasShown_ = false;  // shownOffset_ holds a place from an earlier frame
  int32_t choice_ = -1;    // the candidate place taken last
  platform::Vec2 targetOffset_{0, 0};
  float targetSize_ = 0;
  float shownSize_ = 0;
  platform::Vec2 shownOffset_{0, 0};
  platform::Vec2 anchor_{0, 0};  // the head on screen
  float depth_ = 0;
  float headRadiusOnScreen_ = 0;
  platform::Vec2 centre_{0, 0};
  bool visible_ = false;

 public:
  // The candidate places last worked out and what from; the order of their distances mostly
  // stands from one frame to the next while the head bobs, so it is kept too.
  struct Candidates {
    std::vector<platform::Vec2> places;  // nearest first
    std::vector<platform::Vec2> made;    // in the order they are made
    std::vector<float> distances;        // of made, from the fourth on
    std::vector<uint8_t> order;          // of made's fourth on, nearest first
    float from[4] = {-1, -1, -1, -1};
  };

 private:
  Candidates candidates_;
};

}  // namespace salon
