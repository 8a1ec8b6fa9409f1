#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace quelda {

enum class Hive { kCurrentUser, kLocalMachine, kClassesRoot, kUsers };

// "HKEY_CURRENT_USER" and so on, and back (any case).
std::string_view HiveName(Hive hive);
std::optional<Hive> HiveFromName(std::string_view name);

// Limits on what the store accepts; a name or value beyond them is refused like a bad path.
inline constexpr std::size_t kMaxRegistryKeyNameBytes = 255;
inline constexpr std::size_t kMaxRegistryValueNameBytes = 16383;
inline constexpr std::size_t kMaxRegistryKeyDepth = 512;
inline constexpr std::size_t kMaxRegistryStringBytes = 1 << 20;

// A value's data: a string (Windows-1252 bytes) or a 32-bit integer.
using RegistryData = std::variant<std::string, std::int32_t>;

struct RegistryValue {
  std::string name;  // empty for the key's default value
  RegistryData data;
  bool operator==(const RegistryValue&) const = default;
};

class Registry;

// An open key of the store. Key paths use "\" separators; a leading "\" is allowed and so is one
// trailing "\"; a path with an empty component ("a\\b") cannot be opened. Names of keys and
// values compare without regard to ASCII case and keep the case they were created with. The
// value with the empty name is the key's default value.
//
// A key that is not open (a failed open, or a key deleted meanwhile) reads nothing and writes
// nothing; every failure is a value (nullopt, false, an empty list), never an exception. Every
// call is its own transaction. A key must not outlive the Registry it came from.
class RegistryKey {
 public:
  RegistryKey() = default;

  bool IsOpen() const { return registry_ != nullptr; }
  bool IsWritable() const { return writable_; }

  bool ValueExists(std::string_view name) const;
  // Nothing when the value is missing or holds the other type.
  std::optional<std::string> ReadString(std::string_view name) const;
  std::optional<std::int32_t> ReadInteger(std::string_view name) const;
  std::optional<RegistryData> ReadValue(std::string_view name) const;

  // False when the key is read-only, not open, or the name or text is too long. Writing an
  // existing value keeps its name's case and its place in the value order.
  bool WriteString(std::string_view name, std::string_view text);
  bool WriteInteger(std::string_view name, std::int32_t number);
  bool WriteValue(std::string_view name, const RegistryData& data);
  bool DeleteValue(std::string_view name);

  // Subkey names in case-insensitive order; values in the order they were created.
  std::vector<std::string> SubkeyNames() const;
  std::vector<std::string> ValueNames() const;
  std::vector<RegistryValue> Values() const;

 private:
  friend class Registry;
  RegistryKey(Registry* registry, std::int64_t id, bool writable)
      : registry_(registry), id_(id), writable_(writable) {}

  Registry* registry_ = nullptr;
  std::int64_t id_ = 0;
  bool writable_ = false;
};

// The registry store: the four hives in one SQLite database, safe to share between processes
// (write-ahead log, busy timeout, every write in an immediate transaction).
class Registry {
 public:
  enum class Seeding { kLinuxDefaults, kNone };

  // The store of this person: ConfigFolder()/registry.sqlite3, seeded on first use.
  Registry();
  // A store in the given file; ":memory:" gives one that lives only in this object, the stand-in
  // that tests use where no file is wanted.
  explicit Registry(const std::filesystem::path& file, Seeding seeding = Seeding::kLinuxDefaults);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // False when the database could not be opened or set up; every operation then fails.
  bool IsOpen() const { return db_ != nullptr; }

  static std::filesystem::path DefaultFile();

  // Opens an existing key for reading.
  RegistryKey OpenKey(Hive hive, std::string_view path);
  // Opens a key for writing, creating it and its missing parents.
  RegistryKey CreateKey(Hive hive, std::string_view path);
  bool KeyExists(Hive hive, std::string_view path);
  // Deletes the key with all its subkeys and values. A hive itself cannot be deleted.
  bool DeleteKey(Hive hive, std::string_view path);

  // Runs `work` as one transaction: everything it writes lands, or (when it returns false or a
  // write fails inside) nothing does.
  bool RunAtomically(const std::function<bool()>& work);

 private:
  friend class RegistryKey;
  bool Setup(Seeding seeding);
  sqlite3* db_ = nullptr;
};

// Fills a new store with the Windows facts the program looks up in the registry, pointing them
// at their Linux counterparts: the program-files folder, the system root, the profiles folder,
// and the desktop, start-menu, documents and pictures folders (paths of the C root or aliases of
// the person's own folders, see platform/paths.h).
bool SeedLinuxDefaults(Registry& registry);

}  // namespace quelda
