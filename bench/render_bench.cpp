// Frame cost of the renderer in software (Mesa llvmpipe through EGL, no display) at 720 x 1280:
// the whole frame (draw-list build, submission, and the wait for the picture), the CPU time of
// the draw-list build alone, and the draw calls per frame. BM_GameFrame plays the Game scene
// with the autopilot (the world's step is part of its frame, as in the window); BM_Frame draws a
// synthetic run-like scene whose rings turn a little every frame.
//
//   taskset -c 0,1 build/native/bench/bench_render [--size WxH] [--render-scale auto|0.5..1]
//
// The counters are per frame: median_ms and p95_ms of whole frames, build_ms (median of the
// draw-list build), draw_calls, vertices (merged this frame) and culled objects. The 3D scene is
// drawn at the resolution scale the game would choose from these frame times ("auto", as the
// window does), or at the one given; `scale` is the scale of the last frame, `scale_min` the
// lowest measured and `scale_changes` the moves while measuring. The choice settles during a
// warm-up of two seconds of frames before the measured ones. `threads`: the software renderer's
// rasteriser threads (twice the CPUs given, unless LP_NUM_THREADS says otherwise).

#include <benchmark/benchmark.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "ProcStatus.h"
#include "SampleScene.h"
#include "app/Autopilot.h"
#include "app/Boot.h"
#include "app/OptionValues.h"
#include "engine/glfw/OffscreenContext.h"
#include "engine/render/Assets.h"
#include "engine/render/Font.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/Gl.h"
#include "engine/render/GlyphField.h"
#include "engine/ui/Screen.h"

namespace {

using Clock = std::chrono::steady_clock;
// The picture's size: 720 x 1280 unless `--size WxH` is given (taken off the command line
// before Google Benchmark reads it).
int kWidth = 720, kHeight = 1280;
std::optional<float> gRenderScale;  // --render-scale; nullopt: auto

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of every thread of the process (the renderer's workers too), in milliseconds: the
// work a frame takes, which a busy machine changes far less than the wall-clock time.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

struct Gpu {
  std::unique_ptr<Engine::OffscreenContext> context;
  std::unique_ptr<Engine::Gfx::FrameDrawer> drawer;
  static Gpu& Get() {
    static Gpu gpu = [] {
      Gpu g;
      std::string error;
      g.context = Engine::OffscreenContext::Create(kWidth, kHeight, 0, error);
      if (!g.context) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        std::exit(1);
      }
      g.drawer = std::make_unique<Engine::Gfx::FrameDrawer>();
      if (!g.drawer->Init()) {
        std::fprintf(stderr, "bench_render: %s\n", g.drawer->error().c_str());
        std::exit(1);
      }
      std::fprintf(stderr, "bench_render: %s, %s\n", g.context->platform().c_str(),
                   Engine::Gfx::GlRenderer::Describe().c_str());
      g.drawer->resolution().SetFixed(gRenderScale);
      return g;
    }();
    return gpu;
  }
};

// A frame's time goes to the resolution scale, as the window's frame loop hands it over.
struct ScaleWatch {
  Engine::Gfx::FrameDrawer& drawer;
  float lowest = 1;
  int startChanges = 0;
  explicit ScaleWatch(Engine::Gfx::FrameDrawer& d) : drawer(d) {}
  void Frame(double ms) {
    lowest = std::min(lowest, drawer.sceneScale());
    drawer.resolution().AddFrame(ms);
  }
  // One frame timed from its step to the finished picture (glFinish), handed to the scale.
  template <typename Step>
  double Timed(Gpu& gpu, Engine::World& world, Step&& step) {
    auto start = Clock::now();
    step();
    gpu.context->Bind();
    drawer.Draw(world, kWidth, kHeight);
    glFinish();  // the frame is done when the picture is
    const double ms = Ms(Clock::now() - start);
    Frame(ms);
    return ms;
  }
  void Start() {
    lowest = drawer.resolution().scale();
    startChanges = Changes();
  }
  [[nodiscard]] int Changes() const { return drawer.resolution().stepsDown() + drawer.resolution().stepsUp(); }
  void Report(benchmark::State& state) const {
    state.counters["scale"] = drawer.sceneScale();
    state.counters["scale_min"] = lowest;
    state.counters["scale_changes"] = Changes() - startChanges;
    state.counters["threads"] = Bench::RasterizerThreads();
  }
};
constexpr int kWarmUpFrames = 120;

void Turn(Engine::Sample::Scene& scene) {
  for (size_t i = 0; i < scene.rings.size(); ++i)
    scene.rings[i]->transform().Rotate({0, 0, 1}, (i % 2 ? 1.0f : -1.0f), Engine::Space::Self);
}

void BM_Frame(benchmark::State& state) {
  Gpu& gpu = Gpu::Get();
  Engine::World world;
  Engine::Ui::Screen::Of(world).SetSize(kWidth, kHeight);
  Engine::Sample::Scene scene = Engine::Sample::Build(world);
  std::vector<double> frames, builds;
  ScaleWatch watch(*gpu.drawer);
  auto frame = [&] { return watch.Timed(gpu, world, [&] { Turn(scene); }); };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  watch.Start();
  double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    frames.push_back(frame());
    builds.push_back(gpu.drawer->buildMilliseconds());
  }
  watch.Report(state);
  const auto& stats = gpu.drawer->builder().list().stats;
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(std::max<size_t>(1, frames.size()));
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p95_ms"] = Percentile(frames, 0.95);
  state.counters["build_ms"] = Percentile(builds, 0.5);
  state.counters["draw_calls"] = gpu.drawer->drawCalls();
  state.counters["vertices"] = static_cast<double>(stats.vertices);
  state.counters["culled"] = stats.culled;
}
BENCHMARK(BM_Frame)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_GameFrame(benchmark::State& state) {
  Gpu& gpu = Gpu::Get();
  Korvanta::App::Options options;
  options.settingsPath = ":memory:";
  options.seed = 7;
  auto game = Korvanta::App::Boot(options, std::pair{kWidth, kHeight});
  if (!game) {
    state.SkipWithError("the Game scene does not boot");
    return;
  }
  Engine::World& world = *game->world;
  Korvanta::App::Autopilot pilot(world, 0.95f, options.seed);
  auto frame = [&] {
    pilot.BeforeFrame();
    world.Step(1.0f / 60);
  };
  for (int i = 0; i < 240 || !pilot.flying(); ++i) {  // into a run
    frame();
    if (i > 6000) break;
  }
  std::vector<double> frames, builds;
  int64_t calls = 0, maxCalls = 0;
  ScaleWatch watch(*gpu.drawer);
  auto drawn = [&] { return watch.Timed(gpu, world, frame); };
  for (int i = 0; i < kWarmUpFrames; ++i) drawn();
  watch.Start();
  double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    frames.push_back(drawn());
    builds.push_back(gpu.drawer->buildMilliseconds());
    calls += gpu.drawer->drawCalls();
    maxCalls = std::max<int64_t>(maxCalls, gpu.drawer->drawCalls());
  }
  const double n = static_cast<double>(std::max<size_t>(1, frames.size()));
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / n;
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p95_ms"] = Percentile(frames, 0.95);
  state.counters["build_ms"] = Percentile(builds, 0.5);
  state.counters["draw_calls"] = static_cast<double>(calls) / n;
  state.counters["max_draw_calls"] = static_cast<double>(maxCalls);
  state.counters["flying"] = pilot.flying() ? 1 : 0;
  watch.Report(state);
}
BENCHMARK(BM_GameFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

// The draw-list build alone, on the CPU: no GL at all.
void BM_BuildDrawList(benchmark::State& state) {
  Engine::World world;
  Engine::Ui::Screen::Of(world).SetSize(kWidth, kHeight);
  Engine::Sample::Scene scene = Engine::Sample::Build(world);
  Engine::Gfx::FrameBuilder builder;
  builder.LoadFonts();
  for (auto _ : state) {
    Turn(scene);
    builder.Build(world, kWidth, kHeight);
    benchmark::DoNotOptimize(builder.list().vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(builder.list().stats.vertices);
  state.counters["calls"] = static_cast<double>(builder.list().calls.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// Distance fields of the menu's letters at the font's bake size, by our maker (arg 0) and by
// stb_truetype's (arg 1), which make the same texels: the cost of the first screen's text.
void BM_GlyphFields(benchmark::State& state) {
  std::vector<unsigned char> data;
  if (std::FILE* in = std::fopen(Engine::Gfx::FindAsset("fonts/DejaVuSans-Bold.ttf").c_str(), "rb")) {
    unsigned char chunk[16384];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) data.insert(data.end(), chunk, chunk + n);
    std::fclose(in);
  }
  stbtt_fontinfo info{};
  if (data.empty() || !stbtt_InitFont(&info, data.data(), 0)) {
    state.SkipWithError("the bold font was not found");
    return;
  }
  using Engine::Gfx::Font;
  const float scale = stbtt_ScaleForPixelHeight(&info, Font::kBakePixels);
  const float perPixel = 128.0f / Font::kPad;
  const char* letters = "KORVANTAPLAYSTOREBestprize:0123456789+3PICKS";
  std::vector<int> glyphs;
  for (const char* c = letters; *c; ++c) glyphs.push_back(stbtt_FindGlyphIndex(&info, *c));
  for (auto _ : state) {
    for (int g : glyphs) {
      if (state.range(0) == 0) {
        auto field = Engine::Gfx::MakeGlyphField(info, g, scale, Font::kPad, 128, perPixel);
        benchmark::DoNotOptimize(field.pixels.data());
      } else {
        int w = 0, h = 0, x = 0, y = 0;
        unsigned char* field = stbtt_GetGlyphSDF(&info, scale, g, Font::kPad, 128, perPixel, &w, &h, &x, &y);
        benchmark::DoNotOptimize(field);
        stbtt_FreeSDF(field, nullptr);
      }
    }
  }
  state.counters["glyphs"] = static_cast<double>(glyphs.size());
}
BENCHMARK(BM_GlyphFields)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--render-scale") != 0) continue;
    if (i + 1 >= argc || !Korvanta::App::RenderScale(argv[i + 1], gRenderScale)) {
      std::fprintf(stderr, "bench_render: --render-scale: expected auto or a decimal number from 0.5 to 1\n");
      return 2;
    }
    for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
    argc -= 2;
    break;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--size") != 0) continue;
    int w = 0, h = 0;
    if (i + 1 >= argc || std::sscanf(argv[i + 1], "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 4096 || h > 4096) {
      std::fprintf(stderr, "bench_render: --size: expected WxH, each side 64 to 4096\n");
      return 2;
    }
    kWidth = w;
    kHeight = h;
    for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
    argc -= 2;
    break;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::fprintf(stderr, "bench_render: %dx%d, render scale %s\n", kWidth, kHeight,
               Engine::Gfx::ResolutionScale::Describe(gRenderScale).c_str());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
