#include "run/SectionSeries.h"

#include "engine/Random.h"

namespace Korvanta {

using Series = SectionGenerationSeries;
using Motion = RingPattern::Motion;

const std::vector<LayoutRow> SectionSeries::SimetricMultiHatchsections{{3, 3}, {2, 1}, {2, 2}, {4, 2}, {2, 4}};
const std::vector<LayoutRow> SectionSeries::simetricSmallHatch{{5, 1}, {4, 2}};
const std::vector<LayoutRow> SectionSeries::SmallHatchSection{{2, 10}};
const std::vector<LayoutRow> SectionSeries::toggledSections{{3, 3}, {4, 2}, {2, 4}};
const std::vector<LayoutRow> SectionSeries::toggleRotationSections{{3, 3}, {4, 2}, {5, 1}};
const std::vector<LayoutRow> SectionSeries::twoWayRotationSections{{3, 3}, {4, 2}, {5, 1}};
const std::vector<LayoutRow> SectionSeries::pauseRotationSections{{3, 3}, {4, 2}, {2, 4}, {5, 1}, {2, 2}, {2, 1}};

namespace {
// Either way, with a hair more chance of +1: the draw is 0..999 and +1 takes 0..500.
int RandomDirection(Engine::Random& random) { return random.Range(0, 999) <= 500 ? 1 : -1; }

template <class Table>
const auto& DrawFrom(Engine::Random& random, const Table& table) {
  return table[static_cast<size_t>(random.Range(0, static_cast<int>(table.size()) - 1))];
}
}  // namespace

const std::vector<LayoutRow>& SectionSeries::LayoutsOf(Series series) {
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
  return pauseRotationSections;
}

int SectionSeries::TurnOffset(Engine::Random& random) {
  switch (currentSeries) {
    case Series::SimetricMultiHatch:
    case Series::SimetricMultiHatchMoving:
      return 45 * random.Range(0, 2);
    case Series::Toggled:
    case Series::ToggledMoving:
      // Never reduced: toggled rings keep turning a quarter further across the whole run.
      toggledRotation = prevToggledRotation + 90;
      return toggledRotation;
    case Series::SmallHatchMoving:
      return 150 + 20 * random.Range(-4, 0);
    case Series::simetricSmallHatchMoving:
    case Series::TwoWayRotation:
    case Series::PauseRotation:
      return 60 * random.Range(0, 4);
    case Series::ToggledRotation:
      return 20 * random.Range(0, 7);
  }
  return 0;
}

RingPattern SectionSeries::Next(Engine::Random& random, float moveSpeed) {
  // All rings of one stretch share the layout of its first.
  selectedSection = prevSeries != currentSeries ? DrawFrom(random, LayoutsOf(currentSeries)) : prevSection;
  RingPattern ring;
  ring.series = currentSeries;
  ring.layout = selectedSection;
  ring.offset = TurnOffset(random);
  auto moves = [&ring](Motion motion, int speed, int direction, int rotation = 0) {
    ring.motion = motion;
    ring.speed = speed;
    ring.direction = direction;
    ring.rotation = rotation;
  };
  switch (currentSeries) {
    case Series::SimetricMultiHatch:
    case Series::Toggled:
      break;
    case Series::SimetricMultiHatchMoving:
      moves(Motion::Rotate, 30, RandomDirection(random));
      break;
    case Series::SmallHatchMoving:
      // Faster flight, faster ring: 20 degrees per second for every whole 10 units of speed;
      // it turns away from its widest offset.
      moves(Motion::Rotate, static_cast<int>(moveSpeed) / 10 * 20, ring.offset < 150 ? 1 : -1);
      break;
    case Series::simetricSmallHatchMoving:
      moves(Motion::Rotate, 100, 1);
      break;
    case Series::ToggledMoving:
    case Series::ToggledRotation:
      moves(Motion::Rotate, 100, -prevRotationSide);
      break;
    case Series::TwoWayRotation:
      moves(Motion::TwoWayRotate, 70, -prevRotationSide, 60);
      break;
    case Series::PauseRotation:
      moves(Motion::PauseRotate, 280, RandomDirection(random), 160);
      break;
  }
  prevToggledRotation = toggledRotation;
  prevSeries = currentSeries;
  prevRotationSide = -prevRotationSide;
  prevSection = selectedSection;
  return ring;
}

void SectionSeries::Placed(Engine::Random& random) {
  sectionCounter += 1;
  if (sectionCounter != nextSwitch) return;
  // Ends: the list holds nine different series.
  do currentSeries = DrawFrom(random, SeriesList);
  while (currentSeries == prevSeries);
  nextSwitch = random.Range(3, 5);
  sectionCounter = 0;
}

}  // namespace Korvanta
