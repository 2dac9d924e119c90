// Shared pieces of the stations' tests: the dye-machine scene (two machines, a bare table
// stand, the player and one piece on the floor), the player steered by the scripted stick,
// and pieces made from the shipped template.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/GameRun.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "player/Collectable.h"
#include "player/Hair.h"
#include "player/PlayerController.h"
#include "stations/CanvasPainter.h"
#include "stations/ColorManager.h"
#include "stations/DetectPlayer.h"
#include "stations/HairPainter.h"

namespace stationtest {

using platform::GameObject;
using platform::Vec3;
using salon::DetectPlayer;
using salon::HairPainter;
using Carry = salon::PlayerController::Status;
using Printer = salon::HairPainter::PrinterStatus;

inline constexpr const char* kScene = "scenes/tests/StationDye.json";
// The first press starts the level; the player may walk from 0.4 s on.
inline constexpr const char* kStart = "0.1 tap 540 900\n";
inline constexpr double kWalking = 0.5;

// Standing spots: inside machine A's zone, machine B's, the table stand's, and clear of all.
inline const Vec3 kInA{0, 0, 5.6f};
inline const Vec3 kInB{5, 0, 5.6f};
inline const Vec3 kInTable{-5, 0, 5.6f};
inline const Vec3 kAway{0, 0, -3};

class StationRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.started);
    run.RunUntil(kWalking);
  }
  void TearDown() override { platform::Input::SetScriptedJoystick(std::nullopt); }

  salon::PlayerController& Player() { return *salon::PlayerController::Instance(); }
  HairPainter& Machine(const char* name) { return *run.Find(name)->GetComponent<HairPainter>(); }
  HairPainter& A() { return Machine("DyeMachineA"); }
  HairPainter& B() { return Machine("DyeMachineB"); }
  DetectPlayer& ZoneOf(HairPainter& machine) { return *machine._detectPlayer; }
  DetectPlayer& TableZone() {
    return *run.Scene().FindByPath("TableStand/Zone")->GetComponent<DetectPlayer>();
  }

  void Stand(const Vec3& spot) {
    Steer(0, 0);
    Player().Owner().SetPosition(spot);
  }
  void Steer(float x, float z) { platform::Input::SetScriptedJoystick(platform::Vec2(x, z)); }

  // A fresh piece showing its first style, carried by the player as given.
  GameObject& GivePiece(Carry state, int32_t colorIndex = 0) {
    std::vector<platform::LoadError> errors;
    GameObject* prototype = run.engine->Assets().Template("HairPiece", errors);
    GameObject& piece = *run.Scene().Instantiate(*prototype, Vec3(0, 1, -8), platform::Identity());
    GameObject* variant = piece.Find("Model/GoodHair")->GetChild(0);
    variant->SetActive(true);
    auto& collectable = *piece.GetComponent<salon::Collectable>();
    collectable.notColoredHair = variant;
    collectable.isCollected = true;
    collectable._hair->colorIndex = colorIndex;
    if (state != Carry::collecting) Player().Carry(piece, state == Carry::hairWithColor);
    return piece;
  }

  // Runs frame by frame until the condition holds (or the time is up); the game time then.
  double RunUntilTrue(const std::function<bool()>& condition, double limit) {
    const double end = platform::Time::NowPrecise() + limit;
    while (!condition() && platform::Time::NowPrecise() < end) run.RunFor(1.0 / 60.0);
    return platform::Time::NowPrecise();
  }

  // Brings an uncoloured piece to the machine and waits for the hand-over; its game time.
  double HandOverTo(HairPainter& machine, const Vec3& spot) {
    GivePiece(Carry::hairNoColor);
    Stand(spot);
    return RunUntilTrue([&] { return machine._printerStatus == Printer::Painting; }, 4);
  }

  testsupport::GameRun run{kScene, kStart};
};

}  // namespace stationtest
