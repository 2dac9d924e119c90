// The camera on every screen shape: machines, tables, queue spots, the belt and the bin in
// the picture, and the player with them wherever it walks, also after a quarter turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameRun.h"
#include "customers/QueueController.h"
#include "customers/TableController.h"
#include "platform/base/Screen.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "player/CollectableSpawner.h"
#include "player/PlayerController.h"
#include "player/TrashController.h"
#include "scenery/Rotator.h"
#include "stations/HairPainter.h"

using platform::GameObject;
using platform::Vec3;
using testsupport::GameRun;

namespace {

struct ScreenSize {
  const char* name;
  int width, height;
};
// Phones from 9:16 to 9:21, the narrow window the issue was seen in, and a 3:4 tablet.
const ScreenSize kScreens[] = {{"9:16", 1080, 1920},
                               {"9:19.5", 1080, 2340},
                               {"9:21", 1080, 2520},
                               {"443x960", 443, 960},
                               {"3:4", 1536, 2048}};

// Sets the screen for one test and puts the reference size back after it.
class ScreenShape {
 public:
  explicit ScreenShape(const ScreenSize& s) { platform::Screen::SetPixelSize(s.width, s.height); }
  ~ScreenShape() { platform::Screen::SetPixelSize(1080, 1920); }
  ScreenShape(const ScreenShape&) = delete;
  ScreenShape& operator=(const ScreenShape&) = delete;
};

// What must be seen, by name: points of the stations' own bodies, not their framing boxes.
struct Sight {
  std::string what;
  Vec3 point;
};

void AddBox(std::vector<Sight>& sights, const std::string& what, const Vec3& low,
            const Vec3& high) {
  for (int i = 0; i < 8; ++i)
    sights.push_back(
        {what, {(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z}});
}
void AddPillar(std::vector<Sight>& sights, const std::string& what, const Vec3& foot,
               float height) {
  sights.push_back({what, foot});
  sights.push_back({what, foot + Vec3(0, height, 0)});
}

std::vector<Sight> SalonSights(GameRun& run) {
  std::vector<Sight> sights;
  for (const salon::HairPainter* machine : run.Scene().FindObjectsOfType<salon::HairPainter>()) {
    const GameObject& body = machine->Owner();
    for (const platform::Collider* c : body.GetComponents<platform::Collider>())
      if (!c->isTrigger) AddBox(sights, body.Name(), c->WorldBounds().min, c->WorldBounds().max);
  }
  for (const salon::TableController* table :
       run.Scene().FindObjectsOfType<salon::TableController>()) {
    const GameObject& t = table->Owner();
    // The chair with its customer's head, the desk with its mirror, the zone's ring.
    AddPillar(sights, t.Name() + " chair", t.Position(), 2.4f);
    if (const GameObject* desk = t.Find("Station"))
      AddPillar(sights, t.Name() + " desk", desk->Position(), 2.0f);
    if (const GameObject* zone = t.Find("Zone"))
      AddPillar(sights, t.Name() + " zone", zone->Position(), 0);
  }
  for (const salon::QueueController* queue :
       run.Scene().FindObjectsOfType<salon::QueueController>())
    for (const auto& spot : queue->queuePoints)
      if (spot) AddPillar(sights, "queue " + spot->Name(), spot->Position(), 2.4f);
  if (const auto* bin = salon::TrashController::Instance())
    AddPillar(sights, "bin", bin->Owner().Position(), 1.2f);
  if (const auto* spawner = salon::CollectableSpawner::Instance())
    AddPillar(sights, "belt head", spawner->Owner().Position(), 1.5f);
  return sights;
}

// In the picture: in front of the camera and inside the screen, under the HUD's top band.
void ExpectInPicture(const std::vector<Sight>& sights, const std::string& where) {
  const platform::Camera* camera = platform::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const platform::Vec2 canvas = platform::Screen::CanvasSize();
  for (const Sight& s : sights) {
    const Vec3 p = camera->WorldToScreenPoint(s.point);
    EXPECT_GT(p.z, 0) << where << ": " << s.what;
    EXPECT_GE(p.x, 0) << where << ": " << s.what << " cut off at the left";
    EXPECT_LE(p.x, canvas.x) << where << ": " << s.what << " cut off at the right";
    EXPECT_GE(p.y, 0) << where << ": " << s.what << " cut off at the bottom";
    EXPECT_LE(p.y, canvas.y * 0.9f) << where << ": " << s.what << " under the top of the HUD";
  }
}

}  // namespace

TEST(CameraFraming, EveryStationIsInThePictureOnEveryScreen) {
  for (const char* level : {"Level01", "Level04", "Level10"})
    for (const ScreenSize& screen : kScreens) {
      ScreenShape shape(screen);
      GameRun run(level);
      run.RunFor(0.1);
      const std::vector<Sight> sights = SalonSights(run);
      ASSERT_GT(sights.size(), 20u);
      ExpectInPicture(sights, std::string(level) + " at " + screen.name);
    }
}

TEST(CameraFraming, ThePlayerStaysInThePictureWhereverItWalks) {
  // Into each corner of the salon and along its edges, eight seconds each way.
  const char* const walk =
      "0.1 tap 540 900\n"
      "0.5 joystick -1 -1\n8.5 joystick 1 -1\n16.5 joystick 1 1\n24.5 joystick -1 1\n"
      "32.5 joystick -1 0\n40.5 joystick 0 -1\n48.5 joystick 1 0\n56.5 joystick 0 1\n";
  for (const ScreenSize& screen : {kScreens[2], kScreens[4]}) {
    ScreenShape shape(screen);
    GameRun run("Level10", walk);
    for (double t = 8.4; t < 64; t += 8) {
      run.RunUntil(t);
      const GameObject& player = salon::PlayerController::Instance()->Owner();
      std::vector<Sight> sights;
      AddPillar(sights, "player", player.Position(), 2.1f);
      ExpectInPicture(sights, std::string(screen.name) + " at " + std::to_string(t) + " s");
    }
  }
}

TEST(CameraFraming, AQuarterTurnKeepsTheSalonInThePicture) {
  ScreenShape shape(kScreens[0]);
  GameRun run("Level10");
  run.RunFor(0.1);
  GameObject* origin = salon::Rotator::Instance()->_cameraOriginRef.Get();
  ASSERT_NE(origin, nullptr);
  const Vec3 before = platform::Camera::Main()->Owner().Position();
  salon::Rotator::RotateObjectLeft(*origin, Vec3(0, 1, 0));
  run.RunFor(1.5);
  EXPECT_GT(glm::distance(platform::Camera::Main()->Owner().Position(), before), 1.0f);
  ExpectInPicture(SalonSights(run), "after a quarter turn");
}
