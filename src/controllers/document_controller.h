#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/document_change.h"
#include "controllers/document_kind.h"
#include "controllers/reopen_list.h"
#include "controllers/undo_stack.h"
#include "document/card_object.h"
#include "document/deploy_options.h"
#include "document/template_fill.h"

namespace quelda {

class CardDocument;

// kBannerDocument for the extension "ad" in any case with blanks around it, else kCardDocument.
int DocumentKindOfFile(std::string_view path);

// How a file is read: as a document (it becomes the open file), or as a template (its design
// replaces the card's design, the card's information stays).
enum class OpenMode { kDocument, kTemplate };
enum class OpenResult { kOpened, kMissing, kUnreadable };

// The open document: the card, its file state (kind, current file, modified flag, reopen list)
// and its undo history. Reading a file never damages the open document: the file is read into a
// fresh document first and replaces the open one only when the whole read succeeded.
//
// The rule: the controller is the only path that changes the open card. Everyone else reads it
// through a const reference. A change is either one of the commands below or an Edit, and both
// record the card for undo before the change and announce the typed changes after it, so no
// caller can forget either.
class DocumentController {
 public:
  explicit DocumentController(CardDocument& holder,
                              std::size_t undoBudgetBytes = UndoStack::kDefaultBudgetBytes);
  DocumentController(const DocumentController&) = delete;
  DocumentController& operator=(const DocumentController&) = delete;

  const CardDocument& Info() const { return info_; }

  void AddListener(DocumentListener* listener);
  void RemoveListener(DocumentListener* listener);

  // Counts the changes of the card's content (edits, undo and redo, another document), not the
  // selection marks nor the file state: a deploy remembers it, so a different count later means
  // the card on the server is no longer the card on screen.
  std::uint64_t Revision() const { return revision_; }

  // File state.
  int Kind() const { return kind_; }
  void SetKind(int kind);
  bool Modified() const { return modified_; }
  void SetModified(bool modified);
  const std::string& CurrentFile() const { return currentFile_; }
  void SetCurrentFile(const std::string& path);
  // The template file that Template > Save writes (set by Template > Save As; empty at first).
  const std::string& CurrentTemplateFile() const { return currentTemplateFile_; }
  void SetCurrentTemplateFile(const std::string& path) { currentTemplateFile_ = path; }
  const ReopenList& Reopen() const { return reopen_; }
  ReopenList& Reopen() { return reopen_; }
  void AddToReopenList(const std::string& path);

  // Whole documents.
  // An empty card with the default labels and layout, unmodified, with no undo history.
  void Reset();
  // Reads a file. As a document it becomes the open file (kind from its extension, current
  // file, unmodified, no undo history); as a template it is applied as by ApplyTemplate, with no
  // canvas placement.
  OpenResult Open(const std::string& path, OpenMode mode);
  // Applies a template file: its design replaces the card's design and is filled with the
  // card's information; a variable-size template takes the card placement the canvas has. The
  // card is left exactly as it was when the file cannot be read whole. Applying is one undo step
  // and leaves the document modified; the file state (kind, current file) stays.
  OpenResult ApplyTemplate(const std::string& path, const CardPlacement& canvasPlacement);
  // Writes the card file; false when it could not be written. A written file leaves the
  // document unmodified.
  bool Save(const std::string& path);
  // Writes the card's design as a template file (the lines without the person's text); the
  // document's own file state does not change. False when it could not be written.
  bool SaveTemplate(const std::string& path) const;

  // Edits; each can be undone and is announced.
  CardObject* SetObject(std::int32_t id, std::string_view text, const Picture* picture = nullptr);
  void RemoveObject(std::int32_t id);
  void BringToFront(std::int32_t id);
  void SendToBack(std::int32_t id);
  // `name` tells the undo step whether the card was sized or placed.
  void SetCardGeometry(std::string_view geometry, std::string_view name = "Card Size");
  void SetBackgroundColour(ColorRef colour);
  void SetInfo(std::int32_t id, std::string_view text);

  // How an edit meets the undo history: a step of its own, a continuation of the step before
  // (typing on in the same box), or none (only the selection marks change, nothing to undo).
  enum class UndoStep { kNew, kJoinPrevious, kNone };

  // An edit of several parts, as a small command object: beginning it records the card for undo,
  // Card() gives the card to change, Changed() lists what changed, and the end of its life
  // announces the list in order. The undo step takes the name given to BeginEdit ("Move"); an
  // edit begun without one is named after the first change it lists ("Insert", "Erase").
  class Edit {
   public:
    Edit(Edit&& other) noexcept;
    Edit& operator=(Edit&&) = delete;
    ~Edit();
    CardDocument& Card() { return controller_->info_; }
    void Changed(DocumentChangeKind kind, std::int32_t id);

   private:
    friend class DocumentController;
    Edit(DocumentController& controller, bool changesContent)
        : controller_(&controller), changesContent_(changesContent) {}
    DocumentController* controller_;
    // False for an edit of the selection marks alone.
    bool changesContent_;
    std::vector<DocumentChange> changes_;
    // The edit began an undo step without a name.
    bool namesItsStep_ = false;
  };
  Edit BeginEdit(UndoStep step = UndoStep::kNew, std::string_view name = {});

  // Commands of the pages and panels.
  void MoveObject(std::int32_t id, std::int32_t left, std::int32_t top);
  void SetObjectFont(std::int32_t id, const Font& font);
  void SetHidden(std::int32_t id, bool hidden);
  // The deploy options and the highlight colour, kept in the card's option objects.
  void SetClickOptions(const DeployOptions& options);
  void SetSearchOptions(const DeployOptions& options, UndoStep step);
  // Takes the deploy options from the card's option objects again (the card is the record of the
  // person's choices; an account change may have set the options back meanwhile). Changes no
  // object, so it takes no undo step and announces nothing.
  void ReadDeployOptionsFromCard();
  void SetHighlightColour(ColorRef colour);
  // The highlight colour the deploy page starts from: the card's own (`fallback` when it is
  // unset), or `fallback` stored in the card when it has none. Not an undo step of its own.
  void PrepareHighlightColour(ColorRef fallback);

  // Undo history of whole-document snapshots.
  bool Undo();
  bool Redo();
  void ClearUndo() { undo_.Clear(); }
  const UndoStack& History() const { return undo_; }

 private:
  // Records the card for undo as the step `name`; false when the snapshot could not be kept.
  bool Checkpoint(std::string_view name);
  void Announce(const DocumentChange& change, bool changesContent = true);
  std::vector<std::uint8_t> Snapshot() const;
  void Restore(const std::vector<std::uint8_t>& snapshot);

  CardDocument& info_;
  int kind_ = kCardDocument;
  bool modified_ = false;
  std::uint64_t revision_ = 0;
  std::string currentFile_;
  std::string currentTemplateFile_;
  ReopenList reopen_;
  UndoStack undo_;
  std::vector<DocumentListener*> listeners_;
};

}  // namespace quelda
