// The commands of the print window as data, and the state machine that runs
// them: one handler RunCommand for every tagged command, StepCommand for the
// points of the interactive ones, the enabled states, the keys, the mouse,
// the wheel and the zoom of the layout view. The window only forwards its
// input here and paints what the state says (rubber rectangle, prompt,
// cursor); what a command does to the layout is the host's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "druvok/Geom.h"

namespace orv::druvok {

// What a command needs to be enabled.
enum class TDrvNeed {
  Always,
  Image,     // at least one image, not while printing
  Undo,      // an image and an undo step, not while printing
  Redo,      // a redo step, not while printing
  TwoImages, // at least two images, not while printing
  Printer    // a printer installed, whatever the images
};

struct TDrvCommand {
  int32_t Tag;
  const char* Caption;
  TDrvNeed Need;
  bool Interactive;   // asks for points (3, 4, 5, 6, 7, 16)
  bool ChangesExtent; // ends by fitting the sheet grid into the view
  const char* Shortcut;
};

// Every tagged command of the window, in menu order.
const std::vector<TDrvCommand>& DrvCommands();
// Nil for a tag not in the table.
const TDrvCommand* FindDrvCommand(int32_t tag);

struct TDrvRect {
  Pnt Min, Max;
};

// What the commands need of the layout and its window.
class IDrvCommandHost {
public:
  virtual ~IDrvCommandHost() = default;
  virtual int32_t ImageCount() const = 0;
  virtual int32_t UndoCount() const = 0;
  virtual int32_t RedoCount() const = 0;
  virtual bool Printing() const = 0;
  virtual bool PrinterInstalled() const = 0;
  // The sheet grid, from (0, 0); the sheets; the rectangles of the images
  // other than the current one.
  virtual TDrvRect GridExtent() const = 0;
  virtual std::vector<TDrvRect> SheetRects() const = 0;
  virtual std::vector<TDrvRect> OtherImageRects() const = 0;
  // A non-interactive command of the table (after the state machine's part).
  virtual void Perform(int32_t tag) = 0;
  // The steps of the interactive commands and of a drag.
  virtual void PlaceOnSheetAt(Pnt p) = 0;                 // 3
  virtual void FitInto(const TDrvRect& r) = 0;            // 4
  virtual void CopyPart(const TDrvRect& r, bool cut) = 0; // 6, 7
  virtual void MoveCurrentBy(double dx, double dy) = 0;   // 5 and a drag, while moving
  virtual void CommitMove(double dx, double dy) = 0;      // one undo step for the whole move
  virtual void ToggleSheetAt(Pnt p) = 0;                  // 16
  virtual bool SelectImageAt(Pnt p) = 0;                  // a click without a command
  virtual double CurrentScale() const = 0;
  virtual double CurrentAngle() const = 0;          // radians
  virtual void SetCurrentScale(double scale) = 0;   // with an undo step
  virtual void SetCurrentAngle(double radians) = 0; // with an undo step
  virtual void Redraw() = 0;
  // A point set by a key: the mouse pointer goes there.
  virtual void MovePointer(Pnt) {}
};

enum class TDrvCursor { Frame, Point, Drag }; // "CURFB", "CURB", the drag cursor

enum class TDrvKey { Enter, Ctrl, Left, Right, Up, Down, Home, PgUp, PgDn, End, Esc, Delete, Multiply, Add, Subtract };

// Zoom limits: the visible height of the view in mm.
constexpr double DrvMinVisibleHeight = 0.001, DrvMaxVisibleHeight = 90000;
// Pixels within which a click takes the snapped point.
constexpr int32_t DrvSnapPixels = 10;

// "0.###;-0.###;0".
std::string FormatDrvNumber(double x);

class TDrvCommander {
public:
  explicit TDrvCommander(IDrvCommandHost& host) : FHost(host) {}

  void RunCommand(int32_t tag);
  // A point (accepted or only hovered) for the running command; nullopt
  // cancels it.
  void StepCommand(std::optional<Pnt> point, bool accepted);
  bool Enabled(int32_t tag) const;

  // Input. Points are layout millimetres; the window converts pixels.
  // Returns true when the key was handled.
  bool KeyDown(TDrvKey key, bool ctrlOnly, bool alt);
  void MouseDown(Pnt p, bool rightButton);
  void MouseMove(Pnt p, bool leftButton);
  void MouseUp();
  // notches > 0: turned away from the user; scrollLines: the system's
  // wheel scroll lines (every n-th notch zooms by 2 about the point).
  void Wheel(int32_t notches, Pnt at, int32_t scrollLines);
  // Zoom by factor keeping the point in place; false when refused by the
  // limits.
  bool Zoom(double factor, Pnt at);
  // "Показать все": origin (0, 0), the grid fitted into the view.
  void ShowAll();
  // Typed coordinates (Enter in EditX or EditY): checked, the pointer moves
  // there and the point is accepted. False for a bad value.
  bool EnterPoint(const std::string& x, const std::string& y);
  // The scale and angle boxes: checked and applied with an undo step;
  // false when the value was refused (the number check said why) or there
  // is no image.
  bool ApplyScale(const std::string& text, bool typed);
  bool ApplyAngle(const std::string& text);

  // The question of the close query.
  std::string CloseQuestion() const;

  int32_t TekKom() const { return FTekKom; }
  int32_t ShagKom() const { return FShagKom; }
  int32_t CheckedTag() const { return FChecked; }
  const std::string& Prompt() const { return FPrompt; }
  TDrvCursor Cursor() const { return FCursor; }
  bool EndMenu() const { return FEndMenu; }
  Pnt Current() const { return FCurrent; }
  // The rubber rectangle of 4, 6 and 7 in step 2.
  std::optional<TDrvRect> RubberBand() const;
  std::optional<Pnt> Snap() const { return FSnap; }
  bool Dragging() const { return FDragArmed; }

  // Called after every change the window shows (enabled states, prompt,
  // check marks).
  std::function<void()> OnChanged;

private:
  void ResetInput();
  void Changed();
  void PointMoved(bool accepted);
  void SetCurrentFromKey(Pnt p, bool accepted);
  std::optional<Pnt> NearestSnap(Pnt p) const;

  IDrvCommandHost& FHost;
  int32_t FTekKom = 0, FShagKom = 1, FChecked = 0;
  bool FEnded = true;
  std::string FPrompt;
  TDrvCursor FCursor = TDrvCursor::Frame;
  bool FEndMenu = false;
  Pnt FCurrent, FFirst, FPrev;
  double FMovedX = 0, FMovedY = 0;
  bool FDragArmed = false, FDragMoved = false;
  std::optional<Pnt> FSnap;
  int32_t FWheel = 0;
};

} // namespace orv::druvok
