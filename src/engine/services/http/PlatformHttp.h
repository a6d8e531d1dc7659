#pragma once
// The HTTP client of the platform the game was built for: cpp-httplib on worker threads
// natively (HttpLibClient.cpp), the browser's fetch on the page (FetchHttpClient.cpp).

#include <memory>

#include "engine/services/Http.h"

namespace Engine {

[[nodiscard]] std::unique_ptr<HttpClient> MakePlatformHttpClient();

}  // namespace Engine
