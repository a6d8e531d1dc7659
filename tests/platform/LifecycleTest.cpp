#include <gtest/gtest.h>

#include <string>

#include "platform/GameObject.h"
#include "platform/World.h"

using namespace Engine;

namespace {
struct Probe : Component {
  Probe() : Component(kUpdate | kFixedUpdate) {}
  std::string* log;
  void Awake() override { *log += "A"; }
  void OnEnable() override { *log += "E"; }
  void Start() override { *log += "S"; }
  void FixedUpdate() override { *log += "f"; }
  void Update() override { *log += "u"; }
  void OnDisable() override { *log += "D"; }
  void OnDestroy() override { *log += "X"; }
};
}  // namespace

TEST(Lifecycle, RunsInTheEngineOrder) {
  World w;
  std::string log;
  {
    World::BuildScope scope(w);
    auto* go = w.CreateObject("probe");
    go->AddComponent<Probe>()->log = &log;
    EXPECT_EQ(log, "");  // fields are set before Awake
  }
  EXPECT_EQ(log, "AE");
  w.Step(0.02f);  // one physics step, then the frame
  EXPECT_EQ(log, "AESfu");
  w.Step(0.01f);  // no step this frame
  EXPECT_EQ(log, "AESfuu");
  auto* go = w.roots().front();
  go->SetActive(false);
  EXPECT_EQ(log, "AESfuuD");
  w.Step(0.02f);
  EXPECT_EQ(log, "AESfuuD");
  go->SetActive(true);
  w.Destroy(go);
  EXPECT_EQ(log, "AESfuuDE");
  w.Step(0.01f);  // 0.01 left over earlier, so one step falls in this frame
  EXPECT_EQ(log, "AESfuuDEfuDX");  // still there for the rest of the frame
  EXPECT_EQ(w.ObjectCount(), 0u);
}
