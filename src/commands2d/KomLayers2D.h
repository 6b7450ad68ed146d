// The layers dialog "Параметры слоев" as a plain model (the Qt dialog of
// the forms side shows it): the layers of the current view from layer 1 in
// a grid of five columns (current, visible, active, colour, name). The
// current layer, visibility, access and colour go straight into the layer
// objects; names, new and deleted layers take effect on OK. Cancel puts
// every layer back as it was and frees the layers made in the dialog.
//
// A layer freed on close takes its undo and redo records with it (with the
// rest of their undo step), so that no record is left naming a layer that
// is gone; the other records keep naming their layer objects, whatever
// number a layer has afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/MessageDialogs.h"
#include "base/OrvParams.h"

namespace orv {

class TOblBufer;
class TOtkat;

// A saved copy of one layer's state.
struct TOldParam {
  uint32_t Color = 0;
  uint8_t SostS = 2;
  bool Dostup = true;
};

class TFormSloy2D {
public:
  static constexpr const char* Caption = "Параметры слоев";
  static constexpr const char* SettingsKey = "Layers2DGrid";
  static constexpr int32_t ColumnCount = 5;
  static constexpr int32_t DefaultWidths[ColumnCount] = {30, 67, 67, 58, 238};
  static constexpr const char* MsgNotEmpty = "Слой нельзя удалять, он содержит информацию";
  static constexpr const char* MsgFirstLayer = "Первый слой удалять нельзя";
  static constexpr const char* MsgCurrentLayer = "Текущий слой нельзя удалять";
  // The pictures of the cells and the legend (S1 .. S7).
  enum TPicture : int32_t { picNone, picCurrent, picVisible, picInvisible, picActive, picInactive };

  // Create: a row per layer 1 .. n - 1 of the current view, their states
  // saved, column 4 row 1 selected, the check box from TekslDostup, the
  // window position and column widths from the settings.
  TFormSloy2D();

  // The header texts (before translation; column 0 empty).
  static std::string HeaderText(int32_t column);
  // Rows: entry 0 is the header row (null).
  int32_t RowCount() const { return static_cast<int32_t>(Rows.size()); }
  TOblBufer* RowLayer(int32_t row) const;
  // The picture of a cell of columns 0 to 2 (picNone for the others).
  TPicture CellPicture(int32_t column, int32_t row) const;

  std::vector<TOblBufer*> Rows;
  std::vector<std::string> Names; // column 4, entry 0 unused
  std::vector<TOldParam> OldSost; // entry 0 empty, entry i for layer i
  int32_t NewTek = 0;
  bool TmpTekslDostup = false;
  bool CheckBoxNotAll = false;
  int32_t Column = -1, Row = -1; // the last clicked cell
  int32_t SelectedRow = 1, SelectedColumn = 4;
  bool BitButtonsEnabled = false;
  int32_t HelpContext = 1;
  TFormPlacement Placement;
  TGridColumns Columns;

  // A mouse press on a cell (nothing on the header row).
  void MouseDown(int32_t column, int32_t row);
  // Only column 4 is edited.
  bool CanEdit(int32_t column) const { return column == 4; }
  void SetName(int32_t row, const std::string& name);
  // "Все неактивные - видимыми" / "- невидимыми".
  void NoActiveVisible();
  void NoActiveNoVisible();
  // "Всегда активен только текущий слой".
  void CheckBoxClick(bool ticked);
  // "Новый".
  void ButtonNew();
  // "Удалить" on the selected row; false (with the message shown) when
  // the layer cannot go.
  bool ButtonDel();
  // Closing after OK or Cancel (the dialog always closes).
  void Close(bool ok);
  // Called after the grid changed.
  std::function<void()> OnChanged;

private:
  void UpdateBitButtons();
  void Changed();
  bool FClosed = false;
};

// The dialog: shows the model modally, true for OK. Null removes it.
using TLayersDialog = std::function<bool(TFormSloy2D&)>;
void SetLayersDialog(TLayersDialog dialog);
// Runs the layers dialog; NewTek: the layer chosen as current. True for
// OK; false without a dialog.
bool ShowLayersDialog(int32_t& NewTek);

// Drops the records of the list that name the layer (its elements' places
// or its range), each with the other records of its undo step; their
// saved elements are freed.
void DropLayerRecords(TOtkat& List, const TOblBufer* Layer);

} // namespace orv
