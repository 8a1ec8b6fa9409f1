/*
 * Stores deploy options in dedicated card objects, using their geometry fields as 0/1 "not
 * allowed" flags so the options travel with the card's description and saved file. Click options
 * and the highlight colour reuse an existing object, while search options always replace object
 * 910's text with the keywords.
 */
#include "document/deploy_option_objects.h"

#include "document/card_document.h"
#include "document/deploy_options.h"
#include "document/object_ids.h"

namespace quelda {

namespace {

constexpr const char* kClickOptionsName = "clks";
constexpr const char* kHighlightColourName = "hclr";

// The stored value is inverted: an allowed option is stored as 0 and a refused one as 1.
std::int32_t NotAllowed(bool allowed) { return allowed ? 0 : 1; }

// The object with its name, created when missing; an existing one keeps its text.
CardObject& OptionObject(CardDocument& info, std::int32_t id, const char* name) {
  // An existing object keeps its text, and only the fields set by the callers change.
  if (CardObject* existing = info.FindObject(id)) return *existing;
  return *info.SetObject(id, name);
}

}  // namespace

void WriteClickOptions(CardDocument& info, const DeployOptions& options) {
  CardObject& clicks = OptionObject(info, object_id::kClickOptions, kClickOptionsName);
  clicks.left = NotAllowed(options.allowEmailClick);
  clicks.top = NotAllowed(options.allowWebClick);
  clicks.width = NotAllowed(options.allowStreetClick);
  clicks.height = NotAllowed(options.allowVCard);
}

void WriteSearchOptions(CardDocument& info, const DeployOptions& options) {
  // SetObject is used even when the object exists, so each call replaces its text with the current
  // keywords.
  CardObject& search = *info.SetObject(object_id::kSearchOptions, options.keywords);
  search.left = NotAllowed(options.showCardInSearch);
  search.top = NotAllowed(options.includeCardTextInSearch);
  search.width = search.height = 0;
}

void WriteHighlightColour(CardDocument& info, ColorRef colour) {
  OptionObject(info, object_id::kHighlightColour, kHighlightColourName).colour = colour;
  // The option object and the document's current highlight colour are both set, so the drawn
  // highlight matches what is saved.
  info.SetHighlightColour(colour);
}

}  // namespace quelda
