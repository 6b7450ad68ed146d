/*
 * Declares the grid columns of the fastener template editors and picks the editor that fits a
 * group's kind. Most editors here only list their columns and leave the editing to their base
 * class. Corner brackets differ: each of their two columns stands for a whole hole group, which
 * travels in a cell object from the template through a nested hole editor and back into the
 * template. EditParamFastGroup serves callers that know the kind only at run time, and relies on
 * CreateParamFastEditor answering null where no editor exists.
 */
#include "furniture/ParamFastenerEditors.h"

#include "base/Localization.h"

namespace orv {

void TScrewParamEditor::AddParamColumns() {
  AddColumn("D1", "d1");
  AddZeroColumn("D2", "d2");
  AddColumn("H", "h");
}

void TMiniFixParamEditor::AddParamColumns() {
  // The caption is not the name behind it: X goes with x2 and A with A1, so neither can be derived
  // from the other.
  AddColumn("X", "x2");
  AddZeroColumn("D", "D");
  AddZeroColumn("H", "H");
  AddColumn("Y", "Y");
  AddZeroColumn("D1", "D1");
  AddThroughColumn("H1", "H1");
  AddZeroColumn("D2", "D2");
  AddThroughColumn("H2", "H2");
  AddColumn("A", "A1", true);
}

void TPinParamEditor::AddParamColumns() {
  AddColumn("D", "d");
  AddColumn("H", "h");
  // The hints only state what a zero stands for: at H = 30, H1 = 0 means 10 and H2 = 0 means 20.
  // The zero itself is not replaced here.
  AddColumn("H1", "h1", false, TranslateStr("Если H1 = 0, то берется H1 = H/3"));
  AddColumn("H2", "h2", false, TranslateStr("Если H2 = 0, то берется H2 = 2*H/3"));
  AddColumn("Y", "y", false, TranslateStr("Если Y = 0, то шкант ставится посередине"));
}

void TLCornerHolesEditor::AddParamColumns() {
  AddColumn("x", "x", true);
  AddColumn("y", "y", true);
  AddColumn("d", "d");
  AddThroughColumn("h", "h");
}

void TLCornerParamEditor::AddParamColumns() {
  // The order is fixed: index 0 in the custom cell methods is the first plate and index 1 the
  // second.
  AddColumn(TranslateStr("Отверстия первой пласти"), "");
  AddColumn(TranslateStr("Отверстия второй пласти"), "");
}

void TLCornerParamEditor::ReadCustomCell(const TParamFastener& fast, int32_t index,
                                         std::unique_ptr<TGridCellObject>& object, std::string& text) {
  const auto* corner = dynamic_cast<const TLCornerFastener*>(&fast);
  if (!corner || index < 0 || index > 1) return;
  text = TranslateStr(CustomCellText);
  auto cell = std::make_unique<TGroupCellObject>(pftHole);
  cell->Group.Assign(index == 0 ? corner->Plane1Holes() : corner->Plane2Holes());
  object = std::move(cell);
}

bool TLCornerParamEditor::EditCustomCell(int32_t index, std::unique_ptr<TGridCellObject>& object) {
  if (index < 0 || index > 1) return false;
  // A cell without a hole group gets a new one, which also makes the cast below valid.
  if (!dynamic_cast<TGroupCellObject*>(object.get())) object = std::make_unique<TGroupCellObject>(pftHole);
  auto* cell = static_cast<TGroupCellObject*>(object.get());
  return TLCornerHolesEditor::EditGroup(cell->Group);
}

void TLCornerParamEditor::WriteCustomCell(int32_t index, TGridCellObject* object, TParamFastener& fast) {
  auto* corner = dynamic_cast<TLCornerFastener*>(&fast);
  auto* cell = dynamic_cast<TGroupCellObject*>(object);
  // Without a group object in the cell the plate keeps its holes.
  if (!corner || !cell || index < 0 || index > 1) return;
  (index == 0 ? corner->Plane1Holes() : corner->Plane2Holes()).Assign(cell->Group);
}

void TShelfPinParamEditor::AddParamColumns() {
  AddColumn("D", "d");
  AddThroughColumn("H", "h");
  AddColumn("Y", "y", true);
}

void THoleEditor::AddParamColumns() {
  AddColumn("D", "d");
}

void TBlindHoleEditor::AddParamColumns() {
  AddColumn("D", "d");
  AddColumn("H", "h");
}

void TDblMiniFixParamEditor::AddParamColumns() {
  AddColumn("H", "h", false, TranslateStr("При H = 0 сверлится только сквозное отверстие в средней панели"));
  AddZeroColumn("D", "d");
  AddColumn("H2", "h2", false, TranslateStr("При H2 = 0 эксцентрик ставится симметрично"));
  AddColumn("Y", "y");
  AddColumn("X", "x", false, TranslateStr("При x = 0 эксцентрик ставится симметрично"));
  AddZeroColumn("D1", "d1");
  AddZeroColumn("H1", "h1");
  AddColumn("A", "a");
}

void TKnobHandleEditor::AddParamColumns() {
  AddColumn("D", "d");
  AddColumn("D1", "d1");
}

void TCabinetHandleEditor::AddParamColumns() {
  AddColumn("D", "d");
  AddColumn("D1", "d1");
  AddColumn("A", "l");
}

std::unique_ptr<TFormParamFastEditor> CreateParamFastEditor(TParamFastType kind) {
  switch (kind) {
  case pftScrew: return std::make_unique<TScrewParamEditor>();
  case pftMiniFix: return std::make_unique<TMiniFixParamEditor>();
  case pftPin: return std::make_unique<TPinParamEditor>();
  case pftHinge: return std::make_unique<THingeParamEditor>();
  // TLCornerHolesEditor is also built for pftHole but is not made here; the corner bracket cells
  // open it directly.
  case pftHole: return std::make_unique<THoleEditor>();
  case pftBlindHole: return std::make_unique<TBlindHoleEditor>();
  case pftLCorner: return std::make_unique<TLCornerParamEditor>();
  case pftShelfPin: return std::make_unique<TShelfPinParamEditor>();
  case pftDblMiniFix: return std::make_unique<TDblMiniFixParamEditor>();
  case pftKnobHandle: return std::make_unique<TKnobHandleEditor>();
  case pftCabHandle: return std::make_unique<TCabinetHandleEditor>();
  case pftHinge180: return std::make_unique<THinge180ParamEditor>();
  default: return nullptr;
  }
}

bool EditParamFastGroup(TParamFastGroup& group, int32_t x, int32_t y) {
  std::unique_ptr<TFormParamFastEditor> editor = CreateParamFastEditor(group.FastType());
  // A null editor ends the test before it is dereferenced, and no window opens.
  return editor && RunParamFastEditor(*editor, group, x, y);
}

} // namespace orv
