// PlayFeedback: the little reactions that make the salon feel alive: a piece squashes and
// stretches when it is picked up or handed over (with a haptic tick, through the haptic
// setting), a machine pops when its colour is done, a collected bill sends "+13" up from
// where it lay and its coins fly to the counter in a trail, and the bin puffs when something
// lands in it.
//
// Game components call the static hooks at the moments they stand for; each hook does
// nothing in a scene without a PlayFeedback. The effects are looks only: they never draw on
// the game's random numbers and never change what the game decides. The hooks also raise
// events for the first day's lessons (FirstLoopHints).
#pragma once

#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"

namespace salon {

class PlayFeedback : public Singleton<PlayFeedback> {
  SALON_COMPONENT(PlayFeedback)
 public:
  // The HUD layer the floating numbers and the coin trail are drawn in; takes no presses.
  platform::Ref<platform::GameObject> effectsLayer;

  // Squash and stretch: the scale's swing (x and z out, y in) and how long it rings.
  platform::Vec3 squash{0.35f, -0.3f, 0.35f};
  float squashSeconds = 0.4f;
  // A machine's pop when its colour is done.
  float popAmount = 0.18f;
  float popSeconds = 0.35f;

  // The "+13" over a collected bill.
  float cashTextSize = 72;
  platform::Color cashTextColor{1.0f, 0.83f, 0.31f, 1};
  platform::Color cashTextOutline{0.23f, 0.17f, 0.31f, 1};
  float cashTextRise = 150;  // canvas units
  float cashTextSeconds = 0.9f;

  // Ghost coins behind each coin that flies to the counter.
  int32_t trailLength = 3;
  float trailSpacing = 0.05f;  // seconds between ghosts

  // Played where things land in the bin (a template with a ParticleEffect).
  platform::Ref<platform::GameObject> binPuff;
  float puffLifetime = 1.5f;

  // What the player has done, for the first day's lessons.
  platform::Event onPickedUp;    // took a piece, from the belt or a machine
  platform::Event onDyeStarted;  // gave a piece to a machine
  platform::Event onServed;      // gave a piece to a customer
  platform::Event onCashTaken;   // walked into a bill

  template <class F>
  static void Declare(F& f) {
    f.Field("effectsLayer", &PlayFeedback::effectsLayer);
    f.Field("squash", &PlayFeedback::squash);
    f.Field("squashSeconds", &PlayFeedback::squashSeconds);
    f.Field("popAmount", &PlayFeedback::popAmount);
    f.Field("popSeconds", &PlayFeedback::popSeconds);
    f.Field("cashTextSize", &PlayFeedback::cashTextSize);
    f.Field("cashTextColor", &PlayFeedback::cashTextColor);
    f.Field("cashTextOutline", &PlayFeedback::cashTextOutline);
    f.Field("cashTextRise", &PlayFeedback::cashTextRise);
    f.Field("cashTextSeconds", &PlayFeedback::cashTextSeconds);
    f.Field("trailLength", &PlayFeedback::trailLength);
    f.Field("trailSpacing", &PlayFeedback::trailSpacing);
    f.Field("binPuff", &PlayFeedback::binPuff);
    f.Field("puffLifetime", &PlayFeedback::puffLifetime);
  }

  // --- hooks, called by the game at the moment they name
  // The player took model's piece (from the belt or a machine).
  static void PiecePickedUp(platform::GameObject* model);
  // The player gave model's piece to a dye machine.
  static void PieceDyeing(platform::GameObject* model);
  // The player gave model's piece to a customer.
  static void PieceServed(platform::GameObject* model);
  // The customer's head now wears the new hair.
  static void NewHairOn(platform::GameObject& hair);
  // A machine has coloured its piece: parts of the machine and the piece pop.
  static void MachineFinished(const std::vector<platform::GameObject*>& parts);
  // A bill worth amount was collected where it lay (a world point).
  static void CashCollected(const platform::Vec3& where, int32_t amount);
  // The player walked into a bill (not the level end's sweep).
  static void CashTakenByPlayer();
  // A coin copy starts its flight of seconds to end (canvas points).
  static void CoinFlying(const platform::GameObject& coin, const platform::Vec3& end,
                         float seconds);
  // Something landed in the bin at where.
  static void LandedInBin(const platform::Vec3& where);

 private:
  void Squash(platform::GameObject& target) const;
  void Tick() const;
  void FloatCash(const platform::Vec3& screen, int32_t amount);
  void Trail(const platform::GameObject& coin, const platform::Vec3& end, float seconds);
  void Puff(const platform::Vec3& where);
};

}  // namespace salon
