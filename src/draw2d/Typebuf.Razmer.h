// The dimension element: a structure whose inner layer holds the extension
// lines, the dimension line or arc with its arrows, the leader and shelf and
// the texts that the dimension builders made, and which keeps the
// attributes they were made from, so that a moved or mirrored dimension
// rebuilds its inscription instead of transforming the letters.
//
// Member order by kind (fixed by the builders; PreobrRazmer relies on it):
//   linear      0, 1 extension lines (their starts are the measured
//               points), 2 the dimension line, 3 and 4 the lines of the
//               inscription
//   angular     3 and 4 the lines of the inscription
//   radial      0 the circle (x1, y1, x2 = centre x, centre y, radius),
//               1 the dimension line
//   diametral   0 the dimension line, 1 and 2 the lines of the inscription
// then the texts. A dimension that lacks a member its kind relies on (a
// damaged file keeps such dimensions) is treated as a plain structure.
#pragma once

#include <cstdint>
#include <string>

#include "draw2d/Typebuf.Structures.h"

namespace orv {

// The transform of PreobrRazmer: mode 1 affine (as TElement::Affin),
// mode 2 the mirror about l.
struct TRazmerTransform {
  int32_t Mode = 1;
  double fi = 0, dx = 0, dy = 0, ms = 1;
  Pnt tpov;
  LIN l;
};

class TRazmer : public TStructurs {
public:
  int16_t gde_nadp = 0; // 1 on the dimension line, 2 on a shelf, 3 own place
  uint8_t tiprazm = 0;  // 1 linear, 2 angular, 3 radial, 4 radial jogged, 5 diametral
  uint8_t atrrazm = 0;
  uint8_t podtip = 0; // 1 "с обр.", 2 "цепной", 3 "с общ.разм.лин.", 4 "от общ.базы"
  double strmm = 0;   // arrow size in paper millimetres
  bool paral = false;
  bool pdop = false;
  int8_t nzw = 0;
  uint8_t KakWrKw = 0;
  std::string Kw;
  double Zna = 0;
  double vd = 0, nd = 0;
  std::string txtdo, txtpo, txtpod;

  explicit TRazmer(const TPColor& Col);

  // The kind's name and, for sub-kinds 1..4, a blank and the sub-kind's
  // name, translated; empty for an unknown kind.
  std::string FullImjRz() const;

  bool NewTL_Color(int32_t tl, const TPColor& Cl) override;
  void Draw() override;
  // Dimension texts are never replaced.
  void ReplaceText(TReplaceTextData& Data, bool Replace) override { (void)Data, (void)Replace; }
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  // Always builds a mirrored copy where gde selects, whatever ris says.
  void Summet(bool gde, const LIN& l, bool ris) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override { (void)pc, (void)fi, (void)vs_lin; }
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override { LinRN(gde, dx, dy); }
  void RadRN(const Pnt& pc, double dr) override;

  // The members before the first text, which the rebuild transforms.
  int32_t LeadingMembers() const;
  // The dimension holds the members its kind relies on.
  bool HasKindMembers() const;

protected:
  std::unique_ptr<TStructurs> NewShell() const override;
  void WriteHead(TOvStreamWrapper& Stream) override;

private:
  friend void PreobrRazmer(bool gde, TRazmer* R, const TRazmerTransform& transform);
};

// Sets the attributes of R; strmm takes RazmStrel of ParRazRis, paral
// false; gde_nadp and podtip stay.
void SetParamRazmer(TRazmer* R, uint8_t tiprazm, uint8_t atrrazm, bool pdop, int8_t nzw, uint8_t KakWrKw,
                    const std::string& Kw, double Zna, double vd, double nd, const std::string& txtdo,
                    const std::string& txtpo, const std::string& txtpod);

// Builds the transformed copy of R in R's own layer (gde) or in
// TekStructur: the members before the first text are transformed, the
// inscription rebuilt by the dimension builders. A placement outside
// 0..255 raises ERangeError before anything changes; TekStructur and the
// open flag of the undo list come back whatever happens. A dimension
// lacking a member its kind needs is transformed as a plain structure.
void PreobrRazmer(bool gde, TRazmer* R, const TRazmerTransform& transform);

// A dimension (kind 9) in the layer colour with empty attributes; its
// inner layer becomes TekStructur. Null without a layer.
TRazmer* NewRazmer(TOblBufer* Obl);

// Header 29 (the member count), then the 814-byte attribute record.
void WriteRazmerRec(TOvStreamWrapper& writer, const TRazmer& e);

} // namespace orv
