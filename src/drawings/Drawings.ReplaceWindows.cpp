/*
 * Keeps the list of drawing objects that have windows from an earlier run and turns clicks into a
 * replace or leave mark on each. The constructor and clicks on the first header rebuild the list
 * through ApplySort. Rows are indexes into that list, so a row number holds only until the next
 * sort. Marks are written to the objects themselves, so they survive re-sorting.
 */
#include "drawings/Drawings.ReplaceWindows.h"

#include <algorithm>

#include "base/Localization.h"
#include "drawgen/Drawings.Kernel.h"
#include "kernel/Kernel3D.Object.h"

namespace orv {

namespace {
// A drawing without an object yields an empty name, which comes first in ascending order.
std::string ObjectName(const TDrawingObj* d) {
  return d->Obj() ? d->Obj()->Name() : std::string();
}
} // namespace

TReplaceWindowsDialog::TReplaceWindowsDialog(const TReplaceWindowsData& data)
    : AssemblyReplace(data.AssemblyReplace), FData(data) {
  ApplySort(ssNone);
}

bool TReplaceWindowsDialog::ObjectsShown() const {
  return FData.DrawingObjects && FData.DrawingObjects->GetCountReplaceObjects() > 0;
}

std::string TReplaceWindowsDialog::RowText(int32_t row) const {
  const TDrawingObj* d = Object(row);
  std::string text = ObjectName(d) + " (" + TranslateStr("поз") + "." + d->Position() + ")";
  if (d->IsChanged()) text += " [" + TranslateStr("изменен") + "]";
  return text;
}

std::string TReplaceWindowsDialog::Header(int32_t column) const {
  if (column == 1) return TranslateStr("Заменить");
  if (column == 2) return TranslateStr("Оставить");
  std::string h = TranslateStr("Объект") + " ";
  if (FSortType == ssMinToMax) h += "(" + TranslateStr("По возрастанию") + ")";
  if (FSortType == ssMaxToMin) h += "(" + TranslateStr("По убыванию") + ")";
  return h;
}

bool TReplaceWindowsDialog::Ticked(int32_t row, int32_t column) const {
  const TDrawingObjReplaceType type = Object(row)->ReplaceType();
  return column == 1 ? type == rwtReplace : column == 2 && type == rwtLeave;
}

// The list is rebuilt from the source each time, so ssNone brings back the source order rather
// than the last sorted one. FObjects only borrows the pointers.
void TReplaceWindowsDialog::ApplySort(TSortStyle state) {
  FSortType = state > ssMaxToMin ? ssNone : state;
  FObjects.clear();
  if (FData.DrawingObjects)
    for (const auto& d : *FData.DrawingObjects)
      if (!d->ExistWindows().empty()) FObjects.push_back(d.get());
  if (FSortType == ssNone) return;
  // Descending swaps the operands instead of negating the test: equal names still compare as not
  // less, as the sort requires, and keep their source order.
  std::stable_sort(FObjects.begin(), FObjects.end(), [this](const TDrawingObj* a, const TDrawingObj* b) {
    return FSortType == ssMinToMax ? ObjectName(a) < ObjectName(b) : ObjectName(b) < ObjectName(a);
  });
}

void TReplaceWindowsDialog::CellClicked(int32_t row, int32_t column) {
  if (row < 0 || row >= Count()) return;
  if (column == 1) Object(row)->SetReplaceType(rwtReplace);
  if (column == 2) Object(row)->SetReplaceType(rwtLeave);
}

void TReplaceWindowsDialog::HeaderClicked(int32_t column) {
  if (column == 0) {
    // The state cycles: after ssMaxToMin, (2 + 1) % 3 = 0 gives ssNone.
    ApplySort(TSortStyle((FSortType + 1) % 3));
    return;
  }
  if (column != 1 && column != 2) return;
  for (TDrawingObj* d : FObjects)
    d->SetReplaceType(column == 1 ? rwtReplace : rwtLeave);
}

TCustomChild* TReplaceWindowsDialog::PreviewWindow(int32_t row) const {
  if (row < 0 || row >= Count()) return nullptr;
  std::vector<TCustomChild*> windows;
  TDrawingForms::GetChildListByModelID(windows, FData.ModelId);
  const int32_t uid = Object(row)->ObjUID();
  for (TCustomChild* w : windows)
    if (TDrawingForms::GetChildObjectID(w) == uid) return w;
  return nullptr;
}

} // namespace orv
