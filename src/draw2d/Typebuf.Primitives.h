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
#include <vector>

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
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
  void EditPnt(bool gde, const Pnt& p1, const Pnt& p2) override;
  void SaveToFile(TOvStreamWrapper& Stream) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void DaiPnt(double m) override;
  void DaiGeom(Primitiv& lod) const override { lod.L = Tli; }
  // Draws into the layer: the drawn strokes become its elements.
  void DrawToObl(TOblBufer* AOblBufer);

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
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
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
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
  void EditPnt(bool gde, const Pnt& p1, const Pnt& p2) override;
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
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
  void SaveToFile(TOvStreamWrapper& Stream) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void DaiPnt(double m) override;
  void ReplaceText(TReplaceTextData& Data, bool Replace) override;
  void DaiGeom(Primitiv& lod) const override { lod.tt = Tte; }
  // Draws into the layer: the strokes become its elements.
  void DrawToObl(TOblBufer* AOblBufer);
  // The frame: start and end of the base line, end and start of the upper
  // side.
  std::array<Pnt, 4> Frame() const;
};

// A picture of 32-bit pixels, rows from the top; copies are deep.
class TBitmap2D {
public:
  TBitmap2D() = default;
  // ERangeError for a negative size.
  TBitmap2D(int32_t width, int32_t height, uint32_t fill = 0);
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  const uint32_t* Pixels() const { return FPixels.data(); }
  uint32_t* Pixels() { return FPixels.data(); }

private:
  int32_t FWidth = 0, FHeight = 0;
  std::vector<uint32_t> FPixels;
};

// A raster picture placed with its lower left corner Tp; the other corners
// and w, h are refreshed from the bitmap at every drawing.
class TRastr : public TElement {
public:
  Pnt Tp, Tp1, tk, Tp2;
  double w = 0, h = 0;
  TBitmap2D Bit;
  double kx = 1, ky = 1;

  TRastr(const TPColor& cl, const Pnt& p, const TBitmap2D& bmp, double kx, double ky);
  void Copy(std::unique_ptr<TElement>& p1) const override;
  void Draw() override;
  void Delete() override;
  void Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Sdwig(double dx, double dy) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override { LinRN(gde, dx, dy); }
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  // Record 24 (Typebuf.RastrFile.h).
  void SaveToFile(TOvStreamWrapper& Stream) override;
  // The rubber-band frame of the picture at P.
  void RisRamk(const Pnt& P);
  // The pixel rectangle at P (left, bottom, right, top); false when it does
  // not fit 32-bit pixel coordinates (then nothing is painted).
  bool PixelRect(const Pnt& P, int32_t& left, int32_t& bottom, int32_t& right, int32_t& top) const;
  // Refreshes tk, Tp1, Tp2, w and h from the bitmap.
  void RefreshCorners();
};

// A light source kept for the 3D side; every operation is the base one.
class TOvLight : public TElement {
public:
  std::string Name;
  uint8_t LightStyle = 0;
  double PosX = 0, PosY = 0, PosZ = 0;
  double DirX = 0, DirY = 0, DirZ = 0;
  TOvLight() : TElement(KindOvLight, TPColor{}, 1, 1, 1, 0) {}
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
// A picture with its own copy of the bitmap; colour TablColor[0].
bool NewRastr(TOblBufer* Obl, const Pnt& P, const TBitmap2D& bmp, double kx, double ky);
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
