// The fits dialog "Допуска и посадки (мкм)" as a plain model: the fields of
// the tolerance file with their deviations in micrometres for the value of
// the inscription dialog, in the shaft system (grid 1) and in the hole
// system (grid 2), and the choice of one field as the quality. The Qt
// dialog of the forms side shows it; RunForm811 runs the registered dialog.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {

class TForm811 {
public:
  static constexpr const char* Caption = "Допуска и посадки (мкм)";
  // The narrowing of the dialog against the screen width, in pixels.
  static constexpr int32_t ScreenMargin = 40;
  // Column width in pixels per character of the longer shaft cell.
  static constexpr int32_t PixelsPerChar = 7;

  // A grid of one fixed column (0) and two rows: Cells[c][0] the field
  // name, Cells[c][1] its deviations "upper lower".
  struct TGrid {
    int32_t Tag = 0;
    bool Visible = false;
    std::vector<std::array<std::string, 2>> Cells;
    std::vector<int32_t> ColWidths;
    int32_t Col = 0; // the current column
    int32_t ColCount() const { return static_cast<int32_t>(Cells.size()); }
  };

  std::string Label3;
  bool Label1Visible = false; // "Допусков для данного размера нет в файле допусков."
  bool ButtonsVisible = true; // the system buttons SBVal, SBOtv
  bool SBValDown = true;      // "Система вала" pressed
  bool OkEnabled = false;
  TGrid StringGrid1{1, true, {}, {}, 0};
  TGrid StringGrid2{2, false, {}, {}, 0};
  // The tag of the grid entered last.
  int32_t EnteredTag = 1;
  // The field taken by OkClick.
  std::string Quality;

  // Fills the dialog for the text of the value field. Raises the read
  // error of a damaged tolerance file.
  void FormCreate(const std::string& ValueText);
  // The system buttons: the shaft grid shown with "Система вала" pressed,
  // else the hole grid.
  void SBValClick(bool ShaftDown);
  // A grid got the focus.
  void StringGridEnter(int32_t Tag);
  // Takes the header of the current column of the grid entered last as
  // Quality and TekParRaz.Kwalitet; false (nothing taken) when OK is off
  // or the column holds no field.
  bool OkClick();

  TGrid& Grid(int32_t Tag) { return Tag == 1 ? StringGrid1 : StringGrid2; }
};

// The dialog: shows the model (filled) modally and answers whether it
// closed with OK. Null removes it.
using TForm811Runner = std::function<bool(TForm811&)>;
void SetForm811Dialog(TForm811Runner dialog);
// Runs the dialog for the value text; with OK the chosen field is in
// Quality (and TekParRaz.Kwalitet) and the result is true. Without a dialog,
// a missing file or a damaged one (its message shown) nothing changes.
bool RunForm811(const std::string& ValueText, std::string& Quality);

} // namespace orv
