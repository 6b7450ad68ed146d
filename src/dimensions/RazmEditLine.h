// The edit routines of linear dimensions, by sub-kind: plain and chain
// (EditLineRazmer), one-sided (EditRazmerObryv), on a common dimension
// line (EditRazmerObshLin) and from a common base (EditRazmerOtBazy). Each
// is a pick routine of pick state 11 on the engine of RazmEdit.h; they
// share one saved copy of the dimension settings and parameters.
//
// Grips (1 to 5, in the order of the nearest-grip choice):
//   plain, chain   extension line origins 1 and 2, dimension line start 3
//                  and end 4, inscription 5
//   common line    second extension line origin 1, inscription 2 (only on
//                  a shelf; wins ties); 3 and 4 not offered
//   one-sided      extension line origin 1, dimension line end at it 2,
//                  free end 3, inscription 4
//   common base    base origin 1 (not offered), measured point 2,
//                  dimension line start 3, inscription 4
// The inscription grip moves the shelf when the inscription stands on
// one, else works as the next number: the inscription at its own place.
#pragma once

namespace orv {

class TRazmer;

void EditLineRazmer(bool DrawFlag);
void EditRazmerObryv(bool DrawFlag);
void EditRazmerObshLin(bool DrawFlag);
void EditRazmerOtBazy(bool DrawFlag);

// The inscription mode of the linear routines: the inscription dialog,
// then the placement it asks for (on the line, on a shelf, at its own
// place). Cancelled: nothing changes and the grips are offered again.
void EditRazmerNadpLine(TRazmer& Dimension);

} // namespace orv
