// The inscription of a dimension: one line in the markup of the vector
// text engine, made from the value and the dimension's attributes, and the
// number and angle texts it is made of.
//
// Markup written here:
//   \29 diameter sign     \31 plus-minus    \32 multiplication sign
//   \34 degree            \52 minute        " (a plain quote) second
//   \43 ... \44 tall parentheses round a raised and a lowered part
//   \49 star              #...# raised      $...$ lowered
//   #a$b$ a pair of deviations, a raised and b lowered
//
// The settings read: the tolerance writing ParRazRis.SposobDop (0 quality
// and deviations, 1 quality only, 2 deviations only, 3 neither), the
// decimals of linear values TekParRaz.TochnLin, the precision of angles
// TekParRaz.TochnUgl (0 degrees, 1 and minutes, 2 and seconds) and the
// sub-kind PodtipRazm of the dimension in progress. Numbers use the user's
// decimal separator.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The texts of an angle's parts and the whole.
struct TUglText {
  std::string Deg, Min, Sec, Text;
};

// tiprazm: 1 linear, 2 angular, 3 radial, 4 radial with a jogged leader,
// 5 diametral, any other a plain value. atrrazm: 0 none, 1 diameter sign,
// 2 thread, 3 chamfer. Zna the value (0: none); vd, nd the deviations (a
// chamfer's angle in vd, a thread's pitch in vd); nzw -1 no star, 0 or
// less a star alone, 1..9 a star with its number; pdop a position
// tolerance (no quality, no deviations). txtpod is not part of this line.
// With a quality Kw and tolerance writing 0 or 2 the deviations come from
// the tolerance file (FindDopusk; its read error propagates); the
// caller's vd and nd are then not used.
std::string MakeRazmerText(int32_t tiprazm, const std::string& Kw, int32_t atrrazm, double Zna, double vd, double nd,
                           int32_t nzw, bool pdop, const std::string& txtdo, const std::string& txtpo,
                           const std::string& txtpod);

// The text of an angle by the angular precision, sign dropped, seconds and
// minutes of 60 carried; empty when every part is 0.
TUglText UglText(double Angle);
// The same split into degrees, minutes and seconds whatever the precision.
TUglText UglDopText(double Angle);
// The three number fields of an angle: with Full (or precision 2) degrees,
// minutes and seconds, else as the precision says; the sign goes to the
// first part that is not 0.
void UglToGMS(bool Full, double Angle, double& Degrees, double& Minutes, double& Seconds);

// X rounded to Digits decimals (OkruglDo).
double OkruglPoCifre(int32_t Digits, double X);

} // namespace orv
