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

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "estimate/Un_EstSettings.h"
#include "estimate/Un_EstTableSave.h"
#include "estimate/Un_OutColumns.h"
#include "estimate/Un_TypeEstimateData.h"
#include "platform/DateTime.h"

namespace estimate {

struct TPriceMatRow {
  int32_t ID = 0;
  std::string Article, Name, Measure, Note;
  double CalcCount = 0, AttCount = 0, HandCount = 0, Coef = 0, CountProduct = 0, CountOrder = 0, Price = 0,
         PriceProduct = 0, PriceOrder = 0; // counts and prices rounded as the window shows them
};

class TPriceMatWork {
public:
  // The list's current estimate is the one shown; its material and
  // operation lists are kept as the spare copy.
  TPriceMatWork(TListEstimate& list, TOptionEstimate& options, std::vector<TTableOutForm> tables,
                const std::string& settingsFile);

  TEstimate& Estimate() const { return *FEstimate; }
  TOptionEstimate& Options() const { return FOptions; }
  const std::string& SettingsFile() const { return FSettingsFile; }
  // Not the combined estimate of several files.
  bool IsNoUnited() const { return FIsNoUnited; }
  bool ModeEdit() const { return FModeEdit; }

  // The materials tables (kind 1) and the current one.
  const std::vector<TTableOutForm>& Tables() const { return FTables; }
  int32_t CurrentTable() const { return FCurrent; }
  void SetCurrentTable(int32_t index);
  std::string TableClasses() const;
  std::string TableName() const;
  std::string TableAbbreviat() const;

  // The rows of the current table and the four sums (texts rounded to the
  // price digits): the table's and the estimate's, for one product and for
  // the order.
  const std::vector<TPriceMatRow>& Rows() const { return FRows; }
  const std::string& TableProduct() const { return FTableProduct; }
  const std::string& TotalProduct() const { return FTotalProduct; }
  const std::string& TableOrder() const { return FTableOrder; }
  const std::string& TotalOrder() const { return FTotalOrder; }
  // The exports, printing, saving and the request need a row.
  bool HasRows() const { return !FRows.empty(); }
  void Refill();

  // The window's optional columns; whether the column of a kind is shown.
  TListColumnsPriceMat& Columns() { return FColumns; }
  bool ColumnShown(TColumnType type) const;
  // The sum group of the product is shown only for a single estimate.
  bool ProductGroupShown() const { return FIsNoUnited; }

  // "Показывать нулевые сопутствующие материалы".
  bool ShowNullAttendant() const { return FShowNull; }
  void SetShowNullAttendant(bool on);
  // The zero attendants added (shown) or, when removal is allowed and they
  // are not shown, deleted; true when the list changed (refilled then).
  bool UpdateNullAttendant(bool allowRemove);

  // A hand quantity typed for the row of material id: a text that is no
  // number gives 0 and changes nothing; a change of at least 1e-7 is
  // applied. The value the editor then shows.
  double SetHandCount(int32_t id, const std::string& text);
  void SetNote(int32_t id, const std::string& text);
  // After "Удалить материал \"%s\"?".
  bool DeleteMaterial(int32_t id);
  // After the add dialog said yes.
  void MaterialsAdded();

  // The name the export dialogs propose.
  std::string ExportName() const;
  // The exports of the current table (the zero attendants left out of the
  // file and shown again afterwards); false and the error shown when the
  // file was not written.
  bool ExportDBF(const std::string& fileName);
  bool ExportTXT(const std::string& fileName);
  bool ExportXLS(const std::string& fileName);
  // "Печать" (print) and "Сохранить таблицу" (draw) on a new sheet of the
  // host; false without the host's sheet maker.
  bool PrintTable(bool save);
  // The warehouse request of the current table's rows.
  void WriteRequest(const std::string& fileName, orv::TDateTime today = orv::Now());

  // The window's settings: sizes and widths are the window's, kept here
  // by name; the rest is this work's.
  std::map<std::string, int32_t> WindowValues;
  int32_t SortColumnIndex = 0, SortOrder = 0;
  bool ModeTree = false;
  void LoadSettings();
  void SaveSettings() const;

  // Closing: without "OK" the spare lists go back (when anything was
  // edited); the answer is whether the estimate stays changed.
  bool Finish(bool ok);

private:
  template <class F> bool WithoutNullAttendants(F&& work);

  TListEstimate& FList;
  TOptionEstimate& FOptions;
  TEstimate* FEstimate;
  std::vector<TTableOutForm> FTables;
  std::string FSettingsFile;
  int32_t FCurrent = 0;
  bool FIsNoUnited = true;
  bool FModeEdit = false;
  bool FShowNull = false;
  TListColumnsPriceMat FColumns;
  bool FColumnsLoaded = false;
  TListEstimateObject FSpareMat, FSpareOpr;
  std::vector<TPriceMatRow> FRows;
  std::string FTableProduct = "0", FTotalProduct = "0", FTableOrder = "0", FTotalOrder = "0";
};

} // namespace estimate
