#pragma once
// Stored settings: a persistent map from string keys to integers, floats and strings. A typed
// read of a key that is absent, or holds another type, gives the default. Every write is
// committed at once by the store behind this interface.

#include <string>
#include <string_view>

namespace Engine {

class SettingsStore {
 public:
  enum class Type { None, Int, Float, String };
  virtual ~SettingsStore() = default;
  [[nodiscard]] virtual Type TypeOf(std::string_view key) const = 0;
  [[nodiscard]] virtual int GetInt(std::string_view key, int fallback) const = 0;
  [[nodiscard]] virtual float GetFloat(std::string_view key, float fallback) const = 0;
  [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view fallback) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Writes made between these reach the store together, in one transaction (nestable).
  virtual void BeginGroup() {}
  virtual void EndGroup() {}
  // Reads again what the store holds: another copy of the game may have written it. Every key
  // this session has no unsaved change of takes the stored value. True when a value changed.
  virtual bool Reload() { return false; }
  [[nodiscard]] bool HasKey(std::string_view key) const { return TypeOf(key) != Type::None; }
};

// The store a world reads and writes is the world's own (World::settings()); these helpers take it.
namespace Settings {
// While one lives, the writes made to `store` reach it together: a level-up and its distance.
class Together {
 public:
  explicit Together(SettingsStore& store) : store_(store) { store_.BeginGroup(); }
  ~Together() { store_.EndGroup(); }
  Together(const Together&) = delete;
  Together& operator=(const Together&) = delete;

 private:
  SettingsStore& store_;
};
// Booleans are stored as 1 and 0 and read as true only for 1.
inline bool GetBool(const SettingsStore& store, std::string_view key) { return store.GetInt(key, 0) == 1; }
inline void SetBool(SettingsStore& store, std::string_view key, bool value) { store.SetInt(key, value ? 1 : 0); }
}  // namespace Settings

}  // namespace Engine
