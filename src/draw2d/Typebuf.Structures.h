// Structures: elements that own an inner layer of elements and act on them
// as one (named blocks, text blocks, text tables, title blocks, hatches,
// splines and special signs; the dimension is in Typebuf.Razmer.h), their
// constructors and the head records they write into drawing files.
//
// A structure is built by its constructor, which makes its inner layer the
// list under construction TekStructur; the members created afterwards go
// into it. Every operation that builds a new structure (the transforms and
// the mirror) makes the copy's inner layer TekStructur for the member calls
// and puts the previous list back afterwards, also when a member fails.
//
// Blocks whose heading begins with "$$$" are system blocks; the one headed
// "$$$Ramka" is the drawing frame of a sheet, which is never copied, saved,
// moved, transformed or selected.
//
// A hatch's lines are never stored: the drafting commands compute them
// from the contour (ShtrihBufer) each time the hatch is drawn or erased.
// The contour elements carry line type 10, so that on their own they are
// neither drawn, found nor selected; the hatch lifts that type for the time
// of its own tests.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "draw2d/Typebuf.Primitives.h"

namespace orv {

class TSpecznak;
class TRazmer;

// ---- the services of the dimension and sign builders ----

// Filled at start-up by the dimensions library; the defaults build nothing.
// The builders work on the drawing state: the current structure list
// TekStructur, the records of NajdPrm, entries 5 and 6 of TochkiPrm.
class IDimServices2D {
public:
  virtual ~IDimServices2D() = default;
  // Makes the sign's inner layer TekStructur, empties it and rebuilds the
  // sign's members for the scale; leaves TekStructur on the inner layer.
  virtual void RebuildSpecznak(TSpecznak* sign, double scale) { (void)sign, (void)scale; }
  // A short text in a rectangular frame at the anchor, offset by the signs
  // of (dx, dy), into TekStructur.
  virtual void BuildRamkaText(const Pnt& anchor, const std::string& text, double dx, double dy) {
    (void)anchor, (void)text, (void)dx, (void)dy;
  }
  // The framed row of cells of a sign kind (25: the mark of a fastener) at
  // the anchor along the direction angle, into TekStructur.
  virtual void BuildRamkaCells(int32_t kind, const Pnt& anchor, double angle, const std::vector<std::string>& cells) {
    (void)kind, (void)anchor, (void)angle, (void)cells;
  }
  // The upper and lower texts of a dimension into the fifth and sixth
  // records of NajdPrm (a default text when it has none).
  virtual bool LoadRazmerTexts(TRazmer* dimension) {
    (void)dimension;
    return false;
  }
  // The inscription of a linear, angular, radial or diametral dimension
  // into TekStructur for the placement (1 on the dimension line, 2 on a
  // leader with a shelf, 3 at the text's own position).
  virtual void LineRazmerNadp(int32_t placement) { (void)placement; }
  virtual void UglRazmerNadp(int32_t placement) { (void)placement; }
  // variant 2 for radii and diameters of sub-kind 1, 1 for other diameters.
  virtual void RadRazmerNadp(int32_t placement, int32_t variant) { (void)placement, (void)variant; }
  // The linear dimension through TochkiPrm 1 (first measured point), 2
  // (second measured point) and 3 (the end of the dimension line at the
  // second point) with the sub-kind and the two arrow types, into
  // TekStructur (gde) or as a rubber band; leaves the dimension line in L
  // and the measured value in MIN of the second NajdPrm record.
  virtual void BuildLineRazmer(bool gde, int32_t podtip, int32_t arrow1, int32_t arrow2) {
    (void)gde, (void)podtip, (void)arrow1, (void)arrow2;
  }
  // The diametral dimension of the circle through TochkiPrm 0 (a point on
  // it); results as BuildLineRazmer.
  virtual void BuildDiamRazmer(bool gde, const OKR& circle) { (void)gde, (void)circle; }
  // The leader from TochkiPrm 4 to 5 and the shelf to 6 (kind 1 plain, 2 of a
  // dimension with a common dimension line).
  virtual void BuildRazmerPolka(int32_t kind, bool gde) { (void)kind, (void)gde; }
  // The inscription of a dimension from its attributes and value.
  virtual std::string MakeRazmerText(int32_t tiprazm, const std::string& Kw, uint8_t atrrazm, const std::string& under,
                                     const std::string& after, const std::string& before, bool pdop, int8_t nzw,
                                     double nd, double vd, double Zna) {
    (void)tiprazm, (void)Kw, (void)atrrazm, (void)under, (void)after, (void)before, (void)pdop, (void)nzw, (void)nd,
        (void)vd, (void)Zna;
    return {};
  }
  // The angle of the texts along the line of the second NajdPrm record.
  virtual double RazmerTextAngle() { return 0; }
  // Places the working texts along the line of the second NajdPrm record.
  virtual void PlaceRazmerTexts() {}
  // Adds the placed texts to TekStructur at the angle.
  virtual void AddRazmerTexts(double angle) { (void)angle; }
  // The width of the wider working text.
  virtual double RazmerTextWidth() { return 0; }
  // The end of the wider working text nearer to the dimension line.
  virtual Pnt RazmerTextNearEnd() { return {}; }
  // The position leader of a group into TekStructur: the leader from the
  // anchor, its shelf ending at shelfEnd and the column of texts in order.
  virtual void BuildGroupPozic(const Pnt& anchor, const Pnt& shelfEnd, const std::vector<std::string>& texts) {
    (void)anchor, (void)shelfEnd, (void)texts;
  }
};
IDimServices2D& DimServices2D();
// Registers services (not owned; null puts the defaults back); returns the
// previous ones (null for the defaults).
IDimServices2D* SetDimServices2D(IDimServices2D* services);

// ---- the structure base ----

class TStructurs : public TElement {
public:
  std::unique_ptr<TOblBufer> Structur;

  // The inner layer takes the layer number TekSloy, the colour and the
  // back-link to the structure. Line type 0, no thickness.
  TStructurs(uint8_t n, const TPColor& Col);
  ~TStructurs() override;

  TOblBufer* InnerLayer() override { return Structur.get(); }
  // Adds the counts by kind of the inner layer.
  void GetCountElems(TCountElems& CountElems) const;

  void Copy(std::unique_ptr<TElement>& p1) const override;
  void Draw() override;
  void Zaswet(bool es) override;
  void Delete() override;
  void DaiPnt(double m) override;
  void SaveToFile(TOvStreamWrapper& Stream) override;
  void ReplaceText(TReplaceTextData& Data, bool Replace) override;
  void Sdwig(double dx, double dy) override;
  void Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;

protected:
  // The stretch of the members into a copy added to TekStructur (gde) or
  // their rubber bands; returns the copy (null without one). widen: the
  // window is widened for the call; restoreEach: the structure list is put
  // back after each member.
  TStructurs* LinRNCopy(bool gde, double dx, double dy, bool widen, bool restoreEach, bool point);
  // The turning (radial) stretch of the members into a new copy.
  TStructurs* UglRNCopy(const Pnt& pc, double fi, bool vs_lin, bool widen);
  TStructurs* RadRNCopy(const Pnt& pc, double dr);
  // The new structure of this class with its own fields and an empty
  // inner layer; null when the structure is never copied.
  virtual std::unique_ptr<TStructurs> NewShell() const;
  // The head record of the drawing file; nothing here.
  virtual void WriteHead(TOvStreamWrapper& Stream) { (void)Stream; }
  // The shell with the element fields of the base copy, added at the end
  // of target; null when there is no copy.
  TStructurs* AddShell(TOblBufer* target) const;
  // The base Affin; returns the new copy (null without ris or copy).
  TStructurs* AffinCopy(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris);
  // The base Summet; returns the structure whose members were mirrored:
  // the new copy with ris, the structure itself without (null when there
  // is no copy).
  TStructurs* SummetTo(bool gde, const LIN& l, bool ris);
  // The base Inokno.
  void InoknoBase(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us);
  // NewTL_Color of every inner element; true when any answered true.
  bool NewTL_ColorAll(int32_t tl, const TPColor& Cl);
  // Texts always, other members when their line type is tl or tl is -1.
  bool NewTL_ColorTexts(int32_t tl, const TPColor& Cl);
  // The base ReplaceText with roText added to the set for the call.
  void ReplaceTextWithText(TReplaceTextData& Data, bool Replace);
  // Each inner element's Affin(false, ..., false): the rubber band.
  void AffinPreview(double fi, double dx, double dy, double ms, const Pnt& tpov);
};

// A named block (kind 15).
class TBlock : public TStructurs {
public:
  std::string zagolowok;
  bool fix = false;

  TBlock(const TPColor& Col, const std::string& heading, bool fixed);
  std::string BlockHeading() const override { return zagolowok; }
  // The heading begins with "$$$".
  bool IsSystem() const;
  // The heading is "$$$Ramka".
  bool IsFrame() const;

  bool NewTL_Color(int32_t tl, const TPColor& Cl) override;
  void Draw() override;
  void Zaswet(bool es) override;
  void SaveToFile(TOvStreamWrapper& Stream) override;
  void Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) override;
  void Sdwig(double dx, double dy) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;

protected:
  std::unique_ptr<TStructurs> NewShell() const override;
  void WriteHead(TOvStreamWrapper& Stream) override;
};

// A text block (kind 19) between two corners, with its line step.
class TBlokTxt : public TStructurs {
public:
  Pnt Tp, tk;
  double step = 0;

  TBlokTxt(const TPColor& Col, const Pnt& p, const Pnt& k, double s);
  bool NewTL_Color(int32_t tl, const TPColor& Cl) override;
  void Sdwig(double dx, double dy) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void ReplaceText(TReplaceTextData& Data, bool Replace) override;
  void LinRN(bool gde, double dx, double dy) override;

protected:
  std::unique_ptr<TStructurs> NewShell() const override;
  void WriteHead(TOvStreamWrapper& Stream) override;
};

// A text table (kind 12): text lines and the lines of the table; never
// mirrored.
class TTextrb : public TStructurs {
public:
  explicit TTextrb(const TPColor& Col);
  bool NewTL_Color(int32_t tl, const TPColor& Cl) override;
  void ReplaceText(TReplaceTextData& Data, bool Replace) override;
  void Summet(bool gde, const LIN& l, bool ris) override;

protected:
  std::unique_ptr<TStructurs> NewShell() const override;
  void WriteHead(TOvStreamWrapper& Stream) override;
};

// A title block (kind 8) of a sheet; never mirrored.
class TStamp : public TStructurs {
public:
  uint8_t tip_stampa = 0;
  uint8_t nomf = 0; // sheet format 0..4 = A0..A4
  uint8_t nstamp = 0;
  uint8_t forma = 0;
  uint8_t kratf = 0;  // format multiplicity
  uint8_t orienf = 0; // 1 portrait, 0 landscape
  bool wsp_graf = false;
  double Width = 0, Height = 0;

  explicit TStamp(const TPColor& Col);
  bool NewTL_Color(int32_t tl, const TPColor& Cl) override;
  void ReplaceText(TReplaceTextData& Data, bool Replace) override;
  void Summet(bool gde, const LIN& l, bool ris) override;

protected:
  std::unique_ptr<TStructurs> NewShell() const override;
  void WriteHead(TOvStreamWrapper& Stream) override;
};

// A hatch (kind 6): its inner layer is the closed contour, all of line
// type 10.
class TStrih : public TStructurs {
public:
  uint16_t tips = 1; // hatch type 1..9
  double steps = 0;
  int16_t naks = 0; // angle in degrees

  TStrih(const TPColor& Col, uint16_t t, double s, int16_t a);
  bool NewTL_Color(int32_t tl, const TPColor& Cl) override;
  void Draw() override;
  void Delete() override;
  void Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;

protected:
  std::unique_ptr<TStructurs> NewShell() const override;
  void WriteHead(TOvStreamWrapper& Stream) override;
};

constexpr int32_t MaxSplainNodes = 50;

// A spline (kind 13) through up to 50 nodes; its inner layer holds the
// segments that draw the curve.
class TSplain : public TStructurs {
public:
  uint16_t tipspl = 0;
  uint16_t countspl = 0;
  Mas_PointSplain masx, masy;

  TSplain(const TPColor& Col, uint16_t tl, uint16_t kind);
  bool NewTL_Color(int32_t tl, const TPColor& Cl) override;
  void Draw() override;
  void DaiPnt(double m) override;
  void Sdwig(double dx, double dy) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  // The nodes 1 .. countspl (at most 50).
  int32_t NodeCount() const;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;

protected:
  std::unique_ptr<TStructurs> NewShell() const override;
  void WriteHead(TOvStreamWrapper& Stream) override;
};

// A special sign (kind 7) with its number and insertion point.
class TSpecznak : public TStructurs {
public:
  int32_t nomspc = 0;
  Pnt Tp;

  TSpecznak(const TPColor& Col, int32_t n, const Pnt& p);
  bool NewTL_Color(int32_t tl, const TPColor& Cl) override;
  void ReplaceText(TReplaceTextData& Data, bool Replace) override;
  void Sdwig(double dx, double dy) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  // The sign numbers rebuilt for the scale after a transform: 1..31,
  // 35..39, 41..47, 50, 51.
  static bool RebuiltForScale(int32_t n);
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;

protected:
  std::unique_ptr<TStructurs> NewShell() const override;
  void WriteHead(TOvStreamWrapper& Stream) override;

private:
  TSpecznak* AffinSign(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris);
  // Signs 20..22: the text part of the mirrored sign rebuilt unmirrored.
  void RebuildTextFrame();
};

// ---- constructors ----
// Each creates the structure (inner layer numbered TekSloy, in the
// structure's colour), sets its fields, makes its inner layer TekStructur
// and adds it to Obl; none draws. Null (and nothing made) without a layer.

// In the colour of TablColor entry 0 (which the contour keeps), then the
// hatch's own colour is the argument.
TStrih* NewStrih(TOblBufer* Obl, const TPColor& color, uint16_t tips, double steps, int16_t naks);
// The sign number is taken as an unsigned 16-bit value.
TSpecznak* NewSpecznak(TOblBufer* Obl, int32_t nomspc, const Pnt& P);

// The sheet format a title block is made for.
struct TStampFormat {
  uint8_t Nomf = 0;   // 0..4 = A0..A4
  uint8_t Kratf = 1;  // multiplicity
  uint8_t Orienf = 0; // 1 portrait, 0 landscape
  bool WspGraf = false;
};
// Width and height from the sheet table (A0 841 x 1189 .. A4 210 x 297,
// any other number 0 x 0), the width times the multiplicity, swapped to
// the orientation.
TStamp* NewStamp(TOblBufer* Obl, const TStampFormat& format);
TBlokTxt* NewBlokTxt(TOblBufer* Obl, const Pnt& Tp, const Pnt& tk, double step);
TBlock* NewBlock(TOblBufer* Obl, const std::string& heading, bool fix);
TTextrb* NewTextrb(TOblBufer* Obl);
// Nodes 1 .. count take X[i - 1], Y[i - 1]; a count above 50 (or above the
// nodes given) is cut. The segments are built by the caller afterwards.
TSplain* NewSplain(TOblBufer* Obl, const TPColor& color, uint16_t tl, uint16_t tipspl, int32_t count,
                   std::span<const double> X, std::span<const double> Y);
// The same, inserted at Index instead of added.
TSplain* InsertSplain(TOblBufer* Obl, int32_t Index, const TPColor& color, uint16_t tl, uint16_t tipspl, int32_t count,
                      std::span<const double> X, std::span<const double> Y);

// ---- head records of the drawing files ----
// Each writes its record header (the length is the member count) and body;
// the members follow, written by the structure.

void WriteStrihRec(TOvStreamWrapper& writer, const TStrih& e);
void WriteSpecznakRec(TOvStreamWrapper& writer, const TSpecznak& e);
void WriteStampRec(TOvStreamWrapper& writer, const TStamp& e);
void WriteTextrbRec(TOvStreamWrapper& writer, const TTextrb& e);
void WriteSplainRec(TOvStreamWrapper& writer, const TSplain& e);
// Nothing for an empty block and nothing for the frame block.
void WriteBlockRec(TOvStreamWrapper& writer, const TBlock& e);
void WriteBlokTxtRec(TOvStreamWrapper& writer, const TBlokTxt& e);
// The records the members of a structure write at its level: the count its
// head gives.
int32_t StructureMemberRecords(const TStructurs& e);

} // namespace orv
