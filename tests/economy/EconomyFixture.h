// Shared pieces of the economy tests: the conveyor line with the cash counter and the success
// screen's panels, bills made from the shipped template, and the amounts the log reports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameRun.h"
#include "core/UIManager.h"
#include "economy/CollectableUIManager.h"
#include "economy/Money.h"
#include "economy/ProfitController.h"
#include "platform/scene/World.h"

namespace economytest {

using platform::GameObject;
using platform::Vec3;

inline constexpr const char* kLine = "scenes/tests/EconomyPickups.json";
// A press on the salon floor starts the level.
inline constexpr const char* kStart = "0.1 tap 540 900\n";

inline salon::CollectableUIManager& Counter() {
  salon::CollectableUIManager* counter = salon::CollectableUIManager::Instance();
  EXPECT_NE(counter, nullptr);
  return *counter;
}

inline std::string CashLabel() {
  return Counter().text->text;
}

// A bill from the shipped template, as a customer leaves it where its throw landed.
inline salon::Money& NewMoney(testsupport::GameRun& run, const Vec3& at) {
  std::vector<platform::LoadError> errors;
  GameObject* prototype = run.engine->Assets().Template("Money", errors);
  EXPECT_TRUE(errors.empty());
  GameObject* bill = run.Scene().Instantiate(*prototype, at, platform::Identity());
  return *bill->GetComponent<salon::Money>();
}

// The amounts of the "Collect N" lines, in order.
inline std::vector<int> CollectedAmounts(const testsupport::GameRun& run) {
  std::vector<int> amounts;
  for (const auto& line : run.lines)
    if (line.message.rfind("Collect ", 0) == 0)
      amounts.push_back(std::stoi(line.message.substr(8)));
  return amounts;
}

inline int Sum(const std::vector<int>& values) {
  int sum = 0;
  for (int v : values) sum += v;
  return sum;
}

}  // namespace economytest
