#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "document/units.h"
#include "document/window_colours.h"

namespace quelda {

class Registry;
struct EditorPreferences;

// The reopen list holds this many files, most recent first.
inline constexpr std::size_t kReopenSlots = 8;

// What the start-up read gives besides what it puts into the document holder.
struct StartupSettings {
  bool hints = true;
  bool bannerHelpDue = true;
  bool sponsorClicked = false;
  int textSize = 10;  // 8, 10 or 12
  Units units = Units::kUnset;
  std::array<std::string, kReopenSlots> reopen;
};

struct SignIn {
  std::string userName;
  std::string password;
  bool remember = true;
};

// Where the program finds the service server, the product web site and the street-map service.
struct ServiceAddresses {
  std::string serverRoot;
  std::string webSiteRoot;
  std::string streetMapRoot;
};

// A local service server, which the run command starts beside the program.
inline constexpr const char* kDefaultServiceRoot = "http://127.0.0.1:8617/";

// The program's per-user preferences, kept under the product key of the current user's registry
// hive. Every operation opens the key, reads or writes and closes it; registry errors leave the
// defaults and are never reported.
class SettingsStore {
 public:
  // productName is text 0 of the text table: each edition keeps its own settings.
  SettingsStore(Registry& registry, std::string productName);

  std::string ProductKey() const;
  static std::string PrintSettingsKey();

  // Reads units, colours and the text size into the document holder and returns the rest.
  StartupSettings ReadStartupSettings(EditorPreferences& preferences);
  void WriteUnits(int units);
  void WriteTextSize(int size);
  void WriteWindowSettings(bool hints, const std::array<std::string, kReopenSlots>& reopen,
                           bool bannerHelpShown, bool sponsorClicked);
  void WriteWindowColours(const WindowColours& colours);

  bool ReadShowCard();
  std::string ReadSignatureName();
  void WriteSignatureSettings(const std::string& name, bool showCard);

  void WriteSignIn(const std::string& userName, const std::string& password, bool remember);
  SignIn ReadSignIn();
  // The sign-in panel's choice, before the server has said whether the password is right:
  // "LastUser" and "Uncheck" are written; a remembered password goes when it is no longer to be
  // remembered or belongs to another name, and is otherwise kept until the sign-in succeeds.
  void WriteSignInChoice(const std::string& userName, bool remember);
  // After a successful sign-in: the password is remembered when "Uncheck" does not forbid it.
  void RememberSignedInPassword(const std::string& userName, const std::string& password);

  // The colour dialog's custom colours as lines "colorA=value".
  std::vector<std::string> ReadCustomColours();
  void WriteCustomColours(const std::vector<std::string>& lines);

  // The three service addresses: stored values, else the environment (QUELDA_SERVER_ROOT,
  // QUELDA_WEBSITE_ROOT, QUELDA_STREETMAP_ROOT), else the local server. The environment wins
  // over the store so that tests and the run command can point the program anywhere.
  ServiceAddresses ReadServiceAddresses();
  void WriteServiceAddresses(const ServiceAddresses& addresses);

  // The registry slot numbers of "color1" to "colorA", in that order.
  static const std::array<int, 10>& ColourValueSlots();

 private:
  Registry& registry_;
  std::string productName_;
};

}  // namespace quelda
