#include "run/tiltAnim.h"

#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/World.h"

namespace Korvanta {

void tiltAnim::FixedUpdate() {
  if (Anim) Anim->SetFloat("Vertical", world().input().GetAxis("Mouse X"));
}

}  // namespace Korvanta
