// The section series: which pattern each new ring gets. A series runs for three to five rings
// that share one opening layout, then the game switches to another series.

#include "engine/GameObject.h"
#include "engine/World.h"
#include "run/KRVGameController.h"
#include "run/KRVSection.h"

namespace Korvanta {

using Series = KRVGameController::SectionGenerationSeries;

// Each pair adds up to a divisor of twelve, so a layout fits the ring a whole number of times: {2,
// 1} takes 3 walls and fits four times, while {2, 10} fills the ring once and leaves a single
// opening.
void KRVGameController::FillLayoutTables() {
  // CreateSection draws an index from this list, so the order has no effect, but a series listed
  // twice would come up more often. An entry left out would be filled with value 0,
  // SimetricMultiHatch.
  SeriesList = {Series::SimetricMultiHatch,
                Series::SimetricMultiHatchMoving,
                Series::SmallHatchMoving,
                Series::simetricSmallHatchMoving,
                Series::Toggled,
                Series::ToggledMoving,
                Series::ToggledRotation,
                Series::TwoWayRotation,
                Series::PauseRotation};
  SimetricMultiHatchsections = {{3, 3}, {2, 1}, {2, 2}, {4, 2}, {2, 4}};
  simetricSmallHatch = {{5, 1}, {4, 2}};
  SmallHatchSection = {{2, 10}};
  toggledSections = {{3, 3}, {4, 2}, {2, 4}};
  toggleRotationSections = {{3, 3}, {4, 2}, {5, 1}};
  twoWayRotationSections = {{3, 3}, {4, 2}, {5, 1}};
  pauseRotationSections = {{3, 3}, {4, 2}, {2, 4}, {5, 1}, {2, 2}, {2, 1}};
}

const std::vector<KRVGameController::IntPair>& KRVGameController::LayoutsOf(Series series) const {
  switch (series) {
    case Series::SimetricMultiHatch:
    case Series::SimetricMultiHatchMoving:
      return SimetricMultiHatchsections;
    case Series::SmallHatchMoving:
      return SmallHatchSection;
    case Series::simetricSmallHatchMoving:
      return simetricSmallHatch;
    case Series::Toggled:
    case Series::ToggledMoving:
      return toggledSections;
    case Series::ToggledRotation:
      return toggleRotationSections;
    case Series::TwoWayRotation:
      return twoWayRotationSections;
    case Series::PauseRotation:
      break;
  }
  // Also catches a value outside the enum, so a reference is returned on every path.
  return pauseRotationSections;
}

int KRVGameController::RandomDirection() { return RunRandom().Range(0, 999) <= 500 ? 1 : -1; }

int KRVGameController::TurnOffsetOf(Series series) {
  auto& rnd = RunRandom();
  switch (series) {
    case Series::SimetricMultiHatch:
    case Series::SimetricMultiHatchMoving:
      return 45 * rnd.Range(0, 2);
    case Series::Toggled:
    case Series::ToggledMoving:
      // Never reduced: toggled rings keep turning a quarter further across the whole run.
      toggledRotation = prevToggledRotation + 90;
      return toggledRotation;
    case Series::SmallHatchMoving:
      return 150 + 20 * rnd.Range(-4, 0);
    case Series::simetricSmallHatchMoving:
    case Series::TwoWayRotation:
    case Series::PauseRotation:
      return 60 * rnd.Range(0, 4);
    case Series::ToggledRotation:
      return 20 * rnd.Range(0, 7);
  }
  return 0;
}

Engine::GameObject* KRVGameController::CreateSection() {
  Engine::GameObject* copy = world().Instantiate(SpawnObject);
  if (!copy) return nullptr;
  if (auto* section = copy->GetComponentInChildren<KRVSection>(true)) SetNewSection(section);
  copy->transform().SetPosition(Engine::Vec3(0, 0, sectionPosition));
  sectionCounter += 1;
  sectionPosition += currentGap;
  if (sectionCounter == nextSwitch) {
    auto& rnd = RunRandom();
    // Terminates: the list holds nine different series.
    do {
      currentSeries = SeriesList[static_cast<size_t>(rnd.Range(0, static_cast<int>(SeriesList.size()) - 1))];
    } while (currentSeries == prevSeries);
    nextSwitch = rnd.Range(3, 5);
    sectionCounter = 0;
  }
  return copy;
}

void KRVGameController::SetNewSection(KRVSection* section) {
  if (prevSeries != currentSeries) {
    const auto& layouts = LayoutsOf(currentSeries);
    selectedSection = layouts[static_cast<size_t>(RunRandom().Range(0, static_cast<int>(layouts.size()) - 1))];
  } else {
    selectedSection = prevSection;
  }
  // A daily ring turns in the physics step, so that the try does not depend on the frames.
  section->fixedStep = daily != nullptr;
  int offset = TurnOffsetOf(currentSeries);
  section->SimetricMultiHatch(selectedSection[0], selectedSection[1], offset);

  switch (currentSeries) {
    case Series::SimetricMultiHatch:
    case Series::Toggled:
      break;
    case Series::SimetricMultiHatchMoving:
      section->Rotate(30, RandomDirection());
      break;
    case Series::SmallHatchMoving: {
      // Faster flight, faster ring: 20 degrees per second for every whole 10 units of speed.
      int speed = static_cast<int>(moveSpeed) / 10 * 20;
      section->Rotate(speed, offset < 150 ? 1 : -1);
      break;
    }
    case Series::simetricSmallHatchMoving:
      section->Rotate(100, 1);
      break;
    case Series::ToggledMoving:
    case Series::ToggledRotation:
      section->Rotate(100, -prevRotationSide);
      break;
    case Series::TwoWayRotation:
      section->TwoWayRotate(70, -prevRotationSide, 60);
      break;
    case Series::PauseRotation:
      section->PauseRotate(280, RandomDirection(), 160);
      break;
  }

  prevToggledRotation = toggledRotation;
  prevSeries = currentSeries;
  prevRotationSide = -prevRotationSide;
  prevSection = selectedSection;
}

}  // namespace Korvanta
