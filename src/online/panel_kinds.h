#pragma once

#include <optional>
#include <string>

#include "panels/panel_kind_ids.h"

namespace quelda {

class TextTable;

// How the pop-up host window captions a panel.
enum class CaptionRule {
  kText,           // the text as it is
  kTextCut,        // the text cut before its first "..."
  kSignatureFile,  // the file name of the signature file of the kind (11, 12)
  kUnchanged,      // the caption stays what it was
};

// One panel kind that the pop-up host window knows: the class that shows it and its caption.
struct PanelKindInfo {
  int kind = 0;
  const char* panelClass = "";
  int captionTextId = 0;
  CaptionRule captionRule = CaptionRule::kText;
  bool isProgress = false;
  // Shown beside the main window (200 right, 100 down) before being centred.
  bool besideMainWindow = false;
  // System menu and maximise box rather than the system menu alone.
  bool maximiseBox = false;
};

// The kind's entry, or nothing for a kind the window does not know (such a kind shows nothing).
std::optional<PanelKindInfo> FindPanelKind(int kind);

// The caption of a kind with a text rule; empty for the other rules.
std::string PanelCaption(const PanelKindInfo& info, const TextTable& texts);

}  // namespace quelda
