#pragma once

#include <cstdint>
#include <string>

namespace quelda {

// The notepad of free lines: row k (0 to 99) is information item and card line 192 + k.
inline constexpr int kNotepadRows = 100;
inline constexpr std::int32_t kFirstFreeLineId = 192;

constexpr std::int32_t FreeLineOfRow(int row) { return kFirstFreeLineId + row; }
// Enter moves to the next row, from the last row back to the first.
constexpr int NextNotepadRow(int row) { return (row + 1) % kNotepadRows; }
constexpr int ClampedNotepadRow(int row) { return row < 0 || row >= kNotepadRows ? 0 : row; }

// The notepad keeps one step of undo of its own: the text the current row had when it was
// selected.
class NotepadUndo {
 public:
  void RowSelected(int row, std::string text) {
    row_ = row;
    text_ = std::move(text);
  }
  int Row() const { return row_; }
  const std::string& Text() const { return text_; }
  // Undo is offered while the row's text differs from the one it had when it was selected.
  bool Offered(const std::string& currentText) const { return currentText != text_; }

 private:
  int row_ = 0;
  std::string text_;
};

}  // namespace quelda
