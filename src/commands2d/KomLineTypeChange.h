// Giving drawing elements another line type and colour: the dialog
// "Изменение типа и цвета линий указанных элементов" as a plain model (the
// Qt dialog of the forms side shows it), and the routines that apply its
// choice to the selected elements (TcmEditChangeLineTypeSelected) or to
// the elements picked one by one (mode 6 of TcmStrVspomPostr).
//
// Line type 0 is the auxiliary type of construction lines: segments,
// circles and arcs given type 0 move into layer 0; a construction element
// of layer 0 picked with a real type gives a new element of that type in
// the current layer, the piece of it between its nearest crossings. One
// run (every pick of one mode-6 command, or one selected-elements command)
// is one undo step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands2d/KomEdit.h"
#include "commands2d/KomVspomPostr.h"
#include "commands2d/OrvCommands.h"

namespace orv {

class TOblBufer;
class TElement;

// ---- the dialog ----

class TFormTLChange {
public:
  static constexpr const char* Caption = "Изменение типа и цвета линий указанных элементов";
  static constexpr int32_t ItemCount = 10;
  // The colour buttons, their tags.
  enum TColorSource : int32_t { csCurrent = 1, csChoose = 2, csLayer = 3, csKeep = 4 };

  // Create: ten items, item 0 selected, "Текущий" pressed, InitTl.
  TFormTLChange();

  // The line type of item i: i + 1 for 0..8, 0 for item 9.
  static int32_t ItemLineType(int32_t item);
  // The names of the items (the line-type names, before translation).
  std::vector<std::string> Items() const;

  int32_t ItemIndex = 0; // -1: no selection
  bool ListEnabled = true;
  bool NotEditTl = false; // "Не изменять тип линий" pressed
  bool ColorGroupEnabled = true;
  bool CurrentButtonEnabled = true;
  int32_t IndexC = csCurrent; // the pressed colour button's tag
  int32_t IndexS = 0;         // its index among the four
  uint32_t ChosenColor = 0;   // the colour dialog's colour
  uint32_t SampleColor = 0;
  int32_t HelpContext = 1;

  // The sample colour and the colour group's state from the choices.
  void InitTl();
  // An item chosen.
  void SelectItem(int32_t item);
  // A colour button pressed (tag 1..4); "Выбрать цвет" runs the colour
  // dialog first and, cancelled, leaves the earlier button pressed (false).
  bool ColorButton(int32_t tag);
  // "Не изменять тип линий" pressed or released.
  void SetNotEditTl(bool down);
  // The choice of a dialog closed with OK.
  TLineTypeParams Result() const;
  // Called after the sample changed.
  std::function<void()> OnChanged;
};

// The dialog: shows the model modally, true for OK. Null removes it.
using TLineTypeDialog = std::function<bool(TFormTLChange&)>;
void SetLineTypeDialog(TLineTypeDialog dialog);
// Runs the dialog; on OK the choice goes into the current command's
// parameters (when it is a TcmEditChangeLineType) and the result is true.
// False without a dialog.
bool ShowLineTypeDialog();

// ---- applying the choice ----

// The parameters of the current command (null when it carries none).
TLineTypeParams* CurrentLineTypeParams();
// The colour a changed element gets: ColorNew (by layer when PoSloyNew is
// 1); with PoSloyNew -1 its own; else the colour of layer Layer, by layer.
TPColor NewLineTypeColour(const TElement& Element, int32_t Layer);
// Changes the element of the found record (its list OblAdres, index
// adres, point pl) by the current command's choice; Layer: the layer
// whose colour serves. True when something was changed or made.
bool ChangeElementLineType(const Primitiv& Found, int32_t Layer);
// The step of mode 6 of TcmStrVspomPostr.
void IzmLineTypeStep();
// Applies the choice to the selected elements of the current view (layers
// from 1; the sheet frame skipped, blocks gone through); one undo step.
void ChangeLineTypeSelected();

} // namespace orv
