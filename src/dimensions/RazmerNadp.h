// Re-placing the inscription of a dimension whose elements are being
// rebuilt into TekStructur: on its line (Place 1), on a shelf at the end of
// a leader (2, from RazmPnts 5 and 6) or at its own position (3, where
// its upper text already stands). The working texts RazmTxt1 and RazmTxt2
// hold the dimension's texts (LoadRazmerTexts) and RazmPrim its line.
//
// Each sets KeepValue, NadpNaPolke and NadpOtdelno from Place and clears
// the command state's click flag.
#pragma once

#include <cstdint>

namespace orv {

// A linear dimension; on a common dimension line (sub-kind 3) Place 1
// stands beside it (3), and its shelf starts where RazmPrim.pl says.
void LineRazmerNadp(uint8_t Place);
// An angular dimension over the arc RazmPolka.D; the text widths are those
// of the stored text lines.
void UglRazmerNadp(uint8_t Place);
// A radial or diametral dimension: the sub-kind and LeaderFromCircle are
// cleared first; a shelf starts from the foot of RazmPnts 5 on RazmPrim.L,
// its leader built as for Kind 1, or by changing the leader element.
void RadRazmerNadp(uint8_t Place, uint8_t Kind);

} // namespace orv
