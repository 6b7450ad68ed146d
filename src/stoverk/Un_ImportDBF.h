// Reading dBase III files of other software into the materials base: the
// field grid in which the user maps the file's fields to the meanings a
// window knows, the price update of existing materials, and "Информация",
// the window of the summary lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stoverk/Un_InfoForm.h"
#include "stoverk/Un_MainDM.h"

namespace orv {
class TDbfIII;
}

namespace stoverk {

inline constexpr const char* BadMappingText = "Некорректно назначены соответствия";
inline constexpr const char* MissingMappingText = "Не все соответствия назначены";
inline constexpr const char* DashedLine = "--------------------------------------------------------------";

// The fields of an opened file and the meaning given to each.
class TDbfFieldGrid {
public:
  struct TRow {
    std::string Name;
    char Type = 'C';
    std::string LengthText; // "20" or "20.5"
    std::string Meaning;    // "" for none
  };
  TDbfFieldGrid();
  ~TDbfFieldGrid();

  // Reads the file; a file that cannot be read leaves the grid empty and
  // shows why. True when it was read.
  bool OpenFile(const std::string& fileName);
  bool Opened() const { return FOpened; }
  const std::string& FileName() const { return FFileName; }
  std::vector<TRow>& Rows() { return FRows; }
  const std::vector<TRow>& Rows() const { return FRows; }
  int32_t RecordCount() const;
  // The last row with that meaning, -1 when none has it.
  int32_t RowOf(const std::string& meaning) const;
  // "DOS" (true, the default): character fields are in the OEM code page.
  bool Dos() const { return FDos; }
  void SetDos(bool dos) { FDos = dos; }
  // The character field of a row in record rec (from 1), apostrophes
  // removed; the number of a numeric field.
  std::string Text(int32_t row, int32_t rec) const;
  double Number(int32_t row, int32_t rec) const;
  // The first field is a date field: the date of the first record
  // ("dd.mm.yyyy"); "" otherwise.
  std::string FirstDate() const;

private:
  std::unique_ptr<orv::TDbfIII> FTable;
  std::vector<TRow> FRows;
  std::string FFileName;
  bool FOpened = false;
  bool FDos = true;
};

// The parts of a group text of the import ("A/B/C": "A", "B", "C"; every
// slash divides, so "A//B" has an empty middle part).
std::vector<std::string> SplitGroupPath(const std::string& text);

// "Информация": lines to read and to save.
// The summary of a run: the first line alone when nothing was skipped,
// else in the information window with the skipped count, the dashes and
// the list.
void ShowRunSummary(const std::string& doneLine, const std::vector<std::string>& skipped);

// "Обновление цены материалов и комплектующих".
class TFrmUpdatePrice {
public:
  static constexpr const char* Caption = "Обновление цены материалов и комплектующих";
  static const std::vector<std::string>& Meanings(); // article, name, price
  enum class TCloseResult { Ok, StayOpen };

  explicit TFrmUpdatePrice(Tmdm& mdm) : FMdm(mdm) {}
  TDbfFieldGrid& Grid() { return FGrid; }
  // "Поиск материала осуществляется по": 0 article, 1 article and name,
  // 2 name.
  int32_t TypeUpdate() const { return FTypeUpdate; }
  void SetTypeUpdate(int32_t t) { FTypeUpdate = t; }
  // OK: without a file nothing happens; else the mapping is checked (the
  // two refusals keep the window open) and every record updates the
  // materials it finds. The changes are committed.
  TCloseResult CloseQuery();
  // The refusal of the mapping (MissingMappingText or BadMappingText), ""
  // when it may run.
  std::string MappingError() const;
  int32_t Updated() const { return FUpdated; }
  const std::vector<std::string>& NotFound() const { return FNotFound; }

  static bool ShowForm(Tmdm& mdm);

private:
  Tmdm& FMdm;
  TDbfFieldGrid FGrid;
  int32_t FTypeUpdate = 0;
  int32_t FUpdated = 0;
  std::vector<std::string> FNotFound;
};

// "Импорт номенклатуры из DBF": new materials, with their groups and
// units, below a group the user chooses.
class TFrmImportDBF {
public:
  static constexpr const char* Caption = "Импорт номенклатуры из DBF";
  // article, name (required), price, group path, unit, coefficient
  static const std::vector<std::string>& Meanings();
  enum class TCloseResult { Ok, StayOpen };

  explicit TFrmImportDBF(Tmdm& mdm) : FMdm(mdm) {}
  TDbfFieldGrid& Grid() { return FGrid; }
  // "Проверять уникальность материала по": false "Наименованию", true
  // "Артикулу и наименованию".
  bool ByArticleAndName() const { return FByArticle; }
  void SetByArticleAndName(bool v) { FByArticle = v; }
  // OK: without a file nothing happens; else the mapping is checked (the
  // refusals keep the window open), the target group asked for and every
  // record imported unless its material exists. The work is committed.
  TCloseResult CloseQuery();
  // The refusal of the mapping (no name field, or a field of the wrong
  // type), "" when it may run.
  std::string MappingError() const;
  int32_t Imported() const { return FImported; }
  const std::vector<std::string>& Skipped() const { return FSkipped; }

  static bool ShowFrom(Tmdm& mdm);

private:
  Tmdm& FMdm;
  TDbfFieldGrid FGrid;
  bool FByArticle = false;
  int32_t FImported = 0;
  std::vector<std::string> FSkipped;
};

} // namespace stoverk
