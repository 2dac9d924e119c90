// GameManager: sizes the level and decides when it is won. Before the first frame it hands
// the level's machine, table and customer amounts to the parts that build them; during play
// it counts finished customers and declares success with the last one. It also keeps the
// day's tally of how customers were served, for the bot's report and other tools.
#pragma once

#include <vector>

#include "core/Singleton.h"

namespace salon {

class GameManager : public Singleton<GameManager> {
  SALON_COMPONENT(GameManager)
 public:
  std::vector<platform::Ref<platform::GameObject>> dropPositions;
  int32_t hairPainterAmount = 1;
  int32_t hairDressTableAmount = 1;
  int32_t customerSpawnAmount = 5;
  int32_t finishedCustomer = 0;
  // Customers handed a piece with the wished style and colour, with another piece, and those
  // whose patience ran out before anyone came.
  int32_t servedWell = 0;
  int32_t servedBadly = 0;
  int32_t leftUnserved = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("dropPositions", &GameManager::dropPositions);
    f.Field("hairPainterAmount", &GameManager::hairPainterAmount);
    f.Field("hairDressTableAmount", &GameManager::hairDressTableAmount);
    f.Field("customerSpawnAmount", &GameManager::customerSpawnAmount);
    f.Field("finishedCustomer", &GameManager::finishedCustomer);
    f.Field("servedWell", &GameManager::servedWell);
    f.Field("servedBadly", &GameManager::servedBadly);
    f.Field("leftUnserved", &GameManager::leftUnserved);
    f.Method("Finished", &GameManager::Finished);
  }

  // Tables in use are kept within 1..3.
  static int32_t ClampTableAmount(int32_t amount);

  void Start() override;
  // A customer has walked out, served or not.
  void Finished();
  // A customer was handed a piece (matching its wish or not), or left its table unserved.
  void Served(bool wished);
  void LeftUnserved();
  // One of the drop points, chosen at random; null when the level has none.
  platform::GameObject* GetDropPosition() const;
};

}  // namespace salon
