// The column selection window's work ("Отображение колонок"): the rows of
// a column set with their states (hidden, shown, fixed), checking a row,
// moving a column up or down behind the fixed ones, "Сбросить все", and
// the kept copy given back unless the window closes with "OK".
#pragma once

#include <cstdint>
#include <string>

#include "estimate/Un_OutColumns.h"

namespace estimate {

class TColumnSelection {
public:
  TColumnSelection(TListColumns& src, bool allowMove);
  bool AllowMove() const { return FAllowMove; }
  const std::string& Title() const { return FSrc.Name(); }
  int32_t Count() const { return FSrc.Count(); }
  std::string RowText(int32_t row) const { return FSrc.Items(row).Name(); }
  TOutColumns::TColumnState RowState(int32_t row) const { return FSrc.Items(row).State(); }

  // A fixed column stays fixed; any other is shown or hidden.
  void Check(int32_t row, bool checked);
  // The row clicked becomes current; the move buttons follow it.
  void Click(int32_t row);
  int32_t Current() const { return FCurrent; }
  bool UpEnabled() const { return FUp; }
  bool DownEnabled() const { return FDown; }
  void MoveUp();
  void MoveDown();
  // The set's initial columns again.
  void ResetAll();
  // The kept copy back unless ok; answers ok.
  bool Finish(bool ok);

private:
  void UpdateButtons();

  TListColumns& FSrc;
  TListColumns FKept;
  bool FAllowMove;
  int32_t FCurrent = -1;
  bool FUp = false, FDown = false;
};

} // namespace estimate
