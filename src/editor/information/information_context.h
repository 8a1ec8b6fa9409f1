#pragma once

#include <QString>
#include <string>

#include "document/label_texts.h"

namespace quelda {

class InformationWriter;
class DocumentAccess;
class PageSwitcher;
class StatusDisplay;
class CardDocument;
struct EditorPreferences;

// What every frame of the information pane shares: the open document, the page switching (the
// navigation follows the tab shown), the canvas hint line, and the writer that puts what is typed
// into the document.
struct InformationContext {
  DocumentAccess& document;
  PageSwitcher& pages;
  StatusDisplay& status;
  InformationWriter& writer;

  const CardDocument& Info() const;
  EditorPreferences& Preferences() const;
  // The words of the label lists; without a text table, no words.
  const LabelTexts& Labels() const;
  std::string Text(int textId) const { return Labels().Text(textId); }
};

// A box's text as it is stored: Windows-1252, with "?" for what that code page cannot hold.
std::string StoredFromShown(const QString& shown);

}  // namespace quelda
