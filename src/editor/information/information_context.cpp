/*
 * Gives the information pane's shared context its document, preferences and label words, with an
 * empty word table standing in when the document has none. Also converts a box's shown text to the
 * document's stored code page.
 */
#include "editor/information/information_context.h"

#include "base/codepage.h"
#include "document/card_document.h"
#include "panels/main_window_services.h"

namespace quelda {

namespace {

// Gives empty words and no country names, so callers always have a table to read.
class NoLabelTexts final : public LabelTexts {
 public:
  std::string Text(int) const override { return {}; }
  std::vector<std::string> CountryNames() const override { return {}; }
};

}  // namespace

const CardDocument& InformationContext::Info() const { return document.Info(); }

EditorPreferences& InformationContext::Preferences() const { return document.Preferences(); }

const LabelTexts& InformationContext::Labels() const {
  // One shared empty table, used whenever the document returns no label texts.
  static const NoLabelTexts none;
  const LabelTexts* texts = Info().GetLabelTexts();
  return texts ? *texts : none;
}

std::string StoredFromShown(const QString& shown) {
  return Utf8ToWindows1252(shown.toUtf8().toStdString());
}

}  // namespace quelda
