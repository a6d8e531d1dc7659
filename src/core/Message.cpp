#include "core/Message.h"

#include <deque>
#include <unordered_map>

namespace Korvanta {
namespace {
struct Registry {
  std::unordered_map<std::string, int> ids;
  std::deque<std::string> names;
};
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

MessageId MessageId::Of(std::string_view name) {
  auto& r = Reg();
  auto it = r.ids.find(std::string(name));
  if (it != r.ids.end()) return MessageId(it->second);
  int id = static_cast<int>(r.names.size());
  r.names.emplace_back(name);
  r.ids.emplace(std::string(name), id);
  return MessageId(id);
}

const std::string& MessageId::Name() const {
  static const std::string empty;
  auto& r = Reg();
  if (id_ < 0 || id_ >= static_cast<int>(r.names.size())) return empty;
  return r.names[static_cast<size_t>(id_)];
}

}  // namespace Korvanta
