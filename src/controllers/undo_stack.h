#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace quelda {

// Snapshots of a whole document (its card file bytes) to step back and forth through, kept
// within a byte budget: when the snapshots together grow past it, the oldest undo steps are
// dropped first, then the redo steps farthest from the present. A single snapshot larger than
// the budget is not kept. Each step carries the name of the edit it undoes ("Move", "Insert
// Picture"), for the Undo and Redo captions.
class UndoStack {
 public:
  using Snapshot = std::vector<std::uint8_t>;
  static constexpr std::size_t kDefaultBudgetBytes = 16 * 1024 * 1024;

  explicit UndoStack(std::size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}

  // Records the state before an edit named `name`; the redo steps are gone. False when the
  // snapshot alone is larger than the budget and so was not kept.
  bool Push(Snapshot before, std::string name = {});
  // Names the newest undo step, for an edit that learns what it is after it began.
  void NameNewest(std::string name);
  // The state to go back to; `current` becomes the first redo step, under the undone step's name.
  // Nothing when empty.
  std::optional<Snapshot> Undo(Snapshot current);
  // The state to go forward to; `current` becomes the last undo step, under the redone step's
  // name. Nothing when empty.
  std::optional<Snapshot> Redo(Snapshot current);
  void Clear();

  // What Undo and Redo would take back or do again; empty when nothing or unnamed.
  std::string UndoName() const { return undo_.empty() ? std::string() : undo_.back().name; }
  std::string RedoName() const { return redo_.empty() ? std::string() : redo_.front().name; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::size_t UndoSteps() const { return undo_.size(); }
  std::size_t RedoSteps() const { return redo_.size(); }
  std::size_t Bytes() const { return bytes_; }
  std::size_t BudgetBytes() const { return budget_; }

 private:
  struct Step {
    Snapshot snapshot;
    std::string name;
  };
  bool Keep(std::deque<Step>& stack, Step step);
  void TrimToBudget();

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::deque<Step> undo_;  // oldest first
  std::deque<Step> redo_;  // nearest first
};

}  // namespace quelda
