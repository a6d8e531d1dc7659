#pragma once
// An event that carries one catalogue item (not the store card of the same name).

#include "core/Event.h"

namespace Korvanta {

class StoreItem;
using StoreItemEvent = Engine::EventOf<StoreItem*>;

}  // namespace Korvanta
