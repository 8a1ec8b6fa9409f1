#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/document_change.h"
#include "controllers/document_controller.h"

namespace quelda {

class DocumentController;
class LabelTexts;

// Writes what a person does on the information pages into the open document: the information
// item, the card line that shows it (created at its default place when it is new, with its tag
// to its left) and the line's tag, then announces what changed so that the canvas redraws it.
// Texts are Windows-1252 bytes.
//
// Every action is one undo step. Typing into the same box is one step until something else
// happens in between (another box, a label choice, any change the writer did not make), so that
// undo takes back what was typed rather than one letter.
class InformationWriter {
 public:
  // One undo step: the document is recorded before the first change and the changes are
  // announced together at the end. Edits may nest; the outermost one counts.
  class Edit {
   public:
    // `typingKey` names the box typed into (0: not typing), which keeps typing in one step.
    explicit Edit(InformationWriter& writer, std::int32_t typingKey = 0);
    ~Edit();
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;

   private:
    InformationWriter& writer_;
  };

  enum class LineTag { kCreate, kNone };

  explicit InformationWriter(DocumentController& document);

  // Runs after every edit; the main window marks the document modified there.
  std::function<void()> markModified;

  // True while the writer changes and announces: the pages keep their fields then.
  bool Writing() const { return depth_ > 0; }
  // A change the writer did not make: the next keystroke starts a new undo step.
  void BreakTypingRun() { typingKey_ = 0; }

  // Whole actions, each one undo step.
  void TypeLine(std::int32_t valueId, std::string_view text);
  void TypeAddressPart(std::int32_t valueId, std::string_view text);
  void TypeCountry(std::int32_t countryValueId, std::string_view text);
  void ChooseCountry(std::int32_t countryValueId, int code, std::string_view name);
  void EditFreeLine(std::int32_t id, std::string_view text);
  // Brings back a hidden card line (and its tag when the line has text).
  void Unhide(std::int32_t objectId);
  void SelectLine(std::int32_t objectId);

  // Parts of an action, inside an Edit.
  // Stores the item and updates the card line that shows it: the name line for the five name
  // parts, the city line for city, state and zip, else the line of the item itself.
  void WriteValue(std::int32_t valueId, std::string_view text, LineTag tag);
  // Stores a label choice (position + 1, 0 for none) and the text of the line's tag.
  void WriteLabel(std::int32_t labelId, std::int64_t number, std::string_view tagText);
  // Stores the person's own label of a label id.
  void WriteCustomLabel(std::int32_t labelId, std::string_view text);
  // Sets the country line's text, keeping the items.
  void WriteCountryLine(std::int32_t countryValueId, std::string_view text);
  void WriteTypedCountry(std::int32_t countryValueId, std::string_view text);

 private:
  void Begin(std::int32_t typingKey);
  void End();
  void Changed(DocumentChangeKind kind, std::int32_t id);
  // The card being changed, while an edit is open.
  CardDocument& Card() { return edit_->Card(); }
  // Announces the changes listed so far through the open edit and closes it.
  void Finish();
  void UpdateLine(std::int32_t lineId, std::string_view text, LineTag tag);
  void ShowTagOfNewLine(std::int32_t lineId);
  void Select(std::int32_t objectId);
  void PlaceInFreeSpace(std::int32_t lineId, bool withTag);
  void MeasureObject(std::int32_t id);

  DocumentController& document_;
  std::optional<DocumentController::Edit> edit_;
  int depth_ = 0;
  std::int32_t typingKey_ = 0;
  std::vector<DocumentChange> changes_;
};

// The tag object that shows a label id's choice, 0 when the label has none on the card.
std::int32_t TagObjectOfLabel(std::int32_t labelId);

}  // namespace quelda
