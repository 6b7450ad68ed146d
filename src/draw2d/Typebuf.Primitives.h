// The primitive elements of a drawing (point markers, segments, circles and
// arcs), the constructors through which every caller creates them, and
// the writers of their drawing-file records.
//
// Derived points (a segment's and an arc's midpoint tc, a circle's four
// quadrant points) are computed by the constructors; Sdwig and the
// in-place mirror move only the defining points and leave them where they
// were. Line type 10 (auxiliary) is kept in the geometry but never drawn,
// found, or taken into a window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "draw2d/Typebuf.h"

namespace orv {

// The rubber-band line types of the previews of segments and arcs.
constexpr int32_t LineTypeRubberLin = 101;
constexpr int32_t LineTypeRubberDug = 100;
// A coordinate or radius counts when its magnitude is at most this.
constexpr double MaxCoordinate = 1e11;
// Segments and radii shorter than this are degenerate.
constexpr double MinLength = 1e-9;

// Where the elements offer their snap points (the 2D window fills it):
// the point divided by the view's scale and its snap kind.
std::function<void(const Pnt&, int32_t)>& SnapRasterHook();

class TPnt : public TElement {
public:
  Pnt Tp;

  TPnt(const TPColor& cl, const Pnt& p);
  void Copy(std::unique_ptr<TElement>& p1) const override;
  void Draw() override;
  void Delete() override;
  void Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) override;
};

class TLin : public TElement {
public:
  LIN Tli;
  Pnt tc;

  TLin(const TPColor& cl, uint16_t tl, uint16_t tns, uint16_t tks, double r, const LIN& l);
  void Copy(std::unique_ptr<TElement>& p1) const override;
  void Draw() override;
  void Delete() override;
  void Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Sdwig(double dx, double dy) override;
  void SaveToFile(TOvStreamWrapper& Stream) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void DaiPnt(double m) override;
  void DaiGeom(Primitiv& lod) const override { lod.L = Tli; }

private:
  void Paint(int32_t mode, uint32_t color);
};

class TOkr : public TElement {
public:
  OKR TOk;
  Pnt T1, t2, t3, t4; // left, right, top, bottom

  TOkr(const TPColor& cl, uint16_t tl, double r, const OKR& o);
  void Copy(std::unique_ptr<TElement>& p1) const override;
  void Draw() override;
  void Delete() override;
  void Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Sdwig(double dx, double dy) override;
  void SaveToFile(TOvStreamWrapper& Stream) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void DaiPnt(double m) override;
  void DaiGeom(Primitiv& lod) const override { lod.O = TOk; }
  // The quadrant points from the circle.
  void SetQuadrants();

private:
  void Paint(int32_t mode, uint32_t color);
};

class TDug : public TElement {
public:
  DUGA Tdu;
  Pnt tc;

  TDug(const TPColor& cl, uint16_t tl, uint16_t tns, uint16_t tks, double r, const DUGA& d);
  void Copy(std::unique_ptr<TElement>& p1) const override;
  void Draw() override;
  void Delete() override;
  void Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Sdwig(double dx, double dy) override;
  void SaveToFile(TOvStreamWrapper& Stream) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void DaiPnt(double m) override;
  void DaiGeom(Primitiv& lod) const override { lod.D = Tdu; }

private:
  void Paint(int32_t mode, uint32_t color);
};

// One text line. Its frame runs along the base line from tp over the
// text's length and up by the height (divided by TekMstb).
class TText : public TElement {
public:
  StrTxtNew Tte;

  TText(const TPColor& cl, const StrTxtNew& t);
  // Only a colour change (tl -1) or the line type of the height: 1 from a
  // height of 7 on, 2 below.
  bool NewTL_Color(int32_t tl, const TPColor& Cl) override;
  void Copy(std::unique_ptr<TElement>& p1) const override;
  void Draw() override;
  void Delete() override;
  void Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) override;
  // Keeps the text readable: the mirrored line reads left to right.
  void Summet(bool gde, const LIN& l, bool ris) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Sdwig(double dx, double dy) override;
  void SaveToFile(TOvStreamWrapper& Stream) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void DaiPnt(double m) override;
  void ReplaceText(TReplaceTextData& Data, bool Replace) override;
  void DaiGeom(Primitiv& lod) const override { lod.tt = Tte; }
  // The frame: start and end of the base line, end and start of the upper
  // side.
  std::array<Pnt, 4> Frame() const;
};

// ---- constructors ----
// Refusals answer false and create nothing. Adding appends to the layer;
// the new element is drawn unless NeRisovat is set.

bool NewLin(TOblBufer* Obl, const TPColor& color, int32_t tl, uint16_t tns, uint16_t tks, double tolst, const LIN& L);
bool InsertLin(TOblBufer* Obl, int32_t Index, const TPColor& color, uint16_t tl, uint16_t tns, uint16_t tks,
               double tolst, const LIN& L);
void ChangeLin(TOblBufer* Obl, int32_t Index, uint16_t tl, uint16_t tns, uint16_t tks, double tolst, const LIN& L);
// The four sides A -> (B.x, A.y) -> B -> (A.x, B.y) -> A; the answer of the
// last side.
bool NewRect(TOblBufer* Obl, const TPColor& color, int32_t tl, const Pnt& A, const Pnt& B);
bool NewOkr(TOblBufer* Obl, const TPColor& color, uint16_t tl, double tolst, const OKR& O);
bool InsertOkr(TOblBufer* Obl, int32_t Index, const TPColor& color, uint16_t tl, uint16_t tns, uint16_t tks,
               double tolst, const OKR& O);
// An arc whose ends coincide is a full circle (end types dropped).
bool NewDug(TOblBufer* Obl, const TPColor& color, uint16_t tl, uint16_t tns, uint16_t tks, double tolst, const DUGA& D);
bool InsertDug(TOblBufer* Obl, int32_t Index, const TPColor& color, uint16_t tl, uint16_t tns, uint16_t tks,
               double tolst, const DUGA& D);
void ChangeDug(TOblBufer* Obl, int32_t Index, uint16_t tl, uint16_t tns, uint16_t tks, double tolst, const DUGA& D);
// A text line; empty texts and invalid start points are refused. A height
// above 2147483647 becomes 5, a slant of 0 becomes 90 and a width factor of
// 0 becomes 1.
bool NewTextEl(TOblBufer* Obl, const TPColor& color, int16_t naksim, double nakstr, double hsim, double sug,
               uint8_t gde_tp, int16_t zerk, const Pnt& P, const std::string& S);
// The same without the empty-text test, inserted at Index.
bool InsertTextEl(TOblBufer* Obl, int32_t Index, const TPColor& color, int16_t naksim, double nakstr, double hsim,
                  double sug, uint8_t gde_tp, int16_t zerk, const Pnt& P, const std::string& S);
// A point marker in layer 0 of the current view, colour TablColor[0].
void NewPntEl(const Pnt& P);

// ---- record writers of the drawing files ----

struct TRecHeader {
  uint16_t Type = 0;
  int32_t Length = 0;
};
void WriteRecHeader(const TRecHeader& header, TOvStreamWrapper& writer);
void WriteElementHeader(TOvStreamWrapper& writer, uint16_t type, int32_t length);
void WriteEndRecord(TOvStreamWrapper& writer);
void WriteLinRec(TOvStreamWrapper& writer, const TLin& e);
void WriteOkrRec(TOvStreamWrapper& writer, const TOkr& e);
void WriteDugRec(TOvStreamWrapper& writer, const TDug& e);
void WriteTextRec(TOvStreamWrapper& writer, const TText& e);

} // namespace orv
