/*
 * Builds the default column lists of the drawing tables and merges a user's stored choices onto
 * them. A format starts empty, so Init has to fill it before LoadFrom has any column to match;
 * SaveTo then writes the list in its current order. Columns are stored under the text names of
 * their kinds, which the name table maps in both directions. Each format owns its items, and the
 * item pointers it hands out last only until that item is deleted or the list is rebuilt by Init,
 * Clear, Assign or a completed LoadFrom.
 */
#include "drawings/core/Drawings.Params.Formats.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/Localization.h"

namespace orv {

namespace {

// Indexed by the numeric value of TOutInfoColumnType, so the order must follow the enum exactly:
// octPosition is 8 and its name is entry 8. These texts are stored in settings files, so changing
// one makes saved items of that kind unmatched. A kind added to the enum without a name here would
// leave a null entry at the end, which the functions below cannot turn into a string.
constexpr std::array<const char*, OutInfoColumnTypeCount> ColumnTypeNames = {
    "ctNumber",          "ctDescription",    "actPosition",       "actName",
    "actDetail",         "actArticul",       "actCount",          "actCountInProduc",
    "octPosition",       "octName",          "octDetail",         "octMaterial",
    "octArticul",        "octThickness",     "octCount",          "octCountInProduc",
    "octZagotovka",      "octDetalBezOblic", "octGotovayaDetal",  "octPaz",
    "octOblicovkeL1Art", "octOblicovkaL1",   "octOblicovkeL2Art", "octOblicovkaL2",
    "octOblicovkeW1Art", "octOblicovkaW1",   "octOblicovkeW2Art", "octOblicovkaW2",
    "octOblicovkaLLWW",  "octOrient",        "gctObozn",          "gctNil",
    "bctPosition",       "bctMaterial",      "bctArticul",        "bctSign",
    "bctThickness",      "bctLength",        "bctWidth",          "bctOverhung",
    "bctButtType",       "bctClipPanel",     "bctCutIndex",       "bctCount",
    "pctPosition",       "pctMaterial",      "pctArticul",        "pctThickness",
};

} // namespace

std::string OutInfoColumnTypeName(TOutInfoColumnType column) {
  // A value beyond the table gives an empty string rather than reading past its end.
  return static_cast<size_t>(column) < ColumnTypeNames.size() ? ColumnTypeNames[column] : std::string();
}

std::optional<TOutInfoColumnType> OutInfoColumnTypeByName(std::string_view name) {
  // These two names are not in the table, so they have to be answered before the search.
  if (name == "octDescription" || name == "actDescription") return ctDescription;
  // The position found is itself the enum value. The comparison is exact, including case.
  for (size_t i = 0; i < ColumnTypeNames.size(); ++i)
    if (name == ColumnTypeNames[i]) return static_cast<TOutInfoColumnType>(i);
  return std::nullopt;
}

// ---- TOutInfoFormatItem ----

std::unique_ptr<TOutInfoFormatItem> TOutInfoFormatItem::CreateCopy() const {
  // Assign and the format's LoadFrom both work through this copy, so a new field that is not
  // copied here falls back to its default after either of them.
  auto copy = std::make_unique<TOutInfoFormatItem>();
  copy->FCaption = FCaption;
  copy->ShortCaption = ShortCaption;
  copy->FColumn = FColumn;
  copy->Visible = Visible;
  copy->isHideEmpty = isHideEmpty;
  copy->Index = Index;
  copy->RowCount = RowCount;
  copy->ColCount = ColCount;
  copy->FWidth = FWidth;
  return copy;
}

// A value absent from the node gets the fixed default given here, not the column's built-in one: a
// column created hidden becomes visible when its item has no "Visible", and a width of 65 becomes
// 0 without "Width".
void TOutInfoFormatItem::LoadFrom(TXmlNode node) {
  ShortCaption = ParamsReadString(node, "ShortCaption");
  Visible = ParamsReadBool(node, "Visible", true);
  isHideEmpty = ParamsReadBool(node, "isHideEmpty", false);
  SetWidth(ParamsReadFloat(node, "Width", 0));
}

// The full caption, Index and the row and column counts are not stored; after a load they come
// from the default column that the UID selects.
void TOutInfoFormatItem::SaveTo(TXmlNode node) const {
  ParamsWriteString(node, "UID", OutInfoColumnTypeName(FColumn));
  ParamsWriteString(node, "ShortCaption", ShortCaption);
  ParamsWriteBool(node, "Visible", Visible);
  ParamsWriteBool(node, "isHideEmpty", isHideEmpty);
  ParamsWriteFloat(node, "Width", FWidth);
}

// ---- TOutInfoFormat ----

void TOutInfoFormat::Init() {
  FItems.clear();
}

void TOutInfoFormat::SetPreviewParams(TDrawingMode mode) {
  if (mode != dmContourEditor) return;
  for (auto& item : FItems)
    item->SetWidth(0);
}

TOutInfoFormatItem* TOutInfoFormat::Item(int32_t index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].get() : nullptr;
}

// An index out of range is ignored. The items that remain keep their Index, unlike after
// InsertNew.
void TOutInfoFormat::Delete(int32_t index) {
  if (index >= 0 && index < Count()) FItems.erase(FItems.begin() + index);
}

TOutInfoFormatItem* TOutInfoFormat::AddNew() {
  auto item = std::make_unique<TOutInfoFormatItem>();
  item->Index = Count();
  FItems.push_back(std::move(item));
  // The vector holds pointers to the items, so this address stays valid when later additions make
  // the vector grow.
  return FItems.back().get();
}

TOutInfoFormatItem* TOutInfoFormat::InsertNew(int32_t index) {
  // A negative index inserts at the front, and one past the end appends.
  index = std::clamp(index, 0, Count());
  auto it = FItems.insert(FItems.begin() + index, std::make_unique<TOutInfoFormatItem>());
  TOutInfoFormatItem* item = it->get();
  // Index is the position LoadFrom uses for columns the file does not name, so an insertion makes
  // the current order the new default order.
  for (int32_t i = 0; i < Count(); ++i)
    FItems[static_cast<size_t>(i)]->Index = i;
  return item;
}

void TOutInfoFormat::AddNumberColumn(bool visible) {
  TOutInfoFormatItem* item = InsertNew(0);
  item->SetCaptionOrig(TranslateStr("№"));
  item->SetColumn(ctNumber);
  item->Visible = visible;
}

void TOutInfoFormat::DeleteNumberColumn() {
  Delete(0);
}

void TOutInfoFormat::Assign(const TOutInfoFormat& source) {
  // Without this check, assigning a format to itself would clear the source before it was copied.
  if (&source == this) return;
  FItems.clear();
  for (const auto& item : source.FItems)
    FItems.push_back(item->CreateCopy());
}

TOutInfoFormatItem* TOutInfoFormat::ItemByCaption(const std::string& caption) const {
  for (const auto& item : FItems)
    if (item->CaptionOrig() == caption) return item.get();
  return nullptr;
}

// Kinds may repeat within a format; for gctNil in the GOST layout this gives the "Ф-т" column,
// never "Зона".
TOutInfoFormatItem* TOutInfoFormat::ItemByColumn(TOutInfoColumnType column) const {
  for (const auto& item : FItems)
    if (item->Column() == column) return item.get();
  return nullptr;
}

int32_t TOutInfoFormat::VisibleCount() const {
  return static_cast<int32_t>(std::count_if(FItems.begin(), FItems.end(), [](const auto& i) { return i->Visible; }));
}

TOutInfoFormatItem* TOutInfoFormat::VisibleItem(int32_t index) const {
  if (index < 0) return nullptr;
  // The index is decremented only at visible items. With visible, hidden, visible and index 1, the
  // first item lowers it to 0, the hidden one leaves it alone, and the third is returned.
  for (const auto& item : FItems)
    if (item->Visible && index-- == 0) return item.get();
  return nullptr;
}

int32_t TOutInfoFormat::VisibleColCount() const {
  int32_t n = 0;
  for (const auto& item : FItems)
    if (item->Visible && !item->isEmpty) n += item->ColCount;
  return n;
}

// Each visible item covers ColCount consecutive grid columns. In the default panel layout three
// single columns take 0 to 2 and octZagotovka takes 3 and 4, so index 4 returns octZagotovka and
// index 5 octDetalBezOblic.
TOutInfoFormatItem* TOutInfoFormat::VisibleColItem(int32_t index) const {
  if (index < 0) return nullptr;
  // The running sum is 64-bit so that adding 32-bit column counts cannot overflow it.
  int64_t first = 0;
  for (const auto& item : FItems) {
    if (!item->Visible) continue;
    const int64_t next = first + item->ColCount;
    if (index >= first && index < next) return item.get();
    first = next;
  }
  return nullptr;
}

// Gives 0 when no item is visible. The default panel layout gives 2, because of its two-row size
// columns.
int32_t TOutInfoFormat::MaxRowCount() const {
  int32_t n = 0;
  for (const auto& item : FItems)
    if (item->Visible) n = std::max(n, item->RowCount);
  return n;
}

// The action may change the item it receives, but it must not add or delete columns, because the
// list is being iterated during the call.
void TOutInfoFormat::DoAction(const TOutInfoFormatItemAction& action) const {
  int32_t n = 0;
  for (const auto& item : FItems)
    if (item->Visible) action(item.get(), n++);
}

// The stored file reorders the default columns and sets the user's values;
// it never adds or removes one. The items are matched, in document order,
// to the first remaining default column of their kind (version 2 and
// later) or of their full caption (version 1); an item that matches
// nothing is ignored. The default columns the file does not name are then
// put back at their default positions, from the first to the last. Only a
// result holding every column replaces the list.
void TOutInfoFormat::LoadFrom(TXmlNode node) {
  const int32_t version = ParamsReadInteger(node, "FormatVersion", 0);
  // A node without "FormatVersion" reads as 0 and leaves the current columns untouched.
  if (version <= 0) return;
  std::vector<std::unique_ptr<TOutInfoFormatItem>> rest;
  for (const auto& item : FItems)
    rest.push_back(item->CreateCopy());
  std::vector<std::unique_ptr<TOutInfoFormatItem>> result;
  for (const TXmlNode& child : node.Children()) {
    if (child.Name() != "Item") continue;
    // Reset for each item, because the erase below invalidates earlier iterators, including the
    // end.
    auto match = rest.end();
    if (version > 1) {
      if (auto column = OutInfoColumnTypeByName(ParamsReadString(child, "UID")))
        match = std::find_if(rest.begin(), rest.end(), [&](const auto& i) { return i->Column() == *column; });
    } else {
      const std::string caption = ParamsReadString(child, "Caption");
      // An empty caption must not select a default column whose own caption is empty.
      if (!caption.empty())
        match = std::find_if(rest.begin(), rest.end(), [&](const auto& i) { return i->CaptionOrig() == caption; });
    }
    if (match == rest.end()) continue;
    (*match)->LoadFrom(child);
    result.push_back(std::move(*match));
    // The move left a null pointer in this slot, which the next search would dereference. Removing
    // it also means a repeated stored item takes the next column of that kind, or none.
    rest.erase(match);
  }
  for (auto& item : rest) {
    // With defaults A, B, C, D and a file naming D then B, the result starts as D, B; A goes in at
    // 0, giving A, D, B, and C at 2, giving A, D, C, B. An Index past the end appends.
    const size_t at = std::min(static_cast<size_t>(std::max(item->Index, 0)), result.size());
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  }
  // The merge worked on copies, so the old items live until this point; pointers to them obtained
  // earlier are invalid afterwards.
  if (result.size() == FItems.size()) FItems = std::move(result);
}

void TOutInfoFormat::SaveTo(TXmlNode node) const {
  node.NodesClear();
  ParamsWriteInteger(node, "FormatVersion", FormatVersion);
  for (const auto& item : FItems)
    item->SaveTo(node.NodeNew("Item"));
}

// The order of these calls sets each column's Index, and so its default position. The caption is
// stored as passed, so callers translate it first.
TOutInfoFormatItem* TOutInfoFormat::AddColumn(const std::string& caption, TOutInfoColumnType column, bool visible,
                                              double width, int32_t colCount, int32_t rowCount) {
  TOutInfoFormatItem* item = AddNew();
  item->SetCaptionOrig(caption);
  item->SetColumn(column);
  item->Visible = visible;
  item->SetWidth(width);
  item->ColCount = colCount;
  item->RowCount = rowCount;
  return item;
}

// ---- the default layouts ----

void TOutInfoFormatPanel::Init() {
  // The base call empties the list, so a repeated Init does not double the columns.
  TOutInfoFormat::Init();
  AddNumberColumn(false);
  AddColumn(TranslateStr("Поз."), octPosition);
  AddColumn(TranslateStr("Наименование"), octName);
  AddColumn(TranslateStr("Код детали"), octDetail, false);
  AddColumn(TranslateStr("Материал"), octMaterial, false);
  AddColumn(TranslateStr("Артикул"), octArticul, false);
  AddColumn(TranslateStr("Толщина"), octThickness, false);
  AddColumn(TranslateStr("Кол-во"), octCount);
  // Takes two grid columns and two header rows, as do the next two sizes.
  AddColumn(TranslateStr("Заготовка"), octZagotovka, true, 0, 2, 2);
  AddColumn(TranslateStr("Деталь без облиц."), octDetalBezOblic, true, 0, 2, 2);
  AddColumn(TranslateStr("Готовая деталь"), octGotovayaDetal, true, 0, 2, 2);
  AddColumn(TranslateStr("Паз"), octPaz);
  // The suffix is added after translation, so the translated text is the plain word, while the
  // full caption stays distinct from that of octArticul when version 1 files are matched.
  AddColumn(TranslateStr("Артикул") + "[L1]", octOblicovkeL1Art, false);
  AddColumn(TranslateStr("Обозначение") + "[L1]", octOblicovkaL1);
  AddColumn(TranslateStr("Артикул") + "[L2]", octOblicovkeL2Art, false);
  AddColumn(TranslateStr("Обозначение") + "[L2]", octOblicovkaL2);
  AddColumn(TranslateStr("Артикул") + "[W1]", octOblicovkeW1Art, false);
  AddColumn(TranslateStr("Обозначение") + "[W1]", octOblicovkaW1);
  AddColumn(TranslateStr("Артикул") + "[W2]", octOblicovkeW2Art, false);
  AddColumn(TranslateStr("Обозначение") + "[W2]", octOblicovkaW2);
  AddColumn(TranslateStr("Облицовка") + "[LLWW]", octOblicovkaLLWW, false);
  AddColumn(TranslateStr("Ориентация"), octOrient, false);
  AddColumn(TranslateStr("Примечание"), ctDescription);
}

void TOutInfoFormatAssembly::Init() {
  TOutInfoFormat::Init();
  AddNumberColumn(false);
  AddColumn(TranslateStr("Поз."), actPosition);
  AddColumn(TranslateStr("Наименование"), actName);
  AddColumn(TranslateStr("Код детали"), actDetail, false);
  AddColumn(TranslateStr("Артикул"), actArticul, false);
  AddColumn(TranslateStr("Кол-во"), actCount);
  AddColumn(TranslateStr("Примечание"), ctDescription);
}

void TOutInfoFormatGOST::Init() {
  TOutInfoFormat::Init();
  // This column and the next share one kind and therefore one stored UID, so only their order
  // tells them apart: the first gctNil item in a file goes to the first of them still unmatched.
  AddColumn(TranslateStr("Ф-т"), gctNil);
  AddColumn(TranslateStr("Зона"), gctNil);
  AddColumn(TranslateStr("Поз."), octPosition);
  AddColumn(TranslateStr("Обозначение"), gctObozn);
  AddColumn(TranslateStr("Наименование"), octName);
  AddColumn(TranslateStr("Кол-во"), octCount);
  AddColumn(TranslateStr("Примеч."), ctDescription);
}

void TOutInfoFormatButts::Init() {
  TOutInfoFormat::Init();
  // The columns visible by default add up to 65 + 19 + 15 + 11 + 14 = 124.
  AddColumn(TranslateStr("Наименование облиц."), bctMaterial, true, 65);
  AddColumn(TranslateStr("Обозн."), bctSign, true, 19);
  AddColumn(TranslateStr("Толщина"), bctThickness, true, 15);
  AddColumn(TranslateStr("Ширина"), bctWidth, false, 15);
  AddColumn(TranslateStr("Свес"), bctOverhung, false, 11);
  AddColumn(TranslateStr("Лента"), bctButtType, false, 13);
  AddColumn(TranslateStr("Подрез"), bctClipPanel, true, 11);
  AddColumn(TranslateStr("Отрез"), bctCutIndex, true, 14);
}

void TOutInfoFormatSpecifButts::Init() {
  // No widths are given here, unlike in the part drawing's band table, so each column starts at 0,
  // which is automatic.
  TOutInfoFormat::Init();
  AddNumberColumn(false);
  AddColumn(TranslateStr("Поз."), bctPosition);
  AddColumn(TranslateStr("Наименование облиц."), bctMaterial, false);
  AddColumn(TranslateStr("Артикул"), bctArticul, false);
  AddColumn(TranslateStr("Обозн."), bctSign);
  AddColumn(TranslateStr("Кол-во"), bctCount);
  AddColumn(TranslateStr("Длина"), bctLength);
  AddColumn(TranslateStr("Ширина"), bctWidth);
  AddColumn(TranslateStr("Толщина"), bctThickness);
  AddColumn(TranslateStr("Примечание"), ctDescription);
}

// The one layout besides GOST and the band table without a number column; all its columns start
// visible with automatic width.
void TOutInfoFormatPlastics::Init() {
  TOutInfoFormat::Init();
  AddColumn(TranslateStr("Поз."), pctPosition);
  AddColumn(TranslateStr("Материал"), pctMaterial);
  AddColumn(TranslateStr("Артикул"), pctArticul);
  AddColumn(TranslateStr("Толщина"), pctThickness);
}

} // namespace orv
