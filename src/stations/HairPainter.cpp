/*
 * Takes a dye machine through its cycle: Idle, Painting while a piece is coloured, Ready until the
 * piece is taken or thrown away, then Idle again. GetHair takes the piece from the player and
 * starts a coroutine that times display, sound, effects and colour; GiveHair and DestroyHair lead
 * out of Ready. DetectPlayer reads _printerStatus to decide on hand-overs, and the coroutine
 * switches that zone back on through isIdle. SetColor has to come before the first piece, as the
 * dye is looked up by colorIndex.
 */
#include "stations/HairPainter.h"

#include <string>

#include "core/Helper.h"
#include "core/SceneMarkers.h"
#include "platform/base/Log.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "player/Collectable.h"
#include "player/Hair.h"
#include "player/PlayerController.h"
#include "settings/AudioManager.h"
#include "settings/PlayFeedback.h"
#include "stations/CanvasPainter.h"
#include "stations/ColorManager.h"
#include "stations/DetectPlayer.h"

namespace salon {

namespace {
// Times of the colouring sequence, from the hand-over.
constexpr float kPoseDelay = 0.1f;
// The waits in ColoringSequence add up: the spray starts at 1.25 s, painting ends at 5.75 s and
// the piece is ready at 6.25 s.
constexpr float kSprayStart = 1.25f;
// Longer than kPaintTime, so the quick drain of Spray(false) comes while the slow one would still
// be running.
constexpr float kSprayDuration = 5.5f;
constexpr float kPaintTime = 4.5f;
constexpr float kSprayDrain = 0.5f;
constexpr float kReadyPause = 0.1f;

// Where the held piece sits under hairTarget.
const platform::Vec3 kHeldPosition{0, -1.2f, -0.1f};

const int32_t kPaintParameter = platform::Animator::StringToHash("paint");
}  // namespace

// Until this link is made the zone knows no machine and cannot hand a piece to this one.
void HairPainter::Start() {
  if (DetectPlayer* zone = _detectPlayer.Get())
    zone->hairPainter = this;
  else
    Helper::LogError("HairPainter: no station zone (_detectPlayer) set", &Owner());
}

void HairPainter::SetColor(platform::Material* material, int32_t index) {
  Helper::Log("Set Color " + std::to_string(index));
  // Stored even when the material is missing, so the index can be set while the machine's look
  // stays unchanged.
  colorIndex = index;
  if (!material) {
    Helper::LogError("HairPainter: SetColor without a material", &Owner());
    return;
  }
  // Only the first two renderers take the colour; PopFinished uses the whole list.
  for (size_t i = 0; i < 2 && i < _renderers.size(); ++i)
    if (platform::MeshRenderer* part = _renderers[i].Get()) part->SetMaterial(material);
  if (CanvasPainter* display = _canvasPainter.Get())
    if (platform::Image* spray = display->sprayImage.Get()) spray->color = material->color;
  if (!_particleSystems.empty())
    if (platform::ParticleEffect* effect = _particleSystems[0].Get())
      effect->SetStartColor(material->color);
  // The ring on the floor in front of the machine shows its colour too.
  if (DetectPlayer* zone = _detectPlayer.Get())
    for (ZoneTintRef* tint : zone->Owner().GetComponentsInChildren<ZoneTintRef>(true)) {
      // Just the hue is taken over: the image or disc keeps its own alpha, and with it its
      // transparency.
      const platform::Color& c = material->color;
      if (platform::Image* image = tint->Owner().GetComponent<platform::Image>())
        image->color = {c.r, c.g, c.b, image->color.a};
      if (auto* disc = tint->Owner().GetComponent<platform::MeshRenderer>())
        if (platform::Material* own = disc->GetMaterial())
          own->color = {c.r, c.g, c.b, own->color.a};
    }
}

void HairPainter::GetHair() {
  Helper::Log("DP: Fill Get Hair");
  PlayerController* player = PlayerController::Instance();
  platform::GameObject* piece = player ? player->GiveHair() : nullptr;
  // The status stays Idle when nothing was handed over. DetectPlayer::HandOver tests for that
  // right after this call and then keeps the zone open.
  if (!piece) return;
  hair = piece;
  if (platform::GameObject* place = hairTarget.Get())
    piece->SetParent(place, true);
  else
    Helper::LogError("HairPainter: no hairTarget to hold the piece", &Owner());
  _printerStatus = PrinterStatus::Painting;
  const Collectable* collectable = piece->GetComponent<Collectable>();
  const Hair* model = collectable ? collectable->_hair.Get() : nullptr;
  PlayFeedback::PieceDyeing(model ? &model->Owner() : nullptr);
  // The pose starts at 0.1 s and its longest tweens take 0.5 s, so the piece sits still from 0.6
  // s, well before the spray at 1.25 s.
  StartRoutine(Helper::InvokeAction([this] { PoseHeldPiece(); }, kPoseDelay));
  StartRoutine(ColoringSequence());
}

void HairPainter::PoseHeldPiece() {
  // Fetched again because the piece may have gone during the delay.
  platform::GameObject* piece = hair.Get();
  if (!piece) return;
  platform::Tweens::Scale(*piece, platform::Vec3(1, 1, 1), 0.25f);
  platform::Log::Info("HP: Name :" + piece->Name());
  platform::Tweens::LocalJump(*piece, kHeldPosition, 2, 1, 0.5f);
  platform::Tweens::LocalRotate(*piece, platform::Vec3(0, 0, 0), 0.5f);
}

// Each part is looked up again after a wait instead of being kept in a local, since it may be
// destroyed while the routine is suspended.
platform::Routine HairPainter::ColoringSequence() {
  co_await platform::WaitSeconds{kSprayStart};
  if (CanvasPainter* display = _canvasPainter.Get()) display->Spray(true, kSprayDuration);
  AudioManager::Play(AudioManager::Sounds::Spray);
  ColorPiece();
  PlayEffect(0);
  SetPaintAnimation(true);

  co_await platform::WaitSeconds{kPaintTime};
  SetPaintAnimation(false);
  if (CanvasPainter* display = _canvasPainter.Get()) display->Spray(false, kSprayDrain);

  co_await platform::WaitSeconds{kSprayDrain};
  if (!hair) {
    // The piece went away while it was being coloured: nothing to hand back, take the next.
    Helper::LogError("HairPainter: the piece being coloured is gone", &Owner());
    _printerStatus = PrinterStatus::Idle;
    if (DetectPlayer* zone = _detectPlayer.Get()) zone->isIdle = false;
    StopEffect(0);
    co_return;
  }
  if (CanvasPainter* display = _canvasPainter.Get()) display->StartDestroy();
  // HandOver switched the zone off when the piece went in. Left off, it would ignore the player
  // and the finished piece could not be collected. No wait separates this from the change to
  // Ready, so the zone does not see one without the other.
  if (DetectPlayer* zone = _detectPlayer.Get()) zone->isIdle = false;
  _printerStatus = PrinterStatus::Ready;
  AudioManager::Play(AudioManager::Sounds::HairReady);
  StopEffect(0);
  PlayEffect(1);
  PopFinished();
  co_await platform::WaitSeconds{kReadyPause};
}

// Marks the piece with this machine's colour index and starts blending its material towards the
// dye. The index changes at once, and does so even if the dye or renderer turns out to be missing,
// while the shade takes paintDuration to arrive.
void HairPainter::ColorPiece() {
  platform::GameObject* piece = hair.Get();
  if (!piece) return;
  Collectable* collectable = piece->GetComponent<Collectable>();
  platform::GameObject* variant = collectable ? collectable->notColoredHair.Get() : nullptr;
  if (!variant) {
    Helper::LogError("HairPainter: the piece shows no style variant to colour", piece);
    return;
  }
  if (Hair* model = variant->GetComponentInParent<Hair>()) model->colorIndex = colorIndex;
  ColorManager* palette = ColorManager::Instance();
  const platform::Material* dye = palette ? palette->GetMaterial(colorIndex) : nullptr;
  platform::MeshRenderer* renderer = variant->GetComponent<platform::MeshRenderer>();
  // The variant's own renderer comes first; a child's is used only when it has none.
  if (!renderer) renderer = variant->GetComponentInChildren<platform::MeshRenderer>();
  if (!dye || !renderer) return;
  // The piece's own material instance, so no other piece sharing the material changes.
  platform::Ref<platform::Material> own(renderer->GetMaterial());
  if (!own) return;
  // The dye's pattern sets in at once; its shade follows the colour as it changes.
  own->pattern = dye->pattern;
  own->patternScale = dye->patternScale;
  own->patternColor = dye->patternColor;
  platform::Tweens::ColorTo(
      *own, [own] { return own ? own->color : platform::Color{}; },
      [own](const platform::Color& c) {
        if (own) own->color = c;
      },
      dye->color, paintDuration);
}

// Gathers the machine's renderers and the piece's model for the finishing feedback; whatever is
// missing is left out of the list.
void HairPainter::PopFinished() {
  std::vector<platform::GameObject*> parts;
  for (const platform::Ref<platform::MeshRenderer>& part : _renderers)
    if (platform::MeshRenderer* renderer = part.Get()) parts.push_back(&renderer->Owner());
  if (platform::GameObject* piece = hair.Get())
    if (const Collectable* collectable = piece->GetComponent<Collectable>())
      if (const Hair* model = collectable->_hair.Get()) parts.push_back(&model->Owner());
  PlayFeedback::MachineFinished(parts);
}

platform::GameObject* HairPainter::GiveHair() {
  _printerStatus = PrinterStatus::Idle;
  // The countdown must end here, or it would later destroy a piece the player is already carrying.
  if (CanvasPainter* display = _canvasPainter.Get()) display->StopDestroy();
  // The reference is not cleared, and the next GetHair overwrites it. It is null if the piece is
  // gone, which the caller has to handle.
  return hair.Get();
}

// Called when the display's countdown runs out. The machine is Idle at once, although the piece
// remains for another 0.5 s. Destroy is given the piece itself, so a new one put into hair
// meanwhile is not affected.
void HairPainter::DestroyHair() {
  _printerStatus = PrinterStatus::Idle;
  PlayEffect(2);
  if (platform::GameObject* piece = hair.Get())
    if (platform::World* world = piece->GetWorld()) world->Destroy(*piece, 0.5f);
}

void HairPainter::SetPaintAnimation(bool painting) {
  if (platform::Animator* animator = _animator.Get()) animator->SetBool(kPaintParameter, painting);
}

// Effect 0 plays during spraying, 1 when the piece is ready and 2 when it is thrown away. An index
// past the end or an empty slot is ignored, so a machine may have fewer effects.
void HairPainter::PlayEffect(size_t index) {
  if (index < _particleSystems.size())
    if (platform::ParticleEffect* effect = _particleSystems[index].Get()) effect->Play();
}

void HairPainter::StopEffect(size_t index) {
  if (index < _particleSystems.size())
    if (platform::ParticleEffect* effect = _particleSystems[index].Get()) effect->Stop();
}

}  // namespace salon
