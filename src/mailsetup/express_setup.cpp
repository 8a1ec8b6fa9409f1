/*
 * Sets up Outlook Express in two phases. ReadPlan reads everything into an ExpressPlan and can
 * refuse before anything changes. Then the signature file is written, and WriteSettings writes the
 * registry from the plan alone. An own entry left by an earlier set-up is reused and made the
 * default. Otherwise the program's entry takes over the default signature's key, after that
 * signature is copied to a new number, or it becomes key 00000000 when there is no default. Each
 * new entry is named "Card #N", with N one past the largest card number found.
 */
#include "mailsetup/express_setup.h"

#include <optional>
#include <vector>

#include "base/ascii_case.h"
#include "mailsetup/express_lookups.h"
#include "mailsetup/registry_numbers.h"
#include "mailsetup/signature_files.h"
#include "platform/registry.h"

namespace quelda {

namespace {

constexpr std::string_view kCardName = "Card #";
constexpr std::size_t kSignatureKeyDigits = 8;

// The person's default signature, copied under a new number before the program takes its place.
struct UserSignature {
  std::string file, name, text;
  std::int32_t type = 0;
};

// What the set-up reads, all of it before the first write.
struct ExpressPlan {
  ExpressIdentity identity;
  std::string own;      // the program's own signature key
  std::string current;  // the default signature key
  std::optional<UserSignature> moved;
  std::string movedTo;
  std::int64_t nextCard = 1;
  bool fileIsOurs = false;
};

// Pads to eight digits: 12 gives "00000012". Numbers of eight or more digits are left as they are.
std::string PaddedNumber(std::int64_t number) {
  std::string text = std::to_string(number);
  if (text.size() < kSignatureKeyDigits) text.insert(0, kSignatureKeyDigits - text.size(), '0');
  return text;
}

// Reads the number after the first "Card #" in each entry's name, when ReadWholeNumber accepts it.
// With names "Card #3" and "Card #7" the result is 8, and with no card names it is 1.
std::int64_t NextCardNumber(Registry& registry, const std::string& signatures,
                            const std::vector<std::string>& keys) {
  std::int64_t largest = 0;
  for (const std::string& key : keys) {
    const std::string name = registry.OpenKey(Hive::kCurrentUser, signatures + "\\" + key)
                                 .ReadString("name")
                                 .value_or(std::string());
    const std::size_t at = name.find(kCardName);
    if (at == std::string::npos) continue;
    if (auto number = ReadWholeNumber(std::string_view(name).substr(at + kCardName.size())))
      largest = std::max(largest, *number);
  }
  return largest + 1;
}

// Key names that are not whole numbers are ignored. With keys "00000001" and "00000004" the result
// is 4, and with no numeric keys it is 0.
std::int64_t LargestKeyNumber(const std::vector<std::string>& keys) {
  std::int64_t largest = 0;
  for (const std::string& key : keys)
    if (auto number = ReadWholeNumber(key)) largest = std::max(largest, *number);
  return largest;
}

// Reads everything; a message when the entries cannot be handled safely.
std::optional<std::string> ReadPlan(Registry& registry, const SignatureSettings& settings,
                                    ExpressPlan& plan) {
  const OwnExpressSignature own = FindOwnExpressSignature(registry, plan.identity);
  // Refusing here, before any write, leaves the registry and the signature file untouched.
  if (own.malformed) return "An Outlook Express signature has a SoftwareID that is not a number.";
  plan.own = own.key;
  // Compared without ASCII case, so an entry naming the same path in other letter case still
  // counts as ours.
  plan.fileIsOurs =
      !own.key.empty() && EqualsIgnoringAsciiCase(own.file, settings.ExpressSignaturePath);
  const std::string signatures = plan.identity.VersionKey() + "\\signatures";
  const RegistryKey list = registry.OpenKey(Hive::kCurrentUser, signatures);
  plan.current = list.ReadString("Default Signature").value_or(std::string());
  // With an own entry nothing else is needed: WriteSettings only repoints that entry and makes it
  // the default.
  if (!plan.own.empty()) return std::nullopt;

  const std::vector<std::string> keys = list.SubkeyNames();
  if (!plan.current.empty()) {
    const RegistryKey user = registry.OpenKey(Hive::kCurrentUser, signatures + "\\" + plan.current);
    const std::optional<std::int32_t> type = user.ReadInteger("type");
    // A default signature without an integer type cannot be copied whole, so the set-up is refused
    // instead of losing it.
    if (!type) return "The default Outlook Express signature has no valid type.";
    plan.moved = UserSignature{user.ReadString("file").value_or(std::string()),
                               user.ReadString("name").value_or(std::string()),
                               user.ReadString("text").value_or(std::string()), *type};
    // The copy goes one past the largest numeric key: with keys "00000001" and "00000004" it
    // becomes "00000005".
    plan.movedTo = PaddedNumber(LargestKeyNumber(keys) + 1);
  }
  // Counted over all entries, the default included, so the new card name does not repeat one in
  // use.
  plan.nextCard = NextCardNumber(registry, signatures, keys);
  return std::nullopt;
}

void WriteSettings(Registry& registry, const SignatureSettings& settings, const ExpressPlan& plan,
                   bool add_to_replies) {
  const std::string version_key = plan.identity.VersionKey();
  const std::string signatures = version_key + "\\signatures";
  // 3 adds the signature to replies and forwards as well, 1 to new messages only.
  registry.CreateKey(Hive::kCurrentUser, version_key)
      .WriteInteger("Signature Flags", add_to_replies ? 3 : 1);
  RegistryKey mail = registry.CreateKey(Hive::kCurrentUser, version_key + "\\Mail");
  mail.WriteInteger("Message Send HTML", 1);
  mail.WriteInteger("Send Pictures With Document", 0);

  // Only file, text and type are rewritten here; the entry's name and SoftwareID stay as they
  // were.
  if (!plan.own.empty()) {
    registry.CreateKey(Hive::kCurrentUser, signatures).WriteString("Default Signature", plan.own);
    RegistryKey own = registry.CreateKey(Hive::kCurrentUser, signatures + "\\" + plan.own);
    own.WriteString("file", settings.ExpressSignaturePath);
    own.WriteString("text", "");
    own.WriteInteger("type", 2);
    return;
  }
  std::string current = plan.current;
  // The person's signature is copied out before its key is overwritten below. "Default Signature"
  // keeps naming that key, which then holds ours.
  if (plan.moved) {
    RegistryKey copy = registry.CreateKey(Hive::kCurrentUser, signatures + "\\" + plan.movedTo);
    copy.WriteString("file", plan.moved->file);
    copy.WriteString("name", plan.moved->name);
    copy.WriteString("text", plan.moved->text);
    copy.WriteInteger("type", plan.moved->type);
  } else {
    // With no default, key 00000000 is created and made the default.
    current = PaddedNumber(0);
    registry.CreateKey(Hive::kCurrentUser, signatures).WriteString("Default Signature", current);
  }
  RegistryKey entry = registry.CreateKey(Hive::kCurrentUser, signatures + "\\" + current);
  entry.WriteString("file", settings.ExpressSignaturePath);
  entry.WriteString("name", std::string(kCardName) + std::to_string(plan.nextCard));
  entry.WriteString("text", "");
  entry.WriteInteger("type", 2);
  // This mark is what FindOwnExpressSignature looks for, so the next set-up takes the reuse
  // branch.
  entry.WriteInteger("SoftwareID", kProductId);
}

}  // namespace

SetupResult SetUpOutlookExpress(Registry& registry, const SignatureSettings& settings,
                                std::string_view page, bool add_to_replies) {
  ExpressPlan plan;
  plan.identity = FindExpressIdentity(registry);
  // The plan is read only when an identity and version exist; otherwise the plan keeps its
  // defaults.
  if (plan.identity.Found())
    if (std::optional<std::string> problem = ReadPlan(registry, settings, plan))
      return {SetupOutcome::kError, *problem};

  // The signature file is written even without an identity, so the person can still choose it by
  // hand (kManualOnly).
  if (!WriteExpressSignatureFile(settings, page, plan.fileIsOurs))
    return {SetupOutcome::kError, "Cannot write " + settings.ExpressSignaturePath};
  if (!plan.identity.Found()) return {SetupOutcome::kManualOnly, {}};
  WriteSettings(registry, settings, plan, add_to_replies);
  // The default-constructed result is returned once the registry is written.
  return {};
}

bool UpdateOwnExpressSignatureFile(Registry& registry, const SignatureSettings& settings) {
  const ExpressIdentity identity = FindExpressIdentity(registry);
  const OwnExpressSignature own = FindOwnExpressSignature(registry, identity);
  if (own.malformed) return false;
  // Compared exactly here, unlike the case-insensitive check in ReadPlan, so a difference in case
  // alone is rewritten.
  if (own.key.empty() || own.file == settings.ExpressSignaturePath) return true;
  registry.CreateKey(Hive::kCurrentUser, identity.VersionKey() + "\\signatures\\" + own.key)
      .WriteString("file", settings.ExpressSignaturePath);
  return true;
}

}  // namespace quelda
