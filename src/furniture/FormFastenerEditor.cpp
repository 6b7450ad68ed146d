/*
 * Flattens the holes of an opened model into a list and mirrors their diameters and depths in a
 * grid, where row r stands for hole r - 1. Open fills both. EditCell stores one cell and pushes
 * the whole grid back into the holes through ApplyGrid, while CellClick turns a row into a
 * selection. The list only borrows pointers from the model, so Open has to run again once those
 * objects are gone.
 */
#include "furniture/FormFastenerEditor.h"

#include "base/Localization.h"
#include "base/OrvUtils.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"

namespace orv {

namespace {

TFastenerEditorRunner& RunnerRef() {
  static TFastenerEditorRunner runner;
  return runner;
}

// Walks nested lists depth first, so the grid rows follow the order of the model tree.
void CollectHoles(const T3DObjectList* list, std::vector<TFastenerHole*>& holes) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    if (auto* hole = dynamic_cast<TFastenerHole*>(obj)) holes.push_back(hole);
    if (auto* sub = dynamic_cast<T3DObjectList*>(obj)) CollectHoles(sub, holes);
  }
}

} // namespace

void SetFastenerEditorRunner(TFastenerEditorRunner runner) {
  RunnerRef() = std::move(runner);
}

bool TFrmFastenerEditor::Edit(const std::string& fileName) {
  return RunnerRef() && RunnerRef()(fileName);
}

TFrmFastenerEditor::TFrmFastenerEditor() : FGrid(2, 2) {
  FGrid.SetCell(0, 0, "D");
  FGrid.SetCell(1, 0, "H");
}

void TFrmFastenerEditor::Open(TDesigner3D* ds, const TFurnArticle* article) {
  FDS = ds;
  FCaption = article ? MaterialCaption(article->NameWithCode()) : std::string();
  FHoles.clear();
  if (ds && ds->Model()) CollectHoles(ds->Model(), FHoles);
  FGrid.Clear();
  // One header row and at least one data row: no holes give 2 rows, 3 holes give 4.
  FGrid.SetRowCount(std::max<int32_t>(2, static_cast<int32_t>(FHoles.size()) + 1));
  for (size_t i = 0; i < FHoles.size(); ++i) {
    auto row = static_cast<int32_t>(i + 1);
    FGrid.SetCell(0, row, FloatToStrDigits(FHoles[i]->Hole().Diameter(), DisplayDigits()));
    FGrid.SetCell(1, row, FloatToStrDigits(FHoles[i]->Hole().Depth(), DisplayDigits()));
  }
}

bool TFrmFastenerEditor::CanType(char32_t ch) {
  return ch < 32 || (ch >= '0' && ch <= '9') || ch == '.' || ch == ',';
}

void TFrmFastenerEditor::EditCell(int32_t col, int32_t row, const std::string& text) {
  FGrid.SetCell(col, row, text);
  ApplyGrid();
}

void TFrmFastenerEditor::CellClick(int32_t col, int32_t row) {
  FGrid.SetCol(col);
  FGrid.SetRow(row);
  if (row < 1 || row > static_cast<int32_t>(FHoles.size())) return;
  if (FDS && FDS->Model()) FDS->Model()->UnSelectAll(nullptr);
  FHoles[static_cast<size_t>(row - 1)]->SetSelected(true);
}

void TFrmFastenerEditor::ApplyGrid() {
  for (size_t i = 0; i < FHoles.size(); ++i) {
    auto row = static_cast<int32_t>(i + 1);
    THole& h = FHoles[i]->Hole();
    double v = 0;
    // Each setter runs only after its own successful parse, so a diameter left in v cannot end up
    // as the depth.
    if (TryTextToFloat(FGrid.Cells(0, row), v, DisplayDigits())) h.SetDiameter(v);
    if (TryTextToFloat(FGrid.Cells(1, row), v, DisplayDigits())) h.SetDepth(v);
    FHoles[i]->Build();
  }
}

} // namespace orv
