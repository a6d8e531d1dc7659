#include "engine/ObjectPool.h"

#include <new>

namespace Engine {

namespace {
constexpr size_t Rounded(size_t size) {
  return size == 0 ? ObjectPool::kGrain : (size + ObjectPool::kGrain - 1) / ObjectPool::kGrain * ObjectPool::kGrain;
}
}  // namespace

void* ObjectPool::Allocate(size_t size) {
  const size_t rounded = Rounded(size);
  if (!kKeepsBlocks || rounded > kLargest) {
    void* block = ::operator new(size);
    ++live_;
    return block;
  }
  FreeBlock*& list = free_[rounded / kGrain - 1];
  void* block = list;
  if (list) {
    list = list->next;
  } else {
    if (static_cast<size_t>(end_ - cursor_) < rounded) {
      // The rest of the last chunk, smaller than this block, is left unused.
      chunks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[kChunk]));
      cursor_ = chunks_.back().get();
      end_ = cursor_ + kChunk;
    }
    block = cursor_;
    cursor_ += rounded;
  }
  ++live_;
  return block;
}

void ObjectPool::Free(void* block, size_t size) noexcept {
  if (!block) return;
  --live_;
  const size_t rounded = Rounded(size);
  if (!kKeepsBlocks || rounded > kLargest) return ::operator delete(block);
  FreeBlock*& list = free_[rounded / kGrain - 1];
  list = ::new (block) FreeBlock{list};
}

}  // namespace Engine
