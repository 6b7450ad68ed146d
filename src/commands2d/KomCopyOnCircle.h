// The dialog of the copies on a circle or an arc as a plain model (the Qt
// dialog of the forms side shows it): "Копирование по окружности" (height
// 258) or "Копирование по дуге" (height 321, with the group "Для
// информации" showing the arc's first and last angles), the fragment's
// starting turn, the choice of even or manual placement, the count and the
// angle of the first copy. OK checks the fields and stores them in the
// command; Cancel stores nothing.
#pragma once

#include <functional>
#include <string>

#include "doc2d/SmallControls.h"

namespace orv {

class TcmOperCopyOnCircle;

class TFormCopyOnCircle {
public:
  static constexpr const char* CircleCaption = "Копирование по окружности";
  static constexpr const char* ArcCaption = "Копирование по дуге";
  static constexpr int32_t CircleHeight = 258, ArcHeight = 321;
  static constexpr const char* PoOkrCircleCaption = "Копии размещать равномерно по окружности";
  static constexpr const char* PoOkrArcCaption = "Копии размещать равномерно по дуге";
  static constexpr const char* PoObrazOkrCaption = "Копии размещать равномерно по образующей окружности";
  static constexpr const char* RotateCaption = "Поворачивать каждую последующую копию";
  static constexpr const char* StartAngleCaption = "Начальный угол поворота фрагмента";
  static constexpr const char* StartAngleCopyCaption = "Начальный угол копирования";
  static constexpr const char* CopyCountCaption = "Количество копий";
  static constexpr const char* InfoCaption = "Для информации";
  // The range of the count field (a larger batch is refused on OK).
  static constexpr double CopyCountMin = 1, CopyCountMax = 2147483647;
  static constexpr double AngleMin = -360, AngleMax = 360;

  enum TControl { ctNone, ctStartAngle, ctStartAngleCopy, ctCopyCount };

  struct TCheck {
    std::string Caption;
    bool Checked = false;
    bool Visible = true;
    bool Enabled = true;
  };

  // FormCreate from the command's picked element and values.
  explicit TFormCopyOnCircle(TcmOperCopyOnCircle& command);

  bool IsArc() const { return FArc; }
  std::string Caption;
  int32_t Height = CircleHeight;
  TCheck CheckBoxPoOkr, CheckBoxRotate, CheckBoxPoObrazOkr;
  // For an arc the even-placement box is widened to its text width + 20.
  bool PoOkrFitsText = false;
  // "Для информации": the arc's first and last angles in degrees.
  std::string EditDN, EditDK;
  TNumEditRules NumEditStartAngle, NumEditStartAngleCopy, NumEditCopyCount;
  // The panel of the count, the copy angle and CheckBoxPoObrazOkr.
  bool PanelEnabled = true;
  TControl Focus = ctNone;
  // The focused field's text is selected.
  bool TextSelected = false;
  int32_t HelpContext = 1;

  void CheckBoxPoOkrClick();
  void CheckBoxPoObrazOkrClick();
  // True when the dialog may close; with ok the fields are checked and
  // stored in the command.
  bool FormCloseQuery(bool ok);

private:
  bool Refuse(TControl control);
  TcmOperCopyOnCircle& FCommand;
  bool FArc = false;
};

// The dialog on the screen: shows the model modally, true for OK. Null
// removes it (no dialog: Cancel).
using TCopyOnCircleDialog = std::function<bool(TFormCopyOnCircle&)>;
void SetCopyOnCircleDialog(TCopyOnCircleDialog dialog);
// Creates the model for the command, shows it and returns true for OK.
bool RunFormCopyOnCircle(TcmOperCopyOnCircle& command);

} // namespace orv
