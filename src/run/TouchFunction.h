#pragma once
// One named message a touch block sends when it is touched.

#include <string>

namespace Korvanta {

struct TouchFunction {
  std::string functionName = "ChangeScore";  // empty: the entry does nothing
  // Tag of the object to call; "TouchTarget" for the object that touched the block; empty for
  // nobody.
  std::string targetTag = "GameController";
  float functionParameter = 0;  // the argument sent to a tagged target
};

}  // namespace Korvanta
