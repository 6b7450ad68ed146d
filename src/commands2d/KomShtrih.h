// Hatching a picked contour: the hatching parameters dialog "Параметры
// штриховки" as a plain model (the Qt dialog of the forms side shows it),
// and the hatch step that turns the contour selected by the contour pick
// into a hatch element of the drawing.
//
// The dialog sets the program-wide hatch parameters (TekParStrih: kind,
// step, angle) with a live sample, and the set of line types that bound
// contours (Linstr): line types 1..9 stand in "Не включать в контур" (left)
// or "Включать в контур" (right) and move between them. Nothing is written
// to the settings here: the settings object stores the values when it
// saves. "ОК" stores the kind, step, angle and the types of the right list
// only when the step (0.01..1000) and the angle (0..360) are good; "Отмена"
// stores nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/gprdat.Params.h"

namespace orv {

class TBlock;
class TStrih;

// The line-type number attached to an entry of the contour lists.
class TNomLin {
public:
  explicit TNomLin(int32_t tl) : Tl(tl) {}
  int32_t Tl;
};

// An entry of a contour list: the line type's name and its number.
struct TNomLinEntry {
  std::string Name;
  std::unique_ptr<TNomLin> Obj;
};

class TForm90 {
public:
  static constexpr const char* Caption = "Параметры штриховки";
  static constexpr double StepMin = 0.01, StepMax = 1000;
  static constexpr double AngleMin = 0, AngleMax = 360;
  // The kind list shows this many rows.
  static constexpr int32_t KindRows = 10;
  // The line types the contour lists offer.
  static constexpr int32_t FirstLineType = 1, LastLineType = 9;

  // The controls the model moves the focus to.
  enum TControl { ctNone, ctListBox3, ctComboBox1, ctComboBox2, ctListBox1, ctListBox2 };

  // Create: the nine kinds, the types 1..9 split by Linstr (the first
  // entry of the left list selected), the help context of the current
  // command.
  TForm90();
  // Closes first when still active.
  ~TForm90();
  TForm90(const TForm90&) = delete;
  TForm90& operator=(const TForm90&) = delete;

  // "Тип штриховки": the kind names; kind = index + 1.
  std::vector<std::string> ListBox3Items;
  int32_t ListBox3Index = -1;
  // "Не включать в контур" (left) and "Включать в контур" (right).
  std::vector<TNomLinEntry> ListBox1, ListBox2;
  int32_t ListBox1Index = -1, ListBox2Index = -1;
  // "Переместить вправо" (left to right), "Переместить влево".
  bool SpeedButtonRightEnabled = false, SpeedButtonLeftEnabled = false;
  // "Шаг" and "Угол".
  std::string ComboBox1Text, ComboBox2Text;
  TControl Focus = ctNone;
  int32_t HelpContext = 0;

  // The dialog's kind, step and angle (the last good values).
  uint16_t typshto = 1;
  double stpshto = 3;
  int16_t nakshto = 45;

  // The sample's paint box (not owned; set before FormActivate).
  void SetPaintBox(IPaintBox2D* box) { FParamCanvas->PaintBox = box; }
  TParCanvas& ParamCanvas() const { return *FParamCanvas; }
  bool Active() const { return FActive; }
  // The sample while active (null otherwise).
  TBlock* SampleBlock() const { return FBlock.get(); }
  TStrih* SampleStrih() const { return FStrih.get(); }

  // Activation (once): the 2D window's canvas state saved, the sample at
  // origin (0, 0) and scale 1, the sample built from the program-wide
  // parameters and the controls filled from them.
  void FormActivate();
  // The sample update: a click in the kind list or a combo box, Enter in a
  // combo box. A bad step or angle is reported and its text restored from
  // the last good value; with both good the sample takes kind, step and
  // the rounded angle and is painted again.
  void ListBox3Click();
  // A key typed into a combo box: Enter (13) updates the sample and is
  // swallowed; the others pass the numeric key filter (0 swallows).
  char32_t ComboBoxKeyPress(char32_t key);
  // Background and grid, the hatch, the block (only while active).
  void PaintBox1Paint();
  void SpeedButtonRightClick();
  void SpeedButtonLeftClick();
  // The focus entering the left or the right list.
  void ListBox1Enter();
  void ListBox2Enter();
  // The close check: always true without OK; with OK the kind, step and
  // angle are read, and only when both numbers are good the program-wide
  // parameters and Linstr take them (true). Otherwise the focus goes to
  // the bad box and the dialog stays (false).
  bool FormCloseQuery(bool ok);
  // "ОК": the close check with OK.
  bool Button1Click() { return FormCloseQuery(true); }
  // Close: the 2D window's canvas state back (without a window the current
  // canvas is cleared); the sample freed.
  void FormClose();

  // The line types of "Включать в контур", in list order.
  std::vector<int32_t> IncludedTypes() const;
  // Called after the model repainted the sample.
  std::function<void()> OnSampleChanged;

private:
  // The step and angle as typed; each bad one is reported.
  bool ReadStep(double& step) const;
  bool ReadAngle(double& angle) const;

  std::unique_ptr<TParCanvas> FParamCanvas;
  std::unique_ptr<TBlock> FBlock;
  std::unique_ptr<TStrih> FStrih;
  bool FActive = false;
};

// The dialog: shows the model modally, true for OK. Null removes it.
using THatchDialog = std::function<bool(TForm90&)>;
void SetHatchDialog(THatchDialog dialog);
// Runs the hatching parameters dialog; Ok: it was confirmed (false
// without a dialog).
void ShowHatchDialog(bool& Ok);

// The hatch of the contour in the selection buffer: a hatch in the current
// layer (colour entry 2, the program-wide kind, step and angle) whose
// boundary takes every highlighted element of the buffer (a text by the
// four sides of its frame) with line type 10 and colour entry 10; the
// buffer unhighlighted and emptied; the hatch drawn with one undo record,
// or removed again when it got no boundary. The current command is marked
// finished in every case.
void HatchStep();

} // namespace orv
