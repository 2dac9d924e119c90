// The HUD keeps to its bands: on phones from 9:16 to 9:21 nothing of the salon's play (the
// tables with their customers' heads, the machines, the queue, the belt and the bin) lies
// under the top band or the turn buttons, the bands stay inside the safe area, and wish
// bubbles are kept below the top band.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameRun.h"
#include "core/UIManager.h"
#include "customers/QueueController.h"
#include "customers/TableController.h"
#include "customers/WishBubbleLayout.h"
#include "platform/base/Screen.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "player/TrashController.h"
#include "stations/HairPainter.h"

using platform::GameObject;
using platform::Rect;
using platform::Vec2;
using platform::Vec3;
using testsupport::GameRun;

namespace {

struct Screenful {
  const char* name;
  int width, height;
};

Rect RectOf(GameRun& run, const std::string& path) {
  const GameObject* object = run.Scene().FindByPath(path);
  EXPECT_NE(object, nullptr) << path;
  return object ? object->GetComponent<platform::RectTransform>()->ScreenRect() : Rect{};
}

}  // namespace

TEST(HudLayout, NothingOfPlayLiesUnderTheBandsOnAnyPhone) {
  const Screenful screens[] = {{"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"9:21", 1080, 2520}};
  const char* levels[] = {"Level01", "Level05", "Level10"};
  for (const Screenful& screen : screens)
    for (const char* level : levels) {
      SCOPED_TRACE(std::string(screen.name) + " " + level);
      platform::Screen::SetPixelSize(screen.width, screen.height);
      GameRun run(level, "0.5 tap 540 1250\n");
      ASSERT_TRUE(run.started);
      run.RunUntil(1.0);  // started: the turn buttons are out
      const Vec2 canvas = platform::Screen::CanvasSize();
      const platform::Screen::Insets insets = platform::Screen::SafeInsets();
      const std::string hud = "LevelFrame/HUD/mainMenu/";
      const std::vector<Rect> bands = {RectOf(run, hud + "TopBar"),
                                       RectOf(run, hud + "Rotator/turnLeft"),
                                       RectOf(run, hud + "Rotator/turnRight")};
      for (const Rect& band : bands) {
        EXPECT_GE(band.min.y, insets.bottom - 0.5f);
        EXPECT_LE(band.Max().y, canvas.y - insets.top + 0.5f);
      }
      // What the player must see: tables and the heads of those seated there, the machines,
      // the queue's spots, and the bin.
      std::vector<std::pair<std::string, Vec3>> play;
      for (const auto* table : run.Scene().FindObjectsOfType<salon::TableController>())
        play.push_back({table->Owner().Path(), table->chair->Position() + Vec3(0, 2.3f, 0)});
      for (const auto* machine : run.Scene().FindObjectsOfType<salon::HairPainter>())
        play.push_back({machine->Owner().Path(), machine->Owner().Position() + Vec3(0, 2.6f, 0)});
      for (const auto* queue : run.Scene().FindObjectsOfType<salon::QueueController>())
        for (const auto& spot : queue->queuePoints)
          if (spot) play.push_back({spot->Path(), spot->Position() + Vec3(0, 2.0f, 0)});
      if (const auto* bin = salon::TrashController::Instance())
        play.push_back({bin->Owner().Path(), bin->Owner().Position()});
      const platform::Camera& camera = *platform::Camera::Main();
      for (const auto& [what, where] : play) {
        const Vec2 onScreen(camera.WorldToScreenPoint(where));
        const bool inView =
            onScreen.x >= 0 && onScreen.x <= canvas.x && onScreen.y >= 0 && onScreen.y <= canvas.y;
        if (!inView) continue;  // the camera's framing is its own matter
        for (const Rect& band : bands) EXPECT_FALSE(band.Contains(onScreen)) << what;
      }
      // Bubbles keep below the top band.
      const auto* customerTemplate = run.engine->Assets().Prototypes().FindByName("WishBubble");
      const auto* layout =
          customerTemplate ? customerTemplate->GetComponent<salon::WishBubbleLayout>() : nullptr;
      ASSERT_NE(layout, nullptr);
      EXPECT_LE(canvas.y - insets.top - layout->topMargin, bands[0].min.y + 0.5f);
    }
  platform::Screen::SetPixelSize(1080, 1920);
}
