#pragma once

#include <string>

namespace quelda {

// What visitors of the personal Web page may click, and how the card is found by search. Kept by
// the main window between deploys; opening a card file takes them from the card's option objects.
struct DeployOptions {
  bool allowEmailClick = true;
  bool allowWebClick = true;
  bool allowStreetClick = true;
  bool allowVCard = true;
  bool showCardInSearch = true;
  bool includeCardTextInSearch = true;
  std::string keywords;

  void Reset() { *this = DeployOptions{}; }
  bool operator==(const DeployOptions&) const = default;
};

}  // namespace quelda
