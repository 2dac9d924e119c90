// DetectPlayer: the floor zone in front of a station (a dye machine or a salon table) with its
// fill bar. A player who walks in carrying something the station accepts arms the zone;
// standing still then fills the bar over steadyTime seconds and, once it is full, the piece
// passes from the player to the station. A machine holding a finished piece hands it to an
// empty-handed player at once. This is the one place that decides those hand-overs.
#pragma once

#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

#include "customers/TableController.h"

namespace salon {

class HairPainter;
class CanvasPainter;

class DetectPlayer : public platform::Component {
  SALON_COMPONENT(DetectPlayer)
 public:
  // The machine this zone serves (set by the machine before its first frame), or none.
  platform::Ref<HairPainter> hairPainter;
  // The table this zone serves (set by the table when it is created), or none.
  platform::Ref<TableController> tableController;
  // Armed: the player is inside with something the station accepts.
  bool playerTriggered = false;
  // Seconds the player has stood still while the zone was armed.
  float counter = 0;
  // Seconds of standing still a hand-over needs; also how long the bar takes to fill.
  float steadyTime = 2;
  platform::Ref<platform::CharacterMover> characterController;
  // Switched off: the station is busy or has nothing to take; the player is ignored.
  bool isIdle = false;
  // The image on the descendant marked FillBarRef; fill 0 empty, 1 full.
  platform::Ref<platform::Image> fillBar;
  bool fillingBar = false;
  // A machine zone's paint display.
  platform::Ref<CanvasPainter> _canvasPainter;

  template <class F>
  static void Declare(F& f) {
    f.Field("hairPainter", &DetectPlayer::hairPainter);
    f.Field("tableController", &DetectPlayer::tableController);
    f.Field("playerTriggered", &DetectPlayer::playerTriggered);
    f.Field("counter", &DetectPlayer::counter);
    f.Field("steadyTime", &DetectPlayer::steadyTime);
    f.Field("characterController", &DetectPlayer::characterController);
    f.Field("isIdle", &DetectPlayer::isIdle);
    f.Field("fillBar", &DetectPlayer::fillBar);
    f.Field("fillingBar", &DetectPlayer::fillingBar);
    f.Field("_canvasPainter", &DetectPlayer::_canvasPainter);
    f.Method("Release", &DetectPlayer::Release);
  }

  void Awake() override;
  void Update() override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  // The table's customer has left: switch the zone off and empty the bar.
  void Release();
  // Switches the zone off (true) or on (false).
  void Hold(bool status) { isIdle = status; }

 private:
  void ResetFill();
  void StartFill();
  void HandOver();
};

}  // namespace salon
