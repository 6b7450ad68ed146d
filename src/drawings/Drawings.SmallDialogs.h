// The small dialogs of drawing creation without their windows: the
// title-block signatures, the user title block and the base of hole
// dimensions. Each works on copies of the values and writes them back only
// when accepted.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "drawings/core/Drawings.Params.Groups.h"

namespace orv {

// "Настройка полей штампа".
class TShtampOptionsDialog {
public:
  TShtampOptionsDialog(TCrDrawingShtamp& shtamp, const std::string& razrab);
  std::string Razrab, Firm, Utv, NKontr, TKontr, Proveril;
  // OK: the five texts as typed into the title block, the developer text
  // to the caller.
  void Accept(std::string& razrab) const;

private:
  TCrDrawingShtamp& FShtamp;
};

// "Настройка пользовательского формата".
class TUserShtampDialog {
public:
  explicit TUserShtampDialog(TCrDrawingShtamp& shtamp);
  std::string FileName, X1, Y1, X2, Y2;
  // "...": the fragment-file dialog; a chosen file replaces the name.
  std::function<bool(std::string& fileName)> ChooseFile;
  void ChooseFragment();
  // OK: an edit that is not a number keeps the stored coordinate.
  void Accept() const;

private:
  TCrDrawingShtamp& FShtamp;
};

// "Выбор базы".
class TSelectBaseDialog {
public:
  explicit TSelectBaseDialog(TCreateDrawingsParamsDrawing& drawing);
  int32_t Nomer = 0;  // the base button pressed (tag 0-7)
  int32_t Basing = 0; // "Базирование": sbtNone, sbtValue, sbtCenter
  std::string Value;  // the edit of "База"
  bool ValueEnabled() const { return Basing == sbtValue; }
  void Accept() const;
  // The picture of a base: "DrawingBase1".."DrawingBase8".
  static std::string BaseResourceName(TBaseType base);

private:
  TCreateDrawingsParamsDrawing& FDrawing;
};

} // namespace orv

namespace orv {

class TMaterials;

// "Тип выходной информации": per material, drawings and/or specification
// rows. The dialog works on copies; the maker's list changes only on OK.
class TOutputInfoDialog {
public:
  explicit TOutputInfoDialog(TMaterials& materials);
  ~TOutputInfoDialog();

  // The work list as shown, in the grid's order.
  int32_t Count() const;
  const std::string& Name(int32_t row) const;
  bool Flag(int32_t row, int32_t column) const; // column 1 "Чертеж", 2 "Специф."
  void ToggleFlag(int32_t row, int32_t column);
  // "Все" over a column: whether any material has the flag; setting it
  // gives every material the box's state.
  bool All(int32_t column) const;
  void SetAll(int32_t column, bool value);
  // The header of the first column, "Материал" with the sort state.
  std::string Header(int32_t column) const;
  int32_t SortType() const { return FSortType; }
  // A click on the first header: the next sort state (0 the maker's order,
  // 1 ascending, 2 descending).
  void NextSort() { ApplySort(FSortType + 1); }
  void ApplySort(int32_t state);
  void MoveRow(int32_t from, int32_t to);
  // OK: the maker's list becomes copies of the work list.
  void Accept();

private:
  TMaterials& FMaterialsAddr;
  std::unique_ptr<TMaterials> FMaterialsCopy, FMaterialsWork;
  int32_t FSortType = 0;
};

} // namespace orv

namespace orv {

class TMstbList;

// "Подбор масштабов чертежей": the automatic scale table.
class TListMstbDialog {
public:
  struct TRow {
    std::string MaxGab, Mstb;
  };
  explicit TListMstbDialog(TMstbList& list);

  std::vector<TRow> Rows;
  std::string Koef;
  int32_t CurrentRow = 0;

  // Creation and "Сброс" (which first restores the default table).
  void Fill();
  void Reset();
  void AddRow();
  // The current row goes; a single data row is emptied instead.
  void DeleteRow();
  // "Пересчитать": each row with a gabarit above 0 gets Koef / gabarit;
  // false with a box when the coefficient is no number.
  bool Recalc();
  // OK: false with a box (the dialog stays open) when a row is incomplete,
  // holds a scale or gabarit not above 0, or the coefficient is no number.
  bool Accept();

private:
  TMstbList& FList;
};

} // namespace orv

namespace orv {

class TOutInfoFormat;
class TOutInfoFormatItem;

// "Настройка колонок таблицы": the columns of one table format, each entry
// holding its own copy of the column.
class TColumnsOrderDialog {
public:
  struct TEntry {
    std::unique_ptr<TOutInfoFormatItem> Item;
    bool Checked = true;
  };
  explicit TColumnsOrderDialog(TOutInfoFormat& format);
  ~TColumnsOrderDialog();

  std::vector<TEntry> Entries;
  int32_t Selected = -1;
  // The controls of the selected entry.
  std::string ColumnLabel, Name, Width;
  int32_t WidthMode = 0; // 0 "Авто", 1 the width edit
  bool HideEmpty = false;
  bool NameEnabled = false;
  bool WidthEnabled() const { return WidthMode == 1; }

  std::string EntryText(int32_t index) const;
  void Select(int32_t index);
  // The controls into the selected entry.
  void Edit();
  void MoveUp();
  void MoveDown();
  // "Сбросить все": the format back to its defaults at once.
  void ResetAll();
  // OK: the format receives the entries in list order.
  void Accept();

private:
  void Fill();
  TOutInfoFormat& FFormat;
};

} // namespace orv
