// The legacy 3D frame of drawings: the outline of a furniture panel block
// cut into closed planar contours, triangulated when needed and extruded
// into prisms whose faces are lists of 3D edges; frame panels (one panel
// block's prisms and arcs) and frame models (lists of frame panels); and
// the five services the panel block computes its 3D placement with.
//
// The classes here are the frame's own: TLine3D, TPrizma and TModel3D are
// not the 3D kernel's nor the old 3D primitives' of drawings.
//
// Contours lie in the plane x, y; 2D points compare with the drawing
// tolerance (EpsRawn), except while a chain is closed (KolElemDoZamik):
// then ends match within 0.1. Arcs become chords that depart at most 0.5
// from the arc, at least 7 and at most MaxArcPieces of them. A segment
// with an end that is not a finite number is never taken into a contour.
//
// Panel axes: a panel block keeps its position (p.x, p.y, p.z) and angles
// (fix, fiy, fiz); the frame uses X = p.z, Y = p.y, Z = p.x and FiX =
// -fiz, FiY = fiy, FiZ = fix. TipPan groups the block types: 1, 6, 9 give
// 1; 2, 5, 8 give 2; 3, 4, 7 give 3; any other type 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "doc2d/GprDatKarkas3D.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Primitives.h"

namespace orv::karkas3d {

class TSpParDug;
class TSegmentIndex;

constexpr int32_t MaxArcPieces = 3600;
constexpr double EpsChain = 0.1; // ends of a chain match within this
constexpr double ArcChord = 0.5; // a chord departs at most this far
constexpr int32_t MinArcPieces = 7;
constexpr double EpsKosoe = 1e-6;  // collinear neighbours are merged
constexpr double EpsEdgeOn = 1e-4; // a side face seen edge-on

// ---- the frame's state ----

// The scene values the frame reads while it fills and draws.
struct TKarkasScene {
  int32_t TipLinVidim = 1;
  int32_t TipLinNeVidim = 2;
  TPColor ColorNeVidim{0xC0C0C0, false};
  TPColor ColorSelect{0, false};
  TKudaDraw KudaDraw = kdPanelObl;
  bool TpPanelDraw = false; // draw panel markers
};

struct TKarkasState {
  TKarkasScene Scena;
  TMetodDraw MetodDraw = mdKarkasLine; // the current drawing method
  TPColor TekColor{};                  // the current frame colour
  TOblBufer* TekObl = nullptr;         // where lines are drawn (null: the current layer)
  int32_t SchetDug = -1;               // the number of the last arc added
  TSpParDug* TekSpParDug = nullptr;    // the arc list arcs are recorded in (not owned)
};
// The one frame state of the process (user-interface thread only).
TKarkasState& KarkasState();

// ---- 3D lines ----

class TLine3D {
public:
  ZLine3D L3D;
  // Into the current element layer: kind 10 never; kind 1 appended in the
  // visible line type and frame colour; any other kind inserted at 0 in the
  // hidden line type and colour.
  void Draw() const;
};

class TSpLine3D {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TLine3D& Items(int32_t i) const { return *FItems[static_cast<size_t>(i)]; }
  // Ignores a line of zero length and one equal to a held line (ends within
  // 0.005, either direction).
  void Add(const ZLine3D& L3D);
  void Draw() const;
  void AllClear() { FItems.clear(); }
  std::vector<std::unique_ptr<TLine3D>>& List() { return FItems; }

private:
  std::vector<std::unique_ptr<TLine3D>> FItems;
};

// ---- contour segments and contours ----

class TLinKont {
public:
  TLinKont(const LIN& l, int32_t tl, int32_t FNomDug, TElKont EK, TGranDug GrD);
  std::unique_ptr<TLin> LL; // the coordinates (Tli) and line type (tipl)
  TElKont ElKont;
  TGranDug GranDug;
  int32_t NomDug;

  LIN& L() { return LL->Tli; }
  const LIN& L() const { return LL->Tli; }
  int32_t Tipl() const { return LL->tipl; }
  // Ends swapped, gdBegin and gdEnd exchanged.
  void Reverse();
};

class TKontur {
public:
  bool Uporjadochen = false;
  bool Vipukl = false;
  int32_t Nomer = 0;
  int32_t NomerVneshKont = -1;
  LIN Gabarit{};

  TKontur();
  ~TKontur();
  TKontur(const TKontur&) = delete;
  TKontur& operator=(const TKontur&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TLinKont& Items(int32_t i) const { return *FItems[static_cast<size_t>(i)]; }
  // The segments themselves (the segment index is dropped).
  std::vector<std::unique_ptr<TLinKont>>& List();
  // With the index on, Add and FindLinKont find equal segments through a
  // grid of their ends (the same answers as the plain search); any other
  // change of the list switches it off.
  void IndexSegments(bool on);

  // Ignores a segment whose ends coincide, one with an end that is not a
  // finite number and, unless tl is 10, one equal to a held segment.
  void Add(const LIN& l, int32_t tl, int32_t FNomDug, TElKont EK, TGranDug GrD);
  void AddCopy(const TLinKont& s) { Add(s.L(), s.Tipl(), s.NomDug, s.ElKont, s.GranDug); }
  void Reserve(size_t n) { FItems.reserve(n); }
  void ObjedOtrezki();
  void SetVipukl();
  // A point on a segment answers gpNaGranice. The ray's direction (whole
  // degrees 0 to 88) is drawn again, among those not tried yet, whenever it
  // meets a segment's end; after all of them the winding number decides.
  TGdePoint PointInKontur(const Pnt& p) const;
  void GetPointPrs(const ZLine3D& L3D, bool VklKasanie, int32_t& n, Pnt& p1, Pnt& p2, bool& Kas1, bool& Kas2) const;
  // The number of segments up to the closure of the chain from segment 0,
  // ordering the chain on the way; 0 without a closure (with Del the first
  // segment is then freed).
  int32_t KolElemDoZamik(bool Del);
  // 1 counter-clockwise, -1 otherwise, 0 without segments.
  int32_t NaprObhoda() const;
  void ZamenaOrient();
  TLinKont* FindLinKont(const LIN& L) const;
  void AllClear();

private:
  std::vector<std::unique_ptr<TLinKont>> FItems;
  std::unique_ptr<TSegmentIndex> FIndex;
};

class TSpKonturov {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TKontur& Items(int32_t i) const { return *FItems[static_cast<size_t>(i)]; }
  std::vector<std::unique_ptr<TKontur>>& List() { return FItems; }

  // Splits the unordered segments of Kontur into closed contours (Kontur
  // is emptied of what it gives away): each merged, counter-clockwise and
  // tested for convexity; contours under 3 segments are dropped.
  void RazbitNaKontura(TKontur& Kontur);
  void SetVlogenieKontura();
  void Triangle();
  void ZamenaOrient();
  void AllClear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TKontur>> FItems;
};

// ---- faces and prisms ----

class TPoligon {
public:
  TElKont Tip = ekOtr;
  int32_t NomDug = -1;
  TGranDug GranDug = gdNaDuge;
  TTipPoverhn Poverhn = tpVerh;
  double A = 0, B = 0, C = 1, D = 0;
  ZLine3D Gabarit;
  TSpLine3D SpLine3D;
  TKontur Kontur;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TLine3D& Items(int32_t i) { return FItems[static_cast<size_t>(i)]; }
  const TLine3D& Items(int32_t i) const { return FItems[static_cast<size_t>(i)]; }

  void Add(const ZLine3D& L3D);
  void Reserve(size_t n) { FItems.reserve(n); }
  void PrsLine(const ZLine3D& L3D, int32_t& n, ZPoint3D& Point3D, bool& Kas) const;
  void GetNaprCos();
  double GetOtklPoint(const ZPoint3D& P3D) const { return A * P3D.x + B * P3D.y + C * P3D.z - D; }
  void ZapolniSpLine3D();
  void ZamenaOrient();
  void Draw() const;
  // Not shown under the hidden-line method.
  bool Hidden() const;

private:
  std::vector<TLine3D> FItems; // the edges, owned in place
};

class TPrizma {
public:
  ZLine3D Gabarit;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TPoligon& Items(int32_t i) const { return *FItems[static_cast<size_t>(i)]; }

  // Extrudes the counter-clockwise contour by Dl along z after shifting it
  // by -Tp (the contour itself is shifted): top, one side per drawn
  // segment, bottom.
  void Add(TKontur& Kontur, const Pnt& Tp, double Dl);
  void Affin(double Dx, double Dy, double Dz, double FiX, double FiY, double FiZ);
  void GetGabarit();
  void Sort();
  // The lines of the prism in the current frame, each shared edge once.
  void ZapolniSpLine3D();
  void Draw() const;

private:
  std::vector<std::unique_ptr<TPoligon>> FItems;
};

// The arc's chords into the contour, and its record into the current arc
// list (when there is one).
void AddDugaToKontur(const DUGA& d, TKontur& Kontur);
void AddOkrToKontur(double x, double y, double r, TKontur& Kontur);
double KosoeProizv(const LIN& a, const LIN& b);

// ---- panels and models ----

class TParDugi {
public:
  TElKont Tip = ekDuga;
  int32_t NomDug = -1;
  ZPoint3D P1, P2, PC;
  double R = 0, Fi1 = 0, Fi2 = 0, H = 0;
  ZPoint3D P1N, P2N, PCN;
};

class TSpParDug {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TParDugi& Items(int32_t i) const { return *FItems[static_cast<size_t>(i)]; }
  TParDugi& Add(std::unique_ptr<TParDugi> d);
  void Affin(double Dx, double Dy, double Dz, double FiX, double FiY, double FiZ);
  void ObratiY();
  void SdvigToTP(const Pnt& Tp);
  void ZapolniSpPoint3D();
  void AllClear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TParDugi>> FItems;
};

int32_t TipPanOf(int32_t blockType);

class TPanel3D {
public:
  // The number, axes, angles, type family and colour of the block.
  explicit TPanel3D(TBlockM* PanelM);

  bool FSelect = false;
  int32_t NomPan = 0;
  int32_t NomPlastika = -1;
  int32_t NomKr = -1;
  int32_t TipPan = 0;
  double X = 0, Y = 0, Z = 0, FiX = 0, FiY = 0, FiZ = 0;
  ZLine3D Gabarit;
  TPColor Color{};
  TBlockM* AdrBlockM = nullptr;      // not owned
  TBlockM* AdrParentPanel = nullptr; // not owned
  void* AdrTmp = nullptr;
  bool Visible = true;
  std::unique_ptr<TOblBufer> OblDug;
  std::unique_ptr<TSpParDug> SpParDug;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TPrizma& Items(int32_t i) const { return *FItems[static_cast<size_t>(i)]; }
  TPrizma& Add(std::unique_ptr<TPrizma> p);

  // The block's thickness (its Z), 0 without a block.
  double Thickness() const;
  void GetGabarit();
  int32_t GetCountDug() const;
  void Sort();
  void RotateOtnLine3D(const ZLine3D& L3D, double Fi);
  ZPoint3D GetNormal() const;
  void GetABCDPoverhnostiPaneli(double Dl, double& A, double& B, double& C, double& D) const;
  ZPoint3D GetPnt3DForPlastik(double Dl) const;
  ZMatrix44 GetMatrixPaneli() const;
  ZPoint3D GetPnt3DFromPnt(const Pnt& p, double u) const;
  void SetSelect(bool Value) { FSelect = Value; }

  // The panel's lines in the current frame (a fastener panel outside the
  // frame-line method frees its prisms), with the arc outlines, generator
  // and silhouette lines.
  void ZapolniSpLine3D();
  void HideLine();
  // Into the current element layer (under kdPanelObl the block's inner
  // layer); the current element layer is restored afterwards.
  void Draw();
  // Where Draw puts the panel's lines.
  TOblBufer* DrawLayer() const;

private:
  void ArcLines(bool karkas, const ZPoint3D& n);
  std::vector<std::unique_ptr<TPrizma>> FItems;
};

class TModel3D {
public:
  TModel3D(int32_t FNomMod, const std::string& FName);

  bool FSelect = false;
  int32_t NomMod = 0;
  std::string Name;
  double X = 0, Y = 0, Z = 0, FiX = 0, FiY = 0, FiZ = 0;
  ZLine3D Gabarit;
  TMetodDraw MetodDrawModel = mdHideLine;
  TOblBufer* OblViwoda = nullptr; // not owned
  bool Visible = true;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TPanel3D& Items(int32_t i) const { return *FItems[static_cast<size_t>(i)]; }
  // The panel of the number; null when there is none.
  TPanel3D* FindPanel(int32_t Nom) const;

  // Builds the frame panel of the block and appends it.
  TPanel3D& AddPanelM(TBlockM* PanelM);
  void LoadModel();
  void LoadModelObl(TOblBufer* Obl);
  void GetGabarit();
  void Sort();
  double GetAngleFromPanels(int32_t Nom1, int32_t Nom2) const;
  double GetSmeschenie(int32_t Nom1, int32_t Nom2) const;
  void GetSmeschenie1(int32_t Nom1, int32_t Nom2, int32_t Poverhn1, int32_t Poverhn2, double& Sm, bool& Sonapr) const;
  void GdePanelPeredZad(int32_t Nom1, int32_t Nom2, int32_t PovPan2, int32_t& GdePanel, double& Dist, LIN& LinPer);
  void GdePanelVerhNiz(int32_t Nom1, int32_t Nom2, int32_t PovPan2, int32_t& GdePanel, double& Dist, LIN& LinPer);
  void GdePanelLevoPravo(int32_t Nom1, int32_t Nom2, int32_t PovPan2, int32_t& GdePanel, double& Dist, LIN& LinPer);
  void RotateOtnLine3D(const ZLine3D& L3D, double Fi);

  void ZapolniSpLine3D();
  void HideLine();
  // The current element layer is restored afterwards.
  void Draw();
  void SetSelect(bool Value);
  // The model's lines seen square to the panel from the direction; the
  // plane-view matrix is kept as the view matrix. Nothing without the panel.
  void PanelVPlane(int32_t Nom, TNaprVzgl NaprVzgl);
  void PanelVPlaneAdr(const TBlockM* PB, TNaprVzgl NaprVzgl);
  void PlastikVPlane(int32_t Nom, int32_t NomPl, TNaprVzgl NaprVzgl);

private:
  void PlaneView(const TPanel3D* panel, TNaprVzgl NaprVzgl);
  void LoadLayer(TOblBufer* Obl, int32_t depth);
  void GdePanel(int axis, int32_t Nom1, int32_t Nom2, int32_t PovPan2, int32_t& Gde, double& Dist, LIN& LinPer);
  std::vector<std::unique_ptr<TPanel3D>> FItems;
};

// ---- the panel block's services ----

// The point at distance Dl along the panel's normal from its position, in
// frame axes.
ZPoint3D GetPlastikPoint3D(TBlockM& PanelM, double Dl);
// A point of the block's drawing plane at Depth to a frame point; nothing
// for a block of type 0.
void BlockPointTo3D(TBlockM& PanelM, const Pnt& p, ZPoint3D& P3D, double Depth);
// Whether the block stands square to the frame axes; then its new type,
// whether its face is turned over in the view and its box corner.
bool GetRotatedBlockTip(int32_t View, TBlockM& PanelM, int32_t& Tip, bool& Flag, ZPoint3D& Corner);
// Turns the block by Fi about the line through Centre normal to the view,
// then shifts it by D1, D2 in the view.
void RotateBlockInView(int32_t View, TBlockM& PanelM, const Pnt& Centre, double D1, double D2, double Fi);
// A cylinder block of the diameter and depth standing on the panel at p;
// null for a block of type 0.
void CreateHoleBlock(TBlockM& PanelM, const Pnt& p, std::unique_ptr<TBlockM>& HoleBlock, double Diameter, double Depth,
                     double Fi, double Dl);

// Registers the services above with the panel block (start-up).
void RegisterPanelFrameServices();

} // namespace orv::karkas3d
