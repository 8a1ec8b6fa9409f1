#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace quelda {

// The registry store's record of an install: the uninstall entries, the file types and their
// open commands, the units setting and the service server's history entry.
struct RegistrationValues {
  std::string executable;     // the installed executable's host path
  std::string icon;           // the icon file beside it
  std::int32_t units = 1;     // 1 inches, 2 millimetres
  std::string serviceDomain;  // the service server's domain name; empty: no history entry
};

inline constexpr std::int32_t kInstalledVersion = 537;

// The keys an install creates, as (hive, path): the uninstall entries, the file types, the
// history entry of `serviceDomain` (when given). The product's settings key is not among them.
struct RegistrationKey {
  Hive hive;
  std::string path;
};
std::vector<RegistrationKey> RegistrationKeys(const std::string& serviceDomain);

// The host name of the service server's address ("http://cards.example.org:8080/x" gives
// "cards.example.org"); empty when the address has none.
std::string ServiceDomainOf(std::string_view address);

// The product's settings key, where the units are written and the print settings kept.
std::string ProductSettingsKey();

// Writes every row in one transaction; false when any write failed (nothing is then written).
bool WriteProgramRegistration(Registry& registry, const RegistrationValues& values);

// Deletes the keys of RegistrationKeys and empties the product's settings key except for the
// print settings (values named "printVars..."), deleting it when nothing else is left. Parent
// keys left empty are removed as far up as "\Software". False when something is still there.
bool DeleteProgramRegistration(Registry& registry, const std::string& serviceDomain);

// Whether none of the keys of RegistrationKeys exists and the settings key holds nothing but
// print settings.
bool ProgramRegistrationGone(Registry& registry, const std::string& serviceDomain);

}  // namespace quelda
