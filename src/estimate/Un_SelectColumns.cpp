/*
 * Edits the caller's column set in place while a selection window is open, with a copy taken at
 * construction as the way back. Clicks, moves and resets end in UpdateButtons, so the two button
 * flags follow the current row.
 */
#include "estimate/Un_SelectColumns.h"

namespace estimate {

using TState = TOutColumns::TColumnState;

TColumnSelection::TColumnSelection(TListColumns& src, bool allowMove) : FSrc(src), FAllowMove(allowMove) {
  FKept.Assign(src);
}

void TColumnSelection::Check(int32_t row, bool checked) {
  if (row < 0 || row >= Count()) return;
  TOutColumns& c = FSrc.Items(row);
  if (c.Fixed()) return;
  c.SetState(checked ? TState::csVisible : TState::csInvisible);
}

void TColumnSelection::Click(int32_t row) {
  FCurrent = row >= 0 && row < Count() ? row : -1;
  UpdateButtons();
}

void TColumnSelection::UpdateButtons() {
  const int32_t fixed = FSrc.FixedCount();
  // Rows from the fixed count on can move: with 2 fixed columns of 5, row 2 goes only down, row 3
  // both ways and row 4 only up.
  FUp = FCurrent > fixed;
  FDown = FCurrent >= fixed && FCurrent >= 0 && FCurrent < Count() - 1;
}

void TColumnSelection::MoveUp() {
  if (FCurrent < 0 || FSrc.Items(FCurrent).Fixed() || FCurrent == 0) return;
  if (FSrc.Items(FCurrent - 1).Fixed()) return;
  FSrc.Exchange(FCurrent, FCurrent - 1);
  --FCurrent;
  UpdateButtons();
}

void TColumnSelection::MoveDown() {
  if (FCurrent < 0 || FSrc.Items(FCurrent).Fixed() || FCurrent >= Count() - 1) return;
  FSrc.Exchange(FCurrent, FCurrent + 1);
  ++FCurrent;
  UpdateButtons();
}

void TColumnSelection::ResetAll() {
  FSrc.Reset();
  FCurrent = -1;
  UpdateButtons();
}

bool TColumnSelection::Finish(bool ok) {
  if (!ok) FSrc.Assign(FKept);
  return ok;
}

} // namespace estimate
