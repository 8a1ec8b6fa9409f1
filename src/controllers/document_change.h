#pragma once

#include <cstdint>

namespace quelda {

// What changed in the open document, as the document controller announces it.
enum class DocumentChangeKind {
  kObjectAdded,
  kObjectChanged,
  kObjectRemoved,
  kObjectsReordered,
  kCardSize,
  kBackground,
  kInformationItem,
  // Another document took the place of the open one (new, open, close, undo, redo).
  kDocumentReplaced,
  // The modified flag, the current file, the document kind or the reopen list.
  kFileState,
};

struct DocumentChange {
  DocumentChangeKind kind;
  // The card object or information item concerned; 0 for changes of the whole document.
  std::int32_t id = 0;
};

// Follows the open document: the canvas, the information pages, the card preview and the menus.
class DocumentListener {
 public:
  virtual ~DocumentListener() = default;
  virtual void DocumentChanged(const DocumentChange& change) = 0;
};

}  // namespace quelda
