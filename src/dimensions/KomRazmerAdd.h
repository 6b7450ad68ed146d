// The inscription dialog "Формирование размерной надписи" as a plain model:
// the value, the texts before, after and under it, the precision, the
// quality with its looked-up deviations, the star, the diameter, thread,
// chamfer and position-tolerance forms, and the shelf or automatic
// placement. It works on TekParRaz, the working texts and the value
// RazmZna; the Qt dialog of the forms side shows it and passes the user's
// edits, keys and clicks to its handlers. RunRazmerTextDialog (RazmEdit.h)
// runs it through the registered dialog and writes the result into the
// dimension.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orv {

class TRazmer;

inline constexpr const char* MsgZvezdaInterval = "Значение должено быть в интервале от 0 до 9";

class TForm81 {
public:
  static constexpr const char* Caption = "Формирование размерной надписи";
  static constexpr int32_t HelpContext = 81;

  // The controls in the form's component order: labels and buttons first,
  // then the fields in the order Enter walks them, last OK and Cancel.
  enum TId : int32_t {
    LZna,
    LTosRaz,
    LPered,
    LPosle,
    LPod,
    LZvezda,
    LKv,
    LVd,
    LNd,
    SpeedButton1,
    SBDiam,
    SBRezba,
    SBPozDop,
    SBFaska,
    SpeedButtonParR,
    NumZna,
    EditKv,
    NumEditVd,
    NumEditNd,
    ZnaGra,
    ZnaMin,
    ZnaSec,
    VdGra,
    VdMin,
    VdSec,
    NdGra,
    NdMin,
    NdSec,
    EditTPered,
    EditTPosle,
    EditTPod,
    EditZvezda,
    CheckAvto,
    CheckPolka,
    CBTosLRaz,
    CBTosURaz,
    BitBtn1,
    BitBtn2,
    ControlCount
  };
  enum class TKind { Label, Number, Angle, Edit, List, Toggle, Button, Check };

  struct TControl {
    TKind Kind = TKind::Label;
    bool Visible = true, Enabled = true, ReadOnly = false;
    // Greyed text (the system colour of grey text) instead of the window
    // colour.
    bool Grey = false;
    bool Down = false; // toggles pressed, boxes ticked
    int32_t Index = 0; // lists
    std::string Text;  // caption, hint or field text
    int32_t MaxLength = 0;
    double Min = 0, Max = 0; // number fields
  };

  TForm81();

  std::array<TControl, ControlCount> Controls;
  TControl& operator[](TId id) { return Controls[id]; }
  const TControl& operator[](TId id) const { return Controls[id]; }
  // The active control.
  TId Focus = NumZna;
  // The user changed the value field (only then is it taken as the value).
  bool ZnaEdited = false;
  // The dialog was opened under the dimension edit command.
  bool UnderEdit = false;

  // Whether a field's text is a number within its limits.
  bool NumberValid(TId id) const;
  // A field's number (0 when not a number).
  double Number(TId id) const;
  void SetNumber(TId id, double v);
  // The user typed into a field.
  void UserEdit(TId id, const std::string& text);

  void FormActivate();
  void FormClose();
  // A key typed into a field: Enter (13) moves on (true: the key was
  // handled); the angle fields swallow the separator; the star field filters
  // digits. Returns the key to pass on (0 swallowed).
  char32_t KeyPress(TId id, char32_t key);
  // The focus leaves a field (its exit handler); false when the field keeps
  // the focus.
  bool Exit(TId id);
  void EditZvezdaExit();
  void CBTosLRazChange(int32_t index);
  void CBTosURazChange(int32_t index);
  // The toggles and boxes take their new state, then their handler runs.
  void SBDiamClick();
  void SBRezbaClick();
  void SBFaskaClick();
  void SBPozDopClick();
  void CheckAvtoClick();
  void CheckPolkaClick();
  void Click(TId id);
  void SpeedButton1Click();
  void SpeedButtonParRClick();

  // The field helpers.
  void NextRazmField(TId sender);
  void ShowKvField(bool ShowKw, bool ShowChoose, const std::string& Kw);
  void ShowVdField(bool Show, const std::string& Caption, double Value);
  void ShowNdField(bool Show, const std::string& Caption, double Value);
  void ShowZnaGMS(bool Show, double Value);
  void ShowVdGMS(bool Show, double Value);
  void ShowNdGMS(bool Show, double Value);
  void KvEntered();

private:
  void ShowValue();
  void SwitchOff(TId button, bool& flag);
  void QualityWithChoice();
  double AngleFields(TId gra, bool dev) const;
};

// The dialog's value.
double& RazmZna();

// The dialog on the screen: shows the opened model modally and answers
// whether it closed with OK. Null removes it (the dialog then counts as
// cancelled).
using TForm81Runner = std::function<bool(TForm81&)>;
void SetForm81Dialog(TForm81Runner dialog);

// Runs the dialog for R (the caller prepared TekParRaz, the working texts,
// RazmPrev and RazmPrim().MIN): with OK the inscription goes into RazmTxt1
// and RazmTxt2 and the attributes into R; true.
bool RunForm81(TRazmer& R);

} // namespace orv
