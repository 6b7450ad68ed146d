/*
 * Reads the output table definitions from the database, keeps the user's choice of them in a
 * settings file, and writes the chosen tables to host sheets or to one workbook. Both writers walk
 * the definitions in their given order, skip those not ticked and pick the builder by Type. They
 * also rewrite the choice's ListSelect, so it is both input and result.
 */
#include "estimate/Un_EstTableSave.h"

#include <algorithm>
#include <filesystem>

#include "base/DrawingSpecif.h"
#include "base/Localization.h"
#include "estimate/Un_EstSettings.h"
#include "estimate/Un_EstSheetTable.h"
#include "estimate/Un_EstXLS.h"
#include "formats/NativeXml.h"
#include "formats/XlsWorkbook.h"
#include "stoverk/Un_DMBaseMat.h"

namespace estimate {

std::string TTableOutForm::GroupName() const {
  switch (Type) {
  case 1: return orv::TranslateStr("Таблицы материалов");
  case 2: return orv::TranslateStr("Таблицы операций");
  case 3: return orv::TranslateStr("Таблицы статей затрат");
  default: return std::string();
  }
}

// Unlike GroupName, which gives an empty text for an unknown type, this falls back to the costs
// suffix, just as both writers fall back to the costs builder.
std::string TTableOutForm::SheetName() const {
  switch (Type) {
  case 1: return Abbreviat + " " + orv::TranslateStr("Мат");
  case 2: return Abbreviat + " " + orv::TranslateStr("Опр");
  default: return Abbreviat + " " + orv::TranslateStr("Зат");
  }
}

std::vector<TTableOutForm> LoadTablesOutForm(stoverk::Tmdm& mdm) {
  std::vector<TTableOutForm> out;
  if (!mdm.db1.Connected()) return out;
  {
    // The inner block ends the query and its read transaction before ClassCodes goes to the
    // database for each table.
    orv::TFbTransaction t(mdm.db1, orv::TFbTransactionKind::Read);
    t.Start();
    orv::TFbQuery q(t, "SELECT ID_TOF, TYPE_TABLE, NAME_TABLE, ABBREVIAT FROM TABLE_OUT_FORM "
                       "ORDER BY TYPE_TABLE, ID_TOF");
    q.Execute();
    while (q.Next())
      out.push_back({static_cast<int32_t>(q.AsInteger("ID_TOF")), static_cast<int32_t>(q.AsInteger("TYPE_TABLE")),
                     q.AsString("NAME_TABLE"), q.AsString("ABBREVIAT"), std::string()});
  }
  static const stoverk::TBaseTable kinds[] = {stoverk::TBaseTable::btTabOutFormMaterial,
                                              stoverk::TBaseTable::btTabOutFormOperation,
                                              stoverk::TBaseTable::btTabOutFormCosts};
  // Type counts from 1 and kinds from 0, so type 2 takes kinds[1], the operations. Other types
  // keep an empty Classes text.
  for (TTableOutForm& t : out)
    if (t.Type >= 1 && t.Type <= 3) t.Classes = stoverk::ClassCodes(mdm, kinds[t.Type - 1], t.ID);
  return out;
}

std::vector<TOutFormNode> LoadOutFormTree(stoverk::Tmdm& mdm, int32_t typeTable, int32_t idSub) {
  std::vector<TOutFormNode> out;
  if (!mdm.db1.Connected()) return out;
  orv::TFbTransaction t(mdm.db1, orv::TFbTransactionKind::Read);
  t.Start();
  // Both spliced values are int32_t, so only digits and perhaps a minus sign enter the statement.
  orv::TFbQuery q(t, "SELECT ID_GR, NAME_PARAM_2, TAB_CLASS, ENTRY FROM PR_GET_CLASS_FORM(" +
                         std::to_string(typeTable) + ", " + std::to_string(idSub) + ", 0, 0) ORDER BY ID_GR");
  q.Execute();
  while (q.Next())
    out.push_back({static_cast<int32_t>(q.AsInteger("ID_GR")), static_cast<int32_t>(q.AsInteger("ENTRY")),
                   q.AsString("NAME_PARAM_2"), q.AsString("TAB_CLASS")});
  return out;
}

bool TTableSaveChoice::Ticked(int32_t id) const {
  return std::find(ListSelect.begin(), ListSelect.end(), id) != ListSelect.end();
}

// A missing or unreadable file, or one without the TablesOutForm node, leaves the choice as it
// was. Once the node is found the old ticks are dropped, even if it has no ListTable, and any flag
// text other than "Y" counts as false.
void TTableSaveChoice::LoadFromFile(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return;
  orv::TNativeXml doc;
  try {
    doc.LoadFromFile(fileName);
  } catch (const orv::Exception&) {
    return;
  }
  orv::TXmlNode node = doc.Root() ? doc.Root().NodeByName("TablesOutForm") : orv::TXmlNode();
  if (!node) return;
  SaveAllDifferentFile = node.ReadString("SaveAllDifferentFile") == "Y";
  ListSelect.clear();
  if (orv::TXmlNode list = node.NodeByName("ListTable"))
    for (orv::TXmlNode t : list.Children())
      if (t.Name() == "Table") ListSelect.push_back(t.ReadInteger("ID_Table"));
}

void TTableSaveChoice::SaveToFile(const std::string& fileName) const {
  orv::TNativeXml doc("Settings");
  // Starts from the settings document for this file and rebuilds just the TablesOutForm node, so
  // the other nodes held in doc are written back with it. NodesClear keeps old ticks from piling
  // up with the new ones.
  LoadSettingsDocument(doc, fileName);
  orv::TXmlNode node = doc.Root().NodeFindOrCreate("TablesOutForm");
  node.NodesClear();
  node.NodeNew("SaveAllDifferentFile").SetValueAsString(SaveAllDifferentFile ? "Y" : "N");
  orv::TXmlNode list = node.NodeNew("ListTable");
  // Each id sits in an ID_Table node inside its own Table node, the nesting LoadFromFile expects.
  for (int32_t id : ListSelect)
    list.NodeNew("Table").NodeNew("ID_Table").SetValueAsString(std::to_string(id));
  doc.SaveToFile(fileName);
}

namespace {
bool FillTable(TEstimate& e, orv::ISpecificTable& t, const TTableOutForm& table, const TOptionEstimate& options) {
  switch (table.Type) {
  case 1: return FillMaterialSheetTable(e, t, table.Name, table.Classes, options);
  case 2: return FillOperationSheetTable(e, t, table.Name, table.Classes, options);
  default: return FillCostsSheetTable(e, t, table.Name, table.Classes, options);
  }
}
} // namespace

bool SaveTablesToSheets(TEstimate& estimate, const std::vector<TTableOutForm>& tables, TTableSaveChoice& choice,
                        const TOptionEstimate& options) {
  // Without a sheet maker the answer is false and the choice stays untouched.
  if (!options.SheetMakerIntf()) return false;
  // The ticks are copied and then collected anew, which drops ids that have no table and puts the
  // rest in table order: ticks {3, 9, 1} with tables 1, 2, 3 become {1, 3}.
  const std::vector<int32_t> ticked = choice.ListSelect;
  choice.ListSelect.clear();
  orv::TIntf<orv::ISpecificSheet> sheet;
  for (const TTableOutForm& table : tables) {
    if (std::find(ticked.begin(), ticked.end(), table.ID) == ticked.end()) continue;
    choice.ListSelect.push_back(table.ID);
    // A sheet is made only when a ticked table needs one, so with no ticks none appears and the
    // answer is still true. In one-sheet mode the first ticked table creates it and later ones
    // reuse it.
    if (!sheet) {
      // With separate sheets, product "A" and a type 1 table "B" give "A_Таблицы материалов_B"
      // when the texts are not translated. A shared sheet gets the general title, since it holds
      // several tables.
      const std::string name = estimate.ProductName() + "_" +
                               (choice.SaveAllDifferentFile ? table.GroupName() + "_" + table.Name
                                                            : orv::TranslateStr("Расчет стоимости заказа"));
      orv::TIntf<orv::ISheetMaker> maker = options.SheetMakerIntf();
      orv::ISpecificSheet* raw = nullptr;
      maker->NewSheet(name.c_str(), &raw);
      sheet = orv::TIntf<orv::ISpecificSheet>(raw);
      // The id stays in ListSelect although its table was not written, and the next ticked table
      // tries to make a sheet again.
      if (!sheet) continue;
    }
    orv::ISpecificTable* rawTable = nullptr;
    sheet->NewTable(&rawTable);
    orv::TIntf<orv::ISpecificTable> t(rawTable);
    // The table was added just before, so the last index is taken as its own. The builders answer
    // false when they wrote no data row.
    if (t && !FillTable(estimate, *t.Get(), table, options)) sheet->DeleteTable(sheet->CountTables() - 1);
    t.Reset();
    // Releasing the sheet here makes the next ticked table create a new one. A shared sheet is
    // kept instead and drawn once after the loop, when its tables are in place.
    if (choice.SaveAllDifferentFile) {
      sheet->DrawSheet();
      sheet.Reset();
    }
  }
  if (sheet) sheet->DrawSheet();
  return true;
}

bool SaveTablesToWorkbook(TEstimate& estimate, const std::vector<TTableOutForm>& tables, TTableSaveChoice& choice,
                          const std::string& fileName, const TOptionEstimate& options) {
  // Same collecting of ticks as in SaveTablesToSheets, but here each ticked table gets its own
  // worksheet, added before it is filled.
  const std::vector<int32_t> ticked = choice.ListSelect;
  choice.ListSelect.clear();
  orv::TXlsWorkbook book;
  for (const TTableOutForm& table : tables) {
    if (std::find(ticked.begin(), ticked.end(), table.ID) == ticked.end()) continue;
    choice.ListSelect.push_back(table.ID);
    orv::TXlsWorksheet& sheet = book.AddSheet(book.MakeSheetName(table.SheetName()));
    switch (table.Type) {
    case 1: TEstimateHelperXLS::SaveTableMaterialToFileXLS(estimate, sheet, table.Classes, table.Name, options); break;
    case 2: TEstimateHelperXLS::SaveTableOperationToFileXLS(estimate, sheet, table.Classes, table.Name, options); break;
    default: TEstimateHelperXLS::SaveTableCostsToFileXLS(estimate, sheet, table.Classes, table.Name, options); break;
    }
  }
  // No ticked table was found: no file is written, and ListSelect is now empty.
  if (book.SheetCount() == 0) return false;
  book.SaveToFile(fileName);
  return true;
}

} // namespace estimate
