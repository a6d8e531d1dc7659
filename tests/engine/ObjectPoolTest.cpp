#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Probe.h"
#include "engine/ObjectPool.h"
#include "engine/Physics.h"
#include "engine/World.h"

using namespace Engine;
using EngineTest::Probe;

TEST(ObjectPool, BlocksOfEverySizeAreAlignedAndNeverOverlap) {
  ObjectPool pool;
  // Sizes at and around the steps of the pool's size classes, the largest kept size, beyond it.
  const std::vector<size_t> sizes = {0, 1, 15, 16, 17, 31, 48, 200, 1000, 1023, 1024, 1025, 5000};
  struct Taken {
    std::byte* block;
    size_t size;
    unsigned char fill;
  };
  std::vector<Taken> taken;
  for (int round = 0; round < 3; ++round)
    for (size_t size : sizes) {
      auto* block = static_cast<std::byte*>(pool.Allocate(size));
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % ObjectPool::kGrain, 0u) << size;
      const auto fill = static_cast<unsigned char>(taken.size() + 1);
      std::memset(block, fill, size);
      taken.push_back({block, size, fill});
    }
  EXPECT_EQ(pool.liveBlocks(), taken.size());
  for (const Taken& t : taken)
    for (size_t i = 0; i < t.size; ++i)
      ASSERT_EQ(std::to_integer<unsigned char>(t.block[i]), t.fill) << "a block of " << t.size << " bytes, at " << i;
  for (const Taken& t : taken) pool.Free(t.block, t.size);
  EXPECT_EQ(pool.liveBlocks(), 0u);
}

TEST(ObjectPool, AFreedBlockServesTheNextOfItsSize) {
  if (!ObjectPool::kKeepsBlocks) GTEST_SKIP() << "a sanitizer build takes every block from the heap";
  ObjectPool pool;
  void* a = pool.Allocate(100);
  void* b = pool.Allocate(100);
  const size_t reserved = pool.reservedBytes();
  pool.Free(a, 100);
  EXPECT_EQ(pool.Allocate(112), a) << "the same size class";
  pool.Free(b, 100);
  void* other = pool.Allocate(40);
  EXPECT_NE(other, b) << "another size class keeps its own blocks";
  EXPECT_EQ(pool.Allocate(97), b);
  EXPECT_EQ(pool.reservedBytes(), reserved);
}

namespace {
// Components of sizes far apart, so that one given back to the wrong size class shows.
struct Big : Component {
  std::array<char, 700> payload{};
};
struct Small : Component {};
}  // namespace

// A restart frees the scene and builds the same one again: the second load and every later one
// take their objects and components from the blocks of the one before, whatever class each is.
TEST(ObjectPool, ReloadingASceneReusesItsBlocks) {
  World w;
  w.RegisterScene("Game", [](World& world) {
    for (int i = 0; i < 300; ++i) {
      auto* go = world.CreateObject("Piece", i % 10 ? world.roots().back() : nullptr);
      go->AddComponent<BoxCollider>();
      if (i % 3 == 0) go->AddComponent<Probe>();
      if (i % 7 == 0) go->AddComponent<Big>();
      if (i % 2 == 0) go->AddComponent<Small>();
    }
  });
  ASSERT_TRUE(w.LoadSceneNow("Game"));
  w.StepFrames(2);
  w.LoadScene("Game");
  w.StepFrames(2);
  const size_t live = w.pool().liveBlocks(), reserved = w.pool().reservedBytes();
  for (int i = 0; i < 10; ++i) {
    w.LoadScene("Game");
    w.StepFrames(2);
  }
  EXPECT_EQ(w.pool().liveBlocks(), live);
  EXPECT_EQ(w.pool().reservedBytes(), reserved);
  // A component destroyed alone gives its block back too.
  w.Destroy(w.roots().front()->GetComponent<Big>());
  w.Step(0.02f);
  EXPECT_EQ(w.pool().liveBlocks(), live - 1);
}

TEST(ObjectPool, AComponentMadeOutsideAWorldLivesOnTheHeap) {
  auto probe = std::make_unique<Probe>();
  probe->name = "alone";
  EXPECT_EQ(probe->name, "alone");
  probe.reset();  // back to the heap: a sanitizer build checks it is the block the heap gave
  std::unique_ptr<Component> asBase = std::make_unique<Big>();
  asBase.reset();
}
