// FirstLoopHints: the first day teaches the loop once. After the joystick hint, an arrow over
// the salon and a line of text lead the player to a hair piece, then to a dye machine, then
// to a waiting customer, then to the money, each until the player has done that step once.
// A step done is stored, so its lesson never comes back, on any day. The arrow and the line
// are pictures only: every press goes through them to the joystick.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace salon {

class FirstLoopHints : public platform::Component {
  SALON_COMPONENT(FirstLoopHints)
 public:
  enum class Step : int32_t { Pickup = 0, Dye = 1, Serve = 2, Cash = 3, Done = 4 };
  // The stored flags, one per step, in order.
  static constexpr std::array<const char*, 4> kDoneKeys = {"FirstPickupDone", "FirstDyeDone",
                                                           "FirstServeDone", "FirstCashDone"};

  // A world-space canvas drawn on top: the arrow that hangs over the target.
  platform::Ref<platform::GameObject> marker;
  // The HUD line saying what to do.
  platform::Ref<platform::Text> caption;
  std::string pickupText = "PICK UP A HAIR PIECE";
  std::string dyeText = "BRING IT TO A DYE MACHINE";
  std::string takeText = "TAKE THE COLOURED HAIR";
  std::string serveText = "GIVE IT TO A CUSTOMER";
  std::string cashText = "COLLECT THE CASH";
  float height = 2.6f;       // world units over the target
  float markerSize = 120;    // on screen, canvas units
  float bobHeight = 24;      // canvas units
  float bobSeconds = 0.45f;  // one way
  int32_t onlyOnLevel = 1;

  template <class F>
  static void Declare(F& f) {
    f.Field("marker", &FirstLoopHints::marker);
    f.Field("caption", &FirstLoopHints::caption);
    f.Field("pickupText", &FirstLoopHints::pickupText);
    f.Field("dyeText", &FirstLoopHints::dyeText);
    f.Field("takeText", &FirstLoopHints::takeText);
    f.Field("serveText", &FirstLoopHints::serveText);
    f.Field("cashText", &FirstLoopHints::cashText);
    f.Field("height", &FirstLoopHints::height);
    f.Field("markerSize", &FirstLoopHints::markerSize);
    f.Field("bobHeight", &FirstLoopHints::bobHeight);
    f.Field("bobSeconds", &FirstLoopHints::bobSeconds);
    f.Field("onlyOnLevel", &FirstLoopHints::onlyOnLevel);
  }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // The first lesson not yet learnt.
  static Step NextStep();
  // The lesson on show (Done: none), and what it points at.
  Step Showing() const { return showing_; }
  platform::GameObject* Target() const { return target_.Get(); }

 private:
  static void Learnt(Step step);
  bool Wanted() const;
  // What the arrow should point at for step, and the line to show; null: nothing yet.
  platform::GameObject* FindTarget(Step step, const std::string*& text) const;
  void Show(Step step, platform::GameObject& target, const std::string& text);
  void Hide();

  bool started_ = false;
  bool ended_ = false;
  Step showing_ = Step::Done;
  platform::Ref<platform::GameObject> target_;
  float clock_ = 0;
};

}  // namespace salon
