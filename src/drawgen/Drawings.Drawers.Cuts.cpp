/*
 * Draws the grooves of a furniture panel: their edges and marks on the face view, and the sections
 * across them. A TDrCutList turns cuts and edge bands into TDrCut items, each with its own copy of
 * the cut, the panel outline and the Z range. BuildCutSection works out where a groove meets the
 * panel, and both the marks and TCutViewDrawer rely on it; the item's number gives the same letter
 * in both places. TCutsViewDrawer stacks the sections. The Z range must be set before the edges
 * are made, and drawing passes through the global Gpr() state, parts of which scope guards
 * restore.
 */
#include "drawgen/Drawings.Drawers.Cuts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "dimensions/Specznak.Symbols.h"
#include "dimensions/SpecznakLeaders.h"
#include "doc2d/LdwFile.h"
#include "doc2d/Obl2DConvert.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "drawgen/Drawings.AlignViews.h"
#include "drawgen/Drawings.Drawers.h"
#include "drawgen/Drawings.Objects3D.Drawers.h"
#include "drawgen/HiddenLineRemoval.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.Params.Symbols.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "geometry/GeomAlgorithm2d.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/CSG_Operations.h"
#include "kernel/ContourExtrusion.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Eps = 0.001;

// Null when no parameter set is active, so callers test the result before reading a setting.
const TCreateDrawingsParamsDrawingAdvanced* Adv() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  return set ? &set->Drawing().AdvParams() : nullptr;
}

// Solids are modelled in these two modes only; in other modes a new groove keeps empty edge lists
// but still has its path, section and marks.
bool MakesBodies() {
  const TDrawingMode mode = DrawingsParams()->Mode();
  return mode == dmDefault || mode == dmPreview;
}

Pnt P2(const T2DPoint& p) {
  return {p.x, p.y};
}

// Clears dst before it reads src, so the two must be different lists. The self-assignment checks
// in the Assign methods keep that rule.
void CopyList(const T2DElemList& src, T2DElemList& dst) {
  dst.Clear();
  dst.AddList(src, true);
}

void MirrorX(T2DElemList& list) {
  list.Transform(Create2DScaleMatrix(-1, 1));
}

void MirrorY(T2DElemList& list) {
  list.Transform(Create2DScaleMatrix(1, -1));
}

// The point at t along a line; an arc's middle; a circle's point at angle 0.
T2DPoint PointOn(const T2DElement& e, double t) {
  if (e.IsLine()) {
    const T2DLine& l = e.AsLine();
    return {l.Pos1.x + (l.Pos2.x - l.Pos1.x) * t, l.Pos1.y + (l.Pos2.y - l.Pos1.y) * t};
  }
  if (e.IsArc()) {
    DUGA d;
    const T2DArc& a = e.AsArc();
    d.ORN = a.ArcDir ? 1 : 0;
    const double a0 = std::atan2(a.Pos1.y - a.Center.y, a.Pos1.x - a.Center.x);
    const double a1 = std::atan2(a.Pos2.y - a.Center.y, a.Pos2.x - a.Center.x);
    const double s = a.ArcDir ? 1 : -1;
    // The angle travelled from start to end in the arc's own direction; adding 4π keeps the fmod
    // argument positive. From 0 to -π/2 this gives 3π/2 when ArcDir is set, with the middle at
    // 3π/4, and π/2 when it is not, with the middle at -π/4.
    double sweep = std::fmod(s * (a1 - a0) + 4 * Pi, 2 * Pi);
    // Coinciding ends mean a full turn, not an arc of no length.
    if (sweep <= 1e-12) sweep = 2 * Pi;
    const double m = a0 + s * sweep / 2;
    const double r = std::hypot(a.Pos1.x - a.Center.x, a.Pos1.y - a.Center.y);
    return {a.Center.x + r * std::cos(m), a.Center.y + r * std::sin(m)};
  }
  if (e.IsCircle()) {
    const T2DCircle& c = e.AsCircle();
    return {c.Center.x + c.CirRadius, c.Center.y};
  }
  return {};
}

// Draws into a new block of the drawer's buffer until the scope ends;
// TekStructur comes back too.
class TBlockScope {
public:
  // The guard member is initialised before this body runs, so it holds the TekStructur that was
  // current before NewBlock. If no block is made the drawer's buffer stays as it was, and callers
  // must test Block().
  TBlockScope(TCustomItemDrawer& drawer, const std::string& heading)
      : FDrawer(drawer), FStructur(Gpr().TekStructur, Gpr().TekStructur) {
    FBlock = NewBlock(drawer.DrBufer(), heading, false);
    if (FBlock) drawer.SetDrBufer(FBlock->Structur.get());
  }
  // The buffer is reverted only if it was switched; TekStructur is restored afterwards, when the
  // guard member is destroyed.
  ~TBlockScope() {
    if (FBlock) FDrawer.RevertBufer();
  }
  TBlockScope(const TBlockScope&) = delete;
  TBlockScope& operator=(const TBlockScope&) = delete;
  TBlock* Block() const { return FBlock; }

private:
  TCustomItemDrawer& FDrawer;
  TGprGuard<TOblBufer*> FStructur;
  TBlock* FBlock = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------
// TDrHLLines

TDrHLLines::TDrHLLines()
    : FVisibleLines(std::make_unique<T2DElemList>()), FHiddenLines(std::make_unique<T2DElemList>()) {}
TDrHLLines::~TDrHLLines() = default;

void TDrHLLines::Assign(const TDrHLLines& Src) {
  if (&Src == this) return;
  CopyList(*Src.FVisibleLines, *FVisibleLines);
  CopyList(*Src.FHiddenLines, *FHiddenLines);
}

void TDrHLLines::Transform(const T2DMatrix& Mt) {
  FVisibleLines->Transform(Mt);
  FHiddenLines->Transform(Mt);
}

void TDrHLLines::Draw(TOblBufer* AOblBufer, const TPColor& ALinesColor) const {
  Add2DElemListToObl(AOblBufer, *FHiddenLines, 3, ALinesColor.Color);
  Add2DElemListToObl(AOblBufer, *FVisibleLines, 1, ALinesColor.Color);
}

void TDrHLLines::AddHLLine(const THLLine& HLLine, bool Visible) {
  // Z is left out of the test: an edge along the view direction, such as (5, 5, 0) to (5, 5, 16),
  // projects to a point and is dropped.
  if (std::fabs(HLLine.Pos1.x - HLLine.Pos2.x) < Eps && std::fabs(HLLine.Pos1.y - HLLine.Pos2.y) < Eps) return;
  (Visible ? FVisibleLines : FHiddenLines)->AddLine(HLLine.Pos1.x, HLLine.Pos1.y, HLLine.Pos2.x, HLLine.Pos2.y);
}

// ---------------------------------------------------------------------------
// TDrCut

TDrCut::TDrCut()
    : FCut(TFurnCut::CreateTemp(nullptr)), FFrontCut(std::make_unique<TDrHLLines>()),
      FBackCut(std::make_unique<TDrHLLines>()), FPanelContour(std::make_unique<T2DElemList>()),
      FProfile(std::make_unique<T2DElemList>()) {}

TDrCut::~TDrCut() = default;

void TDrCut::Assign(const TCustomItemDrawer& Src) {
  const auto* src = dynamic_cast<const TDrCut*>(&Src);
  // A source of another drawer type is ignored without an error, and this groove keeps its data.
  if (!src || src == this) return;
  FCut->Assign(*src->FCut);
  FFrontCut->Assign(*src->FFrontCut);
  FBackCut->Assign(*src->FBackCut);
  FNumber = src->FNumber;
  CopyList(*src->FPanelContour, *FPanelContour);
  FPanelHighZ = src->FPanelHighZ;
  FPanelLowZ = src->FPanelLowZ;
  FDrawSPC = src->FDrawSPC;
  FNotMakeSeparateLines = src->FNotMakeSeparateLines;
  CopyList(*src->FProfile, *FProfile);
}

// Needs the Z range from SetPanelZ and a cut already filled in. If the panel has no contour or the
// cut yields no body, it returns early and both edge lists keep what they had.
void TDrCut::MakeFromPanel(TFurnPanel& Panel) {
  if (!Panel.Contour() || Panel.Contour()->Count() == 0) return;
  TDesigner3D* ds = Panel.DS();
  auto body = TExtrusionBody::CreateTemp(ds);
  auto contour = std::make_unique<T2DElemList>();
  contour->AddList(*Panel.Contour(), true);
  body->SetContour(std::move(contour));
  body->SetThickness(FPanelHighZ - FPanelLowZ);
  body->SetMaterial(Panel.Material());
  // The extrusion is given only a thickness, so the shift by the low Z brings it to the panel's
  // range: for -16 to 0 it is 16 thick and moved by -16.
  body->Translate(0, 0, FPanelLowZ);
  body->Build();
  std::unique_ptr<TSolidBody> groove = FCut->CreateBody(&Panel);
  if (!groove) return;
  {
    TCSGOperator op;
    op.SetCSGFunction(csgfSubstraction);
    op.Operand1().AddObject(body.get());
    op.Operand2().AddObject(groove.get());
    op.Apply();
  }
  auto view = [&](TDrHLLines& into, const TMatrix4& matrix, bool inverted) {
    THLModel hl;
    hl.SetTransformationMatrix(matrix);
    hl.SetInvertedMatrix(inverted);
    // The mode is set before each AddObject, so it differs per body: the panel that remains is
    // added without edges of its own, and the groove supplies the edges that are drawn.
    hl.SetAddEdgeMode(hlaemDoNotAdd);
    hl.AddObject(body.get());
    hl.SetAddEdgeMode(hlaemVisible);
    hl.AddObject(groove.get());
    hl.HideLines();
    // The view rectangle merges the segments and rebuilds the arcs; the
    // segments stay the model's.
    TObjectViewRect rect(nullptr, nullptr);
    for (int32_t i = 0; i < hl.LineCount(); ++i)
      rect.AddHLLine(hl.Lines(i), true);
    for (int32_t i = 0; i < hl.HiddenLineCount(); ++i)
      rect.AddHLLine(hl.HiddenLines(i), false);
    rect.OptimizeLines(THLProgressEvent(), false);
    into.VisibleLines().Clear();
    into.HiddenLines().Clear();
    for (const THLLine* l : rect.VisibleLines)
      into.AddHLLine(*l, true);
    for (const THLLine* l : rect.HiddenLines)
      into.AddHLLine(*l, false);
    into.VisibleLines().AddList(rect.VisibleArcs, true);
    into.HiddenLines().AddList(rect.HiddenArcs, true);
  };
  // The two views look along Z from opposite sides: the front one flips Z in the matrix, the back
  // one keeps the identity matrix and sets the inverted flag instead.
  view(*FFrontCut, CreateScaleMatrix(1, 1, -1), false);
  view(*FBackCut, IdentityMatrix, true);
}

// Mt must already contain the mirror. MirrorAxis is only compared with sNone, to decide whether
// the data that depends on the viewing side has to change too.
void TDrCut::Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis) {
  FFrontCut->Transform(Mt);
  FBackCut->Transform(Mt);
  FCut->Trajectory()->Transform(Mt);
  const bool mirror = MirrorAxis != sNone;
  for (int32_t i = 0; i < FPanelContour->Count(); ++i) {
    T2DElement& e = *FPanelContour->Objects(i);
    e.Transform(Mt);
    // A mirror reverses the sense in which the outline runs; inverting each element turns it back.
    if (mirror) e.InvertDirection();
  }
  if (!mirror) return;
  // Seen mirrored, the panel shows its other face, so the former back edges become the front ones,
  // which are those that Draw uses.
  std::swap(FFrontCut, FBackCut);
  FDrawSPC = !FDrawSPC;
  // Section x is measured sideways from the path. The mirrored path keeps its direction but its
  // sides change places, so x changes sign in the section and the profile.
  MirrorX(*FCut->Contour());
  MirrorX(*FProfile);
  // Negating the range swaps its ends, hence the max and min: low 0 and high 16 become low -16 and
  // high 0. The y of the section and profile is negated below to match.
  const double high = std::max(-FPanelHighZ, -FPanelLowZ), low = std::min(-FPanelHighZ, -FPanelLowZ);
  FPanelHighZ = high;
  FPanelLowZ = low;
  MirrorY(*FCut->Contour());
  MirrorY(*FProfile);
}

// The path direction turned by π, normalised. A line running towards +x gives π, one towards +y
// gives 3π/2 and one towards -y gives π/2. Without any path element the result is 0, which
// IsCutReversed counts as reversed.
double TDrCut::CutAngle() const {
  const T2DElement* e = TDrawingCalc::GetMaxLengthElem(*FCut->Trajectory());
  if (!e) return 0;
  double a = 0;
  if (e->IsLine()) {
    const T2DLine& l = e->AsLine();
    a = std::atan2(l.Pos2.y - l.Pos1.y, l.Pos2.x - l.Pos1.x) - Pi;
  } else if (e->IsArc()) {
    const T2DArc& arc = e->AsArc();
    const T2DPoint m = PointOn(*e, 0.5);
    const double toMiddle = std::atan2(m.y - arc.Center.y, m.x - arc.Center.x);
    // The tangent at the arc's middle is π/2 ahead of the radius or behind it, depending on
    // ArcDir. Taking π off, as for a line, leaves these two forms.
    a = arc.ArcDir ? toMiddle - Pi / 2 : toMiddle + Pi / 2;
  } else if (e->IsCircle()) {
    // The same rule at the circle's point at angle 0, which is also the point PointOn returns for
    // a circle.
    a = e->AsCircle().Dir ? 3 * Pi / 2 : Pi / 2;
  }
  return TDrawingCalc::AngleNormalize(a);
}

bool TDrCut::IsCutReversed() const {
  const double a = CutAngle();
  // The tolerance decides the two borderline directions: a path towards +x has exactly π and is
  // not reversed, while one towards -x has 0 and is.
  return a > Pi + Eps || a < Eps;
}

void TDrCut::Draw(const TPColor& ALinesColor) {
  Clear();
  {
    // The scope closes before DrawMarks runs, so the marks go into the drawer's own buffer and not
    // into this block. If the block cannot be made, the marks are skipped as well.
    TBlockScope block(*this, TranslateStr("Траектория паза") + " \"" + FCut->Name() + "\"");
    if (!block.Block()) return;
    FFrontCut->Draw(DrBufer(), ALinesColor);
  }
  DrawMarks();
}

void TDrCut::DrawMarks() {
  const TCreateDrawingsParamsDrawingAdvanced* adv = Adv();
  // FDrawSPC toggles with each mirror in Transform, so it decides on which of the two faces the
  // groove is marked.
  if (!adv || FCut->Trajectory()->Count() == 0 || !FDrawSPC) return;
  if (!adv->CutsViewDraw && !adv->CutsDrawSpecznak) return;
  TGprDat& g = Gpr();
  T2DElemList section;
  // This also resets the groove's NotMakeSeparateLines through BuildCutSection.
  TCutViewDrawer::GetSubContourForDrawings(*this, section);
  double c = 0, w = 0;
  if (section.Count() > 0) {
    T2DPoint lo, hi;
    section.Gabarits(lo, hi);
    // The section may lie to one side of the path. For x from 0 to 4 the middle c is 2 and the
    // half width w is 2; with an empty section both stay 0.
    c = (lo.x + hi.x) / 2;
    w = std::fabs(hi.x - lo.x) / 2;
  }
  const T2DElement* longest = TDrawingCalc::GetMaxLengthElem(*FCut->Trajectory());
  if (!longest) return;
  T2DElemList centre;
  centre.AddCopy(*longest);
  // The longest element is shifted by c so that the marks sit on the groove's middle line. It is a
  // copy, so the real path is untouched, and the offset may leave nothing, hence the next check.
  if (c != 0) TDrawingCalc::EkvidistContour(centre, c);
  if (centre.Count() == 0) return;
  const T2DElement& e = *centre.Objects(0);
  if (adv->CutsViewDraw) {
    double angle = CutAngle();
    // Turning a reversed groove by π brings the angle between 0 and π within the tolerance: 3π/2
    // becomes π/2, and 0 becomes π.
    if (IsCutReversed()) angle = TDrawingCalc::AngleNormalize(angle - Pi);
    TGprGuard<double> doubled(g.ParRazRis.VysTxt, 2 * g.ParRazRis.VysTxt);
    BuildCutMark(DrBufer(), P2(PointOn(e, 0.5)), TDrawingCalc::GetSymbolAlfavit(FNumber, true), angle, w);
  }
  if (adv->CutsDrawSpecznak) {
    T2DPoint lo, hi;
    FPanelContour->Gabarits(lo, hi);
    const T2DPoint mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    // Of the two third points the one nearer the panel's middle carries the callout. For an arc or
    // a circle PointOn ignores t, both points agree, and the strict comparison picks the second.
    const T2DPoint p1 = PointOn(e, 1.0 / 3), p2 = PointOn(e, 2.0 / 3);
    const bool first = std::hypot(p1.x - mid.x, p1.y - mid.y) < std::hypot(p2.x - mid.x, p2.y - mid.y);
    const T2DPoint p = first ? p1 : p2;
    const bool rightOf = p.x >= mid.x;
    // The horizontal part of the leader heads for the panel's middle: from a point on the right it
    // goes left (240 or 120 degrees), from one on the left it goes right (300 or 60).
    const double deg = first ? (rightOf ? 240 : 300) : (rightOf ? 120 : 60);
    // The text gap is a size on paper; dividing by the scale turns it into drawing units.
    const double d = GetDoubleTextGap() / g.TekMstb;
    const Pnt B = P2(p);
    const Pnt A{B.xp + d * std::cos(deg * Pi / 180), B.yp + d * std::sin(deg * Pi / 180)};
    std::string text = FCut->Sign();
    if (text.empty()) text = FCut->Name();
    if (text.empty()) text = TranslateStr("Паз") + std::to_string(FNumber);
    BuildVynoska(DrBufer(), 47, rightOf ? -1 : 1, 1, B, A, A.xp, 1, 0, text, "", 0);
  }
}

// ---------------------------------------------------------------------------
// TDrCutList

TDrCut* TDrCutList::Append(std::unique_ptr<TDrCut> cut) {
  FItems.push_back(std::move(cut));
  return FItems.back().get();
}

TDrCut* TDrCutList::AddNew(const TFurnCut& Cut, TFurnPanel& Panel, const T2DElemList* ContWithButts) {
  if (!Cut.Trajectory() || Cut.Trajectory()->Count() == 0 || !Cut.Contour() || Cut.Contour()->Count() == 0)
    return nullptr;
  auto item = std::make_unique<TDrCut>();
  item->Cut().Assign(Cut);
  // The item is not in the list yet, so Count() + 1 continues the numbering: with three grooves
  // present it becomes 4.
  item->SetNumber(Count() + 1);
  // Must come before MakeFromPanel, which takes the thickness and position of its solid from this
  // range.
  item->SetPanelZ(Panel.LowZ(), Panel.HighZ());
  if (MakesBodies()) item->MakeFromPanel(Panel);
  if (ContWithButts) CopyList(*ContWithButts, item->PanelContour());
  return Append(std::move(item));
}

void TDrCutList::AddButts(TFurnPanel& Panel, const T2DElemList* ContWithButts) {
  // A working copy of the pointers, so that bands merged into an earlier groove can be struck off
  // without touching the panel's own list.
  std::vector<TFurnButt*> work(Panel.Butts()->begin(), Panel.Butts()->end());
  while (!work.empty()) {
    TFurnButt* band = work.front();
    work.erase(work.begin());
    const bool groove = band->CutAssigned();
    const bool profile = band->Profile() && band->Profile()->Count() > 0;
    if (!groove && !profile) continue;
    auto item = std::make_unique<TDrCut>();
    TFurnCut& cut = item->Cut();
    if (groove && band->Cut().XBS()) {
      cut.LoadFromXBS(band->Cut().XBS());
    } else {
      cut.SetName(band->Sign());
      cut.SetMaterial(band->Material());
    }
    if (profile) CopyList(*band->Profile(), item->Profile());
    // Whatever path the loaded cut brought is dropped; the paths come from the bands alone.
    cut.Trajectory()->Clear();
    band->MakeTrajectory(Panel, *cut.Trajectory());
    // Index -1 means no shared groove. With indexes 2, -1, 2 the first and third bands become one
    // item with two paths. Only the path of a later band is taken; name, material and profile stay
    // those of the first.
    if (band->CutIndex() != -1)
      for (size_t i = work.size(); i-- > 0;)
        if (work[i]->CutIndex() == band->CutIndex()) {
          work[i]->MakeTrajectory(Panel, *cut.Trajectory());
          work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
        }
    item->SetNumber(Count() + 1);
    item->SetPanelZ(Panel.LowZ(), Panel.HighZ());
    if (groove && MakesBodies()) item->MakeFromPanel(Panel);
    if (ContWithButts) CopyList(*ContWithButts, item->PanelContour());
    Append(std::move(item));
  }
}

// The copies keep their source numbers and are not renumbered to follow the grooves already here.
void TDrCutList::AddList(const TDrCutList& Source) {
  for (const auto& c : Source.FItems) {
    auto copy = std::make_unique<TDrCut>();
    copy->Assign(*c);
    Append(std::move(copy));
  }
}

void TDrCutList::Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis) {
  for (const auto& c : FItems)
    c->Transform(Mt, MirrorAxis);
}

// ---------------------------------------------------------------------------
// Sections

void BuildCutSection(TDrCut& ADrCut, int32_t Mode, T2DElemList& CutContour, T2DElemList& Outline) {
  CutContour.Clear();
  Outline.Clear();
  // The flag belongs to the latest call, so it is cleared even when there is no section to build.
  ADrCut.SetNotMakeSeparateLines(false);
  const T2DElemList* src = ADrCut.Cut().Contour();
  if (!src || src->Count() == 0) return;
  CutContour.AddList(*src, true);
  T2DPoint lo, hi;
  CutContour.Gabarits(lo, hi);
  double F = lo.x, I = hi.x;
  const T2DElemList& panel = ADrCut.PanelContour();
  const T2DElement* path = TDrawingCalc::GetMaxLengthElem(*ADrCut.Cut().Trajectory());
  if (path && panel.Count() > 0) {
    // The points beside the longest path element at the section's left and right edges, in the
    // face view.
    const T2DPoint s1 = ElementSidePoint(*path, F), s2 = ElementSidePoint(*path, I);
    auto classOf = [&panel](const T2DPoint& p) {
      // 0 is inside the panel, 1 outside and 2 on its outline. The outline is tested first, so a
      // point within the tolerance never counts as inside or outside.
      if (panel.DistanceToPoint(p) < Eps) return 2;
      return panel.IsPointInside(p) ? 0 : 1;
    };
    const int c1 = classOf(s1), c2 = classOf(s2);
    // Where the line through the side points meets the panel's outline.
    bool computed = false, crossed = false;
    double d1 = 0, d2 = 0;
    auto split = [&] {
      if (computed) return;
      computed = true;
      T2DPointList points;
      const T2DLine across(s1, s2);
      CollectSplitPoints(across, panel, points);
      crossed = points.Count() > 0;
      double b1 = 1e300, b2 = 1e300;
      for (int32_t i = 0; i < points.Count(); ++i) {
        const T2DPoint& p = points[i];
        b1 = std::min(b1, std::hypot(p.x - s1.x, p.y - s1.y));
        b2 = std::min(b2, std::hypot(p.x - s2.x, p.y - s2.y));
      }
      // With no crossing both distances are 0, so a branch that does not test crossed leaves that
      // side of the rectangle at the groove's edge.
      d1 = crossed ? b1 : 0;
      d2 = crossed ? b2 : 0;
    };
    const double room = 10;
    bool empty = false;
    // With both sides inside, the panel runs on by room past the groove: a section from 0 to 4
    // gives a rectangle from -10 to 14.
    if (c1 == 0 && c2 == 0) {
      F -= room, I += room;
    } else if (c1 == 0 && c2 == 1) {
      split();
      // The right side hangs over the edge, so the rectangle ends at the outline: with x from 0 to
      // 4 and the outline 1 away from s2, it runs from -10 to 3.
      F -= room, I -= d2;
    } else if (c1 == 0 && c2 == 2) {
      F -= room;
    } else if (c1 == 1 && c2 == 0) {
      split();
      F += d1, I += room;
    } else if (c1 == 1 && c2 == 1) {
      split();
      // Both sides are outside, yet the panel may be narrower than the groove: for a groove from 0
      // to 20 crossing the outline at 5 and 15, the rectangle is 5 to 15. Without a crossing the
      // groove misses the panel.
      if (crossed)
        F += d1, I -= d2;
      else
        empty = true;
    } else if (c1 == 1 && c2 == 2) {
      split();
      if (crossed) {
        F += d1;
        ADrCut.SetNotMakeSeparateLines(true);
      } else {
        empty = true;
      }
    } else if (c1 == 2 && c2 == 0) {
      I += room;
    } else if (c1 == 2 && c2 == 1) {
      split();
      if (crossed)
        I -= d2;
      else
        empty = true;
    } else {
      // Both sides lie on the outline, so the rectangle is exactly as wide as the groove and its
      // ends are real panel edges.
      ADrCut.SetNotMakeSeparateLines(true);
    }
    if (empty) CutContour.Clear();
  }
  // Added even when the groove misses the panel; the outline then stays whole because the boolean
  // step is skipped.
  Outline.AddRectangle(F, ADrCut.PanelLowZ(), I, ADrCut.PanelHighZ());
  TDrawingCalc::DeleteInvalidsElemsInContour(Outline);
  TDrawingCalc::DeleteInvalidsElemsInContour(CutContour);
  if (CutContour.Count() > 0) ContoursBooleanInPlace(Outline, CutContour, Mode);
}

void TCutViewDrawer::GetSubContourForDrawings(TDrCut& ADrCut, T2DElemList& OutContourCut) {
  T2DElemList cut, outline;
  BuildCutSection(ADrCut, 2, cut, outline);
  OutContourCut.Clear();
  OutContourCut.AddList(cut, true);
  OutContourCut.AddList(outline, true);
}

void TCutViewDrawer::GetSubContour(TFurnPanel& APanel, const TFurnCut& ACut, T2DElemList& OutContourCut) {
  // A temporary groove holds what BuildCutSection needs: the cut, the panel's own contour and the
  // Z range. The flag it sets is lost with the temporary.
  TDrCut temp;
  temp.Cut().Assign(ACut);
  if (APanel.Contour()) CopyList(*APanel.Contour(), temp.PanelContour());
  temp.SetPanelZ(APanel.LowZ(), APanel.HighZ());
  GetSubContourForDrawings(temp, OutContourCut);
}

// Any false return makes Draw fall back to DrawSection, so a missing symbol or unreadable file
// still gives a picture.
bool TCutViewDrawer::DrawFragment(TDrCut& ADrCut) {
  const TCreateDrawingsParamsDrawingAdvanced* adv = Adv();
  if (!adv || !adv->CutsUseFragmets) return false;
  const TOvCutSymbol* symbol = DrawingsParams()->CutSymbols().FindSymbol(ADrCut.Cut().Name());
  if (!symbol || symbol->Fragment.empty()) return false;
  TGprDat& g = Gpr();
  TOblBufer* wyd = g.WydBufer;
  if (!wyd) return false;
  // Nothing read stays behind for the next reader, whatever happens.
  struct TClear {
    TOblBufer* Buffer;
    ~TClear() { Buffer->AllClear(); }
  } clear{wyd};
  double scale = 1;
  if (!TRWFiles::ReadFrgFromFileMstb(SymbolFragmentFile(symbol->Fragment), wyd, scale)) return false;
  // Taken while everything read is still in the buffer, before the furniture elements are deleted
  // from it.
  const Pnt base = FragmentInsertionPoint();
  wyd->DeleteMebelElems();
  TBlockScope block(*this, TranslateStr("Фрагмент сечения паза"));
  if (!block.Block()) return false;
  TGprGuard<bool> affin(g.IdetAffin, true);
  AffinWyd(Pnt{0, 0}, base, true, 0, scale / g.TekMstb, true, DrBufer());
  return true;
}

void TCutViewDrawer::DrawSection(TDrCut& ADrCut) {
  TGprDat& g = Gpr();
  T2DElemList cut, outline, profile;
  BuildCutSection(ADrCut, 0, cut, outline);
  profile.AddList(ADrCut.Profile(), true);
  // All three lists are flipped together, so the groove, the panel and the profile stay aligned.
  if (ADrCut.IsCutReversed()) {
    MirrorX(cut);
    MirrorX(outline);
    MirrorX(profile);
  }
  T2DElemList ends;
  // Verticals as tall as the panel is thick are where the drawn piece of panel ends. They move to
  // a list of their own and get line type 6; with the flag set they stay in the outline in type 1.
  if (!ADrCut.NotMakeSeparateLines()) {
    const double thickness = ADrCut.PanelHighZ() - ADrCut.PanelLowZ();
    // Counting down keeps the remaining indexes valid after Delete, and the copy is made first
    // because e refers to the element being removed.
    for (int32_t i = outline.Count(); i-- > 0;) {
      const T2DElement& e = *outline.Objects(i);
      if (!e.IsLine()) continue;
      const T2DLine& l = e.AsLine();
      const bool vertical = std::fabs(l.Pos1.x - l.Pos2.x) < Eps;
      if (vertical && std::fabs(std::fabs(l.Pos2.y - l.Pos1.y) - thickness) < Eps) {
        ends.AddCopy(e);
        outline.Delete(i);
      }
    }
  }
  TBlockScope block(*this, TranslateStr("Сечение паза"));
  if (!block.Block()) return;
  TOblBufer* list = DrBufer();
  Add2DElemListToObl(list, outline, 1, LineTypeColorValue);
  Add2DElemListToObl(list, ends, 6, LineTypeColorValue);
  Add2DElemListToObl(list, cut, 1, LineTypeColorValue);
  auto hatch = [&](int32_t from, uint16_t type) {
    const TParStrih& p = g.TekParStrih;
    // Read before NewStrih, so nothing that call adds to the list can end up in the hatch's own
    // boundary.
    const int32_t last = list->Count();
    TStrih* strih = NewStrih(list, g.TablColor[2], type, p.StepStrihV, p.NaklStrihV);
    if (!strih) return;
    for (int32_t i = from; i < last; ++i) {
      std::unique_ptr<TElement> copy;
      list->Items(i)->Copy(copy);
      if (copy) strih->Structur->Add(std::move(copy));
    }
    g.TekStructur = list;
  };
  // Runs before the profile is drawn, so this hatch is bounded by the outline, ends and groove
  // only; the profile then gets a separate hatch of type 2.
  hatch(0, g.TekParStrih.TypStrihV);
  if (profile.Count() > 0) {
    const int32_t from = list->Count();
    Add2DElemListToObl(list, profile, 1, LineTypeColorValue);
    hatch(from, 2);
  }
  TSizeDrawer::DrawSizesContour(cut, list);
}

void TCutViewDrawer::Draw(TDrCut& ADrCut) {
  List().Clear();
  TCustomItemDrawer::Clear();
  const T2DElemList* contour = ADrCut.Cut().Contour();
  // Leaves the buffer empty, which TCutsViewDrawer::Draw takes as a section to skip.
  if ((!contour || contour->Count() == 0) && ADrCut.Profile().Count() == 0) return;
  TGprDat& g = Gpr();
  std::string caption = ADrCut.Cut().Name();
  if (DrawFragment(ADrCut)) {
    caption = ADrCut.Cut().Sign().empty() ? ADrCut.Cut().Name() : ADrCut.Cut().Sign();
  } else {
    DrawSection(ADrCut);
  }
  const std::string letter = TDrawingCalc::GetSymbolAlfavit(ADrCut.Number(), true);
  const double pathAngle = ADrCut.CutAngle();
  // Only a path running towards -y, with an angle of π/2, counts as not rotated.
  const bool rotated = std::fabs(pathAngle - Pi / 2) >= Eps;
  const TBoundRect2P r = Gabarits();
  // The extents are read after the section is drawn and before the caption exists, so the caption
  // sits 2 paper units above the picture.
  const Pnt at{r.Center().xp, r.TopRight.yp + 2 / g.TekMstb};
  TGprGuard<TOblBufer*> structur(g.TekStructur, g.TekStructur);
  TSpecznak* sign = BuildVidNadp(DrBufer(), at, caption, rotated, letter + "-" + letter, g.TekMstb);
  if (!sign) return;
  Pnt lo, hi;
  sign->Gabarit(lo, hi);
  // The caption starts at the middle of the section; moving it left by half its width, converted
  // from paper to drawing units, centres it.
  sign->Sdwig(-(hi.xp - lo.xp) / g.TekMstb / 2, 0);
}

void TCutsViewDrawer::Draw(const TDrCutList& ACutList) {
  List().Clear();
  TCustomItemDrawer::Clear();
  bool any = false;
  for (const auto& cut : ACutList) {
    auto* drawer = new TCutViewDrawer();
    List().Add(drawer);
    drawer->Draw(*cut);
    // An empty section stays in List() but takes no place in the column, and any stays false until
    // a section is drawn, so the first visible one is not moved.
    if (drawer->DrBufer()->Count() == 0) continue;
    if (any) {
      // Centred on the column so far, then put below it and slid up as far
      // as the single elements allow.
      const TBoundRect2P group = Gabarits();
      drawer->DrBufer()->MoveElements(
          TDrawersAligner::MoveItemAlignment(group, drawer->Gabarits(), alTop, taCenter, taVerticalCenter), false);
      drawer->DrBufer()->MoveElements(TDrawersAligner::MoveItemOffset(*this, *drawer, alTop, GetTextGap(), 0, true),
                                      false);
    }
    drawer->DrawTo(DrBufer());
    any = true;
  }
}

} // namespace orv
