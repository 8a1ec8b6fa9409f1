#pragma once

#include <string>
#include <vector>

namespace quelda {

// quelda-card stats --server URL --name NAME --password PASSWORD [--allow-http]: prints how often
// the account's card was seen, one line per day of the last days, oldest first: the date
// (YYYY-MM-DD, UTC), card image fetches, personal page visits and banner clicks, separated by
// tabs. 0 when the server answered with the counts; 1 when it did not (a wrong name or password,
// no answer); 2 for a bad command line. The password goes to a plain-http server that is not on
// this computer only with --allow-http.
int PrintViewCounts(const std::vector<std::string>& arguments);

}  // namespace quelda
