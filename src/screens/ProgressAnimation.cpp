#include "screens/ProgressAnimation.h"

#include "engine/ui/Image.h"

namespace Canvases {

bool StepProgress(Engine::Ui::Image* fill, float start, float end, float& t, float speed, float dt) {
  if (!fill) return false;
  float now = fill->fillAmount();
  // Written as a negation so that a NaN also ends the animation.
  if (!(now < end) || now >= 1) return false;
  float clamped = t > 1 ? 1 : (t < 0 ? 0 : t);
  fill->SetFillAmount(clamped >= 1 ? end : start + (end - start) * clamped);
  // Advanced after drawing, so the first frame shows start itself.
  t += speed * dt;
  return true;
}

float Remaining(int lengthSeconds, float elapsed) {
  if (lengthSeconds <= 0) return 0;
  // With 5 seconds and 2 elapsed this is 0.6; past the end it goes below 0.
  return (static_cast<float>(lengthSeconds) - elapsed) / static_cast<float>(lengthSeconds);
}

}  // namespace Canvases
