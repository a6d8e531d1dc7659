#pragma once
// The level bar and the countdown rings of the result screens. The bar: while the fill stands
// below `end` it moves from `start` towards `end` as t grows at `speed` per second (t taken within
// 0..1). At t = 1 the fill is set to `end` itself, because start + (end - start) x 1 can round to
// a hair below `end` and would keep the bar animating for ever; an `end` above 1 finishes when the
// bar is full.

namespace Engine::Ui {
class Image;
}

namespace Canvases {

// One frame of the animation. Returns false, doing nothing, once the animation is over.
bool StepProgress(Engine::Ui::Image* fill, float start, float end, float& t, float speed, float dt);

// The part of a countdown ring still to run. A length of 0 or less (a value that did not parse,
// or a negative one) is over at once, so an offer never hangs on the screen.
float Remaining(int lengthSeconds, float elapsed);

}  // namespace Canvases
