/*
 * Static hooks look up the scene's instance and hand the moment to a private helper; some also
 * raise an event. Squashes and pops tween the scale of the game's own objects, while cash numbers,
 * ghost coins and bin puffs use separate objects drawn from pools by FromPool. The hooks for those
 * pooled effects stop early when the screen is not watched, but the hooks that raise events do so
 * regardless.
 */
#include "settings/PlayFeedback.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/base/Screen.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ParticleEffect.h"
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
  // A null model skips only the squash; the tick and the event still go out.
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
    // The punch is relative to the part's own scale: at popAmount 0.18 a part of scale 2 swings by
    // 0.36.
    Tweens::PunchScale(*part, part->LocalScale() * feedback->popAmount, feedback->popSeconds, 2,
                       0.5f);
  }
}

void PlayFeedback::CashCollected(const Vec3& where, int32_t amount) {
  if (!Screen::Watched()) return;
  PlayFeedback* feedback = Instance();
  const Camera* camera = Camera::Main();
  if (!feedback || !camera) return;
  const Vec3 screen = camera->WorldToScreenPoint(where);
  // A point behind the camera has no place on the screen, so its number is dropped.
  if (screen.z > 0) feedback->FloatCash(screen, amount);
}

void PlayFeedback::CashTakenByPlayer() {
  if (PlayFeedback* feedback = Instance()) feedback->onCashTaken.Invoke();
}

void PlayFeedback::CoinFlying(const GameObject& coin, const Vec3& end, float seconds) {
  if (!Screen::Watched()) return;
  if (PlayFeedback* feedback = Instance()) feedback->Trail(coin, end, seconds);
}

void PlayFeedback::LandedInBin(const Vec3& where) {
  if (!Screen::Watched()) return;
  if (PlayFeedback* feedback = Instance()) feedback->Puff(where);
}

void PlayFeedback::Squash(GameObject& target) const {
  // Finishing a running punch first makes the scale read below the true rest scale; read in
  // mid-swing, it would become the new rest and the object would stay misshapen.
  Tweens::CompleteTarget(target);
  const Vec3 rest = target.LocalScale();
  // With the default squash, a rest scale of 2 swings by 0.7 in x and z and by -0.6 in y.
  Tweens::PunchScale(target, rest * squash, squashSeconds, 2, 0.6f);
}

void PlayFeedback::Tick() const {
  if (HapticManager* haptics = HapticManager::Instance()) haptics->Play(HapticType::LightImpact);
}

// Effects come from small pools made once and kept: a new object, or one going away, would
// make every search of the scene start over. A resting effect is scaled to nothing.
GameObject* PlayFeedback::FromPool(std::vector<Ref<GameObject>>& pool, size_t& next, size_t size,
                                   const std::function<GameObject*()>& make) {
  // Refs to objects that are gone read as empty; dropping them makes room for new ones.
  pool.erase(std::remove_if(pool.begin(), pool.end(), [](const Ref<GameObject>& r) { return !r; }),
             pool.end());
  GameObject* object = nullptr;
  // Until the pool is full each call makes an object, even if others are resting. After that they
  // are reused in turn: with 4 in the pool and next at 5, slot 1 is taken and next becomes 6.
  if (pool.size() < size) {
    object = make();
    if (object) pool.emplace_back(object);
  } else if (!pool.empty()) {
    object = pool[next++ % pool.size()].Get();
    // The object may still be moving from its last use, and the old tweens would fight the new
    // ones.
    if (object) Tweens::KillTarget(*object);
  }
  return object;
}

void PlayFeedback::FloatCash(const Vec3& screen, int32_t amount) {
  GameObject* layer = effectsLayer.Get();
  World* world = Owner().GetWorld();
  if (!layer || !world) return;
  GameObject* pop = FromPool(cashPops_, nextCashPop_, kCashPops, [&] {
    GameObject* made = world->Create("CashPop", layer);
    made->AddComponent<RectTransform>()->SetSizeDelta({320, 110});
    made->AddComponent<Text>();
    return made;
  });
  Text* label = pop ? pop->GetComponent<Text>() : nullptr;
  if (!label) return;
  // The fade is tied to the Text and not to the object, so it needs its own stop; an old fade
  // would dim the new number.
  Tweens::KillTarget(*label);
  label->text = "+" + std::to_string(amount);
  label->fontSize = cashTextSize;
  label->bold = true;
  // Also brings back the alpha that the last fade took away.
  label->color = cashTextColor;
  label->outline = cashTextOutline;
  pop->SetPosition({screen.x, screen.y + 40, 0});
  pop->SetLocalScale(Vec3(0.4f));
  Tweens::Scale(*pop, Vec3(1), 0.2f).SetEase(Ease::OutBack);
  const Ref<GameObject> shown(pop);
  // Read after SetPosition, so the rise starts from the new spot.
  Tweens::LocalMoveY(*pop, pop->LocalPosition().y + cashTextRise, cashTextSeconds)
      .SetEase(Ease::OutCubic)
      .OnComplete([shown] {
        if (GameObject* o = shown.Get()) o->SetLocalScale(Vec3(0));
      });
  const Ref<Text> text(label);
  // Each step multiplies these copies, not the label's current alpha, so the fade does not
  // compound.
  const Color colour = cashTextColor, outline = cashTextOutline;
  Tweens::Float(
      *label, [] { return 1.0f; },
      [text, colour, outline](float share) {
        if (Text* t = text.Get()) {
          t->color.a = colour.a * share;
          t->outline.a = outline.a * share;
        }
      },
      0.0f, cashTextSeconds * 0.45f)
      .SetDelay(cashTextSeconds * 0.55f);
}

void PlayFeedback::Trail(const GameObject& coin, const Vec3& end, float seconds) {
  GameObject* layer = effectsLayer.Get();
  World* world = Owner().GetWorld();
  if (!layer || !world) return;
  const Image* look = coin.GetComponent<Image>();
  for (int32_t i = 1; i <= trailLength; ++i) {
    GameObject* ghost = FromPool(ghosts_, nextGhost_, kGhosts, [&] {
      GameObject* made = world->Instantiate(coin, layer);
      // Ghosts are copies of a UI coin and must not catch presses.
      for (Image* image : made->GetComponentsInChildren<Image>(true)) image->raycastTarget = false;
      return made;
    });
    if (!ghost) return;
    // Later ghosts are fainter and smaller: with trailLength 3, fade is 0.75, 0.5 and 0.25, giving
    // alpha factors of 0.45, 0.3 and 0.15 and scale factors from about 0.81 down to 0.64.
    const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(trailLength + 1);
    if (Image* image = ghost->GetComponent<Image>(); image && look) {
      // A reused ghost still wears the look of an earlier coin.
      image->sprite = look->sprite;
      image->color = look->color;
      image->color.a *= 0.6f * fade;
    }
    ghost->SetPosition(coin.Position());
    ghost->SetLocalScale(coin.LocalScale() * (0.55f + 0.35f * fade));
    const Ref<GameObject> flying(ghost);
    // Every ghost flies for the same time but starts later, by default after 0.05, 0.1 and 0.15 s,
    // which strings them out behind the coin.
    Tweens::Move(*ghost, end, seconds)
        .SetEase(Ease::InBack)
        .SetDelay(trailSpacing * static_cast<float>(i))
        .OnComplete([flying] {
          if (GameObject* g = flying.Get()) g->SetLocalScale(Vec3(0));
        });
  }
}

void PlayFeedback::Puff(const Vec3& where) {
  const GameObject* prototype = binPuff.Get();
  World* world = Owner().GetWorld();
  if (!prototype || !world) return;
  GameObject* puff = FromPool(puffs_, nextPuff_, kPuffs,
                              [&] { return world->Instantiate(*prototype, where, Identity()); });
  if (!puff) return;
  // A reused puff still stands where it last played.
  puff->SetPosition(where);
  if (auto* effect = puff->GetComponent<ParticleEffect>()) effect->Play();
}

}  // namespace salon
