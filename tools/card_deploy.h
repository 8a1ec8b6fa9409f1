#pragma once

#include <string>
#include <vector>

namespace quelda {

// quelda-card deploy CARD --server URL --name NAME --password PASSWORD [--register]
// [--allow-http]: signs in (or registers), then uploads the card image, its description and the
// highlight images built from the card's stored deploy options, through the program's request
// engine, printing each step. A banner file (".ad") is deployed as the account's banner: its
// picture, then its description. 0 only when the server confirmed every step; 2 for a bad command
// line. Credentials go to a plain-http server that is not on this computer only with
// --allow-http.
int DeployCard(const std::vector<std::string>& arguments);

}  // namespace quelda
