/*
 * Edits a group of parametric fasteners as a grid, one row per fastener, and shows the current row
 * in a preview model. Open copies the caller's group, lays out the columns and fills the cells;
 * after that the grid holds the edits, and Accept rebuilds the group from it through
 * RowToFastener. A column whose field names a float property is read and written through that
 * property, while other parameter columns go through the custom cell hooks. UpdatePreview uses the
 * same row conversion, borrowing the group for a temporary fastener.
 */
#include "furniture/FormParamFastenerEditor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "formats/NativeXml.Objects.h"
#include "furniture/Fasteners.h"
#include "furniture/FormFurnListEditor.h"
#include "furniture/FurnArticles.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

constexpr const char* PreviewMaterial = "Test";

std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

THardwareChooser& HardwareChooserRef() {
  static THardwareChooser chooser;
  return chooser;
}

TFastEditorRunner& RunnerRef() {
  static TFastEditorRunner runner;
  return runner;
}

// The component-list cell holds each line followed by a vertical tab.
std::vector<std::string> SplitComponents(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\v') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // Text after the last tab still counts as a line: both "a\vb" and "a\vb\v" give a and b. An
  // empty text gives no lines.
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

std::string JoinComponents(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines)
    text += l + '\v';
  return text;
}

} // namespace

TFastEditorPreviewState& FastEditorPreviewState() {
  static TFastEditorPreviewState state;
  return state;
}

void SetHardwareChooser(THardwareChooser chooser) {
  HardwareChooserRef() = std::move(chooser);
}
// A registered chooser replaces the built-in one entirely, and its exceptions pass through; only
// the built-in path turns an Exception into a message box. After such a failure the answer is
// empty, which callers take as nothing chosen.
std::string ChooseHardware() {
  if (HardwareChooserRef()) return HardwareChooserRef()();
  try {
    return SelectBaseHardware();
  } catch (const Exception& e) {
    TDialogs::ErrBox(e.what());
    return {};
  }
}
void SetFastEditorRunner(TFastEditorRunner runner) {
  RunnerRef() = std::move(runner);
}
const TFastEditorRunner& FastEditorRunner() {
  return RunnerRef();
}

bool RunParamFastEditor(TFormParamFastEditor& editor, TParamFastGroup& group, int32_t x, int32_t y) {
  // Runs before the runner is looked up, so the editor is loaded even when no window is registered
  // and the answer is false.
  editor.Open(group);
  const TFastEditorRunner& runner = FastEditorRunner();
  if (!runner || !runner(editor, x, y)) return false;
  group.Assign(editor.Group());
  return true;
}

// FGroup exists from the start, so Caption can be asked for before Open; Open then refills this
// object rather than replacing it.
TFormParamFastEditor::TFormParamFastEditor(TParamFastType kind)
    : FKind(kind), FGroup(std::make_unique<TParamFastGroup>(pftNone)) {}

TFormParamFastEditor::~TFormParamFastEditor() = default;

// Columns are held by pointer, so the returned reference survives later additions. It ends when
// Open clears the list.
TFastParamColumn& TFormParamFastEditor::AddColumn(const std::string& caption, const std::string& field, bool negative,
                                                  const std::string& hint) {
  auto col = std::make_unique<TFastParamColumn>();
  col->Caption = caption;
  col->Field = field;
  col->Negative = negative;
  col->Hint = hint;
  FColumns.push_back(std::move(col));
  return *FColumns.back();
}

TFastParamColumn& TFormParamFastEditor::AddZeroColumn(const std::string& caption, const std::string& field) {
  return AddColumn(caption, field, false,
                   TranslateFmt("При %s = 0 соответствующие отверстия не формируются", {caption}));
}

// A through hole is asked for by a negative value, so the column is marked to let CanType accept a
// minus sign.
TFastParamColumn& TFormParamFastEditor::AddThroughColumn(const std::string& caption, const std::string& field) {
  return AddColumn(caption, field, true, TranslateFmt("При %s < 0 формируется сквозное отверстие", {caption}));
}

std::string TFormParamFastEditor::Caption() const {
  return TranslateFmt("Параметры крепежа - %s", {FGroup->Name()});
}

void TFormParamFastEditor::Open(const TParamFastGroup& group) {
  // UpdatePreview returns at once while this is set, so a half-filled grid is never turned into a
  // fastener.
  FLoading = true;
  FGroup->Assign(group);
  FColumns.clear();
  // The rest of the class relies on this order. With three parameter columns the number is column
  // 0, the parameters are 1 to 3, the name is 4 and the component list 5.
  AddColumn("N", "");
  AddParamColumns();
  AddColumn(TranslateStr("Наименование крепежа"), "");
  AddColumn(TranslateStr("Составные части"), "");
  FGrid.SetColCount(static_cast<int32_t>(FColumns.size()));
  for (int32_t c = 0; c < FGrid.ColCount(); ++c) {
    FGrid.SetCell(c, 0, FColumns[static_cast<size_t>(c)]->Caption);
    if (c > 0 && c < NameColumn()) FGrid.SetColWidth(c, FKindColumnWidth);
    // Comes after the parameter width so that custom parameter columns, which also have a button,
    // end up with 200.
    if (HasEditButton(c)) FGrid.SetColWidth(c, 200);
  }
  // Hides the component list. It has to follow the loop, which gives that column a width of 200.
  if (FHideNameColumn) FGrid.SetColWidth(LastColumn(), 0);
  FillGrid();
  // Item i of the group is grid row i + 1; with no selection, or one beyond the rows, the first
  // data row becomes current.
  int32_t sel = FGroup->SelectedIndex();
  if (sel >= 0 && sel + 1 < FGrid.RowCount())
    FGrid.SetRow(sel + 1);
  else
    FGrid.SetRow(1);
  FGrid.SetCol(1);
  FLoading = false;
}

bool TFormParamFastEditor::HasEditButton(int32_t col) const {
  return col >= 1 && col < static_cast<int32_t>(FColumns.size()) && FColumns[static_cast<size_t>(col)]->Field.empty();
}

// Numbers the parameter columns from 0 for the custom cell hooks: grid column 1 gives 0, and the
// number, name and component columns give -1.
int32_t TFormParamFastEditor::KindIndex(int32_t col) const {
  if (col < 1 || col >= NameColumn()) return -1;
  return col - 1;
}

// Only float properties count. A null answer, whether from an empty field or from a name without a
// match, makes the callers treat the cell as custom.
const TXmlProperty* TFormParamFastEditor::FindProperty(const TParamFastener& fast, const std::string& field) const {
  if (field.empty()) return nullptr;
  for (const TXmlProperty& p : fast.Properties().Items())
    if (p.Kind == TXmlPropKind::pkFloat && SameText(p.Name, field)) return &p;
  return nullptr;
}

void TFormParamFastEditor::FillGrid() {
  FGrid.Clear();
  // An empty group still gets one data row, numbered 1, for the user to fill in.
  FGrid.SetRowCount(std::max(2, FGroup->Count() + 1));
  FGrid.SetCell(0, 1, "1");
  for (int32_t i = 0; i < FGroup->Count(); ++i) {
    const TParamFastener& t = *FGroup->Items(i);
    int32_t row = i + 1;
    FGrid.SetRowColor(row, t.Color());
    FGrid.SetCell(0, row, std::to_string(row));
    FGrid.SetCell(NameColumn(), row, t.Name());
    FGrid.SetCell(LastColumn(), row, t.Elements());
    for (int32_t c = 1; c < NameColumn(); ++c) {
      const TFastParamColumn& col = *FColumns[static_cast<size_t>(c)];
      if (const TXmlProperty* p = FindProperty(t, col.Field)) {
        TXmlValue v = p->Get(t);
        double d = std::holds_alternative<double>(v) ? std::get<double>(v) : 0;
        FGrid.SetCell(c, row, FloatToStrDigits(d, DisplayDigits()));
      } else {
        std::unique_ptr<TGridCellObject> obj;
        std::string text;
        ReadCustomCell(t, KindIndex(c), obj, text);
        FGrid.SetCell(c, row, text);
        // The cell takes ownership of the object; RowToFastener later lends it to WriteCustomCell
        // as a plain pointer.
        FGrid.SetObject(c, row, std::move(obj));
      }
    }
  }
}

// Appends the new fastener to FGroup, which owns it. Accept leaves it there, while UpdatePreview
// has to delete it again after use.
TParamFastener* TFormParamFastEditor::RowToFastener(int32_t row) {
  TParamFastener* t = FGroup->AddNew();
  t->SetName(FGrid.Cells(NameColumn(), row));
  t->SetElements(FGrid.Cells(LastColumn(), row));
  t->SetColor(FGrid.RowColor(row));
  for (int32_t c = 1; c < NameColumn(); ++c) {
    const TFastParamColumn& col = *FColumns[static_cast<size_t>(c)];
    if (const TXmlProperty* p = FindProperty(*t, col.Field)) {
      double v = 0;
      // Text that does not parse counts as 0, so an emptied cell does not keep the new fastener's
      // default value.
      if (!TryTextToFloat(FGrid.Cells(c, row), v, DisplayDigits())) v = 0;
      if (p->Set) p->Set(*t, TXmlValue(v));
    } else {
      WriteCustomCell(KindIndex(c), FGrid.Objects(c, row), *t);
    }
  }
  return t;
}

// Column 0 is left out because it carries a number even on an unused row. An attached object
// counts as content even when its cell shows no text.
bool TFormParamFastEditor::RowIsBlank(int32_t row) const {
  for (int32_t c = 1; c < FGrid.ColCount(); ++c)
    if (!Trimmed(FGrid.Cells(c, row)).empty() || FGrid.Objects(c, row)) return false;
  return true;
}

// Stops at the first row that fails and makes it current; the group then holds the rows only up to
// that one, so it is complete only after a true answer. Blank rows are skipped, so items and rows
// can drift apart: with row 2 blank, row 3 becomes item 1.
bool TFormParamFastEditor::Accept() {
  FGroup->Clear();
  FSelectedRow = -1;
  for (int32_t row = 1; row < FGrid.RowCount(); ++row) {
    if (RowIsBlank(row)) continue;
    TParamFastener* t = RowToFastener(row);
    if ((NamesRequired() && t->Name().empty()) || !t->IsValid()) {
      FSelectedRow = row;
      FGrid.SetRow(row);
      FGrid.SetCol(1);
      return false;
    }
  }
  return true;
}

// Defaults for kinds without custom columns: the cell stays empty, editing reports no change and
// nothing is written to the fastener.
void TFormParamFastEditor::ReadCustomCell(const TParamFastener&, int32_t, std::unique_ptr<TGridCellObject>&,
                                          std::string&) {}
bool TFormParamFastEditor::EditCustomCell(int32_t, std::unique_ptr<TGridCellObject>&) {
  return false;
}
void TFormParamFastEditor::WriteCustomCell(int32_t, TGridCellObject*, TParamFastener&) {}

bool TFormParamFastEditor::CanType(int32_t col, int32_t row, char32_t ch) const {
  if (col <= 0 || row < 1 || col >= FGrid.ColCount()) return false;
  if (col == LastColumn()) return false;
  // A name can be typed only in a row that has a component list; other rows get theirs from the
  // hardware chooser. The test precedes the character checks, so letters pass here.
  if (col == NameColumn()) return !FGrid.Cells(LastColumn(), row).empty();
  if (ch < 32) return true;
  if (ch >= '0' && ch <= '9') return true;
  if (ch == '.' || ch == ',') return true;
  if (ch == '-') return FColumns[static_cast<size_t>(col)]->Negative;
  return false;
}

void TFormParamFastEditor::EditCell(int32_t col, int32_t row, const std::string& text) {
  FGrid.SetCell(col, row, text);
  // The row has to be current before UpdatePreview, which builds its fastener from FGrid.Row().
  FGrid.SetRow(row);
  FGrid.SetCol(col);
  UpdatePreview();
}

void TFormParamFastEditor::CellClick(int32_t col, int32_t row) {
  FGrid.SetRow(row);
  FGrid.SetCol(col);
  if (col >= 0 && col < static_cast<int32_t>(FColumns.size())) FHintText = FColumns[static_cast<size_t>(col)]->Hint;
  if (col == 0 && row >= 1) ChangeColorCommand();
  UpdatePreview();
}

void TFormParamFastEditor::KeyDownOnLastRow() {
  if (FGrid.Row() == FGrid.RowCount() - 1) AddRowCommand();
}

void TFormParamFastEditor::Renumber() {
  for (int32_t r = 1; r < FGrid.RowCount(); ++r)
    FGrid.SetCell(0, r, std::to_string(r));
}

void TFormParamFastEditor::AddRowCommand() {
  int32_t last = FGrid.RowCount() - 1;
  // Where names are required, an unnamed last row blocks the next one, so unfinished rows do not
  // pile up.
  if (NamesRequired() && last >= 1 && FGrid.Cells(NameColumn(), last).empty()) return;
  FGrid.SetRowCount(FGrid.RowCount() + 1);
  int32_t row = FGrid.RowCount() - 1;
  FGrid.SetCell(0, row, std::to_string(row));
  FGrid.SetRowColor(row, clNone);
  FGrid.SetRow(row);
}

void TFormParamFastEditor::DeleteRowCommand() {
  int32_t row = FGrid.Row();
  if (row < 1) return;
  // The grid keeps its header and one data row, so the last remaining row is emptied in place,
  // along with its cell objects, instead of being removed.
  if (FGrid.RowCount() <= 2) {
    for (int32_t c = 1; c < FGrid.ColCount(); ++c) {
      FGrid.SetCell(c, row, "");
      FGrid.SetObject(c, row, nullptr);
    }
  } else {
    FGrid.DeleteRow(row);
  }
  // The row above becomes current: deleting row 3 moves to row 2, deleting row 1 stays on row 1.
  FGrid.SetRow(std::max(1, row - 1));
  Renumber();
  UpdatePreview();
}

void TFormParamFastEditor::ChangeColorCommand() {
  int32_t row = FGrid.Row();
  if (row < 1) return;
  // clNone marks a row without a colour and is no colour itself, so the dialog starts from black
  // then.
  uint32_t color = FGrid.RowColor(row) == clNone ? 0 : FGrid.RowColor(row);
  if (!TDialogs::ColorDialog(color)) return;
  FGrid.SetRowColor(row, color);
  UpdatePreview();
}

bool TFormParamFastEditor::CanRemoveColor() const {
  return FGrid.Row() >= 1 && FGrid.RowColor(FGrid.Row()) != clNone;
}

void TFormParamFastEditor::RemoveColorCommand() {
  if (!CanRemoveColor()) return;
  FGrid.SetRowColor(FGrid.Row(), clNone);
  UpdatePreview();
}

// Concerns the component list, not the name column: it can be cleared only where names are
// optional and the list is not empty.
bool TFormParamFastEditor::CanClearName() const {
  return !NamesRequired() && FGrid.Row() >= 1 && !FGrid.Cells(LastColumn(), FGrid.Row()).empty();
}

void TFormParamFastEditor::ClearNameCommand() {
  if (CanClearName()) FGrid.SetCell(LastColumn(), FGrid.Row(), "");
}

void TFormParamFastEditor::EditButtonClick(int32_t col) {
  int32_t row = FGrid.Row();
  if (row < 1 || !HasEditButton(col)) return;
  FGrid.SetCol(col);
  if (col == NameColumn()) {
    std::string name = ChooseHardware();
    if (!name.empty()) FGrid.SetCell(col, row, name);
  } else if (col == LastColumn()) {
    std::vector<std::string> lines = SplitComponents(FGrid.Cells(col, row));
    if (TFrmFurnListEditor::Edit(lines)) FGrid.SetCell(col, row, JoinComponents(lines));
  } else {
    // The hook gets the object itself and may change, replace or drop it, so it leaves the cell
    // first. What remains is put back whatever the hook answers, or a cancelled edit would lose
    // the cell's data.
    std::unique_ptr<TGridCellObject> obj = FGrid.TakeObject(col, row);
    EditCustomCell(KindIndex(col), obj);
    FGrid.SetObject(col, row, std::move(obj));
  }
  UpdatePreview();
}

void TFormParamFastEditor::HeaderClick(int32_t col) {
  if (col < 0 || col >= FGrid.ColCount()) return;
  if (col == 0) {
    FGrid.Sort(0, false);
  } else {
    FGrid.Sort(col, col == FLastSortedRow);
    FLastSortedRow = FLastSortedRow != 0 ? 0 : col;
  }
}

// Cells with an edit button show a fixed caption, since their raw text is not meant for reading: a
// component list, for instance, is joined with vertical tabs. The name column shows the material
// caption, and header cells show their text as it is.
std::string TFormParamFastEditor::DisplayText(int32_t col, int32_t row) const {
  const std::string& text = FGrid.Cells(col, row);
  if (row < 1) return text;
  if (col == NameColumn()) return MaterialCaption(text);
  if (col == LastColumn() || (col > 0 && col < NameColumn() && HasEditButton(col))) return TranslateStr(CustomCellText);
  return text;
}

// The name column is measured as displayed, header included, and gets the larger of the longest
// text and the default width, plus 75: 180 against a default of 64 gives 255. The total counts one
// extra for each column, then the margins and 10.
int32_t TFormParamFastEditor::FitWidths(const std::function<int32_t(const std::string&)>& textWidth,
                                        int32_t gridMargins) {
  int32_t longest = 0;
  for (int32_t r = 0; r < FGrid.RowCount(); ++r)
    longest = std::max(longest, textWidth(DisplayText(NameColumn(), r)));
  FGrid.SetColWidth(NameColumn(), std::max(longest, FGrid.DefaultColWidth()) + 75);
  int32_t width = 0;
  for (int32_t c = 0; c < FGrid.ColCount(); ++c)
    width += FGrid.ColWidth(c) + 1;
  return width + gridMargins + 10;
}

// Answers true only when the preview model was rebuilt. The current row is compared with a copy
// kept from the previous call, so moving within a row or retyping the same value costs no rebuild.
bool TFormParamFastEditor::UpdatePreview() {
  if (FLoading || !FPreviewDesigner || FGrid.Row() < 1) return false;
  TParamFastener* t = RowToFastener(FGrid.Row());
  bool rebuilt = false;
  if (!FPreviewFastener || !TParamFastener::FastenerEqual(t, FPreviewFastener.get())) {
    // Kept for an invalid row too: a repeated call with the same values then skips this block and
    // leaves the message standing.
    FPreviewFastener = t->MakeCopy();
    if (!t->IsValid()) {
      FPreviewVisible = false;
      FPreviewMessage = TranslateStr(PreviewNoParams);
    } else {
      FPreviewVisible = true;
      FPreviewMessage.clear();
      BuildPreviewModel(*t, FPreviewDesigner);
      rebuilt = true;
    }
  }
  // Removes the temporary fastener that RowToFastener appended, so the group is as before. It has
  // to stay after the last use of t, which is destroyed here.
  FGroup->Delete(FGroup->Count() - 1);
  return rebuilt;
}

void TFormParamFastEditor::BuildPreviewModel(TParamFastener& fast, TDesigner3D* ds) {
  TModel3D* model = ds->Model();
  model->Clear();
  TMaterial* mt = ds->MtList()->AddMaterial(PreviewMaterial);
  mt->SetColorUse(true);
  mt->SetDiffuseColor(0x808080);
  mt->SetShinessValue(25);
  mt->SetBrightValue(0.8f);

  // A preview has no picked panels to supply these sizes, so both thicknesses and the through
  // depth are set to 16 before the fastener is made.
  fast.SetThickness1(16);
  fast.SetThickness2(16);
  fast.SetDefaultThroughDepth(16);
  std::unique_ptr<TFastener> made = fast.MakeFastener(ds);
  // The unique_ptr lets go because the model becomes the owner through SetOwner; f is a plain
  // pointer from here on.
  TFastener* f = made.release();
  f->Build();
  f->SetOwner(model);
  f->Build();
  f->DrillHoles();
  TParamFastType kind = fast.FastType();
  if (kind == pftMiniFix || kind == pftShelfPin) {
    f->RotateX(std::numbers::pi);
    // The shift equals one panel thickness as set above, so the two values belong together.
    f->SetPositionY(-16);
  } else if (kind == pftHinge180) {
    f->RotateZ(std::numbers::pi);
  }

  T3DObjectList* cylinders = T3DObjectList::CreateOwned(model);
  // Hole positions and directions are in the fastener's own coordinates. Giving the list the same
  // placement lets them be used unchanged, so this must follow the turns above.
  cylinders->AssignTransform(f);
  for (const auto& hole : f->Holes()) {
    // Shows the hole as a solid cylinder in the row's colour: a hole of radius 4 and depth 12
    // gives a disc of diameter 8 extruded by 12. A shaped hole is drawn from its radius as well,
    // not from its contour.
    TExtrusionBody* c = TExtrusionBody::CreateOwned(cylinders);
    auto contour = std::make_unique<T2DElemList>();
    contour->AddCircle(0, 0, hole->Radius());
    c->SetContour(std::move(contour));
    c->SetColor(fast.Color());
    c->SetMaterialName(PreviewMaterial);
    c->SetThickness(hole->Depth());
    // The extrusion runs along +Z, so it is turned into the drilling direction. The position
    // follows because a whole matrix brings its own translation.
    c->SetLocalMatrix(CreateRotationBetween({0, 0, 1}, hole->Direction()));
    c->SetPosition(hole->Position());
    c->Build();
  }

  // For these kinds the datum mode is dropped, which skips the limits object below. It happens
  // after drilling, so the holes were made with the original mode.
  if (kind == pftHole || kind == pftBlindHole || kind == pftKnobHandle || kind == pftCabHandle)
    f->SetDatumMode(fdmNone);
  if (f->DatumMode() != fdmNone) {
    TModelLimits* limits = TModelLimits::CreateOwned(model);
    // Mode, type and sizes are all set before Build, which makes the shape from them.
    limits->SetDatumMode(f->DatumMode());
    limits->SetParamType(kind);
    fast.SetLimitsSize(limits);
    limits->Build();
  }
}

} // namespace orv
