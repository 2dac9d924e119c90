// HairPainter: one dye machine. It takes a piece from the player through its zone, colours it
// in the machine's colour with spray, animation and particle effects, then holds it for the
// player to take back; a finished piece left waiting too long is thrown away.
#pragma once

#include "platform/base/EnumRange.h"

#include <cstdint>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

namespace salon {

class DetectPlayer;
class CanvasPainter;

class HairPainter : public platform::Component {
  SALON_COMPONENT(HairPainter)
 public:
  enum class PrinterStatus : int32_t { Idle = 0, Painting = 1, Ready = 2 };
  SALON_ENUM_RANGE(PrinterStatus, Idle, Ready)

  // Entries 0 and 1: the machine parts that show the machine's colour.
  std::vector<platform::Ref<platform::MeshRenderer>> _renderers;
  // The machine's colour index; -1 until set-up gives it one.
  int32_t colorIndex = -1;
  // 0 painting (in the machine's colour), 1 piece finished, 2 piece thrown away.
  std::vector<platform::Ref<platform::ParticleEffect>> _particleSystems;
  // Seconds over which the piece's colour changes.
  float paintDuration = 5;
  // The piece the machine holds.
  platform::Ref<platform::GameObject> hair;
  // Where the piece sits inside the machine.
  platform::Ref<platform::GameObject> hairTarget;
  // The machine's animator, with the bool "paint".
  platform::Ref<platform::Animator> _animator;
  platform::Ref<DetectPlayer> _detectPlayer;
  PrinterStatus _printerStatus = PrinterStatus::Idle;
  platform::Ref<CanvasPainter> _canvasPainter;

  template <class F>
  static void Declare(F& f) {
    f.Field("_renderers", &HairPainter::_renderers);
    f.Field("colorIndex", &HairPainter::colorIndex);
    f.Field("_particleSystems", &HairPainter::_particleSystems);
    f.Field("paintDuration", &HairPainter::paintDuration);
    f.Field("hair", &HairPainter::hair);
    f.Field("hairTarget", &HairPainter::hairTarget);
    f.Field("_animator", &HairPainter::_animator);
    f.Field("_detectPlayer", &HairPainter::_detectPlayer);
    f.Field("_printerStatus", &HairPainter::_printerStatus);
    f.Field("_canvasPainter", &HairPainter::_canvasPainter);
    f.Method("GetHair", &HairPainter::GetHair);
    f.Method("DestroyHair", &HairPainter::DestroyHair);
  }

  void Start() override;

  // Gives the machine its colour (palette set-up).
  void SetColor(platform::Material* material, int32_t index);
  // Takes the piece from the player and starts colouring it; nothing happens when the
  // player's hands are empty.
  void GetHair();
  // Hands the finished piece out: the machine is Idle again and the countdown stops.
  platform::GameObject* GiveHair();
  // Throws the finished piece away (the countdown ran out).
  void DestroyHair();
  void SetStatus(PrinterStatus status) { _printerStatus = status; }
  int32_t GetColorIndex() const { return colorIndex; }

 private:
  platform::Routine ColoringSequence();
  void PoseHeldPiece();
  void ColorPiece();
  void SetPaintAnimation(bool painting);
  // The finished look: the machine's coloured parts and the piece pop.
  void PopFinished();
  void PlayEffect(size_t index);
  void StopEffect(size_t index);
};

}  // namespace salon
