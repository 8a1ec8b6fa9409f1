#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace quelda {

// Snapshots of a whole document (its card file bytes) to step back and forth through, kept
// within a byte budget: when the snapshots together grow past it, the oldest undo steps are
// dropped first, then the redo steps farthest from the present. A single snapshot larger than
// the budget is not kept.
class UndoStack {
 public:
  using Snapshot = std::vector<std::uint8_t>;
  static constexpr std::size_t kDefaultBudgetBytes = 16 * 1024 * 1024;

  explicit UndoStack(std::size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}

  // Records the state before an edit; the redo steps are gone.
  void Push(Snapshot before);
  // The state to go back to; `current` becomes the first redo step. Nothing when empty.
  std::optional<Snapshot> Undo(Snapshot current);
  // The state to go forward to; `current` becomes the last undo step. Nothing when empty.
  std::optional<Snapshot> Redo(Snapshot current);
  void Clear();

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::size_t UndoSteps() const { return undo_.size(); }
  std::size_t RedoSteps() const { return redo_.size(); }
  std::size_t Bytes() const { return bytes_; }
  std::size_t BudgetBytes() const { return budget_; }

 private:
  void Keep(std::deque<Snapshot>& stack, Snapshot snapshot);
  void TrimToBudget();

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::deque<Snapshot> undo_;  // oldest first
  std::deque<Snapshot> redo_;  // nearest first
};

}  // namespace quelda
