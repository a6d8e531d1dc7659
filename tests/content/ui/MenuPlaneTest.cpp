// The plane in use sways over the terrain on the main menu and on the day's screen: that is where
// a player sees the plane just bought, so no button may lie over it, on any phone or window.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/Boot.h"
#include "app/Options.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The box the plane's meshes cover on the screen, in canvas points; the projection is the one
// the scene is drawn with (left-handed, the camera's vertical field of view).
Engine::Ui::Rect PlaneOnScreen(Engine::World& w, int width, int height) {
  auto* camera = Engine::Camera::Main(w);
  auto* player = w.FindWithTag("Player");
  if (!camera || !player) return {};
  Engine::Transform& t = camera->transform();
  const Engine::Vec3 eye = t.position();
  const Engine::Quat rot = t.rotation();
  const glm::mat4 view = glm::lookAtLH(eye, eye + rot * Engine::Vec3(0, 0, 1), rot * Engine::Vec3(0, 1, 0));
  const glm::mat4 projection =
      glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), static_cast<float>(width) / static_cast<float>(height),
                            camera->nearClip, camera->farClip);
  const float scale = Engine::Ui::Screen::Of(w).scale();
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  std::vector<Engine::MeshFilter*> meshes;
  player->GetComponentsInChildren(meshes);
  for (auto* filter : meshes) {
    if (!filter->mesh || !filter->GetComponent<Engine::MeshRenderer>()) continue;
    for (const Engine::Vec3& v : filter->mesh->vertices) {
      const glm::vec4 clip = projection * view * glm::vec4(filter->transform().TransformPoint(v), 1);
      if (clip.w <= 0) continue;
      const float px = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width) / scale;
      const float py = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height) / scale;
      x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
    }
  }
  if (x1 < x0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

TEST(MenuPlane, NoButtonOfTheMenuOrTheDaysScreenCoversThePlane) {
  struct Size {
    int width, height;
  } sizes[] = {{360, 640}, {540, 960}, {390, 844}, {1080, 2400}, {1440, 3200}, {800, 600}};
  for (bool day : {false, true}) {
    for (const Size& size : sizes) {
      SCOPED_TRACE(std::string(day ? "day's screen" : "menu") + " at " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      Korvanta::App::Options options;
      options.headless = true;
      options.settingsPath = ":memory:";
      // With the banner's band and a board: every button the screens can show.
      options.sets = {"ads.androidAppKey=test-app-key", "ads.loadSeconds=0.1"};
      if (day) {
        options.daily = "2027-01-02";
        options.board = "http://127.0.0.1:9";
      }
      auto game = Korvanta::App::Boot(options, std::pair{size.width, size.height});
      ASSERT_TRUE(game);
      Engine::World& w = *game->world;
      // The plane sways and bobs on the menu: look at it over a few seconds.
      int buttons = 0;
      for (int look = 0; look < 6; ++look) {
        w.StepFrames(30, kFrame);
        const Engine::Ui::Rect plane = PlaneOnScreen(w, size.width, size.height);
        ASSERT_GT(plane.width, 4.0f) << "the plane is on the screen";
        ASSERT_GT(plane.height, 1.0f);
        buttons = 0;
        for (auto& v : Engine::Ui::VisitShownElements(w)) {
          if (!v.object->GetComponent<Engine::Ui::Button>() || v.object->Path().rfind("Canvas/", 0) != 0) continue;
          ++buttons;
          EXPECT_FALSE(v.rect.Overlaps(plane))
              << v.object->Path() << " (" << v.rect.x << ", " << v.rect.y << ", " << v.rect.width << " x "
              << v.rect.height << ") covers the plane at (" << plane.x << ", " << plane.y << ", " << plane.width
              << " x " << plane.height << ")";
        }
      }
      EXPECT_GE(buttons, 4) << "PLAY, DAILY or BACK, STORE or BOARD, SETTINGS";
    }
  }
}
