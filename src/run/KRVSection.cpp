#include "run/KRVSection.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "run/GameTags.h"

namespace Korvanta {

namespace {
const Engine::MessageId kAddScore = Engine::MessageId::Of("AddScore");
}

// Walks the walls with a counter that restarts after each hatch and section pair. With hatchSize 2
// and sectionSize 4, walls 0, 1, 6 and 7 are switched off.
void KRVSection::SimetricMultiHatch(int hatchSize, int sectionSize, int rotation) {
  int i = 0;
  for (int k = 0; k < kWallCount && k < static_cast<int>(walls.size()); ++k) {
    if (i < hatchSize) {
      if (walls[k]) walls[k]->SetActive(false);
    } else if (i == hatchSize + sectionSize - 1) {
      // The increment below turns -1 into 0, so the next wall begins a new hatch.
      i = -1;
    }
    ++i;
  }
  Engine::Vec3 f = transform().forward();
  float r = static_cast<float>(rotation);
  transform().SetEulerAngles(Engine::Vec3(f.x * r, f.y * r, f.z * r));
  // Read back from the transform, so it has the same range as the angles Update compares it with.
  beginRotation = ZAngle();
}

void KRVSection::Rotate(int speed, int direction) {
  rotate = true;
  rotateSpeed = speed;
  rotateDirection = direction;
}

void KRVSection::TwoWayRotate(int speed, int direction, int rotation) {
  rotateSpeed = speed;
  rotateDirection = direction;
  rotate = true;
  twoWayRotate = true;
  twoWayRotateRotation = rotation;
}

void KRVSection::PauseRotate(int speed, int direction, int rotation) {
  rotateSpeed = speed;
  rotateDirection = direction;
  rotate = true;
  pauseRotate = true;
  pauseRotateRotation = static_cast<float>(rotation);
}

float KRVSection::ZAngle() const { return Engine::Math::EulerAngleZ(transform().rotation()); }

void KRVSection::Update() {
  if (!fixedStep) Turn(world().deltaTime());
}

void KRVSection::FixedUpdate() {
  if (fixedStep) Turn(world().deltaTime());
}

void KRVSection::Turn(float dt) {
  if (rotate) {
    transform().RotateAround(Engine::Vec3(0, 0, 0), Engine::Vec3(0, 0, static_cast<float>(rotateDirection)),
                             dt * static_cast<float>(rotateSpeed));
  }
  // Raw angles, not unwrapped: a turn across 0 makes d jump to nearly 360, which the motions
  // below rely on (a pausing ring stops, a swinging one turns on past 180).
  if (pauseRotate) {
    float d = std::abs(ZAngle() - beginRotation);
    if (d >= pauseRotateRotation) rotate = false;
  }
  if (twoWayRotate) {
    float z = ZAngle();
    float d = std::abs(z - beginRotation);
    if (d < 180 && d >= static_cast<float>(twoWayRotateRotation)) {
      beginRotation = z;
      rotateDirection = -rotateDirection;
    }
  }
}

void KRVSection::OnTriggerEnter(Engine::Collider& other) {
  if (!other.gameObject()->CompareTag(Tags::Player)) return;
  if (auto* controller = world().FindWithTag(Tags::GameController)) controller->SendMessage(kAddScore);
}

}  // namespace Korvanta
