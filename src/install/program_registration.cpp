/*
 * Records an install in the registry store and takes it away again. WriteProgramRegistration
 * writes, inside one RunAtomically call, the uninstall entries, the card and template file types
 * with their class keys, icons, open commands and content types, a DDE exchange for templates, the
 * units value and, when a service domain is given, a history entry. RegistrationKeys lists the
 * same paths, so deletion and the ProgramRegistrationGone check walk one list. The settings key is
 * handled apart so that its print values survive, and parents left empty by a deletion are pruned.
 */
#include "install/program_registration.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "base/product_id.h"
#include "install/install_names.h"

namespace quelda {

namespace {

// Both parents get the same entry, and RegistrationKeys walks this same array, so a parent added
// here is written and deleted alike.
constexpr const char* kUninstallKeys[] = {
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\",
    "\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Uninstall\\"};
constexpr const char* kContentTypes = "\\MIME\\Database\\Content Type\\";
constexpr const char* kHistoryKey =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\P3P\\History\\";
constexpr const char* kCompanyKey = "\\Software\\Ostrevik Systems";
constexpr const char* kSoftwareRelease = "2000";
constexpr const char* kDdeService = "QUELDA";
constexpr const char* kDdeTopic = "TirmTemplate";
constexpr const char* kDdeExecute = "[open(\"%1\")]";
// Values whose names begin with this, in any ASCII case, survive ClearProductSettings.
constexpr std::string_view kPrintValuePrefix = "printVars";

// The file type names: the product name with its blanks turned into dots, and the template's.
std::string CardTypeName() {
  // For a product name "Foo Bar" this gives "Foo.Bar", and TemplateTypeName gives
  // "Foo.Bar.Template".
  std::string name = install_names::kProductName;
  std::replace(name.begin(), name.end(), ' ', '.');
  return name;
}

std::string TemplateTypeName() { return CardTypeName() + ".Template"; }

bool IsPrintValue(std::string_view name) {
  // A name matches when its first nine characters equal the prefix ignoring ASCII case, so
  // "PRINTVARS_margin" is kept but "print" is not.
  return name.size() >= kPrintValuePrefix.size() &&
         EqualsIgnoringAsciiCase(name.substr(0, kPrintValuePrefix.size()), kPrintValuePrefix);
}

// One file type: its extensions, its class key with icon and open command, its content type.
bool WriteFileType(Registry& registry, const RegistrationValues& values,
                   const std::vector<std::string>& extensions, const std::string& typeName,
                   const std::string& contentType, const std::string& openSwitch) {
  bool ok = true;
  for (const std::string& extension : extensions) {
    RegistryKey key = registry.CreateKey(Hive::kClassesRoot, "\\" + extension);
    // Once ok is false the writes are skipped, though CreateKey above still runs for the remaining
    // extensions.
    ok = ok && key.WriteString("", typeName) && key.WriteString("Content Type", contentType);
  }
  const std::string type = "\\" + typeName;
  ok = ok &&
       registry.CreateKey(Hive::kClassesRoot, type).WriteString("", install_names::kProductName);
  ok = ok &&
       registry.CreateKey(Hive::kClassesRoot, type + "\\DefaultIcon").WriteString("", values.icon);
  // The shell and open keys carry no value; being open is their only test of success.
  ok = ok && registry.CreateKey(Hive::kClassesRoot, type + "\\shell").IsOpen();
  ok = ok && registry.CreateKey(Hive::kClassesRoot, type + "\\shell\\open").IsOpen();
  // The command is the executable, the switch and the %1 file placeholder, e.g. "/opt/p/prog -open
  // %1".
  ok = ok && registry.CreateKey(Hive::kClassesRoot, type + "\\shell\\open\\command")
                 .WriteString("", values.executable + " " + openSwitch + " %1");
  return ok;
}

bool WriteContentType(Registry& registry, const std::string& contentType,
                      const std::string& extension) {
  // Cards map their content type only to ".ac", even though ".ad" also names it.
  return registry.CreateKey(Hive::kClassesRoot, kContentTypes + contentType)
      .WriteString("Extension", extension);
}

bool WriteTemplateExchange(Registry& registry) {
  // Opening a template also sends the bracketed open command with %1 to the QUELDA service on the
  // TirmTemplate topic.
  const std::string dde = "\\" + TemplateTypeName() + "\\shell\\open\\ddeexec";
  return registry.CreateKey(Hive::kClassesRoot, dde).WriteString("", kDdeExecute) &&
         registry.CreateKey(Hive::kClassesRoot, dde + "\\Application")
             .WriteString("", kDdeService) &&
         registry.CreateKey(Hive::kClassesRoot, dde + "\\Topic").WriteString("", kDdeTopic);
}

bool WriteUninstallEntries(Registry& registry, const RegistrationValues& values) {
  bool ok = true;
  for (const char* parent : kUninstallKeys) {
    RegistryKey key =
        registry.CreateKey(Hive::kLocalMachine, parent + std::string(install_names::kProductName));
    // The chain stops at the first failed write of a parent, and ok stays false for the second
    // parent.
    ok = ok && key.WriteString("DisplayName", install_names::kProductName) &&
         key.WriteString("UninstallString", values.executable + " -uninstall") &&
         key.WriteString("SoftwareRelease", kSoftwareRelease) &&
         key.WriteString("SoftwareID", kProductIdText) &&
         key.WriteInteger("VersionID", kInstalledVersion);
  }
  return ok;
}

// The parent of a key path, or empty at the top.
std::string ParentOf(const std::string& path) {
  const std::size_t last = path.find_last_of('\\');
  // "\Software\A\B" gives "\Software\A"; "\Software" gives empty, because its only separator sits
  // at index 0; a path with no separator also gives empty.
  return last == std::string::npos || last == 0 ? std::string() : path.substr(0, last);
}

bool IsEmptyKey(Registry& registry, Hive hive, const std::string& path) {
  const RegistryKey key = registry.OpenKey(hive, path);
  return key.IsOpen() && key.SubkeyNames().empty() && key.ValueNames().empty();
}

// Removes the now empty parents of a deleted key, below the first level ("\Software", "\MIME").
void DeleteEmptyParents(Registry& registry, Hive hive, std::string path) {
  // Starts at the parent and stops once the parent's own parent is empty: after deleting
  // "\Software\Co\Prod" only "\Software\Co" is tried, and "\Software" is never deleted.
  for (path = ParentOf(path); !ParentOf(path).empty(); path = ParentOf(path)) {
    // Stops at the first parent that still has content or won't delete, since every key above it
    // then has at least that child.
    if (!IsEmptyKey(registry, hive, path) || !registry.DeleteKey(hive, path)) return;
  }
}

// Empties the settings key except for the print settings; deletes it when nothing is left.
void ClearProductSettings(Registry& registry) {
  const std::string path = ProductSettingsKey();
  // Returning early keeps CreateKey from making a settings key that was never there.
  if (!registry.KeyExists(Hive::kCurrentUser, path)) return;
  RegistryKey key = registry.CreateKey(Hive::kCurrentUser, path);
  // Delete results are ignored here; the emptiness check below and OnlyPrintSettingsLeft see
  // whatever remains.
  for (const std::string& subkey : key.SubkeyNames())
    registry.DeleteKey(Hive::kCurrentUser, path + "\\" + subkey);
  for (const std::string& name : key.ValueNames())
    if (!IsPrintValue(name)) key.DeleteValue(name);
  // Only when even the print values are gone is the key deleted and its parents pruned.
  if (IsEmptyKey(registry, Hive::kCurrentUser, path)) {
    registry.DeleteKey(Hive::kCurrentUser, path);
    DeleteEmptyParents(registry, Hive::kCurrentUser, path);
  }
}

bool OnlyPrintSettingsLeft(Registry& registry) {
  const RegistryKey key = registry.OpenKey(Hive::kCurrentUser, ProductSettingsKey());
  // A missing key counts as nothing left.
  if (!key.IsOpen()) return true;
  if (!key.SubkeyNames().empty()) return false;
  const std::vector<std::string> names = key.ValueNames();
  // all_of is true on no values, so an empty key also counts as gone.
  return std::all_of(names.begin(), names.end(), IsPrintValue);
}

}  // namespace

std::string ServiceDomainOf(std::string_view address) {
  if (const std::size_t scheme = address.find("://"); scheme != std::string_view::npos)
    address.remove_prefix(scheme + 3);
  address = address.substr(0, address.find_first_of("/?#"));
  if (const std::size_t user = address.rfind('@'); user != std::string_view::npos)
    address.remove_prefix(user + 1);
  if (!address.empty() && address.front() == '[')
    return std::string(address.substr(0, address.find(']') + 1));
  return std::string(address.substr(0, address.find(':')));
}

std::string ProductSettingsKey() {
  return std::string(kCompanyKey) + "\\" + install_names::kProductName;
}

// Deletion follows this order: uninstall entries, then the card keys, then the template keys, then
// the history entry.
std::vector<RegistrationKey> RegistrationKeys(const std::string& serviceDomain) {
  std::vector<RegistrationKey> keys;
  for (const char* parent : kUninstallKeys)
    keys.push_back({Hive::kLocalMachine, parent + std::string(install_names::kProductName)});
  for (const std::string& path :
       {std::string("\\.ac"), std::string("\\.ad"), "\\" + CardTypeName(),
        kContentTypes + std::string(install_names::kCardType), std::string("\\.at"),
        "\\" + TemplateTypeName(), kContentTypes + std::string(install_names::kTemplateType)})
    keys.push_back({Hive::kClassesRoot, path});
  // The history entry is listed only under the same condition that writes it.
  if (!serviceDomain.empty()) keys.push_back({Hive::kCurrentUser, kHistoryKey + serviceDomain});
  return keys;
}

bool WriteProgramRegistration(Registry& registry, const RegistrationValues& values) {
  // The && chain skips every write after the first failure, and the lambda's false result goes to
  // RunAtomically.
  return registry.RunAtomically([&] {
    bool ok = WriteUninstallEntries(registry, values);
    ok = ok && WriteFileType(registry, values, {".ac", ".ad"}, CardTypeName(),
                             install_names::kCardType, "-open");
    ok = ok && WriteContentType(registry, install_names::kCardType, ".ac");
    ok = ok && WriteFileType(registry, values, {".at"}, TemplateTypeName(),
                             install_names::kTemplateType, "-template");
    ok = ok && WriteTemplateExchange(registry);
    ok = ok && WriteContentType(registry, install_names::kTemplateType, ".at");
    // The settings key is not in RegistrationKeys; ClearProductSettings removes it so that print
    // values can stay.
    ok = ok && registry.CreateKey(Hive::kCurrentUser, ProductSettingsKey())
                   .WriteInteger("units", values.units);
    if (ok && !values.serviceDomain.empty())
      ok = registry.CreateKey(Hive::kCurrentUser, kHistoryKey + values.serviceDomain)
               .WriteInteger("", 1);
    return ok;
  });
}

bool DeleteProgramRegistration(Registry& registry, const std::string& serviceDomain) {
  for (const RegistrationKey& key : RegistrationKeys(serviceDomain)) {
    // Skipping absent keys means parents are pruned only above keys deleted here.
    if (!registry.KeyExists(key.hive, key.path)) continue;
    if (registry.DeleteKey(key.hive, key.path)) DeleteEmptyParents(registry, key.hive, key.path);
  }
  ClearProductSettings(registry);
  // The result is a fresh check rather than the delete results, so any key that refused deletion
  // makes it false.
  return ProgramRegistrationGone(registry, serviceDomain);
}

bool ProgramRegistrationGone(Registry& registry, const std::string& serviceDomain) {
  for (const RegistrationKey& key : RegistrationKeys(serviceDomain))
    if (registry.KeyExists(key.hive, key.path)) return false;
  return OnlyPrintSettingsLeft(registry);
}

}  // namespace quelda
