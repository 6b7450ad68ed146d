// Fastener numbering, grouping and holes of the furniture panels of a
// drawing. A fastener that joins two panels is stored once on each, and
// the two halves are one fastener by their equal number. These routines
// keep numbers and links consistent over a document or a layer, and turn
// the five per-kind fastener lists of sheets before version 70 into the
// general list with hole points.
//
// The number-key list of the numbering is kept as groups by number (in the
// order their numbers first appear; a later fastener of a number goes
// before the earlier ones of it), so numbering and grouping take time in
// proportion to the fasteners, not to their square.
#pragma once

#include <cstdint>
#include <vector>

#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

// The length of the parameter array of a fastener kind.
int32_t KolParamKrep(int32_t Tipkr);

// Renumbers the fasteners of all views of the document (allViews), or of
// the selection buffer, from counter + 1 on and makes the panel numbers of
// the document unique (NomPa becomes the highest); counter ends at the
// last number given. version is the version of the file read (below 70
// the per-kind lists are numbered).
void NumerKrepeg(TOblOkn* okn, bool allViews, int32_t& counter, int32_t version = 81);

// Every fastener of every panel of the layer (blocks and assemblies
// walked): from the general and the per-kind lists, each with only its
// panel in MasP and EdtK cleared, appended to target.
void SoberiKrepegSloy(TOblBufer& layer, std::vector<TKrepeg*>& target);
// Regroups the fasteners of the layers (from 1 on) of the views, or of the
// one layer: equal numbers join the panels of all of them. With recompute
// the holes of every panel are rebuilt (RaschetOtwSloy) for the version.
void SoberiKrepeg(bool recompute, const std::vector<TOblWid*>* views, TOblBufer* layer, int32_t version = 81);
// SoberiKrepeg of the views of the document (nothing for none).
void SoberiKrepegOkn(TOblOkn* okn);
// After a document is read: NumerKrepeg of all its views, then (with
// group) SoberiKrepeg of them, holes rebuilt below version 70; the panels
// are walked once for both.
void NumerISoberiKrepeg(TOblOkn& okn, int32_t& counter, bool group, int32_t version);

// The general fastener list and the holes of the panels of the layer, or
// of one panel, from its per-kind lists.
void RaschetOtwSloy(TOblBufer& layer, int32_t version = 69);
void RaschetOtwPaneli(TBlockM& panel, int32_t version = 69);
// The direction from the contour edge nearest to the point into the panel
// (0 when that edge is no line).
double UglKrayaPaneli(TBlockM& panel, const Pnt& point);

// The pairing checks of the selected panels: duplicates removed, and a
// fastener whose other half sits on an unselected panel of the current
// view deleted (del) or marked without holes.
void ProwerKrepegWyd(bool del);
void ProwerKrepegSpisok(TBlockM& owner, bool del);
// The first panel of the current view's layers (from 1 on) other than the
// one numbered ownNumber whose general list holds a fastener numbered nom.
TBlockM* NaitiParnPanel(int32_t nom, int32_t ownNumber);

// Consecutive numbers from 1 for the fasteners of the layer, by their old
// numbers (equal old numbers keep one new number).
void NumerKrepegSloy(TOblBufer& layer);
// The diameter of the last circle of a depth-first walk of the list; 0
// without one.
double SumDiamKrug(const TOblBufer& list);

// The fastener services of the drawing engine (renumbering after moves,
// regrouping after undo) through these routines.
void RegisterKrepegServices();

} // namespace orv
