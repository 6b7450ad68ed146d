// The hole editor of a hand-modelled fastener file: the diameter and depth
// of every hole of the model in a grid, the model following each edit. The
// window (furniture/forms) opens the file in its 3D view, shows this logic
// and saves the file on OK.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "furniture/HelperControls.h"

namespace orv {

class TDesigner3D;
class TFastenerHole;
class TFurnArticle;

class TFrmFastenerEditor {
public:
  TFrmFastenerEditor();

  // The model has been opened: its holes into the grid (one empty row when
  // there are none) and the caption from the article.
  void Open(TDesigner3D* ds, const TFurnArticle* article);
  const std::string& Caption() const { return FCaption; }

  // Digits, ".", "," and control characters only.
  static bool CanType(char32_t ch);
  // A typed cell; the grid is applied to the holes.
  void EditCell(int32_t col, int32_t row, const std::string& text);
  // A click selects that row's hole in the model.
  void CellClick(int32_t col, int32_t row);
  // Every row with a hole: diameter from column 0, depth from column 1 (a
  // text that is not a number keeps the value), and the hole rebuilt.
  void ApplyGrid();

  TParamStringGrid& Grid() { return FGrid; }
  const TParamStringGrid& Grid() const { return FGrid; }
  const std::vector<TFastenerHole*>& Holes() const { return FHoles; }

  // Edits the holes of the fastener model file through the registered
  // window; true when the user confirmed and the file was saved.
  static bool Edit(const std::string& fileName);

private:
  TParamStringGrid FGrid;
  std::vector<TFastenerHole*> FHoles;
  TDesigner3D* FDS = nullptr;
  std::string FCaption;
};

// Registered by the window library; unset, Edit answers false.
using TFastenerEditorRunner = std::function<bool(const std::string& fileName)>;
void SetFastenerEditorRunner(TFastenerEditorRunner runner);

} // namespace orv
