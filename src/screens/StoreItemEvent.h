#pragma once
// An event that carries one store card (not the catalogue item of the same name).

#include "core/Event.h"

namespace Canvases {

class StoreItem;
using StoreItemEvent = Engine::EventOf<StoreItem*>;

}  // namespace Canvases
