/*
 * Reads the registry to decide whether template files open through this program's exchange
 * entries. It combines two default-value checks with a desktop check that the caller supplies.
 */
#include "online/template_handler_check.h"

#include <algorithm>

#include "platform/registry.h"

namespace quelda {

namespace {

constexpr const char* kExchangeService = "QUELDA";
constexpr const char* kExchangeTopic = "TirmTemplate";

// Whether the key exists and its default value is exactly `expected`.
bool DefaultValueIs(Registry& registry, const std::string& path, std::string_view expected) {
  const RegistryKey key = registry.OpenKey(Hive::kClassesRoot, path);
  // The empty name reads the key's default value. A missing key or value gives no value, and so
  // false.
  const std::optional<std::string> value = key.ReadString("");
  return value && *value == expected;
}

}  // namespace

std::string TemplateTypeName(std::string_view productName) {
  std::string name(productName);
  // For example, "My Cards" becomes "My.Cards.Template".
  std::replace(name.begin(), name.end(), ' ', '.');
  return name + ".Template";
}

bool IsTemplateHandlerRegistered(Registry& registry, std::string_view productName,
                                 const std::function<bool()>& desktopHandlerIsOurs) {
  const std::string exchange = "\\" + TemplateTypeName(productName) + "\\shell\\open\\ddeexec";
  int count = 0;
  if (DefaultValueIs(registry, exchange + "\\Application", kExchangeService)) ++count;
  if (DefaultValueIs(registry, exchange + "\\Topic", kExchangeTopic)) ++count;
  // The callback runs only when it is set and both rows match.
  return count == 2 && desktopHandlerIsOurs && desktopHandlerIsOurs();
}

}  // namespace quelda
