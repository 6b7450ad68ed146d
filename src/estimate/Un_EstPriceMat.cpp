/*
 * Builds the rows, sums, exports and printouts of the price tables for materials, operations and
 * cost items of the current estimate. The estimate's lists hold the data; the rows are value
 * copies that Refill makes from the lines whose class belongs to the chosen table or tree node. A
 * setter therefore changes the line first and then refills, or the grid would show old values. The
 * common base keeps the selection, settings, export and printing, and calls back into the
 * subclasses for Refill and Writers. Copies of the lists taken at construction let Finish undo the
 * edits on cancel, so Finish has to close the session.
 */
#include "estimate/Un_EstPriceMat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <variant>

#include "base/DrawingSpecif.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "estimate/Un_DataExport.h"
#include "estimate/Un_EstDBF.h"
#include "estimate/Un_EstSettings.h"
#include "estimate/Un_EstSheetTable.h"
#include "estimate/Un_EstTXT.h"
#include "estimate/Un_EstXLS.h"
#include "formats/NativeXml.h"
#include "formats/XlsWorkbook.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_BaseHelpers.h"

namespace estimate {

using stoverk::TTypeBaseObject;

namespace {

// Node of the materials table in the settings document. The operations and cost items pass
// different node names, so the three can live in one document without overwriting one another.
constexpr const char* SettingsNode = "Table_PriceMaterial";

// Writes a fixed field of 256 bytes: a length byte, the text in the ANSI code page, then zeros. A
// text of 3 bytes gives the byte 3, the text and 252 zeros. A reader can rely on the fixed size,
// so the padding must stay even for an empty text.
void PutCounted(std::vector<uint8_t>& out, const std::string& utf8) {
  std::string a = orv::Utf8ToAnsi(utf8);
  // The cut comes after the conversion because the limit is on ANSI bytes: the length has to fit
  // in one byte, and cutting the UTF-8 text could split a character.
  if (a.size() > 255) a.resize(255);
  out.push_back(static_cast<uint8_t>(a.size()));
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), 255 - a.size(), 0);
}

// Copies the eight bytes as they lie in memory, so the byte order is that of the machine.
void PutDouble(std::vector<uint8_t>& out, double v) {
  uint8_t b[8];
  std::memcpy(b, &v, 8);
  out.insert(out.end(), b, b + 8);
}

// Writes the low byte first whatever the machine's order: 258 becomes 2, 1, 0, 0. The cast to
// unsigned keeps the shift free of sign bits for negative values.
void PutInt(std::vector<uint8_t>& out, int32_t v) {
  for (int k = 0; k < 4; ++k)
    out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
}

} // namespace

// Subclasses pass FColumns before their own members are constructed, so the set is just stored
// here and must not be read or filled. For the same reason Refill is left to the subclass
// constructors: a virtual call from here would not reach their versions.
TPriceTableWork::TPriceTableWork(TListEstimate& list, TOptionEstimate& options, std::vector<TTableOutForm> tables,
                                 int32_t kind, const std::string& settingsFile, const char* node,
                                 const char* nameSuffix, TListColumns& columns)
    : FList(list), FOptions(options), FEstimate(list.EstimateCurrent()), FSettingsFile(settingsFile), FNode(node),
      FNameSuffix(nameSuffix), FColumnSet(columns) {
  // Only the tables of the asked kind (1 materials, 2 operations, 3 cost items) are kept, so
  // indexes given to SetCurrentTable count within this filtered list, not within the caller's.
  for (TTableOutForm& t : tables)
    if (t.Type == kind) FTables.push_back(std::move(t));
  // False just when the list holds two or more estimates and the current one is the first. With a
  // single estimate it is true, even though that one is also the first.
  FIsNoUnited = !(list.Count() >= 2 && FEstimate == &list.Items(0));
}

// An index out of range is ignored and the old selection stays, which keeps FCurrent valid for the
// unchecked indexing in TableName and TableClasses.
void TPriceTableWork::SetCurrentTable(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(FTables.size())) return;
  FCurrent = index;
  Refill();
}

// Replaces the tables and keeps the selection by name, since the same table may now stand at
// another index. When the name is gone, the first table is chosen. The list is taken as given,
// without the constructor's filter by kind.
void TPriceTableWork::SetTables(std::vector<TTableOutForm> tables) {
  // A copy, not a reference: the string belongs to the vector that the next statement replaces.
  const std::string current = FTables.empty() ? std::string() : FTables[static_cast<size_t>(FCurrent)].Name;
  FTables = std::move(tables);
  FCurrent = 0;
  for (size_t i = 0; i < FTables.size(); ++i)
    if (FTables[i].Name == current) {
      FCurrent = static_cast<int32_t>(i);
      break;
    }
  Refill();
}

// The node is remembered outside the tree mode too, but the rows depend on it only in that mode,
// so the refill is saved otherwise.
void TPriceTableWork::SetCurrentNode(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(FTree.size())) return;
  FCurrentNode = index;
  if (ModeTree) Refill();
}

void TPriceTableWork::SetModeTree(bool on) {
  ModeTree = on;
  Refill();
}

// Null outside the tree mode or when no valid node is chosen; the callers then answer with an
// empty string. The pointer goes into FTree and lasts only until that vector changes.
const TOutFormNode* TPriceTableWork::Node() const {
  if (!ModeTree || FCurrentNode < 0 || FCurrentNode >= static_cast<int32_t>(FTree.size())) return nullptr;
  return &FTree[static_cast<size_t>(FCurrentNode)];
}

std::string TPriceTableWork::TableClasses() const {
  if (ModeTree) return Node() ? Node()->Classes : std::string();
  return FTables.empty() ? std::string() : FTables[static_cast<size_t>(FCurrent)].Classes;
}

std::string TPriceTableWork::TableName() const {
  if (ModeTree) return Node() ? Node()->Name : std::string();
  return FTables.empty() ? std::string() : FTables[static_cast<size_t>(FCurrent)].Name;
}

// In the tree mode the abbreviation is looked up by name among the tables. A node that matches no
// table name gives an empty string.
std::string TPriceTableWork::TableAbbreviat() const {
  if (ModeTree) {
    const std::string name = TableName();
    for (const TTableOutForm& t : FTables)
      if (t.Name == name) return t.Abbreviat;
    return {};
  }
  return FTables.empty() ? std::string() : FTables[static_cast<size_t>(FCurrent)].Abbreviat;
}

// The article and name columns cannot be hidden. When the first of several estimates is current,
// the two product columns stay hidden until a column set has been loaded from the settings; from
// then on the set's own visibility decides, as for the other columns.
bool TPriceTableWork::ColumnShown(TColumnType type) const {
  if (type == TColumnType::ctArticle || type == TColumnType::ctName) return true;
  if (!FIsNoUnited && !FColumnsLoaded && (type == TColumnType::ctCountProduct || type == TColumnType::ctPriceProduct))
    return false;
  return FColumnSet.GetIndexByType(type) >= 0 && FColumnSet.ItemVisible(type);
}

// For product P with article A and table T the materials give "P(A).000_Расчет стоимости
// материалов_T"; without an article the brackets are left out. No file extension is added.
std::string TPriceTableWork::ExportName() const {
  std::string name = FEstimate->ProductName();
  if (!FEstimate->ProductArticle().empty()) name += "(" + FEstimate->ProductArticle() + ")";
  return name + ".000" + FNameSuffix + "_" + TableName();
}

// A missing file, an unreadable document or an absent node ends the load quietly and leaves the
// present state as it is, without a refill. The error_code overload keeps the file check itself
// from throwing.
void TPriceTableWork::LoadSettings() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FSettingsFile, ec)) return;
  orv::TNativeXml doc;
  try {
    doc.LoadFromFile(FSettingsFile);
  } catch (const orv::Exception&) {
    return;
  }
  orv::TXmlNode node = doc.Root() ? doc.Root().NodeByName(FNode) : orv::TXmlNode();
  if (!node) return;
  // The keys already in WindowValues decide what is read, and their present values serve as
  // defaults. A key has to be entered there before the load, or its stored value is passed over.
  for (auto& [key, value] : WindowValues)
    value = node.ReadInteger(key, value);
  if (HasSortKeys()) {
    SortColumnIndex = node.ReadInteger("SortColumnIndex", 0);
    SortOrder = node.ReadInteger("SortOrder", 0);
  }
  ModeTree = node.ReadString("ModeTree") == "Y";
  if (orv::TXmlNode columns = node.NodeByName("Columns")) {
    FColumnSet.LoadFromXml(columns);
    // Lifts the rule in ColumnShown that hides the product columns of the first of several
    // estimates.
    FColumnsLoaded = true;
  }
  // Comes before the final Refill because the hook may add attendant lines to the estimate, and
  // the rows have to include them.
  SettingsLoaded(HasNullAttendants() && node.ReadString("ModeAttNull") == "Y");
  Refill(); // the tree mode and the kept sort
}

// Starts from the stored document and clears just this table's node, so the nodes of the other
// tables survive the save. The keys written here must match those read in LoadSettings.
void TPriceTableWork::SaveSettings() const {
  orv::TNativeXml doc("Settings");
  LoadSettingsDocument(doc, FSettingsFile);
  orv::TXmlNode node = doc.Root().NodeFindOrCreate(FNode);
  node.NodesClear();
  for (const auto& [key, value] : WindowValues)
    node.NodeNew(key).SetValueAsString(std::to_string(value));
  if (HasSortKeys()) {
    node.NodeNew("SortColumnIndex").SetValueAsString(std::to_string(SortColumnIndex));
    node.NodeNew("SortOrder").SetValueAsString(std::to_string(SortOrder));
  }
  node.NodeNew("ModeTree").SetValueAsString(ModeTree ? "Y" : "N");
  if (HasNullAttendants()) node.NodeNew("ModeAttNull").SetValueAsString(ShowNullFlag() ? "Y" : "N");
  FColumnSet.SaveToXml(node.NodeNew("Columns"));
  doc.SaveToFile(FSettingsFile);
}

// Keeps the sums as formatted text with pd digits. They arrive unrounded, so the rounding happens
// once, on the finished sum.
void TPriceTableWork::SetSums(int32_t pd, double tableProduct, double totalProduct, double tableOrder,
                              double totalOrder) {
  FTableProduct = stoverk::FormatRounded(pd, tableProduct);
  FTotalProduct = stoverk::FormatRounded(pd, totalProduct);
  FTableOrder = stoverk::FormatRounded(pd, tableOrder);
  FTotalOrder = stoverk::FormatRounded(pd, totalOrder);
}

// The result tells whether a sheet was obtained, not whether the table was filled: when fill
// returns false the table is dropped, but the sheet is still drawn or printed and the result is
// true.
bool TPriceTableWork::PrintOnSheet(orv::ISheetMaker& maker, bool save,
                                   const std::function<bool(orv::ISpecificTable&)>& fill) {
  orv::ISpecificSheet* raw = nullptr;
  maker.NewSheet((FEstimate->ProductName() + FNameSuffix + " (" + TableName() + ")").c_str(), &raw);
  orv::TIntf<orv::ISpecificSheet> sheet(raw);
  if (!sheet) return false;
  orv::ISpecificTable* rawTable = nullptr;
  sheet->NewTable(&rawTable);
  orv::TIntf<orv::ISpecificTable> table(rawTable);
  // The new table is the last one on the sheet, hence the index CountTables() - 1.
  if (table && !fill(*table.Get())) sheet->DeleteTable(sheet->CountTables() - 1);
  // The table interface is let go before the sheet is drawn or printed.
  table.Reset();
  if (save)
    sheet->DrawSheet();
  else
    sheet->Print();
  return true;
}

// The file is saved after the writer has returned, so an exception from the writer leaves the
// target file untouched.
void TPriceTableWork::WriteWorkbook(const std::string& fileName, const char* shortWord,
                                    const std::function<void(orv::TXlsWorksheet&)>& write) {
  orv::TXlsWorkbook book;
  orv::TXlsWorksheet& sheet = book.AddSheet(book.MakeSheetName(TableAbbreviat() + " " + orv::TranslateStr(shortWord)));
  write(sheet);
  book.SaveToFile(fileName);
}

// Turns an orv::Exception into a message box and false, so that a failed export does not unwind
// into the window. Exceptions of other types pass through.
bool TPriceTableWork::Guarded(const std::function<bool()>& work) {
  try {
    return work();
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
    return false;
  }
}

// Here the writer's own result is returned, so false can also come without a message. The text and
// workbook exports have no such result and return true unless an exception was caught.
bool TPriceTableWork::ExportDBF(const std::string& fileName) {
  return Guarded([&] { return Writers().DBF(*FEstimate, TableClasses(), fileName, FOptions); });
}

bool TPriceTableWork::ExportTXT(const std::string& fileName) {
  return Guarded([&] {
    Writers().TXT(*FEstimate, TableClasses(), fileName, FOptions);
    return true;
  });
}

bool TPriceTableWork::ExportXLS(const std::string& fileName) {
  // A workbook that cannot be written is reported like the other exports.
  return Guarded([&] {
    WriteWorkbook(fileName, Writers().ShortWord, [&](orv::TXlsWorksheet& sheet) {
      Writers().XLS(*FEstimate, sheet, TableClasses(), TableName(), FOptions);
    });
    return true;
  });
}

// Without a sheet maker the answer is false and no message is shown.
bool TPriceTableWork::PrintTable(bool save) {
  orv::TIntf<orv::ISheetMaker> maker = FOptions.SheetMakerIntf();
  if (!maker) return false;
  return Guarded([&] {
    return PrintOnSheet(*maker.Get(), save, [&](orv::ISpecificTable& table) {
      return Writers().Sheet(*FEstimate, table, TableName(), TableClasses(), FOptions);
    });
  });
}

// ---- materials and operations ----

TPriceAttendWork::TPriceAttendWork(TListEstimate& list, TOptionEstimate& options, std::vector<TTableOutForm> tables,
                                   int32_t kind, const std::string& settingsFile, const char* node,
                                   const char* nameSuffix, TListColumns& columns, TTypeBaseObject attendType)
    : TPriceTableWork(list, options, std::move(tables), kind, settingsFile, node, nameSuffix, columns),
      FAttendType(attendType) {
  // The copies are taken before any edit and before the settings can add null attendants, so they
  // hold the lists as they were when the window's work began. Both lists are kept whichever of the
  // two tables is open, because Finish restores both.
  FEstimate->ListObjectMat().CloneTo(FSpareMat);
  FEstimate->ListObjectOpr().CloneTo(FSpareOpr);
}

// The one place that allows removal: switching the flag off takes the null attendants out again.
// The other callers pass false and can only add.
void TPriceAttendWork::SetShowNullAttendant(bool on) {
  FShowNull = on;
  UpdateNullAttendant(true);
}

// Brings the null attendants in the estimate in line with the flag. The result also tells the
// caller that the rows were already refilled, which is why SetHandCount refills only on false.
bool TPriceAttendWork::UpdateNullAttendant(bool allowRemove) {
  bool changed = false;
  if (FShowNull)
    changed = FEstimate->AddToListNullAttendant(FAttendType);
  else if (allowRemove)
    changed = FEstimate->DeleteFromListNullAttendant(FAttendType);
  if (changed) Refill();
  return changed;
}

void TPriceAttendWork::SettingsLoaded(bool showNull) {
  FShowNull = showNull;
  if (FShowNull) UpdateNullAttendant(false);
}

// Takes the null attendants out for the time of the work and puts them back afterwards. An
// orv::Exception is caught here, before the restoring step, so that a failed job still gets its
// lines back; it is reported and gives false.
template <class F> bool TPriceAttendWork::WithoutNullAttendants(F&& work) {
  if (FShowNull) FEstimate->DeleteFromListNullAttendant(FAttendType);
  bool ok = false;
  try {
    ok = work();
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
  }
  UpdateNullAttendant(false);
  // Needed even when nothing was put back, since the work may have changed the lines while
  // UpdateNullAttendant refills only on a change of its own.
  Refill();
  return ok;
}

// Null attendants serve the display, so they leave the estimate on either outcome. On cancel after
// an edit both lists return to their first copies. The result says whether edits remain: true for
// an accepted session with edits, false for a cancelled or unedited one.
bool TPriceAttendWork::Finish(bool ok) {
  if (FShowNull) FEstimate->DeleteFromListNullAttendant(FAttendType);
  if (!ok && FModeEdit) {
    FSpareMat.CloneTo(FEstimate->ListObjectMat());
    FSpareOpr.CloneTo(FEstimate->ListObjectOpr());
    FModeEdit = false;
  }
  return FModeEdit;
}

namespace {
// The price sums of a table: of every line of the list and of the lines of
// the table's classes.
struct TTableSums {
  // With two lines priced 100 and 50, of which only the first is in the table's classes, the total
  // is 150 and the table sum 100.
  double TableProduct = 0, TotalProduct = 0, TableOrder = 0, TotalOrder = 0;
};

// Runs `row` on each line of kind TLine whose class is among the table's
// `classes`, with its price for the product and for the order (rounded as
// hasRound and hasRoundAdd ask), in the list's order; the sums of the prices.
template <class TLine, class F>
TTableSums ForTableLines(const TListEstimateObject& lines, const std::string& classes, bool hasRound, bool hasRoundAdd,
                         F&& row) {
  TTableSums s;
  for (int32_t i = 0; i < lines.Count(); ++i) {
    const auto* l = dynamic_cast<const TLine*>(&lines.Items(i));
    // Lines of another type in the same list are passed over and count in neither sum.
    if (!l) continue;
    // The prices are taken before the class test because the totals include lines outside the
    // table.
    const double product = l->PriceEstimate(), order = l->PriceCurrentOrder(hasRound, hasRoundAdd);
    s.TotalProduct += product;
    s.TotalOrder += order;
    if (!stoverk::ClassCodesOverlap(l->ClassLabel(), classes, true)) continue;
    row(*l, product, order);
    // Unrounded prices are added, so a sum may differ from the rounded rows: three prices of 0.334
    // show as 0.33 each at two digits, but add up to 1.002 and show as 1.00, not 0.99.
    s.TableProduct += product;
    s.TableOrder += order;
  }
  return s;
}

// The fields a materials row and an operations row take alike from their
// line: counts with cd digits, prices with pd.
template <class TRow, class TLine>
void FillRowCounts(TRow& r, const TLine& l, int32_t cd, int32_t pd, bool rnd, double product, double order) {
  // Instantiated for both row types, so a field added here must exist in each of them, and its
  // getter in both line classes. The hand count is copied unrounded, while calculated counts and
  // prices are rounded for display.
  r.ID = l.ID();
  r.Name = l.Name();
  r.Measure = l.Measure();
  r.Note = l.Note();
  r.CalcCount = RoundToDigits(cd, l.CountByCalcul());
  r.AttCount = RoundToDigits(cd, l.CountByAttend());
  r.HandCount = l.CountHand();
  r.CountOrder = RoundToDigits(cd, l.CountCurrentOrder(rnd, false));
  r.Price = RoundToDigits(pd, l.Price());
  r.PriceProduct = RoundToDigits(pd, product);
  r.PriceOrder = RoundToDigits(pd, order);
}
} // namespace

// ---- materials ----

TPriceMatWork::TPriceMatWork(TListEstimate& list, TOptionEstimate& options, std::vector<TTableOutForm> tables,
                             const std::string& settingsFile)
    : TPriceAttendWork(list, options, std::move(tables), 1, settingsFile, SettingsNode, "_Расчет стоимости материалов",
                       FColumns, TTypeBaseObject::tbMaterial) {
  // Safe only from this level down: by now FColumns exists and the call reaches this class's
  // Refill.
  Refill();
}

// Rebuilds the rows from the list and then sorts them again, so that an edit does not lose the
// chosen sort.
void TPriceMatWork::Refill() {
  FRows.clear();
  const int32_t cd = FOptions.DigitsCount(), pd = FOptions.DigitsPrice();
  const bool rnd = FOptions.HasMatAftRound();
  const auto row = [&](const TEstimateMaterial& m, double product, double order) {
    TPriceMatRow r;
    FillRowCounts(r, m, cd, pd, rnd, product, order);
    r.Article = m.Article();
    r.Coef = m.Coef();
    // Rounded after the multiplication. With one digit, 1.24 by 1.1 is 1.364 and shows 1.4;
    // rounding the count first would give 1.2 by 1.1, that is 1.3.
    r.CountProduct = RoundToDigits(cd, m.CountTotal() * m.Coef());
    FRows.push_back(std::move(r));
  };
  const TTableSums sums = ForTableLines<TEstimateMaterial>(FEstimate->ListObjectMat(), TableClasses(), rnd, false, row);
  SetSums(pd, sums.TableProduct, sums.TotalProduct, sums.TableOrder, sums.TotalOrder);
  if (SortColumnIndex > 0 && SortOrder != 0) SortRows(SortColumnIndex, SortOrder);
}

namespace {
// The value a grid column shows of a row: text columns compare as text,
// the rest by number.
std::variant<double, std::string> MatColumnValue(const TPriceMatRow& r, int32_t column) {
  switch (column) {
  case 1: return r.Article;
  case 2: return r.Name;
  case 3: return r.Measure;
  case 4: return r.CalcCount;
  case 5: return r.AttCount;
  case 6: return r.HandCount;
  case 7: return r.Coef;
  case 8: return r.CountProduct;
  case 9: return r.CountOrder;
  case 10: return r.Price;
  case 11: return r.PriceProduct;
  case 12: return r.PriceOrder;
  case 13: return r.Note;
  default: return static_cast<double>(r.ID);
  }
}
} // namespace

// Order 1 sorts upwards, 2 downwards, and another value drops the sort.
void TPriceMatWork::SortRows(int32_t column, int32_t order) {
  SortColumnIndex = column;
  SortOrder = order;
  if (order != 1 && order != 2) {
    // No sort: back to the list order.
    SortColumnIndex = -1;
    // Both fields are reset before Refill, because Refill calls SortRows while a sort is set. An
    // order of 3 read from the settings thus comes here once, becomes 0, and the second Refill
    // ends without sorting; otherwise the two would call each other endlessly.
    SortOrder = 0;
    Refill();
    return;
  }
  // Stable, so equal rows keep the order they had: sorting by name and then by measure leaves
  // names in order within a measure, until a Refill starts again from the list order.
  std::stable_sort(FRows.begin(), FRows.end(), [&](const TPriceMatRow& a, const TPriceMatRow& b) {
    const auto va = MatColumnValue(a, column), vb = MatColumnValue(b, column);
    // The downward order swaps the operands instead of negating the test, since equal values must
    // compare false both ways for the sort to be valid.
    return order == 1 ? va < vb : vb < va;
  });
}

// Returns the value the cell should show. Text that is no number gives 0 and leaves the line
// alone; an unknown identifier gives the parsed number back.
double TPriceMatWork::SetHandCount(int32_t id, const std::string& text) {
  const std::string t = orv::Trim(text);
  double v = 0;
  if (!orv::TryTextToFloat(t, v, 15)) return 0;
  TEstimateObject* line = FEstimate->ListObjectMat().FindObjectByID(TTypeBaseObject::tbMaterial, id);
  if (!line) return v;
  // A difference below 1e-7 counts as no change, so leaving a cell as it was does not mark the
  // estimate as edited.
  if (std::fabs(v - line->CountHand()) < 1e-7) return line->CountHand();
  FModeEdit = true;
  FEstimate->SetCountHandObject(*line, v);
  // The new count is set first, then the null attendants are completed. That step refills when it
  // adds something; otherwise the rows are refilled here, so the work is done once.
  if (!UpdateNullAttendant(false)) Refill();
  return v;
}

void TPriceMatWork::SetNote(int32_t id, const std::string& text) {
  if (TEstimateObject* line = FEstimate->ListObjectMat().FindObjectByID(TTypeBaseObject::tbMaterial, id)) {
    line->SetNote(text);
    Refill();
  }
}

// False when the line is not found or the user declines, and the estimate is then unchanged. The
// edit flag is set before the deletion so that Finish can bring the line back on cancel.
bool TPriceMatWork::DeleteMaterial(int32_t id) {
  TEstimateObject* line = FEstimate->ListObjectMat().FindObjectByID(TTypeBaseObject::tbMaterial, id);
  if (!line) return false;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt("Удалить материал \"%s\"?", {line->Name()}), orv::mtConfirmation))
    return false;
  FModeEdit = true;
  // Materials are addressed by identifier alone, so the parent is 0; operations pass their parent
  // group here.
  FEstimate->DeleteFromListObject(TTypeBaseObject::tbMaterial, id, 0);
  Refill();
  return true;
}

// Called after new lines have been put into the estimate. It marks the edit, renews the base
// comments as the option asks, and only then copies the lines into rows.
void TPriceMatWork::MaterialsAdded() {
  FModeEdit = true;
  FList.SetBaseComment(FOptions.HasComment());
  Refill();
}

// One shared set of functions, built on the first call. The base class's exports and printing
// reach the right kind through it, so they need no code of their own here.
const TPriceTableWork::TTableWriters& TPriceMatWork::Writers() const {
  static const TTableWriters writers{TEstimateHelperDBF::SaveTableMaterialToFileDBF,
                                     TEstimateHelperTXT::SaveTableMaterialToFileTXT,
                                     TEstimateHelperXLS::SaveTableMaterialToFileXLS, FillMaterialSheetTable, "Мат"};
  return writers;
}

// Writes a binary order file: two text fields, two dates and a record count make 256 + 256 + 8 + 8
// + 4 = 532 bytes, and a record takes 256 + 8 + 256 + 256 = 776. Two materials thus give 2084
// bytes. Field order and sizes are the format itself.
void TPriceMatWork::WriteRequest(const std::string& fileName, orv::TDateTime today) {
  std::vector<uint8_t> out;
  PutCounted(out, "Заказ на материал из Орвел-Кельтмар5 (версия 2)");
  PutCounted(out, FEstimate->OrderName());
  // Drops the time of day, as the whole part of a TDateTime is the day.
  const double day = std::floor(today);
  PutDouble(out, day);
  PutDouble(out, day);
  // The count precedes the records, so the rows must be up to date with the list when this is
  // called. The loop's limit keeps the records from exceeding the announced number.
  const int32_t n = static_cast<int32_t>(FRows.size());
  PutInt(out, n);
  const std::string classes = TableClasses();
  const bool rnd = FOptions.HasMatAftRound();
  int32_t written = 0;
  const TListEstimateObject& mats = FEstimate->ListObjectMat();
  // Goes through the estimate's list, not the rows, so the file keeps the list order whatever the
  // grid's sort, and the counts are not cut to the display digits.
  for (int32_t i = 0; i < mats.Count() && written < n; ++i) {
    const auto* m = dynamic_cast<const TEstimateMaterial*>(&mats.Items(i));
    if (!m || !stoverk::ClassCodesOverlap(m->ClassLabel(), classes, true)) continue;
    PutCounted(out, m->Article());
    PutDouble(out, m->CountCurrentOrder(rnd, false));
    PutCounted(out, m->Name());
    PutCounted(out, m->Measure());
    ++written;
  }
  // The whole content is gathered in memory first and handed over in one call.
  orv::WriteFileAtomically(fileName, out.data(), out.size());
}

// ---- cost items ----

TPriceCostWork::TPriceCostWork(TListEstimate& list, TOptionEstimate& options, std::vector<TTableOutForm> tables,
                               const std::string& settingsFile)
    : TPriceTableWork(list, options, std::move(tables), 3, settingsFile, "Table_PriceCosts", "_Расчет стоимости",
                      FColumns) {
  FEstimate->ListObjectCost().CloneTo(FSpareCost);
  Refill();
}

// Both rounding options are passed on, the materials' and the operations', whereas the other two
// tables pass false for the second. There is no sort here, so the rows keep the list order.
void TPriceCostWork::Refill() {
  FRows.clear();
  const int32_t pd = FOptions.DigitsPrice();
  const bool mat = FOptions.HasMatAftRound(), opr = FOptions.HasOprAftRound();
  const auto row = [&](const TEstimateObject& c, double product, double order) {
    // Filled by position, so the values must follow the field order of the row type.
    FRows.push_back({c.ID(), c.ParentID_GR(), c.ParentGroupName(), c.Name(), c.Note(), RoundToDigits(pd, product),
                     RoundToDigits(pd, order)});
  };
  const TTableSums sums = ForTableLines<TEstimateObject>(FEstimate->ListObjectCost(), TableClasses(), mat, opr, row);
  SetSums(pd, sums.TableProduct, sums.TotalProduct, sums.TableOrder, sums.TotalOrder);
}

// The line is sought by parent group and identifier together; when the pair is not found nothing
// happens.
void TPriceCostWork::SetNote(int32_t parentID, int32_t id, const std::string& text) {
  if (TEstimateObject* c = FEstimate->ListObjectCost().FindObjectByParentID(TTypeBaseObject::tbCosts, parentID, id)) {
    c->SetNote(text);
    Refill();
  }
}

// Prices are recalculated before the refill, because the rows copy them from the lines.
void TPriceCostWork::CostsAdded() {
  FModeEdit = true;
  FEstimate->CalculatePriceCosts(true);
  Refill();
}

bool TPriceCostWork::DeleteCost(int32_t id) {
  TEstimateObject* c = FEstimate->ListObjectCost().FindObjectByID(TTypeBaseObject::tbCosts, id);
  if (!c) return false;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt("Удалить статью \"%s\"?", {c->Name()}), orv::mtConfirmation))
    return false;
  FModeEdit = true;
  FEstimate->ListObjectCost().Remove(c);
  Refill();
  return true;
}

const TPriceTableWork::TTableWriters& TPriceCostWork::Writers() const {
  static const TTableWriters writers{TEstimateHelperDBF::SaveTableCostsToFileDBF,
                                     TEstimateHelperTXT::SaveTableCostsToFileTXT,
                                     TEstimateHelperXLS::SaveTableCostsToFileXLS, FillCostsSheetTable, "Зат"};
  return writers;
}

// Restores the cost list alone, the one this table edits. Null attendants play no part here, so
// there is nothing to take out first.
bool TPriceCostWork::Finish(bool ok) {
  if (!ok && FModeEdit) {
    FSpareCost.CloneTo(FEstimate->ListObjectCost());
    FModeEdit = false;
  }
  return FModeEdit;
}

// ---- operations ----

TPriceOprWork::TPriceOprWork(TListEstimate& list, TOptionEstimate& options, std::vector<TTableOutForm> tables,
                             const std::string& settingsFile)
    : TPriceAttendWork(list, options, std::move(tables), 2, settingsFile, "Table_PriceOperation",
                       "_Расчет стоимости работ", FColumns, TTypeBaseObject::tbOperation) {
  Refill();
}

// Like the materials, with labour added. The labour sums grow inside the row function, so they
// cover just the lines of the table's classes, and they add unrounded values.
void TPriceOprWork::Refill() {
  FRows.clear();
  const int32_t cd = FOptions.DigitsCount(), pd = FOptions.DigitsPrice();
  const bool rnd = FOptions.HasOprAftRound();
  double labour = 0, labourOrder = 0;
  const auto row = [&](const TEstimateOperation& o, double product, double order) {
    TPriceOprRow r;
    FillRowCounts(r, o, cd, pd, rnd, product, order);
    r.ParentID = o.ParentID_GR();
    r.IsModel = o.IsModelOper();
    r.ParentName = o.ParentGroupName();
    r.OutNorm = o.OutputNorm();
    r.CountProduct = RoundToDigits(cd, o.CountTotal());
    r.LabourProduct = RoundToDigits(cd, o.LabourRatio());
    r.LabourOrder = RoundToDigits(cd, o.LabourRatioCurrentOrder(rnd));
    FRows.push_back(std::move(r));
    labour += o.LabourRatio();
    labourOrder += o.LabourRatioCurrentOrder(rnd);
  };
  const TTableSums sums =
      ForTableLines<TEstimateOperation>(FEstimate->ListObjectOpr(), TableClasses(), rnd, false, row);
  SetSums(pd, sums.TableProduct, sums.TotalProduct, sums.TableOrder, sums.TotalOrder);
  // Must follow SetSums, whose formatted texts it takes over. The order is fixed: price for the
  // product, price for the order, labour for the product, labour for the order.
  FFootData = {FTableProduct, FTableOrder, stoverk::FormatRounded(pd, labour), stoverk::FormatRounded(pd, labourOrder)};
}

// Follows the same rules as the materials' version, except that the line is found by parent group
// and identifier together.
double TPriceOprWork::SetHandCount(int32_t parentID, int32_t id, const std::string& text) {
  double v = 0;
  if (!orv::TryTextToFloat(orv::Trim(text), v, 15)) return 0;
  TEstimateObject* line = FEstimate->ListObjectOpr().FindObjectByParentID(TTypeBaseObject::tbOperation, parentID, id);
  if (!line) return v;
  if (std::fabs(v - line->CountHand()) < 1e-7) return line->CountHand();
  FModeEdit = true;
  FEstimate->SetCountHandObject(*line, v);
  if (!UpdateNullAttendant(false)) Refill();
  return v;
}

void TPriceOprWork::SetNote(int32_t parentID, int32_t id, const std::string& text) {
  if (TEstimateObject* line =
          FEstimate->ListObjectOpr().FindObjectByParentID(TTypeBaseObject::tbOperation, parentID, id)) {
    line->SetNote(text);
    Refill();
  }
}

// The parent group takes part in both the search and the deletion, so the line confirmed by the
// user is addressed by the same pair when it is deleted.
bool TPriceOprWork::DeleteOperation(int32_t parentID, int32_t id) {
  TEstimateObject* line = FEstimate->ListObjectOpr().FindObjectByParentID(TTypeBaseObject::tbOperation, parentID, id);
  if (!line) return false;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt("Удалить операцию \"%s\"?", {line->Name()}), orv::mtConfirmation))
    return false;
  FModeEdit = true;
  FEstimate->DeleteFromListObject(TTypeBaseObject::tbOperation, id, parentID);
  Refill();
  return true;
}

// Expects the new lines to be in the estimate already; it marks the edit so that Finish can undo
// them.
void TPriceOprWork::OperationsAdded() {
  FModeEdit = true;
  Refill();
}

const TPriceTableWork::TTableWriters& TPriceOprWork::Writers() const {
  static const TTableWriters writers{TEstimateHelperDBF::SaveTableOperationToFileDBF,
                                     TEstimateHelperTXT::SaveTableOperationToFileTXT,
                                     TEstimateHelperXLS::SaveTableOperationToFileXLS, FillOperationSheetTable, "Опр"};
  return writers;
}

} // namespace estimate
