// HairManager: the level's catalogue of hair styles. Before the first frame it picks the
// styles the level offers; it deals them to the conveyor's pieces in passes (each offered
// style once before any comes again) and, independently, draws each customer's wished style.
// A style index is a position in `hairs`.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "platform/scene/GameObject.h"

namespace salon {

class HairManager : public Singleton<HairManager> {
  SALON_COMPONENT(HairManager)
 public:
  // The catalogue; only its size N (the number of styles) matters.
  std::vector<platform::Ref<platform::GameObject>> hairs;
  // The offered style indices, ascending after start-up.
  std::vector<int32_t> choosenHair;
  // Styles still to be dealt in the present pass.
  std::vector<int32_t> unEvenHair;
  // How many styles the level offers, 1..N.
  int32_t hairAmount = 1;

  template <class F>
  static void Declare(F& f) {
    f.Field("hairs", &HairManager::hairs);
    f.Field("choosenHair", &HairManager::choosenHair);
    f.Field("unEvenHair", &HairManager::unEvenHair);
    f.Field("hairAmount", &HairManager::hairAmount);
  }

  void Start() override;

  // The next style for a freshly made piece.
  int32_t GetCustomersIndex();
  // A customer's wished style.
  int32_t GetHairIndex() const;
  // N, the catalogue size.
  int32_t GetHairAmount() const { return static_cast<int32_t>(hairs.size()); }
};

}  // namespace salon
