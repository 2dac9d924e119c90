#include "settings/PlayFeedback.h"

#include <string>

#include "platform/graphics/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "settings/HapticManager.h"

namespace salon {

using namespace platform;

void PlayFeedback::PiecePickedUp(GameObject* model) {
  PlayFeedback* feedback = Instance();
  if (!feedback) return;
  if (model) feedback->Squash(*model);
  feedback->Tick();
  feedback->onPickedUp.Invoke();
}

void PlayFeedback::PieceDyeing(GameObject* model) {
  PlayFeedback* feedback = Instance();
  if (!feedback) return;
  if (model) feedback->Squash(*model);
  feedback->Tick();
  feedback->onDyeStarted.Invoke();
}

void PlayFeedback::PieceServed(GameObject* model) {
  PlayFeedback* feedback = Instance();
  if (!feedback) return;
  if (model) feedback->Squash(*model);
  feedback->Tick();
  feedback->onServed.Invoke();
}

void PlayFeedback::NewHairOn(GameObject& hair) {
  if (PlayFeedback* feedback = Instance()) feedback->Squash(hair);
}

void PlayFeedback::MachineFinished(const std::vector<GameObject*>& parts) {
  PlayFeedback* feedback = Instance();
  if (!feedback) return;
  for (GameObject* part : parts) {
    if (!part) continue;
    // A pop starts from the rest scale, never from the middle of the last one.
    Tweens::CompleteTarget(*part);
    Tweens::PunchScale(*part, part->LocalScale() * feedback->popAmount, feedback->popSeconds, 2,
                       0.5f);
  }
}

void PlayFeedback::CashCollected(const Vec3& where, int32_t amount) {
  PlayFeedback* feedback = Instance();
  const Camera* camera = Camera::Main();
  if (!feedback || !camera) return;
  const Vec3 screen = camera->WorldToScreenPoint(where);
  if (screen.z > 0) feedback->FloatCash(screen, amount);
}

void PlayFeedback::CashTakenByPlayer() {
  if (PlayFeedback* feedback = Instance()) feedback->onCashTaken.Invoke();
}

void PlayFeedback::CoinFlying(const GameObject& coin, const Vec3& end, float seconds) {
  if (PlayFeedback* feedback = Instance()) feedback->Trail(coin, end, seconds);
}

void PlayFeedback::LandedInBin(const Vec3& where) {
  if (PlayFeedback* feedback = Instance()) feedback->Puff(where);
}

void PlayFeedback::Squash(GameObject& target) const {
  Tweens::CompleteTarget(target);
  const Vec3 rest = target.LocalScale();
  Tweens::PunchScale(target, rest * squash, squashSeconds, 2, 0.6f);
}

void PlayFeedback::Tick() const {
  if (HapticManager* haptics = HapticManager::Instance()) haptics->Play(HapticType::LightImpact);
}

void PlayFeedback::FloatCash(const Vec3& screen, int32_t amount) {
  GameObject* layer = effectsLayer.Get();
  World* world = Owner().GetWorld();
  if (!layer || !world) return;
  GameObject* pop = world->Create("CashPop", layer);
  auto* rect = pop->AddComponent<RectTransform>();
  rect->sizeDelta = {320, 110};
  auto* label = pop->AddComponent<Text>();
  label->text = "+" + std::to_string(amount);
  label->fontSize = cashTextSize;
  label->bold = true;
  label->color = cashTextColor;
  label->outline = cashTextOutline;
  pop->SetPosition({screen.x, screen.y + 40, 0});
  pop->SetLocalScale(Vec3(0.4f));
  Tweens::Scale(*pop, Vec3(1), 0.2f).SetEase(Ease::OutBack);
  Tweens::LocalMoveY(*pop, pop->LocalPosition().y + cashTextRise, cashTextSeconds)
      .SetEase(Ease::OutCubic);
  const Ref<Text> text(label);
  const Color colour = cashTextColor, outline = cashTextOutline;
  Tweens::Float(
      *label, [] { return 1.0f; },
      [text, colour, outline](float shown) {
        if (Text* t = text.Get()) {
          t->color.a = colour.a * shown;
          t->outline.a = outline.a * shown;
        }
      },
      0.0f, cashTextSeconds * 0.45f)
      .SetDelay(cashTextSeconds * 0.55f);
  world->Destroy(*pop, cashTextSeconds + 0.05f);
}

void PlayFeedback::Trail(const GameObject& coin, const Vec3& end, float seconds) {
  GameObject* layer = effectsLayer.Get();
  World* world = Owner().GetWorld();
  if (!layer || !world) return;
  for (int32_t i = 1; i <= trailLength; ++i) {
    GameObject* ghost = world->Instantiate(coin, layer);
    ghost->SetPosition(coin.Position());
    const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(trailLength + 1);
    ghost->SetLocalScale(coin.LocalScale() * (0.55f + 0.35f * fade));
    for (Image* image : ghost->GetComponentsInChildren<Image>(true)) {
      image->color.a *= 0.6f * fade;
      image->raycastTarget = false;
    }
    const Ref<GameObject> flying(ghost);
    Tweens::Move(*ghost, end, seconds)
        .SetEase(Ease::InBack)
        .SetDelay(trailSpacing * static_cast<float>(i))
        .OnComplete([flying] {
          if (GameObject* g = flying.Get())
            if (World* w = g->GetWorld()) w->Destroy(*g);
        });
  }
}

void PlayFeedback::Puff(const Vec3& where) {
  const GameObject* prototype = binPuff.Get();
  World* world = Owner().GetWorld();
  if (!prototype || !world) return;
  GameObject* puff = world->Instantiate(*prototype, where, Identity());
  world->Destroy(*puff, puffLifetime);
}

}  // namespace salon
