/*
 * Keeps one shared set of hooks, created on first use.
 */
#include "run/RunServices.h"

namespace Korvanta {

RunServices& RunServices::Current() {
  static RunServices services;
  return services;
}

}  // namespace Korvanta
