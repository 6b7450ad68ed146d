// The editor of a template group: one grid row per parametric fastener
// template, one column per size of its kind, the row colour, the name and
// the component list, a picture of the kind and a preview of the current
// row. This is the window's logic; the window (furniture/forms) shows it
// and forwards the user's actions, tests drive it directly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "furniture/HelperControls.h"
#include "furniture/ParamFasteners.h"

namespace orv {

class TDesigner3D;

struct TFastParamColumn {
  std::string Caption;
  // The template's floating-point property shown (matched without regard
  // to case); empty for a column the editor fills itself.
  std::string Field;
  bool Negative = false;
  int32_t Tag = 0;
  std::string Hint;
};

// A template group carried by a grid cell (the hole plates of a corner
// bracket).
class TGroupCellObject : public TGridCellObject {
public:
  explicit TGroupCellObject(TParamFastType type) : Group(type) {}
  TParamFastGroup Group;
};

// Process-wide preview state: camera angles (degrees) and the wire-frame
// switch, taken by every editor and written back when it closes.
struct TFastEditorPreviewState {
  double AngleX = 20;
  double AngleY = 20;
  bool WireFrame = false;
};
TFastEditorPreviewState& FastEditorPreviewState();

class TFormParamFastEditor {
public:
  static constexpr const char* ErrNoParams = "Не заданы параметры крепежа";
  static constexpr const char* PreviewNoParams = "Не заданы параметры";
  static constexpr const char* CustomCellText = "Изменить...";

  explicit TFormParamFastEditor(TParamFastType kind);
  virtual ~TFormParamFastEditor();
  TFormParamFastEditor(const TFormParamFastEditor&) = delete;
  TFormParamFastEditor& operator=(const TFormParamFastEditor&) = delete;

  // Takes a working copy of the group and fills the grid (columns, rows,
  // current row, widths). Call once, after construction.
  void Open(const TParamFastGroup& group);
  // "Параметры крепежа - %s" with the group name.
  std::string Caption() const;

  // OK: the templates of the rows into the working group. False when a row
  // lacks a required name or is not valid: that row's cells from column 1
  // to the name column are then selected (SelectedRow) and the rows stay
  // as they are.
  bool Accept();
  // The working group (after Accept: the edited templates).
  const TParamFastGroup& Group() const { return *FGroup; }
  int32_t SelectedRow() const { return FSelectedRow; }

  TParamStringGrid& Grid() { return FGrid; }
  const TParamStringGrid& Grid() const { return FGrid; }
  const std::vector<std::unique_ptr<TFastParamColumn>>& Columns() const { return FColumns; }
  int32_t NameColumn() const { return FGrid.ColCount() - 2; }
  int32_t LastColumn() const { return FGrid.ColCount() - 1; }
  // Columns 1.. the editor fills itself (no property): they get "..."
  // buttons; the name and last columns always do.
  bool HasEditButton(int32_t col) const;
  // The kind columns' index (from 0) of a grid column, -1 for the others.
  int32_t KindIndex(int32_t col) const;

  // Typing: digits, ".", ",", control characters and "-" where the column
  // allows negatives; the name column only while the row's component list
  // is not empty; the last column never.
  bool CanType(int32_t col, int32_t row, char32_t ch) const;
  // A typed cell text; the preview follows.
  void EditCell(int32_t col, int32_t row, const std::string& text);
  // A click on a cell: current cell, its hint, and for column 0 of a data
  // row the colour dialog; then the preview.
  void CellClick(int32_t col, int32_t row);
  // Down arrow on the last row adds a row.
  void KeyDownOnLastRow();

  void AddRowCommand();
  void DeleteRowCommand();
  // Colour dialog for the current row (through the message dialogs'
  // presenter).
  void ChangeColorCommand();
  bool CanRemoveColor() const;
  void RemoveColorCommand();
  bool CanClearName() const;
  void ClearNameCommand();
  // The "..." button of a column, for the current row.
  void EditButtonClick(int32_t col);
  void HeaderClick(int32_t col);
  int32_t LastSortedRow() const { return FLastSortedRow; }

  // The hint of the current column.
  const std::string& HintText() const { return FHintText; }
  // The text a cell is drawn with (name column: the material caption;
  // columns without property: "Изменить...").
  std::string DisplayText(int32_t col, int32_t row) const;

  // The widths: the name column to its longest text + 75 (at least the
  // default width + 75); the answer is the client width the window takes
  // (columns + one pixel each + margins + 10). textWidth measures a text.
  int32_t FitWidths(const std::function<int32_t(const std::string&)>& textWidth, int32_t gridMargins);

  // ---- preview ----
  // The designer whose model the preview shows (nil: no preview).
  void SetPreviewDesigner(TDesigner3D* ds) { FPreviewDesigner = ds; }
  // Whether the top panel (picture and preview) shows at all.
  bool TopPanelVisible() const { return !PictureName().empty() || FPreviewDesigner != nullptr; }
  // Rebuilds the preview from the current row unless it shows the same
  // template already; true when the model was rebuilt.
  bool UpdatePreview();
  bool PreviewVisible() const { return FPreviewVisible; }
  const std::string& PreviewMessage() const { return FPreviewMessage; }
  // Builds the preview model of a template into the designer's model: the
  // fastener (both thicknesses and the default through depth 16), drilled,
  // turned as its kind needs, a cylinder per hole and the limits box.
  static void BuildPreviewModel(TParamFastener& fast, TDesigner3D* ds);

  // ---- the kind's slots ----
  // The picture resource of the kind ("" for none).
  virtual std::string PictureName() const { return {}; }
  virtual void AddParamColumns() {}
  virtual void ReadCustomCell(const TParamFastener& fast, int32_t index, std::unique_ptr<TGridCellObject>& object,
                              std::string& text);
  virtual bool EditCustomCell(int32_t index, std::unique_ptr<TGridCellObject>& object);
  virtual void WriteCustomCell(int32_t index, TGridCellObject* object, TParamFastener& fast);

  bool HideNameColumn() const { return FHideNameColumn; }
  bool NameColumnCanBeEmpty() const { return FNameColumnCanBeEmpty; }
  bool NamesRequired() const { return !FHideNameColumn && !FNameColumnCanBeEmpty; }
  // The kind columns' default width (hinges: 40).
  int32_t KindColumnWidth() const { return FKindColumnWidth; }
  // The window height the kind asks for (0: the form's own).
  int32_t WindowHeight() const { return FWindowHeight; }
  TParamFastType Kind() const { return FKind; }

protected:
  TFastParamColumn& AddColumn(const std::string& caption, const std::string& field, bool negative = false,
                              const std::string& hint = std::string());
  // The hint kinds of the kind tables.
  TFastParamColumn& AddZeroColumn(const std::string& caption, const std::string& field);
  TFastParamColumn& AddThroughColumn(const std::string& caption, const std::string& field);

  bool FHideNameColumn = false;
  bool FNameColumnCanBeEmpty = false;
  int32_t FKindColumnWidth = 64;
  int32_t FWindowHeight = 0;

private:
  void FillGrid();
  // A template of the row appended to the working group.
  TParamFastener* RowToFastener(int32_t row);
  bool RowIsBlank(int32_t row) const;
  void Renumber();
  const TXmlProperty* FindProperty(const TParamFastener& fast, const std::string& field) const;

  TParamFastType FKind;
  std::unique_ptr<TParamFastGroup> FGroup;
  std::vector<std::unique_ptr<TFastParamColumn>> FColumns;
  TParamStringGrid FGrid;
  bool FLoading = false;
  int32_t FLastSortedRow = 0;
  int32_t FSelectedRow = -1;
  std::string FHintText;
  TDesigner3D* FPreviewDesigner = nullptr;
  std::unique_ptr<TParamFastener> FPreviewFastener;
  bool FPreviewVisible = false;
  std::string FPreviewMessage;
};

// The hardware chooser: the stored name of the chosen article, "" when
// cancelled. Unset, the materials library's chooser answers (its load
// error is shown and nothing is chosen).
using THardwareChooser = std::function<std::string()>;
void SetHardwareChooser(THardwareChooser chooser);
std::string ChooseHardware();

// Shows an editor modally at (x, y) (both > 0) or where the window places
// itself; true for OK. The window library registers it; unset, nothing is
// shown and the answer is false.
using TFastEditorRunner = std::function<bool(TFormParamFastEditor& editor, int32_t x, int32_t y)>;
void SetFastEditorRunner(TFastEditorRunner runner);
const TFastEditorRunner& FastEditorRunner();

// Opens the editor, and on OK copies the edited templates into the group.
bool RunParamFastEditor(TFormParamFastEditor& editor, TParamFastGroup& group, int32_t x, int32_t y);

} // namespace orv
