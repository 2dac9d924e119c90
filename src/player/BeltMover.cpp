#include "player/BeltMover.h"

#include "core/UIManager.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Bind.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"

namespace salon {

using namespace platform;

void BeltMover::Awake() {
  // The belt scrolls its own material instance so other belts and props keep still.
  if (auto* renderer = Owner().GetComponent<MeshRenderer>())
    _material = renderer->GetMaterial();
  else
    Log::Error("BeltMover: no MeshRenderer on " + Owner().Path());
}

void BeltMover::Start() {
  if (UIManager* ui = UIManager::Instance())
    ui->OnLevelStart.Add(Bind(this, &BeltMover::OnLevelStart));
}

void BeltMover::OnLevelStart() {
  gameStarted = true;
  Ref<BeltMover> self(this);
  Tweens::Float(
      *this, [self] { return self ? self->currentSpeed : 0.0f; },
      [self](float value) {
        if (self) self->currentSpeed = value;
      },
      speed, 3.0f);
}

void BeltMover::LateUpdate() {
  if (!gameStarted) return;
  Material* material = _material.Get();
  if (!material) return;
  // From the clock rather than accumulated, so the scroll never drifts with frame times.
  material->textureOffset = Vec2(material->textureOffset.x, Time::SinceStartup() * currentSpeed);
}

}  // namespace salon
