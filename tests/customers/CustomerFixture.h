// Shared pieces of the customers' tests: the salon scene (one dye machine, one table, the
// queue, a drop point and the exit, the belt and the player), the tables scene (three tables
// of which the day uses two), customers and hair pieces made from the shipped templates, and
// a few ways of running frames until something happens.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../support/GameRun.h"
#include "customers/CustomerController.h"
#include "customers/CustomerGenerator.h"
#include "customers/NavMeshController.h"
#include "customers/QueueController.h"
#include "customers/TableController.h"
#include "customers/TableCounter.h"
#include "economy/Money.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/World.h"
#include "player/Collectable.h"
#include "player/Hair.h"

namespace customertest {

using platform::GameObject;
using platform::Vec3;
using salon::CustomerController;
using salon::TableController;

inline constexpr const char* kSalon = "scenes/tests/CustomerSalon.json";
inline constexpr const char* kTables = "scenes/tests/CustomerTables.json";
// The first press starts the day; OnLevelStart follows 0.2 s later.
inline constexpr const char* kStart = "0.5 tap 540 960\n";
inline constexpr double kFrame = 1.0 / 60.0;

// Runs frame by frame until the condition holds or the time is up; the game time then.
inline std::optional<double> RunUntilTrue(testsupport::GameRun& run,
                                          const std::function<bool()>& condition, double limit) {
  while (platform::Time::NowPrecise() < limit) {
    if (condition()) return platform::Time::NowPrecise();
    run.engine->Frame(kFrame);
  }
  return condition() ? std::optional<double>(platform::Time::NowPrecise()) : std::nullopt;
}

inline double Now() {
  return platform::Time::NowPrecise();
}

template <class T>
T& Component(testsupport::GameRun& run, const std::string& path) {
  GameObject* object = run.Scene().FindByPath(path);
  EXPECT_NE(object, nullptr) << path;
  T* component = object ? object->GetComponent<T>() : nullptr;
  EXPECT_NE(component, nullptr) << path;
  return *component;
}

inline GameObject& Copy(testsupport::GameRun& run, const std::string& templateName,
                        const Vec3& at) {
  std::vector<platform::LoadError> errors;
  GameObject* prototype = run.engine->Assets().Template(templateName, errors);
  EXPECT_NE(prototype, nullptr) << templateName;
  return *run.Scene().Instantiate(*prototype, at, platform::Identity());
}

// A customer standing at `at`, woken and past its first frame.
inline CustomerController& NewCustomer(testsupport::GameRun& run, const Vec3& at) {
  GameObject& customer = Copy(run, "Customer", at);
  run.RunFor(kFrame);
  return *customer.GetComponent<CustomerController>();
}

// A piece showing style `style` dyed in colour `color`, as the player would hand it over.
inline GameObject& Piece(testsupport::GameRun& run, int32_t style, int32_t color) {
  GameObject& piece = Copy(run, "HairPiece", Vec3(0, 1, -6));
  GameObject* variant = piece.Find("Model/GoodHair")->GetChild(static_cast<size_t>(style));
  variant->SetActive(true);
  auto& collectable = *piece.GetComponent<salon::Collectable>();
  collectable.notColoredHair = variant;
  collectable.isCollected = true;
  collectable._hair->hairIndex = style;
  collectable._hair->colorIndex = color;
  return piece;
}

inline float FlatDistance(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.z * d.z);
}

// Times of the log lines equal to message.
inline std::vector<double> TimesOf(const testsupport::GameRun& run, const std::string& message) {
  std::vector<double> times;
  for (const auto& line : run.lines)
    if (line.message == message) times.push_back(line.time);
  return times;
}

}  // namespace customertest
