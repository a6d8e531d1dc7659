#pragma once
// Memory for a world's scene objects and components, kept by size from one load of the scene to
// the next. A restart frees a whole scene and builds the same one again: taken from lists of
// blocks of the right size, its thousands of objects and components cost the allocator nothing,
// and the blocks of one load lie side by side instead of wherever the heap had room.
//
// Blocks of one size stay with that size until the world goes (the pool holds at most what the
// busiest moment of each size needed). Large blocks go to the heap. Builds with a sanitizer take
// every block from the heap, so that a use after free is still caught.

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KRV_POOL_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KRV_POOL_FROM_HEAP 1
#endif
#endif

namespace Engine {

class ObjectPool {
 public:
  ObjectPool() = default;
  ~ObjectPool() = default;  // every block must be back: the world frees its objects first
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // A block of at least `size` bytes, aligned for any type of the default alignment.
  [[nodiscard]] void* Allocate(size_t size);
  // Gives back a block Allocate made with the same size.
  void Free(void* block, size_t size) noexcept;

  [[nodiscard]] size_t liveBlocks() const { return live_; }  // given out and not yet back
  [[nodiscard]] size_t reservedBytes() const { return chunks_.size() * kChunk; }

#ifdef KRV_POOL_FROM_HEAP
  static constexpr bool kKeepsBlocks = false;
#else
  static constexpr bool kKeepsBlocks = true;
#endif
  static constexpr size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
  static constexpr size_t kLargest = 1024;  // beyond this, blocks come from the heap
  static constexpr size_t kChunk = 64 * 1024;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  std::array<FreeBlock*, kLargest / kGrain> free_{};
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  std::byte* cursor_ = nullptr;
  std::byte* end_ = nullptr;
  size_t live_ = 0;
};

// An allocator of a pool's blocks, for the lists an object keeps (its children, its components).
template <class T>
class PoolAllocator {
 public:
  using value_type = T;
  explicit PoolAllocator(ObjectPool& pool) noexcept : pool_(&pool) {}
  template <class U>
  PoolAllocator(const PoolAllocator<U>& other) noexcept : pool_(other.pool()) {}  // NOLINT: as std::allocator
  [[nodiscard]] T* allocate(size_t n) { return static_cast<T*>(pool_->Allocate(n * kSize)); }
  void deallocate(T* p, size_t n) noexcept { pool_->Free(p, n * kSize); }
  [[nodiscard]] ObjectPool* pool() const { return pool_; }
  friend bool operator==(const PoolAllocator& a, const PoolAllocator& b) { return a.pool_ == b.pool_; }

 private:
  // The size of an element, also when it is a pointer (a list of children).
  static constexpr size_t kSize = sizeof(T);  // NOLINT(bugprone-sizeof-expression)
  ObjectPool* pool_;
};
template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

// What a pooled object keeps in front of itself: the pool it came from (none: the heap) and the
// size asked for, so that `delete` through a base class gives the block back where it belongs.
struct alignas(ObjectPool::kGrain) PoolHeader {
  ObjectPool* pool;
  size_t size;
};

// The allocation functions of a pooled class: `new (pool) T(...)` takes the block from a pool,
// a plain `new T(...)` from the heap, and `delete` gives it back to either.
struct Pooled {
  static void* operator new(size_t size, ObjectPool& pool) {
    return Place(pool.Allocate(size + sizeof(PoolHeader)), &pool, size);
  }
  static void* operator new(size_t size) { return Place(::operator new(size + sizeof(PoolHeader)), nullptr, size); }
  static void operator delete(void* p, ObjectPool& /*pool*/) noexcept { Release(p); }  // a constructor threw
  static void operator delete(void* p) noexcept { Release(p); }
  // Blocks are aligned as the heap's are: a more strictly aligned class would be placed wrong.
  static void* operator new(size_t, std::align_val_t) = delete;
  static void* operator new(size_t, std::align_val_t, ObjectPool&) = delete;

 private:
  static void* Place(void* block, ObjectPool* pool, size_t size) {
    auto* header = static_cast<PoolHeader*>(block);
    header->pool = pool;
    header->size = size;
    return header + 1;
  }
  static void Release(void* p) noexcept {
    if (!p) return;
    auto* header = static_cast<PoolHeader*>(p) - 1;
    if (header->pool)
      header->pool->Free(header, header->size + sizeof(PoolHeader));
    else
      ::operator delete(header);
  }
};

}  // namespace Engine
