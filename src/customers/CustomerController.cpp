/*
 * Carries one customer through a visit, from its walks to its reaction and the way out. A table's
 * MoveTo records the table, Update reports the arrival to it, SetHair judges the delivered piece,
 * and DropMoney starts the walk to the drop point. Throw reads the hairStatus that SetHair left
 * behind, so SetHair must come first for a served customer. The paying exit runs through
 * ThrowMoney into EndMove, while the animation controller's GameEndMove calls EndMove directly.
 */
#include "customers/CustomerController.h"

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "core/Helper.h"
#include "core/SceneMarkers.h"
#include "customers/AnimationController.h"
#include "customers/CustomerGenerator.h"
#include "customers/NavMeshController.h"
#include "customers/TableController.h"
#include "economy/Money.h"
#include "platform/base/Random.h"
#include "platform/scene/Bind.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "player/Collectable.h"
#include "settings/AudioManager.h"
#include "settings/PlayFeedback.h"
#include "stations/ColorManager.h"

namespace salon {

namespace {
// A walk to a point closer than this is not worth starting.
constexpr float kMoveThreshold = 0.25f;
}  // namespace

void CustomerController::Awake() {
  if (Hair* hair = _hair.Get())
    hair->OpenBadHair();
  else
    Helper::LogError("CustomerController: no own hair (_hair)", &Owner());
  _navMeshController = Owner().GetComponent<NavMeshController>();
  _animationController = Owner().GetComponentInChildren<AnimationController>(true);
}

void CustomerController::Update() {
  if (!arrivedChair) return;
  // Lowered before the table is told, so one arrival sets customerReady once and a later change by
  // the table is not overwritten on the next frame.
  arrivedChair = false;
  if (TableController* table = _tableController.Get()) table->customerReady = true;
}

void CustomerController::MoveTo(platform::GameObject& target) {
  if (glm::distance(target.Position(), Owner().Position()) <= kMoveThreshold) return;
  if (NavMeshController* navigation = _navMeshController.Get()) navigation->Move(target);
}

void CustomerController::MoveTo(platform::GameObject& target, TableController& tableController) {
  // A skipped walk also leaves the table unrecorded, so no arrival is reported: a target 0.2 away
  // returns here, one 0.3 away goes on. CheckTables reports scenes whose approach point is this
  // close to a queue spot.
  if (glm::distance(target.Position(), Owner().Position()) <= kMoveThreshold) return;
  _tableController = &tableController;
  if (NavMeshController* navigation = _navMeshController.Get()) navigation->Move(target, true);
}

void CustomerController::Sit() {
  if (AnimationController* animation = _animationController.Get()) animation->Sit(true);
}

void CustomerController::Stand() {
  if (AnimationController* animation = _animationController.Get()) animation->Sit(false);
  if (Hair* hair = _hair.Get()) {
    hair->Particle(Hair::Particles::Bad, false);
    hair->Particle(Hair::Particles::Good, true);
  }
}

// The verdict falls at once, but the look changes only when the piece lands half a second later.
// Style and colour are therefore copied out first, with -1 standing for a piece without Hair; the
// landing callback uses these copies and not the piece.
void CustomerController::SetHair(platform::GameObject& hair) {
  tempHair = &hair;
  const Hair* pieceHair = hair.GetComponentInChildren<Hair>(true);
  Collectable* collectable = hair.GetComponentInParent<Collectable>();
  const int32_t pieceStyle = pieceHair ? pieceHair->hairIndex : -1;
  const int32_t pieceColor = pieceHair ? pieceHair->colorIndex : -1;
  if (!pieceHair) Helper::LogError("CustomerController: the delivered piece has no Hair", &hair);
  PlayFeedback::PieceServed(pieceHair ? &pieceHair->Owner() : nullptr);

  Hair* ownHair = _hair.Get();
  // Parenting comes before the tweens below because their rotation, scale and landing point are
  // local and should be measured from the customer's own hair.
  if (ownHair) hair.SetParent(&ownHair->Owner(), true);
  // The piece can no longer be picked up; its object stays until it has landed.
  if (collectable) platform::World::Current()->Destroy(*collectable);
  // On a head the piece needs no stand.
  if (PieceStandRef* stand = hair.GetComponentInChildren<PieceStandRef>())
    stand->Owner().SetActive(false);

  platform::Tweens::LocalRotate(hair, platform::Vec3(0), 0.4f, platform::RotateMode::Shortest);
  platform::Tweens::Scale(hair, platform::Vec3(1), 0.5f);

  const HairUIController* wish = _hairUIController.Get();
  // Stays false when the piece has no Hair or there is no wish bubble; CompairHair runs only when
  // both exist. It must be decided before Served reports it on the next lines and before Throw
  // picks a reaction.
  hairStatus = pieceHair && wish && wish->CompairHair(pieceStyle, pieceColor);
  if (!wish) Helper::LogError("CustomerController: no wish bubble (_hairUIController)", &Owner());
  Helper::Log("Hair Status is", hairStatus);
  if (GameManager* game = GameManager::Instance()) game->Served(hairStatus);

  // The jump ends 0.5 s later, when the customer may be gone, so the callback holds a reference
  // and checks it instead of using this directly.
  const platform::Ref<CustomerController> self(this);
  platform::Tweens::LocalJump(hair, platform::Vec3(0, -1, 0), 1, 1, 0.5f)
      .OnComplete([self, pieceStyle, pieceColor] {
        CustomerController* customer = self.Get();
        if (!customer) return;
        Helper::Log("Hair Jump End");
        if (Hair* own = customer->_hair.Get()) {
          const ColorManager* palette = ColorManager::Instance();
          // The customer's own hair takes over the delivered style and colour here, after which
          // the flying piece is no longer needed and is destroyed. Without a ColorManager the
          // style is still switched, with a null material.
          own->SwitchHair(pieceStyle, palette ? palette->GetMaterial(pieceColor) : nullptr);
          PlayFeedback::NewHairOn(own->Owner());
        }
        if (platform::GameObject* piece = customer->tempHair.Get())
          platform::World::Current()->Destroy(*piece);
      });
}

void CustomerController::DropMoney() {
  if (HairUIController* wish = _hairUIController.Get()) wish->CloseUI();
  if (NavMeshController* navigation = _navMeshController.Get()) navigation->AgentStatus(true);
  // Leaves the parent it had before the walk starts, so the customer no longer moves along with
  // that object.
  Owner().SetParent(nullptr, true);
  GameManager* game = GameManager::Instance();
  platform::GameObject* drop = game ? game->GetDropPosition() : nullptr;
  if (drop)
    MoveTo(*drop);
  else
    Helper::LogError("CustomerController: the level has no drop position", &Owner());
  Helper::Log("Throw : Drop Money");
  // The timer starts whether or not a drop point was found, and it does not wait for the walk: a
  // customer still on its way after 2 s turns Happy while walking.
  StartRoutine(Helper::InvokeAction(platform::Bind(this,
                                                   [](CustomerController& self) {
                                                     self._states = States::Happy;
                                                     // One that already stands at its drop
                                                     // point has no walk left to notice it.
                                                     if (NavMeshController* navigation =
                                                             self._navMeshController.Get())
                                                       navigation->ReactIfArrived();
                                                   }),
                                    2.0f));
}

// Starts the reaction only. The money itself appears when the clip's event reaches ThrowMoney
// through the animation controller. hairStatus begins as false, so a customer who was given no
// piece takes the sad branch.
void CustomerController::Throw() {
  Helper::Log("Throw Status :", hairStatus);
  AnimationController* animation = _animationController.Get();
  if (hairStatus) {
    AudioManager::Play(AudioManager::Sounds::Happy);
    if (animation) animation->Throw();
  } else {
    AudioManager::Play(AudioManager::Sounds::Sad);
    if (animation) animation->Sad();
    if (HairUIController* wish = _hairUIController.Get()) wish->OpenBadEmoji();
  }
}

void CustomerController::ThrowMoney() {
  const platform::GameObject* money = moneyPrefab.Get();
  const platform::GameObject* hand = leftHandPosition.Get();
  if (!money || !hand) {
    Helper::LogError("CustomerController: no money template or hand point", &Owner());
  } else {
    platform::GameObject* copy =
        platform::World::Current()->Instantiate(*money, hand->Position(), money->LocalRotation());
    // The landing x is a world coordinate, not an offset from the customer; only z follows the
    // customer. With z at 6 and a draw of 1.3 the money lands at (1.3, 0.5, 6).
    const float x = platform::Random::Range(-2.0f, 2.0f);
    const platform::Vec3 landing(x, 0.5f, Owner().Position().z);
    // The pickup is looked up again on landing because it may have been destroyed in flight; the
    // sound plays either way. Init waits until then, so it does not run while the money is in the
    // air.
    const platform::Ref<platform::GameObject> thrown(copy);
    platform::Tweens::Jump(*copy, landing, 1, 1, 0.5f).OnComplete([thrown] {
      AudioManager::Play(AudioManager::Sounds::MoneyLand);
      if (platform::GameObject* object = thrown.Get())
        if (Money* pickup = object->GetComponent<Money>()) pickup->Init();
    });
  }
  // Outside the branch on purpose of order: a customer without a money template or hand point
  // still walks out.
  EndMove();
}

void CustomerController::EndMove() {
  const CustomerGenerator* generator = CustomerGenerator::Instance();
  platform::GameObject* end = generator ? generator->gameEndTarget.Get() : nullptr;
  if (!end) {
    Helper::LogError("CustomerController: no end point (CustomerGenerator.gameEndTarget)",
                     &Owner());
    return;
  }
  if (NavMeshController* navigation = _navMeshController.Get()) navigation->MoveOut(*end);
}

}  // namespace salon
