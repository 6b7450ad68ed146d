// The Qt grid over a TParamStringGrid: it shows the table's texts (through
// a display function), the row colours of column 0, and hands typing,
// clicks and header clicks to the editor logic.
#pragma once

#include <functional>
#include <string>

#include <QTableWidget>

#include "furniture/HelperControls.h"

namespace orv {

class TParamGridWidget : public QTableWidget {
public:
  explicit TParamGridWidget(TParamStringGrid& grid, QWidget* parent = nullptr);

  // Whether a typed character is taken in the cell.
  std::function<bool(int col, int row, char32_t ch)> CanType;
  // The text a cell is drawn with (default: the cell's own text).
  std::function<std::string(int col, int row)> DisplayText;
  // A cell's text after editing.
  std::function<void(int col, int row, const std::string& text)> CellEdited;
  std::function<void(int col, int row)> CellClicked;
  std::function<void(int col)> HeaderClicked;
  // Whether the editor may open in the cell.
  std::function<bool(int col, int row)> CanEdit;
  // Down arrow on the last row.
  std::function<void()> DownOnLastRow;

  // Shows the table's rows, columns, widths and current cell again.
  void Refresh();
  TParamStringGrid& Table() { return FGrid; }

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  TParamStringGrid& FGrid;
  bool FRefreshing = false;
};

} // namespace orv
