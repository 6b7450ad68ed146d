// The re-creation dialog without its window: which drawings of an earlier
// run still open are replaced by new ones and which are left, and whether
// the assembly drawing is replaced. The choices go straight into the
// objects' ReplaceType; the record itself is handed back only on OK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawings/Drawings.Maker.h"

namespace orv {

class TCustomChild;
class TDrawingObj;

enum TSortStyle : uint8_t { ssNone, ssMinToMax, ssMaxToMin };

class TReplaceWindowsDialog {
public:
  explicit TReplaceWindowsDialog(const TReplaceWindowsData& data);

  // The record as the dialog holds it (a copy of the one passed in).
  const TReplaceWindowsData& Data() const { return FData; }
  // The object panel: some object has windows of an earlier run.
  bool ObjectsShown() const;
  // "Заменять сборочный чертеж" and its panel.
  bool AssemblyShown() const { return FData.AssemblyExist; }
  // The state of "Заменять сборочный чертеж".
  bool AssemblyReplace = true;

  // The objects with windows, in the order shown.
  int32_t Count() const { return static_cast<int32_t>(FObjects.size()); }
  TDrawingObj* Object(int32_t row) const { return FObjects.at(size_t(row)); }
  // "<name> (поз.<position>)", with " [изменен]" for a changed object.
  std::string RowText(int32_t row) const;
  // Column 0 "Объект" with the sort state, 1 "Заменить", 2 "Оставить".
  std::string Header(int32_t column) const;
  // Whether the cell of column 1 or 2 is ticked.
  bool Ticked(int32_t row, int32_t column) const;

  TSortStyle SortType() const { return FSortType; }
  void ApplySort(TSortStyle state);
  // A click on a data cell of "Заменить" or "Оставить" marks the object.
  void CellClicked(int32_t row, int32_t column);
  // A click on a header: the next sort state, or every object marked.
  void HeaderClicked(int32_t column);

  // The earlier drawing window of the row's object: the first window of the
  // model whose object is the row's; nil without one.
  TCustomChild* PreviewWindow(int32_t row) const;

  // Every close: the box into the record.
  void Close() { FData.AssemblyReplace = AssemblyReplace; }

private:
  TReplaceWindowsData FData;
  std::vector<TDrawingObj*> FObjects;
  TSortStyle FSortType = ssNone;
};

} // namespace orv
