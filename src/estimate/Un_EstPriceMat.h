// The work of the materials price window ("Расчет стоимости материалов и
// комплектующих"): the materials of the current estimate of a list, one
// output-form table of materials at a time, with their quantities, prices
// and costs for one product and for the order; hand quantities, notes,
// adding and removing materials, the zero attendants, the exports,
// printing on the host's sheets, the warehouse request file, the window's
// settings ("Table_PriceMaterial" of the estimate settings file) and the
// spare copy of the material and operation lists that "Отмена" puts back.
//
// Warehouse request ".zkz" (little-endian): a counted title (256 bytes)
// "Заказ на материал из Орвел-Кельтмар5 (версия 2)", the order name
// (counted, 256), today's date twice (IEEE doubles, days since 30
// December 1899), the number of rows (int32), then per row the article
// (counted, 256), the order quantity (double), the name (counted, 256)
// and the unit (counted, 256). A counted text is a length byte and at
// most 255 bytes in Windows-1251, zero-filled to 256. Written atomically.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/DrawingSpecif.h"
#include "estimate/Un_EstSettings.h"
#include "estimate/Un_EstTableSave.h"
#include "estimate/Un_OutColumns.h"
#include "estimate/Un_TypeEstimateData.h"
#include "platform/DateTime.h"

namespace orv {
class TXlsWorksheet;
}

namespace estimate {

// What the three price windows share: the list and its current
// estimate, the output-form tables of the window's kind and the current
// one, the window's optional columns, the name the exports propose, and
// the window's settings node of the estimate settings file.
class TPriceTableWork {
public:
  // kind: 1 materials, 2 operations, 3 cost items; node: the settings
  // element; nameSuffix: what the export names end with before the
  // table's name; columns: the window's column set (not owned).
  TPriceTableWork(TListEstimate& list, TOptionEstimate& options, std::vector<TTableOutForm> tables, int32_t kind,
                  const std::string& settingsFile, const char* node, const char* nameSuffix, TListColumns& columns);
  virtual ~TPriceTableWork() = default;

  TEstimate& Estimate() const { return *FEstimate; }
  TOptionEstimate& Options() const { return FOptions; }
  TListEstimate& List() const { return FList; }
  const std::string& SettingsFile() const { return FSettingsFile; }
  // Not the combined estimate of several files.
  bool IsNoUnited() const { return FIsNoUnited; }
  bool ModeEdit() const { return FModeEdit; }

  const std::vector<TTableOutForm>& Tables() const { return FTables; }
  int32_t CurrentTable() const { return FCurrent; }
  void SetCurrentTable(int32_t index);
  // The tables read again (after the output-form table was edited): the
  // current one kept by its name when it is still there, else the first.
  void SetTables(std::vector<TTableOutForm> tables);
  // The tree of output forms and its focused node (tree mode): then the
  // current table is the node (its classes and name, the abbreviation of
  // the table of that name).
  void SetTree(std::vector<TOutFormNode> tree) {
    FTree = std::move(tree);
    FCurrentNode = FTree.empty() ? -1 : 0;
  }
  const std::vector<TOutFormNode>& Tree() const { return FTree; }
  int32_t CurrentNode() const { return FCurrentNode; }
  void SetCurrentNode(int32_t index);
  // Switches between tabs and tree and fills for the current table.
  void SetModeTree(bool on);
  std::string TableClasses() const;
  std::string TableName() const;
  std::string TableAbbreviat() const;
  virtual void Refill() = 0;
  // The rows of the current table, their three exports (false: nothing
  // written) and the table on a sheet of the host (save: drawn, else
  // printed).
  // The files and the sheet are written by the kind's writers; an error is
  // shown.
  virtual bool HasRows() const = 0;
  virtual bool ExportDBF(const std::string& fileName);
  virtual bool ExportTXT(const std::string& fileName);
  virtual bool ExportXLS(const std::string& fileName);
  virtual bool PrintTable(bool save);
  TListColumns& ColumnSet() const { return FColumnSet; }

  // Whether the column of a kind is shown: the first two always; for the
  // combined estimate the product columns hidden until the settings give
  // the column set.
  bool ColumnShown(TColumnType type) const;
  // The sum group of the product is shown only for a single estimate.
  bool ProductGroupShown() const { return FIsNoUnited; }
  std::string ExportName() const;
  // The four sums of the last fill (texts rounded to the price digits):
  // the table's and the estimate's, for one product and for the order.
  const std::string& TableProduct() const { return FTableProduct; }
  const std::string& TotalProduct() const { return FTotalProduct; }
  const std::string& TableOrder() const { return FTableOrder; }
  const std::string& TotalOrder() const { return FTotalOrder; }

  // The window's settings: sizes and widths are the window's, kept here
  // by name; the rest is this work's.
  std::map<std::string, int32_t> WindowValues;
  int32_t SortColumnIndex = 0, SortOrder = 0;
  bool ModeTree = false;
  void LoadSettings();
  void SaveSettings() const;

protected:
  // The writers of a kind of table: its three files, its table on a sheet
  // of the host, and the short word of its workbook's sheet.
  struct TTableWriters {
    bool (*DBF)(TEstimate&, const std::string& tableClasses, const std::string& fileName, const TOptionEstimate&);
    void (*TXT)(TEstimate&, const std::string& tableClasses, const std::string& fileName, const TOptionEstimate&);
    void (*XLS)(TEstimate&, orv::TXlsWorksheet&, const std::string& tableClasses, const std::string& tableName,
                const TOptionEstimate&);
    bool (*Sheet)(TEstimate&, orv::ISpecificTable&, const std::string& formName, const std::string& tableClasses,
                  const TOptionEstimate&);
    const char* ShortWord;
  };
  virtual const TTableWriters& Writers() const = 0;
  // Runs the writing of a file or a sheet; an error it raises is shown
  // (false).
  virtual bool Guarded(const std::function<bool()>& work);

  // The keys of a kind beyond the sizes, tree mode and columns.
  virtual bool HasSortKeys() const { return true; }
  virtual bool HasNullAttendants() const { return true; }
  virtual void SettingsLoaded(bool /*showNull*/) {}
  virtual bool ShowNullFlag() const { return false; }

  TListEstimate& FList;
  TOptionEstimate& FOptions;
  TEstimate* FEstimate;
  std::vector<TTableOutForm> FTables;
  std::string FSettingsFile;
  const char* FNode;
  const char* FNameSuffix;
  TListColumns& FColumnSet;
  int32_t FCurrent = 0;
  std::vector<TOutFormNode> FTree;
  int32_t FCurrentNode = -1;
  const TOutFormNode* Node() const;
  // The four sums kept as texts with the price digits pd.
  void SetSums(int32_t pd, double tableProduct, double totalProduct, double tableOrder, double totalOrder);
  // The current table on a new sheet of the host titled by the product and
  // the table; fill writes the table (a table it refuses is removed again);
  // save draws the sheet, else it is printed. False without a sheet.
  bool PrintOnSheet(orv::ISheetMaker& maker, bool save, const std::function<bool(orv::ISpecificTable&)>& fill);
  // The current table as a workbook of one sheet named by the table's
  // abbreviation and the kind's short word.
  void WriteWorkbook(const std::string& fileName, const char* shortWord,
                     const std::function<void(orv::TXlsWorksheet&)>& write);
  bool FIsNoUnited = true;
  bool FModeEdit = false;
  bool FColumnsLoaded = false;
  std::string FTableProduct = "0", FTotalProduct = "0", FTableOrder = "0", FTotalOrder = "0";
};

// The materials and operations windows: both keep the material and
// operation lists as the spare copy and may show the zero attendants of
// their kind of object.
class TPriceAttendWork : public TPriceTableWork {
public:
  TPriceAttendWork(TListEstimate& list, TOptionEstimate& options, std::vector<TTableOutForm> tables, int32_t kind,
                   const std::string& settingsFile, const char* node, const char* nameSuffix, TListColumns& columns,
                   stoverk::TTypeBaseObject attendType);

  // "Показывать нулевые сопутствующие материалы".
  bool ShowNullAttendant() const { return FShowNull; }
  void SetShowNullAttendant(bool on);
  // The zero attendants added (shown) or, when removal is allowed and they
  // are not shown, deleted; true when the list changed (refilled then).
  bool UpdateNullAttendant(bool allowRemove);

  // Closing: without "OK" the spare lists go back (when anything was
  // edited); the answer is whether the estimate stays changed.
  bool Finish(bool ok);

protected:
  void SettingsLoaded(bool showNull) override;
  bool ShowNullFlag() const override { return FShowNull; }
  // The work with the zero attendants left out, its error shown; they are
  // shown again and the rows filled afterwards.
  template <class F> bool WithoutNullAttendants(F&& work);
  bool Guarded(const std::function<bool()>& work) override { return WithoutNullAttendants(work); }

  bool FShowNull = false;
  TListEstimateObject FSpareMat, FSpareOpr;

private:
  stoverk::TTypeBaseObject FAttendType;
};

struct TPriceMatRow {
  int32_t ID = 0;
  std::string Article, Name, Measure, Note;
  double CalcCount = 0, AttCount = 0, HandCount = 0, Coef = 0, CountProduct = 0, CountOrder = 0, Price = 0,
         PriceProduct = 0, PriceOrder = 0; // counts and prices rounded as the window shows them
};

class TPriceMatWork : public TPriceAttendWork {
public:
  // The list's current estimate is the one shown; its material and
  // operation lists are kept as the spare copy.
  TPriceMatWork(TListEstimate& list, TOptionEstimate& options, std::vector<TTableOutForm> tables,
                const std::string& settingsFile);

  // The rows of the current table.
  const std::vector<TPriceMatRow>& Rows() const { return FRows; }
  // The exports, printing, saving and the request need a row.
  bool HasRows() const override { return !FRows.empty(); }
  // Fills the rows of the current table; a kept sort (SortColumnIndex
  // above 0) is applied again.
  void Refill() override;
  // Sorts the rows by a grid column (order 1 ascending, 2 descending, 0 the
  // list order) and keeps column and order for the next fill and the
  // settings. Equal values keep the list order.
  void SortRows(int32_t column, int32_t order);

  TListColumnsPriceMat& Columns() { return FColumns; }

  // A hand quantity typed for the row of material id: a text that is no
  // number gives 0 and changes nothing; a change of at least 1e-7 is
  // applied. The value the editor then shows.
  double SetHandCount(int32_t id, const std::string& text);
  void SetNote(int32_t id, const std::string& text);
  // After "Удалить материал \"%s\"?".
  bool DeleteMaterial(int32_t id);
  // After the add dialog said yes.
  void MaterialsAdded();

  // The exports of the current table (the zero attendants left out of the
  // file and shown again afterwards), "Печать" (print) and "Сохранить
  // таблицу" (draw) on a new sheet of the host (false without the host's
  // sheet maker) are the base's.
  // The warehouse request of the current table's rows.
  void WriteRequest(const std::string& fileName, orv::TDateTime today = orv::Now());

protected:
  const TTableWriters& Writers() const override;

private:
  TListColumnsPriceMat FColumns;
  std::vector<TPriceMatRow> FRows;
};

struct TPriceOprRow {
  int32_t ID = 0, ParentID = 0;
  bool IsModel = false;
  std::string ParentName, Name, Measure, Note;
  double OutNorm = 0, CalcCount = 0, AttCount = 0, HandCount = 0, CountProduct = 0, CountOrder = 0, LabourProduct = 0,
         LabourOrder = 0, Price = 0, PriceProduct = 0, PriceOrder = 0; // rounded as the window shows them
};

// The operations price window ("Расчет стоимости работ"): as the
// materials window, with volumes and labour, rows grouped by kind (with
// the product, with a material) and parent group, and an operation found
// by its parent and identifier (one operation may stand under two
// parents).
class TPriceOprWork : public TPriceAttendWork {
public:
  TPriceOprWork(TListEstimate& list, TOptionEstimate& options, std::vector<TTableOutForm> tables,
                const std::string& settingsFile);
  const std::vector<TPriceOprRow>& Rows() const { return FRows; }
  // The four footers: table cost in the product and in the order, table
  // labour in the product and in the order, all with the price digits.
  const std::array<std::string, 4>& FootData() const { return FFootData; }
  bool HasRows() const override { return !FRows.empty(); }
  void Refill() override;
  TListColumnsPriceOper& Columns() { return FColumns; }

  double SetHandCount(int32_t parentID, int32_t id, const std::string& text);
  void SetNote(int32_t parentID, int32_t id, const std::string& text);
  // After "Удалить операцию \"%s\"?".
  bool DeleteOperation(int32_t parentID, int32_t id);
  void OperationsAdded();

protected:
  const TTableWriters& Writers() const override;

private:
  TListColumnsPriceOper FColumns;
  std::vector<TPriceOprRow> FRows;
  std::array<std::string, 4> FFootData{"0", "0", "0", "0"};
};

struct TPriceCostRow {
  int32_t ID = 0, ParentID = 0;
  std::string ParentName, Name, Note;
  double PriceProduct = 0, PriceOrder = 0; // rounded to the price digits
};

// The cost table window ("Расчет стоимости заказа"): the cost items of the
// current estimate by output-form table of cost items, grouped by their
// parent group; notes, adding and removing items, the exports and the
// host's sheets. Only the cost list is kept as the spare copy.
class TPriceCostWork : public TPriceTableWork {
public:
  TPriceCostWork(TListEstimate& list, TOptionEstimate& options, std::vector<TTableOutForm> tables,
                 const std::string& settingsFile);
  const std::vector<TPriceCostRow>& Rows() const { return FRows; }
  bool HasRows() const override { return !FRows.empty(); }
  void Refill() override;
  TListColumnsPriceCost& Columns() { return FColumns; }

  // The note of the item of that parent and identifier.
  void SetNote(int32_t parentID, int32_t id, const std::string& text);
  // After the add dialog said yes: the cost items computed again.
  void CostsAdded();
  // After "Удалить статью \"%s\"?"; the other items keep their costs.
  bool DeleteCost(int32_t id);
  bool Finish(bool ok);

protected:
  const TTableWriters& Writers() const override;
  bool HasSortKeys() const override { return false; }
  bool HasNullAttendants() const override { return false; }

private:
  TListColumnsPriceCost FColumns;
  TListEstimateObject FSpareCost;
  std::vector<TPriceCostRow> FRows;
};

} // namespace estimate
