/*
 * Holds the edit state of six drawing dialogs. Values are taken from a settings object on
 * construction, changed in the dialog's own fields or lists, and written back by Accept through a
 * kept reference, so that object must outlive the dialog. Numbers are edited as text; depending on
 * the dialog, text that does not parse keeps the stored value, becomes 0 or is refused with a
 * message. The scale and column resets change the settings object at once.
 */
#include "drawings/Drawings.SmallDialogs.h"

#include <algorithm>

#include "base/OrvUtils.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

namespace {

// Digits only: anything else (an empty edit included) is not a number.
bool ReadDigits(const std::string& text, double& value) {
  // Nine digits bound the value at 999999999. A sign or decimal point also refuses the text: "12"
  // gives 12, while "-3" and "12.5" return false and leave value alone.
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  value = std::stod(text);
  return true;
}

} // namespace

TShtampOptionsDialog::TShtampOptionsDialog(TCrDrawingShtamp& shtamp, const std::string& razrab)
    : Razrab(razrab), Firm(shtamp.ValFirm), Utv(shtamp.ValUtv), NKontr(shtamp.ValN_Kontr), TKontr(shtamp.ValT_Kontr),
      Proveril(shtamp.ValProveril), FShtamp(shtamp) {}

void TShtampOptionsDialog::Accept(std::string& razrab) const {
  razrab = Razrab;
  FShtamp.ValFirm = Firm;
  FShtamp.ValUtv = Utv;
  FShtamp.ValN_Kontr = NKontr;
  FShtamp.ValT_Kontr = TKontr;
  FShtamp.ValProveril = Proveril;
}

TUserShtampDialog::TUserShtampDialog(TCrDrawingShtamp& shtamp)
    : FileName(shtamp.UserFileName), X1(ChisloToStr(shtamp.Gab1.X)), Y1(ChisloToStr(shtamp.Gab1.Y)),
      X2(ChisloToStr(shtamp.Gab2.X)), Y2(ChisloToStr(shtamp.Gab2.Y)), FShtamp(shtamp) {}

void TUserShtampDialog::ChooseFragment() {
  std::string name;
  if (ChooseFile && ChooseFile(name) && !name.empty()) FileName = name;
}

void TUserShtampDialog::Accept() const {
  FShtamp.UserFileName = FileName;
  const std::pair<const std::string*, double*> edits[] = {
      {&X1, &FShtamp.Gab1.X}, {&Y1, &FShtamp.Gab1.Y}, {&X2, &FShtamp.Gab2.X}, {&Y2, &FShtamp.Gab2.Y}};
  // Each edit stands alone: with X1 "15" and Y1 blank, Gab1.X becomes 15 and Gab1.Y keeps its
  // stored value.
  for (const auto& [text, value] : edits) {
    double v = 0;
    if (ReadDigits(*text, v)) *value = v;
  }
}

TSelectBaseDialog::TSelectBaseDialog(TCreateDrawingsParamsDrawing& drawing)
    : Nomer(drawing.CurrentBase), Basing(drawing.SymmetrBaseType), Value(ChisloToStr(drawing.SymmetrBaseValue)),
      FDrawing(drawing) {}

void TSelectBaseDialog::Accept() const {
  // Clamping keeps the casts within 0-7 here and 0-2 below: a Nomer of 9 is stored as 7, and -1 as
  // 0.
  FDrawing.CurrentBase = TBaseType(std::clamp(Nomer, 0, 7));
  FDrawing.SymmetrBaseType = TSymmetrBaseType(std::clamp(Basing, 0, 2));
  double v = 0;
  // Unlike the title-block coordinates, text that does not parse stores 0 instead of keeping the
  // old value.
  FDrawing.SymmetrBaseValue = TryTextToFloat(Value, v) ? v : 0;
}

std::string TSelectBaseDialog::BaseResourceName(TBaseType base) {
  return "DrawingBase" + std::to_string(int(base) + 1);
}

} // namespace orv

#include "base/Localization.h"
#include "drawgen/Drawings.Kernel.h"

namespace orv {

namespace {
// Items are cloned one by one. The target is emptied first, so the arguments must be different
// lists; one list passed as both would end up empty.
void CopyInto(TMaterials& to, const TMaterials& from) {
  to.Clear();
  for (const auto& m : from)
    to.Add(m->CreateCopy());
}
} // namespace

// Three lists are in play: the caller's, untouched until Accept; FMaterialsCopy, which keeps the
// starting order; and FMaterialsWork, which the grid shows and edits.
TOutputInfoDialog::TOutputInfoDialog(TMaterials& materials)
    : FMaterialsAddr(materials), FMaterialsCopy(std::make_unique<TMaterials>()),
      FMaterialsWork(std::make_unique<TMaterials>()) {
  CopyInto(*FMaterialsCopy, materials);
  CopyInto(*FMaterialsWork, materials);
  ApplySort(0);
}

TOutputInfoDialog::~TOutputInfoDialog() = default;

int32_t TOutputInfoDialog::Count() const {
  return FMaterialsWork->Count();
}
const std::string& TOutputInfoDialog::Name(int32_t row) const {
  return FMaterialsWork->Items(row)->Name;
}

bool TOutputInfoDialog::Flag(int32_t row, int32_t column) const {
  const TDrawingMaterial* m = FMaterialsWork->Items(row);
  return column == 1 ? m->Drawing : m->Specific;
}

void TOutputInfoDialog::ToggleFlag(int32_t row, int32_t column) {
  TDrawingMaterial* m = FMaterialsWork->Items(row);
  (column == 1 ? m->Drawing : m->Specific) = !Flag(row, column);
}

bool TOutputInfoDialog::All(int32_t column) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (Flag(i, column)) return true;
  return false;
}

void TOutputInfoDialog::SetAll(int32_t column, bool value) {
  for (const auto& m : *FMaterialsWork)
    (column == 1 ? m->Drawing : m->Specific) = value;
}

std::string TOutputInfoDialog::Header(int32_t column) const {
  if (column == 1) return TranslateStr("Чертеж");
  if (column == 2) return TranslateStr("Специф.");
  std::string h = TranslateStr("Материал");
  if (FSortType == 1) h += " (" + TranslateStr("По возрастанию") + ")";
  if (FSortType == 2) h += " (" + TranslateStr("По убыванию") + ")";
  return h;
}

void TOutputInfoDialog::ApplySort(int32_t state) {
  // NextSort passes FSortType + 1, so the 3 that follows descending wraps to 0, the starting
  // order.
  FSortType = state > 2 || state < 0 ? 0 : state;
  if (FSortType == 0) {
    // The maker's order with the flags as they are now.
    FMaterialsCopy->Synchronize(*FMaterialsWork);
    // The copy has just taken over the current flags, so rebuilding from it restores the order
    // without losing ticks; rows moved by hand lose their place.
    CopyInto(*FMaterialsWork, *FMaterialsCopy);
    return;
  }
  std::vector<std::unique_ptr<TDrawingMaterial>> items;
  for (const auto& m : *FMaterialsWork)
    items.push_back(m->CreateCopy());
  std::stable_sort(items.begin(), items.end(), [this](const auto& a, const auto& b) {
    return FSortType == 1 ? a->Name < b->Name : b->Name < a->Name;
  });
  FMaterialsWork->Clear();
  for (auto& m : items)
    FMaterialsWork->Add(std::move(m));
}

// The target index applies after the row is taken out: in A B C D, moving 0 to 2 gives B C A D,
// and 3 to 1 gives A D B C.
void TOutputInfoDialog::MoveRow(int32_t from, int32_t to) {
  const int32_t n = Count();
  if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
  std::vector<std::unique_ptr<TDrawingMaterial>> items;
  for (const auto& m : *FMaterialsWork)
    items.push_back(m->CreateCopy());
  auto moved = std::move(items[size_t(from)]);
  items.erase(items.begin() + from);
  items.insert(items.begin() + to, std::move(moved));
  FMaterialsWork->Clear();
  for (auto& m : items)
    FMaterialsWork->Add(std::move(m));
}

void TOutputInfoDialog::Accept() {
  // Row order goes back together with the flags, so a sort or a moved row also reorders the
  // caller's list.
  CopyInto(FMaterialsAddr, *FMaterialsWork);
}

} // namespace orv

#include "base/MessageDialogs.h"
#include "drawings/core/Drawings.Params.h"

namespace orv {

namespace {
bool Number(const std::string& text, double& v) {
  return TryTextToFloat(text, v);
}
} // namespace

TListMstbDialog::TListMstbDialog(TMstbList& list) : FList(list) {
  Fill();
}

void TListMstbDialog::Fill() {
  Koef = FloatToStrDigits(FList.Koef());
  Rows.clear();
  for (int32_t i = 0; i < FList.Count(); ++i)
    Rows.push_back({ChisloToStr(FList.Items(i).MaxGab), ChisloToStr(FList.Items(i).Mstb)});
  if (Rows.empty()) Rows.push_back({});
  CurrentRow = 0;
}

// Writes the defaults into the list itself, not just the grid, so they stay even if the dialog
// closes without Accept.
void TListMstbDialog::Reset() {
  FList.FillDefaults();
  Fill();
}

void TListMstbDialog::AddRow() {
  Rows.push_back({});
  CurrentRow = static_cast<int32_t>(Rows.size()) - 1;
}

void TListMstbDialog::DeleteRow() {
  if (Rows.size() <= 1) {
    Rows.assign(1, TRow{});
    CurrentRow = 0;
    return;
  }
  if (CurrentRow < 0 || CurrentRow >= static_cast<int32_t>(Rows.size())) return;
  Rows.erase(Rows.begin() + CurrentRow);
  // After the last of three rows (index 2) goes, two remain and the selection drops to min(2, 1) =
  // 1. Deleting a middle row selects the one that followed it.
  CurrentRow = std::min(CurrentRow, static_cast<int32_t>(Rows.size()) - 1);
}

bool TListMstbDialog::Recalc() {
  double k = 0;
  if (!Number(Koef, k)) {
    TDialogs::MsgBox(TranslateStr("Введите значение коэффициента"));
    return false;
  }
  // A gabarit of 0 would divide by zero: such rows stay as they are.
  for (TRow& r : Rows) {
    double g = 0;
    if (Number(r.MaxGab, g) && g > 0) r.Mstb = ChisloToStr(k / g);
  }
  return true;
}

bool TListMstbDialog::Accept() {
  // Rows are collected here and all checked before FList is cleared, so a bad row leaves the scale
  // table as it was.
  std::vector<std::pair<double, double>> values;
  for (const TRow& r : Rows) {
    double g = 0, m = 0;
    if (!Number(r.MaxGab, g) || !Number(r.Mstb, m)) {
      TDialogs::MsgBox(TranslateStr("Не все поля таблицы заполнены"));
      return false;
    }
    if (g <= 0 || m <= 0) {
      TDialogs::MsgBox(TranslateStr("Масштаб и габарит должны быть больше нуля"));
      return false;
    }
    values.emplace_back(g, m);
  }
  FList.Clear();
  for (const auto& [g, m] : values)
    FList.Add(g, m);
  FList.SortList();
  double k = 0;
  if (!Number(Koef, k)) {
    TDialogs::MsgBox(TranslateStr("Введите значение коэффициента"));
    return false;
  }
  FList.SetKoef(k);
  return true;
}

} // namespace orv

#include "drawings/core/Drawings.Params.Formats.h"
#include "platform/StrUtils.h"

namespace orv {

TColumnsOrderDialog::TColumnsOrderDialog(TOutInfoFormat& format) : FFormat(format) {
  Fill();
}
TColumnsOrderDialog::~TColumnsOrderDialog() = default;

void TColumnsOrderDialog::Fill() {
  Entries.clear();
  for (int32_t i = 0; i < FFormat.Count(); ++i) {
    const TOutInfoFormatItem* item = FFormat.Item(i);
    Entries.push_back({item->CreateCopy(), item->Visible});
  }
  // This is the state left for a format without columns: Select(0) then returns at its range check
  // and the name edit stays disabled.
  Selected = -1;
  ColumnLabel = "(" + TranslateStr("не выбрана") + ")";
  Name.clear();
  NameEnabled = false;
  Select(0);
}

std::string TColumnsOrderDialog::EntryText(int32_t index) const {
  return Entries.at(size_t(index)).Item->Caption();
}

void TColumnsOrderDialog::Select(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Entries.size())) return;
  Selected = index;
  const TOutInfoFormatItem& item = *Entries[size_t(index)].Item;
  ColumnLabel = item.CaptionOrig();
  Name = item.Caption();
  NameEnabled = true;
  // A width of 0 means automatic: Edit stores 0 for that mode, and also when the width text does
  // not parse.
  WidthMode = item.Width() > 0 ? 1 : 0;
  Width = ChisloToStr(item.Width());
  HideEmpty = item.isHideEmpty;
}

// Has to run before another entry is selected, because Select overwrites the controls with that
// entry's values.
void TColumnsOrderDialog::Edit() {
  if (Selected < 0 || Selected >= static_cast<int32_t>(Entries.size())) return;
  TOutInfoFormatItem& item = *Entries[size_t(Selected)].Item;
  const std::string name = Trim(Name);
  // A blank name, or one equal to the original caption, is stored as an empty ShortCaption.
  // Trimming serves only this test; any other name is stored as typed.
  item.ShortCaption = name.empty() || name == item.CaptionOrig() ? std::string() : Name;
  double w = 0;
  item.SetWidth(WidthMode == 1 && TryTextToFloat(Width, w) ? w : 0);
  item.isHideEmpty = HideEmpty;
}

void TColumnsOrderDialog::MoveUp() {
  if (Selected <= 0 || Selected >= static_cast<int32_t>(Entries.size())) return;
  // The whole entry moves, tick included, and Selected follows it, so the controls still match.
  std::swap(Entries[size_t(Selected)], Entries[size_t(Selected - 1)]);
  --Selected;
}

void TColumnsOrderDialog::MoveDown() {
  if (Selected < 0 || Selected + 1 >= static_cast<int32_t>(Entries.size())) return;
  std::swap(Entries[size_t(Selected)], Entries[size_t(Selected + 1)]);
  ++Selected;
}

void TColumnsOrderDialog::ResetAll() {
  FFormat.Init();
  Fill();
}

void TColumnsOrderDialog::Accept() {
  FFormat.Clear();
  for (const TEntry& e : Entries) {
    TOutInfoFormatItem* item = FFormat.AddNew();
    // The assignment of the whole item below would replace the new column's Index with the entry's
    // old one, so it is saved here and put back.
    const int32_t index = item->Index;
    *item = *e.Item;
    item->Index = index;
    // The tick lives in the entry, not in its copy of the column, so Visible has to come from
    // Checked.
    item->Visible = e.Checked;
    item->isHideEmpty = e.Item->isHideEmpty;
  }
}

} // namespace orv
