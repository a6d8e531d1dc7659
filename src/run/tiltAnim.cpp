/*
 * Copies the horizontal pointer axis into the animator's "Vertical" parameter, if an animator is
 * set.
 */
#include "run/tiltAnim.h"

#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace Korvanta {

void tiltAnim::FixedUpdate() {
  if (Anim) Anim->SetFloat("Vertical", world().input().GetAxis("Mouse X"));
}

}  // namespace Korvanta
