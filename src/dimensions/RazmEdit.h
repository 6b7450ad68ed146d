// The dimension editing command: the user picks a dimension of the current
// layer, then one of its grips, then the grip's new place; the dimension is
// rebuilt from the moved point, its inscription made and placed again, and
// each edit is one undo step. The panel button "Редактирование надписи и
// полки" re-forms the inscription through the inscription dialog.
//
// Every family routine runs on one engine (RunRazmerEdit) with small hooks:
// the start-up of the family (grips, arrow type, geometry), the grip's
// set-up, its rubber band, and the commit. The engine keeps the undo
// record opened for the edit, the grip markers, and the dimension settings
// (ParRazRis) and parameters (TekParRaz) that were current before the
// dimension loaded its own: those come back whenever the command ends
// (finished, cancelled, displaced, or by an exception), and a start-up
// record that holds no change is rolled back.
//
// Steps of pick state 11: 1 the grip, 2 its new place, 3 the inscription
// position or the shelf start, 4 the shelf direction; 0 the same dimension
// offered again (a new undo record, back to step 1).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "doc2d/Commands2D.h"
#include "draw2d/gprdat.h"

namespace orv {

class TRazmer;

inline constexpr const char* RazmEditPrompt = "Укажите размер для редактирования";

// What the pick and the dispatch ask of the edit command: IRazmEditCommand
// of doc2d/Commands2D.h (the drafting commands' TcmRazmEdit).
// Registers the edit command class under its name (StartUpDimensions).
void RegisterRazmEditCommand();

// The arc-direction choice of angular dimensions ("Малая дуга").
bool& RazmMalDuga();

// The pick routine of pick state 10: on a click finds the dimension
// nearest to the current point in the current layer (unless the command
// holds one already) into RazmPrim and dispatches it; nothing found ends
// the command.
void RazmEditPickProc(int32_t DrawFlag);
// Registers the family routine of the dimension at RazmPrim with pick
// state 11; kinds without one end the command.
void DispatchRazmerEdit();

// The inscription dialog of a dimension: true when confirmed, the new
// attributes then written into the dimension and TekParRaz. Runs the
// registered runner; without one the dialog counts as cancelled.
bool RunRazmerTextDialog(TRazmer& R);
std::function<bool(TRazmer&)>& RazmerTextDialogRunner();
// The inscription step of every family: the dialog starts from the
// dimension's texts, value and parameters (an angular one has no thread,
// chamfer or diameter), then, confirmed, the point and the dimension's texts
// are taken anew. False when it was cancelled (the grips are offered again).
bool RazmEditInscriptionDialog(TRazmer& R, bool withAttributes);

// ---- the engine the family routines share ----

// Where the family's routine is: moving a grip, placing the inscription on
// a shelf, or at its own position.
enum class TRazmEditPhase { Grip, Shelf, OwnPos };

struct TRazmEditHooks {
  // 0 linear, 1 radial and diametral, 2 angular: whose saved settings.
  int32_t Family = 0;
  // The number of line elements before the texts of the dimension.
  int32_t Lines = 3;
  // The family's start-up after the common part: flags, geometry, the
  // arrow type, EditGrips and the grips offered.
  std::function<void(TRazmer&)> StartUp;
  // The grip a click chooses (unset: the nearest offered one, the first
  // of equally near ones).
  std::function<int32_t(const Pnt&)> Choose;
  // The chosen grip (TekCount) sets up the construction points.
  std::function<void(int32_t grip)> Setup;
  // Draws the rubber band of the grip at the current points (not-XOR).
  std::function<void(int32_t grip)> Band;
  // The current point moves the grip's points.
  std::function<void(int32_t grip)> Follow;
  // A click: rebuilds the dimension; ends with RazmEditPlaceInscription,
  // a new phase, or step 0.
  std::function<void(TRazmer&, int32_t grip)> Commit;
  // The inscription mode: the dialog and the placement after it.
  std::function<void(TRazmer&)> Inscription;
  // The click that fixes the inscription at its own position, the
  // dimension erased (unset: the texts built there, the old ones removed).
  std::function<void(TRazmer&)> OwnPosFinal;
};

struct TRazmEditState {
  std::array<Pnt, 6> EditGrips{}; // 1..5
  std::array<bool, 6> Offered{};
  TRazmEditPhase Phase = TRazmEditPhase::Grip;
  uint8_t ShelfKind = 1;
  // The end types of the dimension line of the working record.
  uint16_t StartType = 0, EndType = 0;
  bool MarkersShown = false, BandShown = false;
  // The shelf rubber band is on the screen.
  bool ShelfShown = false;
  // The number of line elements before the texts when the family's
  // start-up found it in the dimension (-1: the hooks' Lines).
  int32_t Lines = -1;
  // The edit changed the dimension since its start-up record was opened.
  bool Committed = false;
  // The last click was refused by the grip's commit.
  bool RefusedClick = false;
};
TRazmEditState& RazmEditState();

// One call of a family routine.
void RunRazmerEdit(const TRazmEditHooks& hooks, int32_t DrawFlag);
// The dimension being edited (IskPrim's element); null when gone.
TRazmer* EditedRazmer();
// The copy of the dimension in the selection buffer; null when none.
TRazmer* BufferCopy();
// Replaces the dimension by the buffer's copy turned by angle about base
// and moved from base to target, at the dimension's place in the layer's
// order; the new dimension, or null when the copy could not be placed.
TRazmer* ReplaceByAffinCopy(double angle, const Pnt& target, const Pnt& base);
// Ends an edit: an unchanged start-up record rolled back, the settings of
// every family put back, the list being built restored.
void EndRazmerEdit();
// After the lines were rebuilt: the text angle, the new value (unless the
// dimension has none), the inscription made again, then the shelf (when
// on one, or forced by a steep line), the own position (when there or
// when it does not fit), or the texts on the line and step 0. MarginMM is
// the fit margin in paper millimetres.
void RazmEditPlaceInscription(TRazmer& R, double MarginMM, uint8_t ShelfKind);
// A click the grip cannot take (its points would build nothing): the
// rubber band again and the step kept.
void RazmEditRefuseClick(int32_t grip);
// Starts the shelf or own-position phase at the current point.
void RazmEditStartShelf(uint8_t Kind);
void RazmEditStartOwnPos();
// Removes the inner elements from the first after the lines up to (not
// including) End.
void RazmEditRemoveTexts(TRazmer& R, int32_t Lines, int32_t End);
// The dimension was changed in place: drawn again, its box refreshed.
void RazmEditChanged(TRazmer& R);
// The upper text made again from the dimension's attributes, the lower
// text from the text under the value; widths refreshed.
void RazmEditMakeTexts(TRazmer& R);

} // namespace orv
