#include "controllers/undo_stack.h"

namespace quelda {

void UndoStack::Keep(std::deque<Snapshot>& stack, Snapshot snapshot) {
  if (snapshot.size() > budget_) return;
  bytes_ += snapshot.size();
  if (&stack == &undo_)
    undo_.push_back(std::move(snapshot));
  else
    redo_.push_front(std::move(snapshot));
  TrimToBudget();
}

void UndoStack::TrimToBudget() {
  while (bytes_ > budget_ && !undo_.empty()) {
    bytes_ -= undo_.front().size();
    undo_.pop_front();
  }
  while (bytes_ > budget_ && !redo_.empty()) {
    bytes_ -= redo_.back().size();
    redo_.pop_back();
  }
}

void UndoStack::Push(Snapshot before) {
  for (const Snapshot& step : redo_) bytes_ -= step.size();
  redo_.clear();
  Keep(undo_, std::move(before));
}

std::optional<UndoStack::Snapshot> UndoStack::Undo(Snapshot current) {
  if (undo_.empty()) return std::nullopt;
  Snapshot previous = std::move(undo_.back());
  undo_.pop_back();
  bytes_ -= previous.size();
  Keep(redo_, std::move(current));
  return previous;
}

std::optional<UndoStack::Snapshot> UndoStack::Redo(Snapshot current) {
  if (redo_.empty()) return std::nullopt;
  Snapshot next = std::move(redo_.front());
  redo_.pop_front();
  bytes_ -= next.size();
  Keep(undo_, std::move(current));
  return next;
}

void UndoStack::Clear() {
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
}

}  // namespace quelda
