#pragma once
// The section series: which pattern each new ring of the tunnel gets. A series runs for three to
// five rings that share one opening layout (only the turn and the motion vary), then the game
// switches to another series, never the same one twice in a row.
//
// A plain class over a random source that the caller hands in with every draw: the regular game
// passes its one seeded random source, so the draws stay in the order they always had among the
// game's other draws; a flight that must give everyone the same tunnel passes a stream of its
// own. Nothing here knows the world or the ring component; the controller applies the pattern.

#include <array>
#include <vector>

namespace Engine {
class Random;
}

namespace Korvanta {

// Values are the ones the series list is written in.
enum class SectionGenerationSeries : int {
  SimetricMultiHatch = 0,
  Toggled = 1,
  SimetricMultiHatchMoving = 2,
  SmallHatchMoving = 3,
  simetricSmallHatchMoving = 4,
  ToggledMoving = 5,
  ToggledRotation = 6,
  TwoWayRotation = 7,
  PauseRotation = 8,
};

// A layout row: (opening width, wall run), counted in walls of the twelve-wall ring.
using LayoutRow = std::array<int, 2>;

// What one ring gets: the walls it opens, how far it is turned, and how it keeps moving.
struct RingPattern {
  enum class Motion { Still, Rotate, TwoWayRotate, PauseRotate };

  SectionGenerationSeries series = SectionGenerationSeries::SimetricMultiHatch;
  LayoutRow layout{0, 0};
  int offset = 0;  // degrees; toggled rings keep adding to it, so it may exceed 360
  Motion motion = Motion::Still;
  int speed = 0;      // degrees per second
  int direction = 0;  // +1 or -1, the sign of the turn about the tunnel axis
  int rotation = 0;   // a swing's width or the angle a pausing ring stops at, in degrees

  bool operator==(const RingPattern&) const = default;
};

class SectionSeries {
 public:
  using Series = SectionGenerationSeries;

  // The series drawn from at a switch, in this order.
  static constexpr std::array<Series, 9> SeriesList{Series::SimetricMultiHatch,
                                                    Series::SimetricMultiHatchMoving,
                                                    Series::SmallHatchMoving,
                                                    Series::simetricSmallHatchMoving,
                                                    Series::Toggled,
                                                    Series::ToggledMoving,
                                                    Series::ToggledRotation,
                                                    Series::TwoWayRotation,
                                                    Series::PauseRotation};

  // The opening layouts; fixed, never empty.
  static const std::vector<LayoutRow> SimetricMultiHatchsections;
  static const std::vector<LayoutRow> simetricSmallHatch;
  static const std::vector<LayoutRow> SmallHatchSection;
  static const std::vector<LayoutRow> toggledSections;
  static const std::vector<LayoutRow> toggleRotationSections;
  static const std::vector<LayoutRow> twoWayRotationSections;
  static const std::vector<LayoutRow> pauseRotationSections;
  [[nodiscard]] static const std::vector<LayoutRow>& LayoutsOf(Series series);

  // The pattern of the next ring of `currentSeries`. A small-hatch ring turns faster the faster
  // the plane flies (`moveSpeed`, world units per second). Draws: the layout at the first ring
  // of a stretch, then the offset, then the direction where it is random.
  RingPattern Next(Engine::Random& random, float moveSpeed);
  // A ring was placed: at the end of a stretch, draws the next series (never the one just
  // played) and then the length of its stretch, three to five rings.
  void Placed(Engine::Random& random);

  // ---- The state, from a fresh scene: the first stretch is five symmetric rings.
  Series currentSeries = Series::SimetricMultiHatch;  // series of the next ring
  Series prevSeries = Series::Toggled;                // of the last ring made; differs, so the first ring draws
  int sectionCounter = 0;                             // rings made since the last switch
  int nextSwitch = 5;                                 // the switch comes when the counter reaches this
  LayoutRow selectedSection{0, 0};                    // layout of the ring being made
  LayoutRow prevSection{0, 0};                        // layout of the last ring made
  int toggledRotation = 0;                            // offset of the toggled ring being made
  int prevToggledRotation = 0;                        // offset of the last toggled ring
  int prevRotationSide = 1;                           // flips with every ring made

 private:
  [[nodiscard]] int TurnOffset(Engine::Random& random);
};

}  // namespace Korvanta
