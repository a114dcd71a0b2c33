#pragma once
// Where stepping through a direction goes: from row to row, into the branch of a picked choice,
// past the other branches when it ends, and to a stop at an ESCAPE row or a missing row. The
// stepper of both directors and the route explorer walk rows with these, over any row type with
// SCRIPT_TYPE and ESCAPE (and BAD_INDEX for a choice's bad ending).

namespace Vantor::RowWalk {

// The stepper's position: the current row, whether it is inside a chosen branch, and whether an
// ESCAPE row has ended stepping.
struct Cursor {
  int index = 0;
  bool inBranch = false;
  bool escaped = false;
};

// Moves to row `next` (`scriptType` the branch being entered, 0 to keep the current one) and
// gives the row to present, or none when stepping stops; `rowOf(k)` gives row k or none. When the
// chosen branch has ended, stepping skips to the next row that every path plays. A missing row
// leaves the cursor on the row before it.
template <class RowOf>
auto MoveTo(const RowOf& rowOf, Cursor& cursor, int next, int scriptType) -> decltype(rowOf(next)) {
  for (;;) {
    if (cursor.escaped) return nullptr;
    const int previous = cursor.index;
    cursor.index = next;
    auto row = rowOf(next);
    if (row == nullptr) {
      cursor.index = next - 1;
      return nullptr;
    }
    cursor.escaped = row->ESCAPE == 1;
    if (!cursor.inBranch) return row;
    int branch = scriptType;
    if (branch == 0) {
      auto before = rowOf(previous);
      branch = before != nullptr ? before->SCRIPT_TYPE : 0;
    }
    if (branch == 0 || branch == row->SCRIPT_TYPE) return row;
    cursor.inBranch = false;
    int k = next;
    for (auto r = rowOf(k); r == nullptr || r->SCRIPT_TYPE != 0; r = rowOf(++k)) {
      if (r == nullptr) return nullptr;
    }
    next = k;
    scriptType = 0;
  }
}

// Where a picked choice leads: its INDEX_BUTTON row is the branch head (its line is the button's
// text), stepping goes on at the row after it in the head's branch, and a BAD_INDEX on that row
// is the bad ending the choice meets.
struct ChoiceStep {
  int next = 0;
  int scriptType = 0;
  int badIndex = 0;
};

template <class RowOf>
ChoiceStep AfterChoice(const RowOf& rowOf, int indexButton) {
  ChoiceStep step;
  step.next = indexButton + 1;
  if (auto head = rowOf(indexButton); head != nullptr) step.scriptType = head->SCRIPT_TYPE;
  if (auto body = rowOf(indexButton + 1); body != nullptr) step.badIndex = body->BAD_INDEX;
  return step;
}

}  // namespace Vantor::RowWalk
