// Writing several output-form tables of an estimate at once: onto sheets
// of the host program (one sheet for all, or one per table) or into one
// workbook (one worksheet per table). The tables are the output-form
// tables of the materials base with their class codes; the user's choice
// is kept in the estimate settings file as "TablesOutForm" with
// "SaveAllDifferentFile" and "ListTable" holding one "Table" (its
// "ID_Table") per ticked table. Other children of the root are kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "estimate/Un_EstSettings.h"
#include "estimate/Un_TypeEstimateData.h"
#include "stoverk/Un_MainDM.h"

namespace estimate {

// One output-form table: its kind (1 materials, 2 operations, 3 cost
// items), name, abbreviation and class codes.
struct TTableOutForm {
  int32_t ID = 0;
  int32_t Type = 0;
  std::string Name, Abbreviat, Classes;
  // "Таблицы материалов", "Таблицы операций", "Таблицы статей затрат".
  std::string GroupName() const;
  // The abbreviation and " Мат", " Опр" or " Зат".
  std::string SheetName() const;
};

// Every table of the base, by kind and then identifier.
std::vector<TTableOutForm> LoadTablesOutForm(stoverk::Tmdm& mdm);

// A node of the tree of output forms: a group or a table, with its class
// list (a group's joins its members') and its parent's key.
struct TOutFormNode {
  int32_t ID = 0, Parent = 0;
  std::string Name, Classes;
};
// The tree of the output forms of a kind of table from its top group (4
// and 1 materials, 5 and 3 operations, 6 and 5 cost items) in key
// order; empty without a connection.
std::vector<TOutFormNode> LoadOutFormTree(stoverk::Tmdm& mdm, int32_t typeTable, int32_t idSub);

struct TTableSaveChoice {
  bool SaveAllDifferentFile = false; // one sheet per table
  std::vector<int32_t> ListSelect;   // the ticked tables
  bool Ticked(int32_t id) const;
  // A missing or unreadable file leaves the defaults.
  void LoadFromFile(const std::string& fileName);
  // The file read again (a new document when it cannot be), the node
  // rewritten, saved.
  void SaveToFile(const std::string& fileName) const;
};

// The ticked tables onto the host's sheets; ListSelect becomes the ticked
// tables in list order. False (nothing written) without a sheet maker.
bool SaveTablesToSheets(TEstimate& estimate, const std::vector<TTableOutForm>& tables, TTableSaveChoice& choice,
                        const TOptionEstimate& options);
// The ticked tables into one workbook; false (no file written: a workbook
// without sheets does not open) when nothing is ticked.
bool SaveTablesToWorkbook(TEstimate& estimate, const std::vector<TTableOutForm>& tables, TTableSaveChoice& choice,
                          const std::string& fileName, const TOptionEstimate& options);

} // namespace estimate
