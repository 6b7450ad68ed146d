/*
 * Keeps ordered sets of table columns and carries their order and visibility to and from XML. Each
 * derived set fills itself through Init, fixed columns first, and holds a type at most once.
 * Loading depends on both: it finds a column by type and counts stored positions from the end of
 * the fixed ones. A load rearranges the columns already present and neither adds nor removes any.
 */
#include "estimate/Un_OutColumns.h"

#include <utility>

#include "base/Localization.h"

namespace estimate {

namespace {
using TState = TOutColumns::TColumnState;
constexpr TState Vis = TState::csVisible;
constexpr TState Fix = TState::csFixed;
constexpr TState Inv = TState::csInvisible;

// Strips blanks only, not tabs or line ends. A text of nothing but blanks has no first other
// character and gives an empty result.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}
} // namespace

TOutColumns::TOutColumns(std::string name, std::string secName, TColumnType type, TColumnState state)
    : FFName(std::move(name)), FSName(std::move(secName)), FType(type), FState(state) {}

std::unique_ptr<TOutColumns> TOutColumns::Create(const std::string& name, const std::string& secName,
                                                 TColumnType type) {
  return std::make_unique<TOutColumns>(name, secName, type, Vis);
}
std::unique_ptr<TOutColumns> TOutColumns::CreateFixed(const std::string& name, const std::string& secName,
                                                      TColumnType type) {
  return std::make_unique<TOutColumns>(name, secName, type, Fix);
}
std::unique_ptr<TOutColumns> TOutColumns::CreateInvisible(const std::string& name, const std::string& secName,
                                                          TColumnType type) {
  return std::make_unique<TOutColumns>(name, secName, type, Inv);
}
std::unique_ptr<TOutColumns> TOutColumns::CopyCreate() const {
  return std::make_unique<TOutColumns>(FFName, FSName, FType, FState);
}

// Without a second line the join leaves a blank at the end, which the trim removes.
std::string TOutColumns::Name() const {
  return Trim(FFName + " " + FSName);
}

// The enum values themselves are stored, so renumbering a type or state would change the meaning
// of saved settings. Fixed columns return early, so State is written as 0 or 1.
void TOutColumns::SaveToXml(orv::TXmlNode node) const {
  if (Fixed()) return;
  orv::TXmlNode c = node.NodeNew("Column");
  c.NodeNew("Type").SetValueAsString(std::to_string(static_cast<int>(FType)));
  c.NodeNew("State").SetValueAsString(std::to_string(static_cast<int>(FState)));
}

// Init only appends, so the old columns must go first or they would appear twice. The virtual call
// reaches the derived set's own columns.
void TListColumns::Reset() {
  FItems.clear();
  FName.clear();
  Init();
}

int32_t TListColumns::FixedCount() const {
  int32_t n = 0;
  for (const auto& c : FItems)
    if (c->Fixed()) ++n;
  return n;
}

void TListColumns::Assign(const TListColumns& src) {
  // Without this test, clearing the items would empty the source as well.
  if (&src == this) return;
  FItems.clear();
  FName = src.FName;
  for (const auto& c : src.FItems)
    FItems.push_back(c->CopyCreate());
}

bool TListColumns::ItemVisible(TColumnType column) const {
  const int32_t i = GetIndexByType(column);
  // A type that is absent gives -1, and the test comes first so that the index is not used then.
  return i >= 0 && ItemVisible(i);
}

bool TListColumns::ItemVisible(int32_t index) const {
  if (index < 0 || index >= Count()) return false;
  return FItems[index]->State() != Inv;
}

int32_t TListColumns::GetIndexByType(TColumnType type) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FItems[i]->TypeColumn() == type) return i;
  return -1;
}

void TListColumns::SetVisible(TColumnType type, bool value) {
  const int32_t i = GetIndexByType(type);
  // Fixed columns are passed over, since setting either state here would also lose their fixed
  // mark.
  if (i < 0 || FItems[i]->Fixed()) return;
  FItems[i]->SetState(value ? Vis : Inv);
}

// An index outside the set, a negative one included, throws std::out_of_range through at(). Equal
// indexes leave the set as it is.
void TListColumns::Exchange(int32_t a, int32_t b) {
  std::swap(FItems.at(a), FItems.at(b));
}

void TListColumns::SaveToXml(orv::TXmlNode node) const {
  // Clearing first keeps repeated saves from piling up columns, and removes any other child the
  // element had.
  node.NodesClear();
  for (const auto& c : FItems)
    c->SaveToXml(node);
}

// Sorts by exchanges. With the fixed name followed by product price, order price and note, a
// stored order of note, product price, order price first swaps positions 3 and 1, then 3 and 2,
// and leaves the last in place. Columns the element does not mention keep their state and end up
// where the exchanges leave them. A null node changes nothing.
void TListColumns::LoadFromXml(orv::TXmlNode node) {
  if (!node) return;
  const int32_t f = FixedCount();
  const std::vector<orv::TXmlNode> children = node.Children();
  for (size_t i = 0; i < children.size(); ++i) {
    const int32_t type = children[i].ReadInteger("Type", 0);
    // The enum is one byte wide: without this range test a stored 256 would wrap to 0 and pass for
    // the article.
    if (type < 0 || type > 255) continue;
    const auto t = static_cast<TColumnType>(type);
    const int32_t from = GetIndexByType(t);
    if (from < 0 || FItems[from]->Fixed()) continue;
    // Computed in 64 bits, so the sum can't overflow before it is compared with the set's size.
    const int64_t to = f + static_cast<int64_t>(i);
    if (to >= Count()) continue;
    Exchange(from, static_cast<int32_t>(to));
    // Any state other than 0 shows the column, so a stored 2 can't make it fixed; a missing state
    // hides it.
    SetVisible(t, children[i].ReadInteger("State", 0) != 0);
  }
}

// The translated texts are what the column stores, so a set takes up other translations only when
// it is filled again. An empty second line is not looked up and stays empty.
void TListColumns::Add(TColumnType type, TOutColumns::TColumnState state, const char* first, const char* second) {
  FItems.push_back(std::make_unique<TOutColumns>(orv::TranslateStr(first),
                                                 *second ? orv::TranslateStr(second) : std::string(), type, state));
}

using CT = TColumnType;

// Two fixed columns lead, so the first stored column lands at position 2, where the unit stands
// initially.
void TListColumnsPriceMat::Init() {
  SetName(orv::TranslateStr("Расчет стоимости материалов и комплектующих"));
  Add(CT::ctArticle, Fix, "Артикул");
  Add(CT::ctName, Fix, "Наименование материала");
  Add(CT::ctMeasure, Vis, "Ед. изм.");
  Add(CT::ctCalcCount, Vis, "Количество с модели");
  Add(CT::ctAttCount, Vis, "Количество по сопутствию");
  Add(CT::ctHandCount, Vis, "Ручное количество");
  Add(CT::ctCoef, Vis, "Коэффициент");
  Add(CT::ctCountProduct, Vis, "Количество в изделии");
  Add(CT::ctCountOrder, Vis, "Количество в заказе");
  Add(CT::ctPrice, Vis, "Цена");
  Add(CT::ctPriceProduct, Vis, "Стоимость в изделии");
  Add(CT::ctPriceOrder, Vis, "Стоимость в заказе");
  Add(CT::ctNote, Vis, "Примечание");
}

// Only the name is fixed here, so stored positions begin at 1. The article has no column, and a
// stored one is skipped on loading.
void TListColumnsPriceOper::Init() {
  SetName(orv::TranslateStr("Расчет стоимости работ"));
  Add(CT::ctName, Fix, "Наименование операции");
  Add(CT::ctMeasure, Vis, "Ед. изм.");
  Add(CT::ctOutputNorm, Vis, "Норма выработки");
  Add(CT::ctCalcCount, Vis, "Объем по параметру с модели");
  Add(CT::ctAttCount, Vis, "Объем по сопутствию");
  Add(CT::ctHandCount, Vis, "Ручной объем");
  Add(CT::ctCountProduct, Vis, "Объем в изделии");
  Add(CT::ctCountOrder, Vis, "Объем в заказе");
  Add(CT::ctLabourProduct, Vis, "Трудоемкость в изделии");
  Add(CT::ctLabourOrder, Vis, "Трудоемкость в заказе");
  Add(CT::ctPrice, Vis, "Стоимость нормо-часа");
  Add(CT::ctPriceProduct, Vis, "Стоимость в изделии");
  Add(CT::ctPriceOrder, Vis, "Стоимость в заказе");
  Add(CT::ctNote, Vis, "Примечание");
}

void TListColumnsPriceCost::Init() {
  SetName(orv::TranslateStr("Расчет стоимости заказа"));
  Add(CT::ctName, Fix, "Наименование статьи затрат");
  Add(CT::ctPriceProduct, Vis, "Стоимость в изделии");
  Add(CT::ctPriceOrder, Vis, "Стоимость в заказе");
  Add(CT::ctNote, Vis, "Примечание");
}

// Unlike the price window's set, this one has no columns for the attendant and hand counts.
// Headings are split into two lines, which Name() joins again.
void TListColumnsOutMat::Init() {
  SetName(orv::TranslateStr("Расчет стоимости материалов и комплектующих"));
  Add(CT::ctArticle, Fix, "Артикул");
  Add(CT::ctName, Fix, "Наименование материала");
  Add(CT::ctMeasure, Vis, "Ед. изм.");
  Add(CT::ctCalcCount, Vis, "Расчетное", "количество");
  Add(CT::ctCoef, Vis, "Коэф-т");
  Add(CT::ctCountProduct, Vis, "Количество", "в изделии");
  Add(CT::ctCountOrder, Vis, "Количество", "в заказе");
  Add(CT::ctPrice, Vis, "Цена");
  Add(CT::ctPriceProduct, Vis, "Стоимость", "в изделии");
  Add(CT::ctPriceOrder, Vis, "Стоимость", "в заказе");
  Add(CT::ctNote, Vis, "Примечание");
}

void TListColumnsOutOper::Init() {
  SetName(orv::TranslateStr("Расчет стоимости работ"));
  Add(CT::ctName, Fix, "Наименование операции");
  Add(CT::ctMeasure, Vis, "Ед. изм.");
  Add(CT::ctOutputNorm, Vis, "Норма", "выработки");
  Add(CT::ctCountProduct, Vis, "Объем", "в изделии");
  Add(CT::ctCountOrder, Vis, "Объем", "в заказе");
  Add(CT::ctLabourProduct, Vis, "Трудоемкость", "в изделии");
  Add(CT::ctLabourOrder, Vis, "Трудоемкость", "в заказе");
  Add(CT::ctPrice, Vis, "Стоимость", "нормо-часа");
  Add(CT::ctPriceProduct, Vis, "Стоимость", "в изделии");
  Add(CT::ctPriceOrder, Vis, "Стоимость", "в заказе");
  Add(CT::ctNote, Vis, "Примечание");
  // Starts hidden at the end of the set; SetVisible or a stored state can show it, which would do
  // nothing if the column were absent.
  Add(CT::ctArticle, Inv, "Артикул");
}

void TListColumnsOutCost::Init() {
  SetName(orv::TranslateStr("Расчет стоимости заказа"));
  Add(CT::ctName, Fix, "Наименование статьи затрат");
  Add(CT::ctPriceProduct, Vis, "Стоимость", "в изделии");
  Add(CT::ctPriceOrder, Vis, "Стоимость", "в заказе");
  Add(CT::ctNote, Vis, "Примечание");
}

} // namespace estimate
