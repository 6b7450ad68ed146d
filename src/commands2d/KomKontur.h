// The closed-contour search: from one pick of the user, the pieces of the
// lines, circles and arcs of the current view that bound the area around
// the pick (point mode, sub-command 1), or the piece of one element between
// its nearest crossings (element mode, sub-command 5), copied highlighted
// into the selection buffer WydBufer.
//
// Contour elements are the segments, circles and arcs (kinds 1, 2, 3) of
// the layers 1 and up of the current view whose Dostup flag is set, not
// temporarily hidden, with a line type in the boundary set Linstr; the
// inner lists of splines, blocks and structures of kind 16 take part, the
// drawing frame "$$$Ramka" with everything in it does not. Every element is
// cut at its crossings with the contour elements; the candidates of each
// cut and of each step of the walk come from the layers' spatial indexes
// (the boxes that meet the piece) and are visited in element order, so that
// the answers are those of the scan of every element.
//
// The search reaches the command that uses it (contour selection, contour
// length, hatching) through IKonturCommand. Without a current document and
// view nothing is cut, found or traced.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "doc2d/Commands2D.h"
#include "draw2d/gprdat.h"

namespace orv {

// What the contour pick needs of its command.
class IKonturCommand {
public:
  virtual ~IKonturCommand() = default;
  // The command itself: its sub-command (1 a point inside the contour, 5
  // the elements one by one) and its finish, cancel and repeat flags.
  virtual TcmCommand& KonturCommand() = 0;
  // The contour-length command: element mode picks only lines, circles and
  // arcs (never texts), and the length goes into its panel field.
  virtual bool IsLengthCommand() const = 0;
  // The traced contour closed on itself.
  virtual void SetZamknut(bool value) = 0;
  // The length of the selected pieces.
  virtual void SetDlkontur(double value) = 0;
  // The length field of the panel (the length command's).
  virtual void SetLengthField(double value) = 0;
};

// The message of a point-mode click on an element (before translation).
inline constexpr const char* KonturNotInAreaMessage = "Точка не находится в области.";

// A candidate continuation of the contour and its turning measure at the
// junction.
struct TPrim {
  Primitiv El;
  double mu = 0;
};

// The candidates of one step; the list owns its items.
class TMprim {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // EListError outside the list.
  TPrim& Items(int32_t i) const;
  // Appends a new candidate holding a copy of the record.
  void AddN(const Primitiv& p);
  void AllClear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TPrim>> FItems;
};

// The pick routine of the contour commands (pick state 3), with the draw
// flag of every pick routine. On a click (CommandState2D().Click with the
// flag set) at CurrentPoint: sub-command 1 traces the contour around the
// point (a click on an element: the error "Точка не находится в области."
// and nothing changes; nothing found: Zamknut false); sub-command 5 adds
// the piece of the element under the point, or every piece of a spline
// (and of a kind-26 structure), or switches the highlight of an equal
// piece already there; for the commands other than the length command a
// text or structure nearer than any curve is taken instead. Dlkontur is
// then the length of the highlighted pieces, written also into the length
// command's field. When the command finishes, a cancelled one empties the
// buffer; otherwise its finish flag is cleared and only the highlighted
// pieces stay; then the pick state is reset. A call with the flag false
// that does not finish draws the buffer again.
void KonturPickProc(IKonturCommand& command, int32_t draw);
// Registers KonturPickProc for the command with pick state 3 (the command
// must outlive the registration, as the framework's commands do).
void SetKonturPickCallback(IKonturCommand& command);

// Traces the contour starting on the found element (a record of kind 1, 2
// or 3 with its nearest point pl) and adds its pieces to WydBufer. Mode 4:
// the side of the click point chooses the direction (turns to the right
// when it lies to the right of the direction of travel); modes 1 and 2 are
// that direction itself. closed: the last piece ends at the start; an open
// contour gets a cross marker at the end of its last piece.
void TraceKontur(int32_t mode, const Primitiv& found, const Pnt& click, bool& closed);
// Cuts a segment, circle or arc record to its part between the nearest
// crossings on both sides of its pl (a circle crossed fewer than twice
// stays a circle); other records stay as they are.
void FindKonturPiece(Primitiv& piece);
// Adds a copy of the piece (segment, circle, arc or text line) to WydBufer,
// highlighted unless drawing is suppressed; when an equal piece is already
// there, its highlight is switched instead.
void AddKonturPiece(const Primitiv& piece);

} // namespace orv
