// Small models of the viewer's tests: a cabinet (a block of panels) whose
// bounding box is (0, 0, 0)-(600, 720, 560).
#pragma once

#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"

namespace orv::quelvin::test {

// A panel of the rectangle (x1, y1)-(x2, y2) and the thickness (along Z).
inline TFurnPanel* AddPanel(T3DObjectList* owner, double x1, double y1, double x2, double y2, double thick) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(owner);
  panel->Contour()->AddRectangle(x1, y1, x2, y2);
  panel->SetThickness(thick);
  return panel;
}

// The cabinet: a back of 600 x 720 x 16 and a side of 16 x 720 reaching to
// z 560 (turned panels are not needed for the box).
inline TFurnBlock* AddCabinet(TModel3D* model) {
  TFurnBlock* block = TFurnBlock::CreateOwned(model);
  block->SetName("Шкаф");
  AddPanel(block, 0, 0, 600, 720, 16)->SetName("Задняя стенка");
  AddPanel(block, 0, 0, 16, 720, 560)->SetName("Боковина");
  model->Build();
  return block;
}

} // namespace orv::quelvin::test
