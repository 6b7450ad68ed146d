// "Экспорт номенклатуры": the materials of a group and its sub-groups
// written as a dBase III table, a tab-separated text or a workbook, with
// the columns the user ticks. The rows come from PR_MATERIAL_EXPORT.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "stoverk/Un_MainDM.h"

namespace stoverk {

enum class TTypeExportBase { ebDBF, ebTXT, ebXLS };

inline constexpr const char* NoExportFieldsText = "Не выбраны поля для экспорта";
inline constexpr const char* ExportedCountText = "Количество добавленных материалов: %s";

// One column of the export: heading, the dBase type and length shown,
// the dBase field and the procedure's column.
struct TExportColumn {
  const char* Heading;
  const char* TypeText;
  const char* LengthText;
  const char* Field;
  const char* Source;
  bool Numeric;
};

class TFrmExportBase {
public:
  static constexpr const char* Caption = "Экспорт номенклатуры";
  static constexpr int32_t ColumnCount = 10;
  enum class TCloseResult { Ok, StayOpen };
  static const std::array<TExportColumn, ColumnCount>& Columns();

  TFrmExportBase(Tmdm& mdm, TTypeExportBase typeExp, int32_t grExp);

  TTypeExportBase TypeEXP() const { return FTypeEXP; }
  int32_t GR_EXP() const { return FGR_EXP; }
  // The caption with " в DBF", " в TXT" or " в XLS".
  std::string FormCaption() const;
  // The save dialog's filter ("dBASE (*.dbf)|*.dbf", ...) and extension.
  std::string FileFilter() const;
  std::string DefaultExt() const;
  // The dBase columns are shown only for that format.
  bool ShowFieldColumns() const { return FTypeEXP == TTypeExportBase::ebDBF; }

  // The ten ticks, all set at first.
  std::array<bool, ColumnCount>& arParam() { return FParam; }
  void SetFileName(std::string name) { FFileName = std::move(name); }
  const std::string& FileName() const { return FFileName; }

  // OK: nothing ticked keeps the window open with the message; no file
  // name closes without exporting; else the file is written and the count
  // shown. A file that cannot be written raises (the window stays open).
  TCloseResult CloseQuery();
  int32_t Exported() const { return FExported; }

  static bool ShowForm(Tmdm& mdm, TTypeExportBase typeExp, int32_t grExp);

private:
  int32_t Export();
  Tmdm& FMdm;
  TTypeExportBase FTypeEXP;
  int32_t FGR_EXP;
  std::array<bool, ColumnCount> FParam;
  std::string FFileName;
  int32_t FExported = 0;
};

} // namespace stoverk
