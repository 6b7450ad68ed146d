// Brings elements drawn at one scale into a view of another (a fragment or
// the clipboard inserted into a sheet, a drawing read with a stored
// scale): texts, dimension inscriptions, signs, pictures and the furniture
// title block keep their size on paper, the geometry they annotate stays
// where it is. With k = TekMstb / Mstb and r = Mstb / TekMstb:
//   5 text        its height times k when the text heights are rescaled
//                 (RescaleTextHeight2D), then its length and end anew
//   19 text block its line step times k, its texts as texts
//   17, 24        the picture's two factors times k
//   9 dimension   linear of sub-kind 0 or 4 and diametral of sub-kind 0
//                 with an inscription off its line are rebuilt
//   7 sign        the kinds rebuilt for a scale (Specznak.Rebuild.h)
//   20 panel      the fastener marks of its layout, then its band marks
//   15 block      recursively; the title block "mebstamp" is scaled by r
//                 about the start of its first line (texts keep their
//                 height)
// everything else as it is. A scale Mstb or TekMstb of 0, below 0 or not
// finite changes nothing.
//
// The dimension settings (ParRazRis), TablColor entry 2, the working state
// of the dimension builders (its points, records, kind and flags),
// ColorRazm and TekStructur are as before on return, also when a builder
// raises. A dimension that lacks a member its rebuild reads stays as it is.
#pragma once

namespace orv {

class TOblBufer;
class TRazmer;

// The body of ChangeElemsMstb (doc2d/RWFiles.h), which the start-up
// connects to it.
void RescaleElemsMstb(TOblBufer* List, double Mstb);
// A linear dimension rebuilt for TekMstb: the measured points stay, the
// dimension line keeps its paper distance from the second point, the
// inscription (on the line, on a shelf or at its own place) its stored
// text height and slant.
void RescaleLineRazmer(TRazmer* Razmer, double Mstb);
// The inscription part of a diametral dimension: the line under the
// inscription keeps its paper length from its start, the texts are
// placed on it again.
void RescaleDiamRazmer(TRazmer* Razmer, double Mstb);

} // namespace orv
