// Auxiliary construction lines: endless straight lines of line type 0 in
// layer 0 that serve as guides for drafting, drawn by the modes of
// TcmStrVspomPostr (KomLineTypeChange.h):
//   1 a line through a point at an angle ("&Fi" typed, or the cursor's)
//   2 a line through a point at an angle to a segment (typed: and its mirror)
//   3 a line through a point normal to a segment, circle or arc
//   4 the bisectors of two segments (one midway line for parallel ones)
//   5 a line parallel to a segment (through the cursor, or "&L" from it)
//   6 the line-type change of picked elements (IzmLineTypeStep)
// Each line made has its own undo record. Elements are picked over every
// view of the active document, the nearest one however far; a pick that
// finds nothing is ignored.
#pragma once

#include "draw2d/gprdat.h"

namespace orv {

// The collinear segments of mode 4 (its first letter is a Latin T, as the
// program has always shown it).
inline constexpr const char* MsgAuxLineImpossible = "Tребуемое построение выполнить невозможно.";
// Half the side of the square auxiliary lines are clipped to.
constexpr double AuxLineReach = 1000000;

// A value field of the command's panel ("&Fi", "&L") as the modes use it.
class IAuxValueField {
public:
  virtual ~IAuxValueField() = default;
  virtual double Value() const = 0;
  virtual void SetValue(double value) = 0;
  // The user typed the value.
  virtual bool Typed() const = 0;
  virtual void SetShown(bool shown) = 0;
};

// The working state of the auxiliary-lines command: its fields (null
// without them), the elements picked (their spare reals MIN and max keep a
// direction or a radius between steps) and what of the rubber-band images
// is on the screen.
struct TVspomPostrState {
  IAuxValueField* Angle = nullptr;
  IAuxValueField* Length = nullptr;
  Primitiv First, Second;
  bool FirstLit = false, SecondLit = false;
  bool PreviewShown = false, CrossShown = false;
  LIN Preview;
  Pnt Cross;
};
// The state of the current command when it is the auxiliary-lines
// command; null otherwise.
TVspomPostrState* CurrentVspomPostrState();

// The stored segment of the endless line through P and Q: 1,000,000 on
// either side of P along P->Q, clipped to the square of +-1,000,000.
// Visible false (the points as they were) when P and Q coincide or the
// line misses the square.
void ClipAuxLine(Pnt& P, Pnt& Q, bool& Visible);
// Makes the auxiliary line through P and Q in layer 0 with its own undo
// record; false when it is not visible.
bool MakeAuxLine(const Pnt& P, const Pnt& Q);
// The step of mode 6 (KomLineTypeChange.h).
void IzmLineTypeStep();
// The step routine of TcmStrVspomPostr: the current mode with the draw
// flag; nothing without a current command of that class or in mode 0.
void VspomPostrStep(bool Draw);

} // namespace orv
