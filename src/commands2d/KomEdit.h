// The editing commands: one element changed through its grips (segments,
// circles, arcs, splines, special signs, pictures, dimensions), the
// stretching of what a window catches, line types and the auxiliary
// construction lines. Each class gives its panel controls (mode buttons
// with their image indices and tags, value fields), its prompts, its stored
// settings and the handlers of its controls; the geometric work of each
// step is the step routine of its drafting unit (KomEditGrips.h,
// KomSplineEdit.h, KomStretch.h, KomVspomPostr.h, KomLineTypeChange.h), or,
// for dimensions and special signs, the routines the dimensions library
// puts in RazmEditPickHook() and SpecznakEditHook().
//
// A value field applies a typed value at once: the click flag is set, the
// step routine runs with the draw flag and the command gives way to the
// default command (or starts again for the next object).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands2d/KomVspomPostr.h"
#include "commands2d/OrvCommands.Default.h"
#include "commands2d/OrvCommands.h"
#include "draw2d/gprdat.h"

namespace orv {

class TOblBufer;

inline constexpr const char* cmEditElem = "TcmEditElem";
inline constexpr const char* cmEditRezNitLin = "TcmEditRezNitLin";
inline constexpr const char* cmEditRezNitPoint = "TcmEditRezNitPoint";
inline constexpr const char* cmEditChangeLineTypeSelected = "TcmEditChangeLineTypeSelected";

// Image indices of the editing commands' buttons.
namespace EditImages {
constexpr int32_t LineLength = 229, LineSymmetric = 230, LineAngle = 231, LineLengthAngle = 232, LineSmezhn = 233;
constexpr int32_t CircleOsi = 205, CircleVnutrRezba = 204, CircleNarRezba = 203;
constexpr int32_t DugRadius = 234, DugAngle = 235, DugSymmetric = 236, DugSmezhn = 237;
constexpr int32_t RazmOrto = 239, RazmMalDuga = 242, RazmBolshDuga = 243, RazmNadpis = 244;
constexpr int32_t VspomAngleLine = 190, VspomAngleLineOtr = 191, VspomNormal = 192, VspomBissektr = 193,
                  VspomParallel = 194, VspomIzmLineType = 195;
} // namespace EditImages

// Where a neighbour in WydBufer came from.
struct TSmezhnSource {
  TOblBufer* Layer = nullptr;
  int32_t Index = 0;
};

// Picks an element (pick state 5) and shows its grips; a click on a grip
// starts the editing command of the element. Repeats until cancelled.
class TcmEditElem : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  void AfterCreate() override;
  // "Укажите точку элемента для редактирования", element-picking cursor.
  void GetCmdHint(std::string& text) override;
  void ComDrawProc(int32_t draw) override;
};

// A segment by its grip. Modes (SubCommand): 1 length, 2 symmetric length,
// 3 angle, 4 length and angle.
class TcmEditLine : public TcmPanelCommand {
public:
  TcmEditLine(const std::string& name, IDynParameters* params);
  // The stored mode's button pressed (1 .. 4, else 1), the neighbour toggle
  // applied, the fields shown for the mode.
  void AfterCreate() override;
  void ComDrawProc(int32_t draw) override;
  // "Smezhn_Elems": the neighbour toggle's pressed state.
  void SaveTo(TXmlNode node) override;
  void LoadFrom(TXmlNode node) override;

  IDynButton* EditL[4] = {};     // EditL1 .. EditL4, tags 1 .. 4
  IDynButton* EditLSm = nullptr; // "Редактировать смежные элементы"
  bool SmezhnElem = false;       // adjacent elements follow the edited end
  IDynFloat* Length = nullptr;   // "&L"
  IDynFloat* Angle = nullptr;    // "&Fi"
  // The state of the drag.
  Primitiv Edited;
  int32_t Grip = 0;
  double InitialLength = 0;
  Pnt ShownA, ShownB;
  bool ShownSm = false;
  std::vector<TSmezhnSource> Sources;

private:
  void ShowFields();
  void ModeClick(IDynControl* sender);
  void SmezhnClick();
  void ValueChanged();
};

// A circle by its grip (1 the centre, 2 .. 5 the quadrant points).
class TcmEditCircle : public TcmPanelCommand {
public:
  TcmEditCircle(const std::string& name, IDynParameters* params);
  // The fields for the grip, then the toggles applied once.
  void AfterCreate() override;
  void ComDrawProc(int32_t draw) override;

  // 0 none, 1 external thread, 2 internal thread: always that of the
  // pressed thread toggle (the two release each other).
  int32_t RezbaOkr = 0;
  IDynButton* OkrOsi = nullptr;        // "Построить оси", tag 4
  IDynButton* OkrVnutrRezba = nullptr; // "Построить внутреннюю резьбу", tag 5
  IDynButton* OkrNarRezba = nullptr;   // "Построить наружную резьбу", tag 6
  IDynFloat* Diametr = nullptr;        // "&D"
  IDynFloat* Dx = nullptr;             // "D&x"
  IDynFloat* Dy = nullptr;             // "D&y"
  Primitiv Edited;
  int32_t Grip = 0;
  Pnt Centre, GripPoint;
  double Radius = 0;

  // The toggle handler: the other thread toggle released when one is
  // pressed, the thread kind taken from the pressed toggles.
  void ToggleChanged(IDynControl* sender);

private:
  void ValueChanged(IDynControl* sender);
};

// An arc by its grip (1 the centre, 2 and 3 the ends, 4 the middle). Modes:
// 0 the grip dragged, 1 radius (middle grip), 2 angle, 3 symmetric angle
// (end grips).
class TcmEditDug : public TcmPanelCommand {
public:
  TcmEditDug(const std::string& name, IDynParameters* params);
  // The mode update for the hit grip.
  void AfterCreate() override;
  void ComDrawProc(int32_t draw) override;

  IDynButton* EditDug[3] = {};     // EditDug1 .. EditDug3, tags 1 .. 3
  IDynButton* EditDugSm = nullptr; // "Редактировать смежные элементы"
  IDynFloat* Dx = nullptr;         // "D&x"
  IDynFloat* Dy = nullptr;         // "D&y"
  IDynFloat* Radius = nullptr;     // "&R"
  IDynFloat* Angle = nullptr;      // "&Fi": the sweep in degrees
  Primitiv Edited;
  int32_t Grip = 0;
  DUGA Shown;
  Pnt ShownGrip;
  bool ShownSm = false;
  std::vector<TSmezhnSource> Sources;

  // The mode from the pressed buttons and the hit grip, and what the
  // panel shows for it.
  void UpdateMode();

private:
  void ModeClick(IDynControl* sender);
  void ValueChanged(IDynControl* sender);
};

// A picture by its corner grips.
class TcmEditBitMap : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  void ComDrawProc(int32_t draw) override;
  Primitiv Edited;
  Pnt ShownA, ShownB;
};

// A spline by one of its nodes.
class TcmEditSpline : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  void ComDrawProc(int32_t draw) override;
  bool Zamknut = false;
  // The working nodes 1 .. CountSpl of the framework.
  Mas_PointSplain X, Y;
  Primitiv Edited;
  int32_t Node = 0;
};

// What the dimensions library gives the two commands whose work it does.
// The pick of the dimension-editing command (registered with pick state
// 10) and the end its BeforeDestroy runs.
struct TRazmEditCommandHooks {
  TPickRoutine2D Pick;
  std::function<void()> End;
  // A dimension is picked and no grip is being moved (the inscription mode
  // may start).
  std::function<bool()> AtGrip;
};
TRazmEditCommandHooks& RazmEditPickHook();
// The special-sign editing: its start (the picked sign's texts taken), its
// step with the draw flag and its end.
struct TSpecznakEditHooks {
  std::function<void()> Start;
  std::function<void(bool draw)> Step;
  std::function<void()> End;
};
TSpecznakEditHooks& SpecznakEditHook();

// A special sign by its grips; without the dimensions library's step it
// ends at once.
class TcmEditSpecznak : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  void AfterCreate() override;
  void ComDrawProc(int32_t draw) override;
  void BeforeDestroy() override;
};

// A dimension by its grips: the pick finds the dimension (unless the
// default command has handed one over, CurSizeAssigned) and shows the
// controls that fit it. Repeats for the next dimension.
class TcmRazmEdit : public TcmPanelCommand, public IRazmEditCommand {
public:
  TcmRazmEdit(const std::string& className, IDynParameters* params);
  // Takes CurSizeAssigned of the command state and registers the pick
  // with pick state 10 (no pick: the command ends at once).
  void AfterCreate() override;
  // The finish and click flags cleared, the edit ended, then the base.
  void BeforeDestroy() override;
  void ComDrawProc(int32_t draw) override;
  // "Size_Orto": the pressed state of "Ортогональность" (default on).
  void SaveTo(TXmlNode node) override;
  void LoadFrom(TXmlNode node) override;

  // True once when the default command handed a dimension over.
  bool TakeCurSizeAssigned() override;
  // The controls for the picked dimension's kind (1 linear: the ortho
  // toggle, pressed when Orto; 2 angular: the arc buttons).
  void ShowControlsFor(int32_t kind, bool Orto) override;

  double Fi = 0;
  bool CurSizeAssigned = false;
  IDynButton* EditMalDuga = nullptr;
  IDynButton* EditBolshDuga = nullptr;
  IDynButton* EditOrto = nullptr;
  IDynButton* EditNadpis = nullptr;

private:
  void ArcChanged(IDynControl* sender);
  void OrtoOrNadpis(IDynControl* sender);
};

// Stretching what a window catches (KomStretch.h). Both repeat for the
// next window.
class TcmEditRezNit : public TcmPanelCommand {
public:
  TcmEditRezNit(const std::string& name, IDynParameters* params);
  // The window pick.
  void AfterCreate() override;
  // "Укажите начальное положение базовой точки" at step 2, "Укажите
  // конечное положение базовой точки" at step 3.
  void GetCmdHint(std::string& text) override;
  IDynFloat* Dx = nullptr; // "D&x"
  IDynFloat* Dy = nullptr; // "D&y"
  double FDx = 0, FDy = 0;

private:
  void ValueChanged();
};

class TcmEditRezNitLin : public TcmEditRezNit {
public:
  using TcmEditRezNit::TcmEditRezNit;
  // The fastener flag lowered when it is still raised.
  ~TcmEditRezNitLin() override;
  // Raises the flag that keeps the fasteners of moved panels while the
  // stretch runs; once finished they are gathered again (unless cancelled)
  // and the flag is lowered.
  void ComDrawProc(int32_t draw) override;

private:
  void LowerFastenerFlag();
  bool FKeepsFasteners = false;
};

class TcmEditRezNitPoint : public TcmEditRezNit {
public:
  using TcmEditRezNit::TcmEditRezNit;
  void ComDrawProc(int32_t draw) override;
};

// The choice of the line-type dialog: LineTypeNew -1 keeps the line type,
// 0 is the auxiliary type, 1..9 the type; ColorNew a TColor or -1 for
// none; PoSloyNew -1 keeps the colour, 0 own colour, 1 colour by layer.
struct TLineTypeParams {
  int32_t LineTypeNew = -1;
  int32_t ColorNew = -1;
  int32_t PoSloyNew = -1;
  int32_t ColorOld = -1;
  int32_t PoSloyOld = -1;
};

// The commands that change line types carry the dialog's choice.
class TcmEditChangeLineType : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  TLineTypeParams LineTypeParams;
};

// One shot: the line-type dialog, and on OK the selected elements changed.
class TcmEditChangeLineTypeSelected : public TcmEditChangeLineType {
public:
  using TcmEditChangeLineType::TcmEditChangeLineType;
  void AfterCreate() override;
};

// The auxiliary construction lines (modes 1 to 5) and the line-type change
// of picked elements (mode 6).
class TcmStrVspomPostr : public TcmEditChangeLineType {
public:
  TcmStrVspomPostr(std::string className, IDynParameters* params);
  ~TcmStrVspomPostr() override;
  // The modes' availability for the active document, then the stored
  // mode's button pressed (a disabled one or another value: mode 1).
  void AfterCreate() override;
  void GetCmdHint(std::string& text) override;
  // The finish button while mode 6 has picked elements.
  void DoMouseDown() override;
  void ComDrawProc(int32_t draw) override;
  void SetFields(IDynFloat* angle, IDynFloat* length);

  // VspomAngleLine, VspomAngleLineOtr, VspomNormal, VspomBissektr,
  // VspomParallel, VspomIzmLineType: tags 1 .. 6.
  IDynButton* VspomButtons[6] = {};
  IDynFloat* Angle = nullptr;  // "&Fi"
  IDynFloat* Length = nullptr; // "&L"
  bool IsParamChanged = false;
  TVspomPostrState Vspom;

  // The mode handler (a mode button pressed).
  void ModeClick(IDynControl* sender);

private:
  void ValueChanged();
  std::unique_ptr<IAuxValueField> FAngle, FLength;
};

// Registers the editing command classes.
void RegisterEditCommands2D();

} // namespace orv
