#pragma once
// Sizes Mesa's software renderer (llvmpipe) before the first GL context of the process is made.
// llvmpipe starts one rasteriser thread per CPU the process may run on, and its threads take the
// picture's tiles in turn. With exactly as many threads as cores, one frame in six or so was drawn
// by one thread at a time and took twice as long as the rest: on two cores the 95th percentile
// of a frame was 27 ms for a median of 15. With twice as many threads as cores the threads that
// run take the tiles of one that waits (p95 16 ms, the median the same; docs/desktop-benchmarks.md).
// Other drivers do not read the variable.

namespace Engine {

// The rasteriser threads for `cpus` usable CPUs: twice as many, at most 16; 0 when the count is
// not known (llvmpipe then chooses).
[[nodiscard]] int SoftwareRasterizerThreads(int cpus);

// Sets LP_NUM_THREADS from the CPUs this thread may run on (its affinity mask), unless the user
// has set it. Call before the first GL context; later it changes nothing.
void SizeSoftwareRasterizer();

}  // namespace Engine
