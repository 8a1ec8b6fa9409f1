// Feeds arbitrary bytes to the .reg import. Whatever it accepts must come back out of an export
// unchanged: export every hive, import that into a fresh store, export again, compare.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "platform/registry_file.h"

namespace {

constexpr quelda::Hive kHives[] = {quelda::Hive::kCurrentUser, quelda::Hive::kLocalMachine,
                                   quelda::Hive::kClassesRoot, quelda::Hive::kUsers};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quelda::Registry first(":memory:", quelda::Registry::Seeding::kNone);
  if (!quelda::ImportRegFile(first, text)) return 0;

  quelda::Registry second(":memory:", quelda::Registry::Seeding::kNone);
  for (quelda::Hive hive : kHives) {
    const auto exported = quelda::ExportRegFile(first, hive, "");
    if (!exported || !quelda::ImportRegFile(second, *exported)) std::abort();
    if (quelda::ExportRegFile(second, hive, "") != exported) std::abort();
  }
  return 0;
}
