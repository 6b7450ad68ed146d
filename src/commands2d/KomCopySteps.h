// The commands that repeat, move, turn, mirror and place the selection
// (the elements gathered in WydBufer): copies along a line, on a circle or
// an arc, on a grid; a move with an optional turn; a turn about a point
// (moving or copying); a mirror image about a line; the selection or a
// pasted fragment placed at clicked points.
//
// Every step procedure follows the draw-flag protocol of the framework: its
// previews (crosses, rubber lines and arrows, the outlines of the copies)
// are drawn with the not-XOR pen, and each call first draws the image of
// the last call once more, which removes it; a mouse event then takes the
// cursor and either acts on a click or draws the image at the new place.
//
// Points: entry i of the construction points Gpr().TochkiPrm; entry 3 is
// the base point of the fragment that the base-point pick (pick state 2)
// stores before the copying, moving and placing commands start their
// steps. Every copy maps each element by p -> target + k R(angle) (p - base)
// into the element's own layer (AffinWydOtkat). One action is one undo
// group: the undo list's counter is raised once before each batch.
//
// A batch never makes more than MaxCopiesInBatch copies (for the grid the
// product of its counts): a larger one is refused with the range message
// "Значение должно быть в интервале от 1 до 10000" and makes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands2d/KomOper.h"
#include "commands2d/OrvCommands.h"
#include "draw2d/gprdat.h"

namespace orv {

inline constexpr const char* cmFragmentPasteNoExec = "TscmFragmentPasteNoExec";

// The most copies one batch makes.
constexpr int64_t MaxCopiesInBatch = 10000;
// The message of a mirror about an oblique line while panels are selected.
inline constexpr const char* MirrorNotOrthogonalMessage = "Отрезок должен быть ортогональным";
// The message of a construction that cannot be made (the first letter is
// the Latin capital T, as the users know it).
inline constexpr const char* CannotBuildMessage = "Tребуемое построение выполнить невозможно";

// True for 1 .. MaxCopiesInBatch; otherwise the range message is shown
// (the error box of the number helpers) and false.
bool CopyCountAllowed(int64_t count);

// The outlines of the mapped selection (not-XOR), or the mapped copies
// made in the elements' own layers with their undo records.
void DrawSelectionXform(const TCopyXform& x);
void MakeSelectionXform(const TCopyXform& x);
// The copies of every transform as one batch (the document's fasteners
// gathered once, after the last copy).
void MakeSelectionXforms(const std::vector<TCopyXform>& xs);
// Raises the undo group counter of the current document (a new group).
void NewUndoGroup();

// ---- the commands ----

// The placing of a pasted fragment: the fragment is in WydBufer and its
// base point in entry 3 when the command starts (the fragment commands put
// them there).
class TscmFragmentPasteNoExec : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  void AfterCreate() override;
  void ComDrawProc(int32_t draw) override;
  IDynFloat* Angle = nullptr; // "&Fi"
  IDynFloat* Koef = nullptr;  // "&K"
  TCopyXform Xform;
};

// ---- the step procedures (the commands' ComDrawProc) ----

void CopyOnLineStep(TcmOperCopyOnLine& c, int32_t draw);
void CopyOnCircleStep(TcmOperCopyOnCircle& c, int32_t draw);
// The preview of, or the copy made by, one manual placement on the circle.
void CopyOnCirclePlace(TcmOperCopyOnCircle& c, bool make);
void CopyOnGridStep(TcmOperCopyOnGrid& c, int32_t draw);
// The preview of, or the copies made by, one grid at point 1.
void CopyOnGridPlace(TcmOperCopyOnGrid& c, bool make);
void PovorotSdvigStep(TcmOperPovorotSdvig& c, int32_t draw);
void PovorotTochkaStep(TcmOperPovorotTochka& c, int32_t draw);
void SimmetrStep(TcmOperSimmetr& c, int32_t draw);
void PasteOnPointStep(TcmOperPasteOnPoint& c, int32_t draw);
void FragmentPasteStep(TscmFragmentPasteNoExec& c, int32_t draw);

} // namespace orv
