#include "core/Message.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace Engine {
namespace {
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Registry {
  // Looked up by string_view, so interning a name that is known already allocates nothing.
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  std::deque<std::string> names;
  // Worlds on several threads (replays verified in a pool) send messages at once.
  std::mutex mutex;
};
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

MessageId MessageId::Of(std::string_view name) {
  auto& r = Reg();
  std::lock_guard lock(r.mutex);
  auto it = r.ids.find(name);
  if (it != r.ids.end()) return MessageId(it->second);
  int id = static_cast<int>(r.names.size());
  r.names.emplace_back(name);
  r.ids.emplace(r.names.back(), id);
  return MessageId(id);
}

const std::string& MessageId::Name() const {
  static const std::string empty;
  auto& r = Reg();
  std::lock_guard lock(r.mutex);
  if (id_ < 0 || id_ >= static_cast<int>(r.names.size())) return empty;
  return r.names[static_cast<size_t>(id_)];
}

}  // namespace Engine
