/*
 * Keeps one description per panel kind and turns a description's caption rule into the window
 * caption. Only the two text rules look the caption up in the text table.
 */
#include "panels/panel_description.h"

#include "text/lang.h"

namespace quelda {

void PanelRegistry::Register(PanelDescription description) {
  // The kind is read before the move, because the description is moved into the map.
  const PanelKind kind = description.kind;
  descriptions_.insert_or_assign(kind, std::move(description));
}

const PanelDescription* PanelRegistry::Find(PanelKind kind) const {
  const auto found = descriptions_.find(kind);
  return found == descriptions_.end() ? nullptr : &found->second;
}

std::string PanelCaption(const PanelDescription& description, const TextTable& texts) {
  switch (description.captionRule) {
    case CaptionRule::kComputed:
      // An empty computeCaption gives an empty caption.
      return description.computeCaption ? description.computeCaption() : std::string();
    case CaptionRule::kUnchanged:
      return {};
    case CaptionRule::kText:
    case CaptionRule::kTextCut:
      break;
  }
  std::string caption = texts.LookupText(description.captionTextId);
  if (description.captionRule == CaptionRule::kTextCut) {
    // Keeps only what comes before the first "..."; for example, "Save as..." becomes "Save as",
    // and a text without dots stays whole.
    if (const std::size_t dots = caption.find("..."); dots != std::string::npos)
      caption.resize(dots);
  }
  return caption;
}

}  // namespace quelda
