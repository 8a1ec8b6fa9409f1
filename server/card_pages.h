#pragma once

#include <string>
#include <string_view>

#include "server/http_reply.h"

// The small pages around a card: the test page the program opens after a deploy, the product
// site's card page, help, and the pages for what is not there.
namespace quelda::server {

// A complete page: title and body are HTML already escaped; styles go into one style element
// allowed by a fresh nonce.
Reply PageReply(int status, std::string_view title, std::string_view bodyHtml,
                std::string_view styles = {}, const HeaderList& extraHeaders = {},
                std::string_view headHtml = {}, FormTarget forms = FormTarget::kNone);

Reply NotFoundPage(std::string_view message);
Reply NoCardPage(const std::string& name);
// "?card=NAME&refresh=N": the card as a signature shows it, with its icon and banner.
Reply CardTestPage(const std::string& name, const std::string& refresh);
// "?dispcard=NAME": the card on its own with a link to the personal page.
Reply DisplayCardPage(const std::string& name, bool validName);
// "?page=1409": what the click options on a card do.
Reply ClickOptionsHelpPage();

// A name for use in a query string of a link.
std::string NameParameter(const std::string& name);

}  // namespace quelda::server
