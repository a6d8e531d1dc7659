#pragma once
// One place that knows where the standard library keeps its coroutine support: libc++ 14
// (the web toolchain) only has it as <experimental/coroutine>.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#include <experimental/coroutine>
namespace krvcoro = std::experimental;
#else
#include <coroutine>
namespace krvcoro = std;
#endif
