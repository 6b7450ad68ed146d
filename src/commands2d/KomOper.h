// The operation commands on the selection (the elements selected when they
// start: the framework keeps the selection for them): turning about an axis
// or a point, moving by offsets and an angle, mirroring, copies along a
// line, on a circle, on a grid and at picked points, placing the fragment
// of the selection buffer, selecting a closed contour, the length of a
// contour, and moving the selection into another layer.
//
// Most of them first ask for the base point of the fragment (pick state 2,
// PickFragmentBasePoint), kept in entry 3 of the construction points; the
// steps after it are the routines of KomCopySteps.h and KomKontur.h.
//
// Stored settings (the class's element of the settings store):
//   TcmEditPovorotOs     "Angle" 45
//   TcmOperCopyOnLine    "Count" 6, "Step" 10
//   TcmOperCopyOnCircle  "CopyCount" 2
//   TcmOperCopyOnGrid    "CountX" 2, "CountY" 2, "OffsetX" 10, "OffsetY" 10,
//                        "Angle" 0
// and "SubCommand" for every one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands2d/KomKontur.h"
#include "commands2d/OrvCommands.h"
#include "draw2d/gprdat.h"

namespace orv {

template <class T> class TGprGuard;

inline constexpr const char* cmEditPovorotOs = "TcmEditPovorotOs";
inline constexpr const char* cmOperCopyOnLine = "TcmOperCopyOnLine";
inline constexpr const char* cmOperCopyOnCircle = "TcmOperCopyOnCircle";
inline constexpr const char* cmOperCopyOnGrid = "TcmOperCopyOnGrid";
inline constexpr const char* cmOperPovorotSdvig = "TcmOperPovorotSdvig";
inline constexpr const char* cmOperPovorotTochka = "TcmOperPovorotTochka";
inline constexpr const char* cmOperSimmetr = "TcmOperSimmetr";
inline constexpr const char* cmOperPasteOnPoint = "TcmOperPasteOnPoint";
inline constexpr const char* cmOperCopyOnPoint = "TcmOperCopyOnPoint";
inline constexpr const char* cmOperSelectKontur = "TcmOperSelectKontur";
inline constexpr const char* cmInfoDlinaKontur = "TcmInfoDlinaKontur";
inline constexpr const char* cmOperSloyRassloenie = "TcmOperSloyRassloenie";

// Image indices of the operation commands' buttons.
namespace OperImages {
constexpr int32_t SimmetrOtr = 245, Simmetr2T = 246, PovorotMove = 247, PovorotCopy = 248, SelectPoint = 251,
                  SelectElem = 252;
} // namespace OperImages

// The question of a changed placing factor with texts in the fragment.
inline constexpr const char* ScaleTextHeightQuestion = "Масштабировать высоту текста?";

// The transform of the copies: p -> Target + Factor R(Angle) (p - Base).
struct TCopyXform {
  double Angle = 0;
  double Factor = 1;
  Pnt Target, Base;
};

// Registers the base-point pick (pick state 2, "Укажите базовую точку
// фрагмента" as a hint): a click keeps the current point in entry 3 and
// resets the pick state.
void PickFragmentBasePoint();

// A copy count as typed: its absolute value, 0 taken as 1 (worked out in
// 64 bits; what does not fit a count is left to the batch limit).
int64_t NormalizedCopyCount(int64_t typed);

// A one-shot command: it does its whole work inside AfterCreate and the
// framework returns to the default command at once.
class TcmCommandRunOnce : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  // The base, then finished.
  void AfterCreate() override;
  void UpdateCtrls() override {}
};

// A command whose steps begin after the base point of the fragment.
class TcmBasePointCommand : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  // The base, then PickFragmentBasePoint.
  void AfterCreate() override;
};

// Turns the selection about a picked segment by "&Fi".
class TcmEditPovorotOs : public TcmPanelCommand {
public:
  TcmEditPovorotOs(const std::string& name, IDynParameters* params);
  // "Укажите ось вращения", element-picking cursor.
  void GetCmdHint(std::string& text) override;
  void ComDrawProc(int32_t draw) override;
  void SaveTo(TXmlNode node) override;
  void LoadFrom(TXmlNode node) override;
  IDynFloat* Angle = nullptr; // "&Fi", degrees
};

// Turns the selection (or a copy of it) about a picked centre.
class TcmOperPovorotTochka : public TcmPanelCommand {
public:
  TcmOperPovorotTochka(const std::string& name, IDynParameters* params);
  void GetCmdHint(std::string& text) override;
  void DoMouseDown() override;
  // Runs again while the selection holds elements.
  void ComDrawProc(int32_t draw) override;
  double Fi = 0; // radians
  bool Ravn = false;
  IDynButton* PovorotMove = nullptr; // "Поворачивать", tag 1
  IDynButton* PovorotCopy = nullptr; // "Копировать", tag 2
  IDynFloat* Angle = nullptr;        // "&Fi"
  TCopyXform Xform;
};

// Moves the selection by offsets and turns it.
class TcmOperPovorotSdvig : public TcmBasePointCommand {
public:
  TcmOperPovorotSdvig(const std::string& name, IDynParameters* params);
  void GetCmdHint(std::string& text) override;
  void ComDrawProc(int32_t draw) override;
  IDynFloat* Dx = nullptr;    // "D&x"
  IDynFloat* Dy = nullptr;    // "D&y"
  IDynFloat* Angle = nullptr; // "&Fi"
  TCopyXform Xform;

private:
  void ValueChanged();
};

// The mirror image of the selection about a segment or two points.
class TcmOperSimmetr : public TcmPanelCommand {
public:
  TcmOperSimmetr(const std::string& name, IDynParameters* params);
  ~TcmOperSimmetr() override;
  // The stored mode's button pressed (a value other than 2: mode 1).
  void AfterCreate() override;
  void GetCmdHint(std::string& text) override;
  void ComDrawProc(int32_t draw) override;
  IDynButton* SimmetrOtr = nullptr; // "Указать отрезок", tag 1
  IDynButton* Simmetr2T = nullptr;  // "Указать 2 точки", tag 2
  // The ortho zone of the drawing state as it was before the command;
  // put back when the command finishes or is freed.
  std::unique_ptr<TGprGuard<double>> OrtoZonaGuard;
  int32_t PanelCount = 0;
};

// Copies along a direction: "&N" copies "&S" apart.
class TcmOperCopyOnLine : public TcmBasePointCommand {
public:
  TcmOperCopyOnLine(const std::string& name, IDynParameters* params);
  void GetCmdHint(std::string& text) override;
  void ComDrawProc(int32_t draw) override;
  void SaveTo(TXmlNode node) override;
  void LoadFrom(TXmlNode node) override;
  IDynInteger* Count = nullptr; // "&N"
  IDynFloat* Step = nullptr;    // "&S"
};

// Copies on a circle or an arc.
class TcmOperCopyOnCircle : public TcmBasePointCommand {
public:
  TcmOperCopyOnCircle(const std::string& name, IDynParameters* params);
  void GetCmdHint(std::string& text) override;
  void DoMouseDown() override;
  void ComDrawProc(int32_t draw) override;
  void SaveTo(TXmlNode node) override;
  void LoadFrom(TXmlNode node) override;
  double AngleFragm = 0;      // degrees: the turn of the fragment
  bool Povorot = false;       // each following copy turned
  double Fi = 0;              // degrees: the angle of the first copy
  int32_t KsKopiFr = 2;       // the number of copies
  bool Ravn = false;          // even placement
  bool RavnDug = false;       // even placement along the arc itself
  IDynFloat* Angle = nullptr; // "&Fi": the angle of the copy being placed
  // The picked circle (an arc as its whole circle, MIN the first copy's
  // angle in radians) and the picked record as it was (an arc with its
  // counterclockwise first and last angles in MIN and max).
  Primitiv BaseElement, SavedElement;
  // The state of the manual placement.
  double Rot0 = 0;
  TCopyXform Placed;
  bool Manual = false;
};

// Copies on a grid (the grid dialog of KomCopyOnGrid.h).
class TcmOperCopyOnGrid : public TcmBasePointCommand {
public:
  TcmOperCopyOnGrid(const std::string& name, IDynParameters* params);
  void ComDrawProc(int32_t draw) override;
  void SaveTo(TXmlNode node) override;
  void LoadFrom(TXmlNode node) override;
  TParamOtw ParOtw;      // kolx, koly, dx1 (along X), dx2 (along Y), fi (degrees)
  bool FormShow = false; // the dialog was shown for this command
};

// Places the fragment of the selection buffer at clicked points, turned by
// "&Fi" and scaled by "&M".
class TcmOperPasteOnPoint : public TcmBasePointCommand {
public:
  TcmOperPasteOnPoint(const std::string& name, IDynParameters* params);
  // The placing starts at once (no base-point pick).
  void AfterCreate() override;
  // "Укажите положение точки привязки фрагмента", as a hint.
  void GetCmdHint(std::string& text) override;
  bool CmdHintKind() override { return true; }
  // Esc: cancelled, the image removed, then the base.
  void KeyDown(int32_t& key, TShiftState2D shift) override;
  void ComDrawProc(int32_t draw) override;
  // The factor handler: a factor below 0.001 goes back to the last one; a
  // change of 0.001 or more with texts in the buffer asks whether their
  // height follows, and rescales them by new / last factor on yes.
  void FactorChanged();
  double OldMstb = 1;         // the last factor
  IDynFloat* Angle = nullptr; // "&Fi"
  IDynFloat* Koef = nullptr;  // "&M"
  TCopyXform Xform;
};

// Copies of the selection at picked points after its base point.
class TcmOperCopyOnPoint : public TcmOperPasteOnPoint {
public:
  using TcmOperPasteOnPoint::TcmOperPasteOnPoint;
  // The base, then PickFragmentBasePoint.
  void AfterCreate() override;
  // "Укажите точку привязки копии".
  void GetCmdHint(std::string& text) override;
};

// Selects a closed contour: by a point inside it (mode 1) or by its
// elements one by one (mode 5).
class TcmOperSelectKontur : public TcmPanelCommand, public IKonturCommand {
public:
  TcmOperSelectKontur(const std::string& name, IDynParameters* params);
  // The stored mode (1 or 5, else 1) pressed and applied, the contour pick
  // registered.
  void AfterCreate() override;
  void GetCmdHint(std::string& text) override;
  // The status line cleared after an error; the finish button while a
  // contour is selected.
  void DoMouseDown() override;
  // A mode button: SubCommand := its tag, step 1.
  virtual void SelectModeClick(IDynControl* sender);

  TcmCommand& KonturCommand() override { return *this; }
  bool IsLengthCommand() const override { return false; }
  void SetZamknut(bool value) override { Zamknut = value; }
  void SetDlkontur(double value) override { Dlkontur = value; }
  void SetLengthField(double value) override { (void)value; }

  bool Zamknut = false;
  double Dlkontur = 0;
  IDynButton* SelectPoint = nullptr; // "Точкой внутри контура", tag 1
  IDynButton* SelectElem = nullptr;  // "Указанием элементов", tag 5
};

// The length of a contour, shown in "&L".
class TcmInfoDlinaKontur : public TcmOperSelectKontur {
public:
  TcmInfoDlinaKontur(const std::string& name, IDynParameters* params);
  // The finish button stays hidden.
  void DoMouseDown() override;
  // The document drawn again once finished.
  void ComDrawProc(int32_t draw) override;
  bool IsLengthCommand() const override { return true; }
  void SetLengthField(double value) override;
  IDynFloat* Length = nullptr; // "&L"
};

// One shot: the dialog "Расслоение изображения", and on OK the selection
// moved into the chosen layer as one undo step.
class TcmOperSloyRassloenie : public TcmCommandRunOnce {
public:
  using TcmCommandRunOnce::TcmCommandRunOnce;
  void AfterCreate() override;
};

// Registers the operation command classes.
void RegisterOperCommands2D();

} // namespace orv
