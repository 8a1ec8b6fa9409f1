#pragma once

#include <string>

namespace quelda {

class Registry;

// The Outlook Express identity in use and the version key of its settings.
struct ExpressIdentity {
  std::string identity;
  std::string version;
  // "Identities\" identity "\Software\Microsoft\Outlook Express\" version
  std::string VersionKey() const;
  // Both found: without them the keys cannot be named.
  bool Found() const { return !identity.empty() && !version.empty(); }
};

// The program's own Outlook Express signature entry, left by an earlier set-up.
struct OwnExpressSignature {
  std::string key;   // the signature subkey's name, empty when there is none
  std::string file;  // its "file" value
  // An entry whose "SoftwareID" is not a number: the signatures cannot be told apart safely.
  bool malformed = false;
};

// The address book's "UseOutlook": 0 or 1, else -1 (missing, another number, not a number).
int ReadAddressBookPreference(Registry& registry);

ExpressIdentity FindExpressIdentity(Registry& registry);

// The "Store Root" of the version key, environment references expanded; empty when missing.
std::string ReadExpressStoreFolder(Registry& registry, const ExpressIdentity& identity);

// The first signature subkey, in listing order, whose "SoftwareID" is the product id.
OwnExpressSignature FindOwnExpressSignature(Registry& registry, const ExpressIdentity& identity);

}  // namespace quelda
