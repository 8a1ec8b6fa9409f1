/*
 * Holds the undo and redo steps in two deques with a running byte total. Every step added goes
 * through Keep, which refuses an oversized snapshot and then trims to the budget; every step taken
 * out is subtracted from the total first.
 */
#include "controllers/undo_stack.h"

namespace quelda {

bool UndoStack::Keep(std::deque<Step>& stack, Step step) {
  if (step.snapshot.size() > budget_) return false;
  bytes_ += step.snapshot.size();
  if (&stack == &undo_)
    undo_.push_back(std::move(step));
  else
    redo_.push_front(std::move(step));
  TrimToBudget();
  return true;
}

void UndoStack::TrimToBudget() {
  while (bytes_ > budget_ && !undo_.empty()) {
    bytes_ -= undo_.front().snapshot.size();
    undo_.pop_front();
  }
  while (bytes_ > budget_ && !redo_.empty()) {
    bytes_ -= redo_.back().snapshot.size();
    redo_.pop_back();
  }
}

bool UndoStack::Push(Snapshot before, std::string name) {
  for (const Step& step : redo_) bytes_ -= step.snapshot.size();
  redo_.clear();
  return Keep(undo_, {std::move(before), std::move(name)});
}

void UndoStack::NameNewest(std::string name) {
  if (!undo_.empty()) undo_.back().name = std::move(name);
}

std::optional<UndoStack::Snapshot> UndoStack::Undo(Snapshot current) {
  if (undo_.empty()) return std::nullopt;
  Step previous = std::move(undo_.back());
  undo_.pop_back();
  // Subtracted before Keep so the budget check for the redo step does not count the snapshot being
  // handed back. Keep's result is ignored, so an oversized current state leaves no redo step.
  bytes_ -= previous.snapshot.size();
  Keep(redo_, {std::move(current), previous.name});
  return std::move(previous.snapshot);
}

std::optional<UndoStack::Snapshot> UndoStack::Redo(Snapshot current) {
  if (redo_.empty()) return std::nullopt;
  Step next = std::move(redo_.front());
  redo_.pop_front();
  bytes_ -= next.snapshot.size();
  Keep(undo_, {std::move(current), next.name});
  return std::move(next.snapshot);
}

void UndoStack::Clear() {
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
}

}  // namespace quelda
