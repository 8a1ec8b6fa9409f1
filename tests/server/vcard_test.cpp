// The vCard an address book imports: control bytes typed or pasted into the information pages
// never reach it, whichever field they are in.
#include "server/vcard.h"

#include <gtest/gtest.h>

#include "document/card_document.h"

namespace quelda::server {
namespace {

TEST(Vcard, ControlBytesAreDroppedFromEveryValue) {
  CardDocument description;
  description.SetInfo(2, std::string("A\0nn", 4));
  description.SetInfo(4, "Lee\x0b\x0c");
  description.SetInfo(7, "Lee\x1b[2J & Sons\x7f");
  description.SetInfo(173, "Chief\tClerk\x01");
  description.SetInfo(39,
                      "555-\x07"
                      "0100");
  description.SetInfo(18,
                      "Spring\x1f"
                      "field");
  const std::string card = BuildVcard(description);
  for (const char* line : {"N:Lee;Ann;;;\r\n", "ORG:Lee[2J & Sons\r\n", "TITLE:Chief Clerk\r\n",
                           ":555-0100\r\n", ";Springfield;"}) {
    EXPECT_NE(card.find(line), std::string::npos) << line << " in\n" << card;
  }
  // Line ends are the only control bytes left.
  for (std::size_t i = 0; i < card.size(); ++i) {
    const auto byte = static_cast<unsigned char>(card[i]);
    if (byte == '\r' || byte == '\n') continue;
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "byte " << int(byte) << " at " << i;
  }
}

}  // namespace
}  // namespace quelda::server
