#include "drawgen/Drawings.Panel.Drawers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/Localization.h"
#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerPolka.h"
#include "dimensions/RazmerState.h"
#include "doc2d/Obl2DConvert.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "drawgen/Drawings.Drawers.Butts.h"
#include "drawgen/Drawings.Drawers.Sizes.h"
#include "drawgen/Drawings.Drawers.Tables.h"
#include "drawgen/Drawings.Drawers.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.Params.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "geometry/GeomAlgorithm2d.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;

// Draws into a new block of the drawer's buffer until the scope ends;
// TekStructur comes back too.
class TBlockDrawing {
public:
  TBlockDrawing(TCustomItemDrawer& drawer, const std::string& heading)
      : FDrawer(drawer), FStructur(Gpr().TekStructur, Gpr().TekStructur) {
    FBlock = NewBlock(drawer.DrBufer(), heading, false);
    if (FBlock) drawer.SetDrBufer(Gpr().TekStructur);
  }
  ~TBlockDrawing() {
    if (FBlock) FDrawer.RevertBufer();
  }
  TBlockDrawing(const TBlockDrawing&) = delete;
  TBlockDrawing& operator=(const TBlockDrawing&) = delete;
  bool Open() const { return FBlock != nullptr; }

private:
  TCustomItemDrawer& FDrawer;
  TGprGuard<TOblBufer*> FStructur;
  TBlock* FBlock = nullptr;
};

const THole& OwnHole(const TDrilledHole& h) {
  return h.OldHole() ? *h.OldHole() : static_cast<const THole&>(h);
}

TBoundRect4P ExtremePoints(const TOblBufer& list) {
  TBoundRect4P r;
  list.MinMaxPnt(r.Left, r.Right, r.Bottom, r.Top);
  return r;
}

TBoundRect2P BoundsOf(const T2DElemList& list) {
  if (list.Count() == 0) return {};
  T2DPoint lo, hi;
  list.Gabarits(lo, hi);
  return {{lo.x, lo.y}, {hi.x, hi.y}};
}

// One kernel element as a drawing element of its own colour and thickness.
void AddElement(TOblBufer* list, const T2DElement& e, uint16_t type, const TPColor& color, double thickness) {
  if (e.IsLine()) {
    const T2DLine& l = e.AsLine();
    NewLin(list, color, type, 0, 0, thickness, LIN{l.Pos1.x, l.Pos1.y, l.Pos2.x, l.Pos2.y});
  } else if (e.IsArc()) {
    const T2DArc& a = e.AsArc();
    DUGA d;
    d.ORN = a.ArcDir ? 1 : 0;
    d.SetPl1({a.Pos1.x, a.Pos1.y});
    d.SetPl2({a.Pos2.x, a.Pos2.y});
    d.SetPl3({a.Center.x, a.Center.y});
    NewDug(list, color, type, 0, 0, thickness, d);
  } else if (e.IsCircle()) {
    const T2DCircle& c = e.AsCircle();
    NewOkr(list, color, type, thickness, OKR{c.Center.x, c.Center.y, c.CirRadius});
  } else if (e.IsList()) {
    const T2DElemList& inner = e.AsList();
    for (int32_t i = 0; i < inner.Count(); ++i)
      AddElement(list, *inner.Objects(i), type, color, thickness);
  }
}

void CopyContour(const T2DElemList& src, T2DElemList& dst) {
  if (&src == &dst) return;
  dst.Clear();
  dst.AddList(src, true);
}

double Distance(const T2DPoint& a, const T2DPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// ---------------------------------------------------------------------------
// The face view of a panel

TContourDrawer::TContourDrawer()
    : FContWithButts(std::make_unique<T2DElemList>()), FContWithOutButts(std::make_unique<T2DElemList>()),
      FTextedHolesList(std::make_unique<TTextedHolesList>()) {
  Gpr().ColorRazm = Gpr().TablColor[2];
}

TContourDrawer::~TContourDrawer() = default;

void TContourDrawer::Clear() {
  TCustomItemDrawer::Clear();
  FSizesList.Clear();
  FTextedHolesList = std::make_unique<TTextedHolesList>();
}

void TContourDrawer::SetContWithButts(const T2DElemList& Value) {
  CopyContour(Value, *FContWithButts);
}

void TContourDrawer::SetContWithOutButts(const T2DElemList& Value) {
  CopyContour(Value, *FContWithOutButts);
}

void TContourDrawer::SetAllHoles(const TDrillHoleList& Value) {
  if (&Value == &FAllHoles) return;
  FAllHoles.Clear();
  FAllHoles.AddList(Value, true);
}

void TContourDrawer::SetAllHolesNumbers(const TDrillHoleList& Value) {
  if (&Value == &FAllHolesNumbers) return;
  FAllHolesNumbers.Clear();
  FAllHolesNumbers.AddList(Value, false);
}

void TContourDrawer::SetCutList(const TDrCutList& Value) {
  if (&Value == &FCutList) return;
  FCutList.Clear();
  FCutList.AddList(Value);
}

void TContourDrawer::SetButtList(const TDrButtList& Value) {
  if (&Value == &FButtList) return;
  FButtList.AddList(Value);
}

void TContourDrawer::Assign(const TCustomItemDrawer& Source) {
  const auto* src = dynamic_cast<const TContourDrawer*>(&Source);
  if (!src || src == this) return;
  SetContWithButts(*src->FContWithButts);
  SetContWithOutButts(*src->FContWithOutButts);
  SetAllHoles(src->FAllHoles);
  SetAllHolesNumbers(src->FAllHolesNumbers);
  SetCutList(src->FCutList);
  SetButtList(src->FButtList);
  FSizedBase = src->FSizedBase;
  FTextureOrientation = src->FTextureOrientation;
  FIsRotated = src->FIsRotated;
  FPanelLinesColor = src->FPanelLinesColor;
  FIsFrontSide = src->FIsFrontSide;
  FAdditionalData.Assign(src->FAdditionalData);
}

TBoundRect2P TContourDrawer::ContourGabarits() const {
  return BoundsOf(*FContWithButts);
}

TBoundRect2P TContourDrawer::ContourCropGabarits() const {
  return BoundsOf(*FContWithOutButts);
}

void TContourDrawer::GetFRGItems(TTableFGRDrawer& TableFGR, bool OnlyBlind) const {
  FillHolesFRGTable(FAllHoles, TableFGR, OnlyBlind);
}

void TContourDrawer::DrawAndSizesHoles() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  if (!set) return;
  const TCreateDrawingsParamsDrawing& d = set->Drawing();
  const TCreateDrawingsParamsDrawingAdvanced& adv = d.AdvParams();
  TDrillHoleList holes(false);
  THoleType::GetHolesType(FAllHoles, holes, THoleType::IsAnyHole);

  THoleDrawer drawer;
  FAdditionalData.ContourCenter = ContourGabarits().Center();
  drawer.SetData(&FAdditionalData);
  for (int32_t i = 0; i < holes.Count(); ++i) {
    const TDrilledHole* h = holes[i];
    // The settings' fastener filter marks the fastener's own hole.
    if (!IsHoleChecked(OwnHole(*h)) && !adv.FastFilter.DrawUnChecked()) continue;
    drawer.Clear();
    const int32_t index = static_cast<int32_t>(std::find(FAllHoles.begin(), FAllHoles.end(), h) - FAllHoles.begin());
    FAdditionalData.HoleAddrInTableCoord = index < FAllHolesNumbers.Count() ? FAllHolesNumbers[index] : nullptr;
    drawer.SetHole(h);
    drawer.Draw();
    drawer.DrawTo(DrBufer());
  }
  FAdditionalData.HoleAddrInTableCoord = nullptr;

  // The drawing object's fastener names; without one, those of the holes,
  // so that grouping by fastener does not lose every hole.
  std::vector<std::string> names;
  if (FAdditionalData.DrawingObj) {
    names = FAdditionalData.DrawingObj->FastNames();
  } else {
    for (const TDrilledHole* h : holes)
      if (h->Fastener()) names.push_back(h->Fastener()->Name());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
  }
  const std::vector<std::string>* fastNames = &names;
  auto addSizes = [this](TDrillHoleList& group) {
    for (TSizedGroup side : {sTop, sBottom, sRight, sLeft})
      if (FSizedBase.Contains(side)) FSizesList.GetSizesGroup(side)->AddSizeFromHoles(group);
  };
  switch (d.HoleGroupStyle) {
  case hgsFastener: GroupBy_Diam_Depth_Fast_Type(holes, addSizes, fastNames); break;
  case hgsHole: GroupBy_Diam_Depth_Type(holes, addSizes); break;
  default: {
    TDrillHoleList all(false);
    all.AddList(holes, false);
    addSizes(all);
    break;
  }
  }
  const THoleSpecznaksDraw texts = adv.HoleSpecznaksDraw;
  GroupBy_Diam_Depth_Fast_Type(
      holes,
      [&](TDrillHoleList& group) {
        const THoleDrillMode mode = group[0]->DrillMode();
        const bool blind = mode == hdmBlind, through = mode == hdmThrough;
        if ((texts == hsdBlind && blind) || (texts == hsdThrough && through) ||
            (texts == hsdBoth && (blind || through)))
          FTextedHolesList->AddHolesGroup(group);
      },
      fastNames);
}

void TContourDrawer::Draw() {
  TGprDat& g = Gpr();
  Clear();
  TCreateDrawingsParams* params = DrawingsParams();
  TCreateDrawingsParamsSet* set = params->ActiveSet();
  if (!set) return;
  const TCreateDrawingsParamsDrawing& d = set->Drawing();
  const TCreateDrawingsParamsDrawingAdvanced& adv = d.AdvParams();
  const bool blank = adv.ContourBlankType != cbtNotDraw;

  if (blank) {
    TBlockDrawing block(*this, TranslateStr("Контур заготовки"));
    if (block.Open()) {
      Add2DElemListToObl(DrBufer(), *FContWithOutButts, adv.ContourLineType, LineTypeColorValue);
      FBoundsWithOutButts = ExtremePoints(*DrBufer());
    }
  }
  {
    TBlockDrawing block(*this, TranslateStr("Контур детали"));
    if (block.Open()) {
      for (int32_t i = 0; i < FContWithButts->Count(); ++i) {
        TDrButtList bands;
        FButtList.GetElemButts(bands, i, true);
        const T2DElement& e = *FContWithButts->Objects(i);
        if (bands.Count() == 0) {
          AddElement(DrBufer(), e, 1, FPanelLinesColor, -1);
          continue;
        }
        double thickness = 0;
        for (int32_t k = 0; k < bands.Count(); ++k)
          thickness += bands[k]->Butt().Thickness();
        const uint16_t type = adv.ButtsLineType;
        const int32_t before = DrBufer()->Count();
        AddElement(DrBufer(), e, type, g.TablColor[type], std::fabs(thickness));
        // The element keeps the bands' thickness whatever its line type.
        for (int32_t k = before; k < DrBufer()->Count(); ++k)
          DrBufer()->Items(k)->tolst = std::fabs(thickness);
      }
      FBoundsWithButts = ExtremePoints(*DrBufer());
    }
  }
  FBoundsAll = Gabarits4P();

  if (adv.DrawSizesForArcCircle && blank) TSizeDrawer::DrawSizesContour(*FContWithOutButts, DrBufer());

  DrawAndSizesHoles();
  const TBoundRect4P& chainBounds = d.DrawFastOtKromki || !blank ? FBoundsWithButts : FBoundsWithOutButts;
  if (d.DrawFastSizes) DrawHolesSizes(FSizesList, FSizedBase, chainBounds, DrBufer(), FBoundsAll);
  if (adv.HoleSpecznaksDraw != hsdNone)
    DrawHolesCallouts(*FTextedHolesList, chainBounds, FSizedBase, FSizesList, DrBufer());

  if (d.GabaritSize != gsNone) {
    const TBoundRect4P& R = blank && d.GabaritSize == gsBlank ? FBoundsWithOutButts : FBoundsWithButts;
    const TSizedBase sides = FSizesList.GetGabSizesPos();
    TBoundRect4P A = FBoundsAll;
    A.Left.xp -= FSizesList.LeftList.GetAllSizeHeight(true, false);
    A.Right.xp += FSizesList.RightList.GetAllSizeHeight(true, true);
    A.Top.yp += FSizesList.TopList.GetAllSizeHeight(true, false);
    A.Bottom.yp -= FSizesList.BottomList.GetAllSizeHeight(true, true);
    TSizeDrawer::DrawLineRazmer(DrBufer(), R.Left, R.Right, {R.Right.xp, sides.Contains(sTop) ? A.Top.yp : A.Bottom.yp},
                                false);
    TSizeDrawer::DrawLineRazmer(DrBufer(), R.Bottom, R.Top, {sides.Contains(sRight) ? A.Right.xp : A.Left.xp, R.Top.yp},
                                false);
  }

  if (adv.ButtsDrawType != bdNone) {
    TButtHelperData data;
    data.Bounds = FBoundsWithButts;
    data.BoundsAll = FBoundsAll;
    data.AOblBufer = DrBufer();
    data.SizesList = &FSizesList;
    data.ForDrawing = adv.ButtsSPCPositionForDrawing;
    const bool withHidden = params->Mode() != dmDefault;
    for (int32_t i = 0; i < FContWithButts->Count(); ++i) {
      TDrButtList bands;
      FButtList.GetElemButts(bands, i, withHidden);
      if (bands.Count() > 0) TButtHelper::Draw(data, bands);
    }
  }

  for (const auto& cut : FCutList) {
    cut->Draw(FPanelLinesColor);
    cut->DrawTo(DrBufer());
  }

  if (adv.DrawTexturDirection && FTextureOrientation != ftoNone) {
    TTexturDirectionDrawer texture;
    texture.Rect = FBoundsAll;
    texture.TextureOrientation = FTextureOrientation;
    if (adv.DrawTexturDirectionNew)
      texture.DrawAsArrows();
    else
      texture.DrawAsSPC();
    texture.DrawTo(DrBufer());
  }

  if (params->Mode() == dmContourEditor && adv.DrawSideText && !FIsFrontSide) {
    const Pnt c = FBoundsAll.Center();
    TTextDrawer::DrawText(DrBufer(), TranslateStr("Перевернута"), T2DPoint{c.xp, c.yp}, g.ParRazRis.VysTxt, taCenter,
                          alClient);
  }
  CalcObjectsRects();
}

void TContourDrawer::TransformData(TSortAxis AMirrorAxis, double Angle) {
  const T2DMatrix m2 = TDrawingCalc::GetMirror2DMatrixNorm(AMirrorAxis, Angle);
  const TMatrix4 m3 = TDrawingCalc::GetMirror3DMatrix(AMirrorAxis, Angle);
  FContWithButts->Transform(m2);
  FContWithOutButts->Transform(m2);
  for (TDrilledHole* h : FAllHoles)
    if (h->Contour()) h->Contour()->Transform(m2);
  TDrawingCalc::TransformHoles(m3, FAllHoles);
  FCutList.Transform(m2, AMirrorAxis);
  FButtList.Transform(m2, AMirrorAxis);
  const bool mirror = AMirrorAxis != sNone;
  if (mirror) FIsFrontSide = !FIsFrontSide;

  const double a = TDrawingCalc::AngleNormalize(Angle);
  auto near = [a](double v) { return std::fabs(a - v) < 0.001; };
  if (near(Pi / 2) || near(3 * Pi / 2)) {
    FIsRotated = !FIsRotated;
    if (FTextureOrientation == ftoHorizontal)
      FTextureOrientation = ftoVertical;
    else if (FTextureOrientation == ftoVertical)
      FTextureOrientation = ftoHorizontal;
  }
  auto swap = [this](TSizedGroup from, TSizedGroup to) {
    if (!FSizedBase.Contains(from)) return false;
    FSizedBase.Exclude(from);
    FSizedBase.Include(to);
    return true;
  };
  if (AMirrorAxis == sAxisX) {
    if (!swap(sLeft, sRight)) swap(sRight, sLeft);
  } else if (AMirrorAxis == sAxisY) {
    if (!swap(sBottom, sTop)) swap(sTop, sBottom);
  }
  const int32_t steps = near(Pi / 2) ? 1 : near(Pi) ? 2 : near(3 * Pi / 2) ? 3 : 0;
  for (int32_t s = 0; s < steps; ++s) {
    TSizedBase turned;
    const std::pair<TSizedGroup, TSizedGroup> quarter[] = {
        {sLeft, sBottom}, {sBottom, sRight}, {sRight, sTop}, {sTop, sLeft}};
    for (const auto& [from, to] : quarter)
      if (FSizedBase.Contains(from)) turned.Include(to);
    FSizedBase = turned;
  }
}

TContourDrawers::TContourDrawers(bool AOwnObjects) : FOwnObjects(AOwnObjects) {
  if (!FOwnObjects) return;
  FLeftDrawer = new TContourDrawer();
  FRightDrawer = new TContourDrawer();
  FBottomDrawer = new TContourDrawer();
}

TContourDrawers::~TContourDrawers() {
  if (!FOwnObjects) return;
  delete FLeftDrawer;
  delete FRightDrawer;
  delete FBottomDrawer;
}

void TContourDrawers::Assign(const TCustomItemDrawer& Src) {
  const auto* src = dynamic_cast<const TContourDrawers*>(&Src);
  if (!src) throw EInvalidCast();
  if (src == this) return;
  auto one = [](TContourDrawer* to, const TContourDrawer* from) {
    if (to && from) to->Assign(*from);
  };
  one(FLeftDrawer, src->FLeftDrawer);
  one(FRightDrawer, src->FRightDrawer);
  one(FBottomDrawer, src->FBottomDrawer);
}

void TContourDrawers::Draw() {
  TCustomItemDrawer::Clear();
  for (const TContourDrawer* d : {FLeftDrawer, FRightDrawer, FBottomDrawer})
    if (d) d->DrawTo(DrBufer());
}

// ---------------------------------------------------------------------------
// Edge-band marks of a panel

TFurnPanelButtsDrawer::TFurnPanelButtsDrawer() = default;
TFurnPanelButtsDrawer::~TFurnPanelButtsDrawer() = default;

void TFurnPanelButtsDrawer::SetPanel(const TFurnPanel* Value) {
  FPanel = Value;
  FButtList.Clear();
  if (!FPanel || !FPanel->Contour()) return;
  const T2DElemList& contour = *FPanel->Contour();
  for (int32_t i = 0; i < contour.Count(); ++i) {
    TFurnButtList bands;
    GetPanelElemButts(*FPanel, bands, i, true);
    for (const TFurnButt* b : bands)
      FButtList.AddNew(*b, *contour.Objects(i));
  }
}

void TFurnPanelButtsDrawer::DrawButtsSpecznaks(TOblBufer* AOblBufer) {
  if (!FPanel || FButtList.Count() == 0 || !FPanel->Contour()) return;
  const T2DElemList& contour = *FPanel->Contour();
  T2DPoint lo, hi;
  contour.Gabarits(lo, hi);
  TButtHelperData data;
  data.Bounds = {{lo.x, lo.y}, {hi.x, hi.y}, {hi.x, hi.y}, {lo.x, lo.y}};
  data.BoundsAll = data.Bounds;
  data.AOblBufer = AOblBufer;
  data.SizesList = nullptr;
  data.ForDrawing = false;
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  if (!set) return;
  TButtDrawType& style = set->Drawing().AdvParams().ButtsDrawType;
  TGprGuard<TButtDrawType> full(style, bdFull);
  for (int32_t i = 0; i < contour.Count(); ++i) {
    TDrButtList bands;
    FButtList.GetElemButts(bands, i, true);
    if (bands.Count() > 0) TButtHelper::Draw(data, bands);
  }
}

double TFurnPanelButtsDrawer::GetDrawMstb() const {
  if (!FPanel || !FPanel->Contour()) return TMstbList::CalcMstbDrawing(0, 300);
  T2DPoint lo, hi;
  FPanel->Contour()->Gabarits(lo, hi);
  return TMstbList::CalcMstbDrawing(std::max(hi.x - lo.x, hi.y - lo.y), 300);
}

void TFurnPanelButtsDrawer::Transform(TSortAxis Axis, double AngR) {
  FButtList.Transform(TDrawingCalc::GetMirror2DMatrixNorm(Axis, AngR), Axis);
}

// ---------------------------------------------------------------------------
// The bent panel's end view

TPanelBentViewDrawer::TPanelBentViewDrawer() : FBentContour(std::make_unique<T2DElemList>()) {}
TPanelBentViewDrawer::~TPanelBentViewDrawer() = default;

void TPanelBentViewDrawer::Assign(const TCustomItemDrawer& Src) {
  TCustomItemDrawer::Assign(Src);
  if (const auto* src = dynamic_cast<const TPanelBentViewDrawer*>(&Src)) SetBentContour(*src->FBentContour);
}

void TPanelBentViewDrawer::SetBentContour(const T2DElemList& Value) {
  if (&Value == FBentContour.get()) return;
  FBentContour->Clear();
  FBentContour->AddList(Value, true);
}

void TPanelBentViewDrawer::Transform(TSortAxis Axis, double AngR) {
  const T2DMatrix m = TDrawingCalc::GetMirror2DMatrixNorm(Axis, AngR);
  for (int32_t i = 0; i < FBentContour->Count(); ++i) {
    T2DElement& e = *FBentContour->Objects(i);
    e.Transform(m);
    if (Axis != sNone) e.InvertDirection();
  }
}

void TPanelBentViewDrawer::Draw(const TFurnPanel& APanel) {
  TGprDat& g = Gpr();
  const std::string caption = TranslateStr("Вид гнутой панели");
  TBlockDrawing block(*this, caption);
  if (!block.Open()) return;
  const double s = APanel.BentDirection() == fpfBack ? -1 : 1;
  std::vector<std::unique_ptr<T2DElemList>> curves;
  auto offset = [&](double d) {
    auto c = std::make_unique<T2DElemList>();
    c->AddList(*FBentContour, true);
    if (d != 0) TDrawingCalc::EkvidistContour(*c, d);
    curves.push_back(std::move(c));
    return curves.back().get();
  };
  const T2DElemList* inner = offset(0);
  const T2DElemList* outer = offset(s * APanel.Thickness());
  double dBack = 0, dFront = s * APanel.Thickness();
  if (const TFurnPlasticList* plastics = APanel.Plastics())
    for (int32_t i = 0; i < plastics->Count(); ++i) {
      const TFurnPlastic& p = *plastics->Plastics(i);
      const double layer = p.Thickness() + APanel.InterlayerThickness();
      if (p.Side() == fpfBack) {
        dBack -= s * layer;
        inner = offset(dBack);
      } else {
        dFront += s * layer;
        outer = offset(dFront);
      }
    }
  auto closing = std::make_unique<T2DElemList>();
  if (inner->Count() > 0 && outer->Count() > 0) {
    const T2DPoint A = ElementEndPoint(*inner->Objects(0), true);
    const T2DPoint B = ElementEndPoint(*inner->Objects(inner->Count() - 1), false);
    T2DPoint C = ElementEndPoint(*outer->Objects(0), true);
    T2DPoint D = ElementEndPoint(*outer->Objects(outer->Count() - 1), false);
    if (Distance(D, A) < Distance(C, A)) std::swap(C, D);
    closing->AddLine(A.x, A.y, C.x, C.y);
    closing->AddLine(B.x, B.y, D.x, D.y);
  }
  const uint32_t color = TDrawingObjHelper::ObjColor(&APanel);
  for (const auto& c : curves)
    Add2DElemListToObl(DrBufer(), *c, 1, color);
  Add2DElemListToObl(DrBufer(), *closing, 1, color);
  TSizeDrawer::DrawSizesContour(*FBentContour, DrBufer());
  const TBoundRect2P r = Gabarits();
  TTextDrawer::DrawText(DrBufer(), caption, T2DPoint{r.Center().xp, r.TopRight.yp + 3 / g.TekMstb}, g.ParRazRis.VysTxt,
                        taCenter, alBottom);
}

// ---------------------------------------------------------------------------
// Texture direction

void TTexturDirectionDrawer::DrawAsArrows() {
  TBlockDrawing block(*this, TranslateStr("Направление текстуры"));
  if (!block.Open()) return;
  const double W = Rect.Width(), H = Rect.Height();
  const Pnt c = Rect.Center();
  const TPColor grey{0x808080, false};
  auto arrow = [this, &grey](const Pnt& a, const Pnt& b) { NewLin(DrBufer(), grey, 2, 1, 1, -1, LIN::Of(a, b)); };
  if (TextureOrientation == ftoHorizontal) {
    const double x1 = Rect.Left.xp + W / 3, x2 = Rect.Right.xp - W / 3;
    arrow({x1, c.yp + H / 10}, {x2, c.yp + H / 10});
    arrow({x1, c.yp - H / 10}, {x2, c.yp - H / 10});
  } else if (TextureOrientation == ftoVertical) {
    const double y1 = Rect.Bottom.yp + H / 3, y2 = Rect.Top.yp - H / 3;
    arrow({c.xp + W / 10, y1}, {c.xp + W / 10, y2});
    arrow({c.xp - W / 10, y1}, {c.xp - W / 10, y2});
  }
}

void TTexturDirectionDrawer::DrawAsSPC() {
  TGprDat& g = Gpr();
  const double w = Rect.Width() / 3, h = Rect.Height() / 3;
  Pnt P1, P2;
  if (TextureOrientation == ftoHorizontal) {
    P1 = {Rect.Left.xp + w / 2, Rect.Bottom.yp + h};
    P2 = {P1.xp + w, P1.yp};
  } else if (TextureOrientation == ftoVertical) {
    P2 = {Rect.Left.xp + w, Rect.Top.yp - h / 2};
    P1 = {P2.xp, P2.yp - h};
  } else {
    return;
  }
  const std::string text = TranslateStr("Направление текстуры");
  TGprGuard<TOblBufer*> structur(g.TekStructur, g.TekStructur);
  g.TipRazm = 1;
  g.PodtipRazm = 0;
  g.PdopRazm = 0;
  RazmerState().RazmParal = false;
  g.TekParRaz.Kwalitet.clear();
  g.TekParRaz.polka = false;
  TRazmer* R = NewRazmer(DrBufer());
  if (!R) return;
  // The dimension line is the arrow: the line position is the second point.
  RazmPnts()[1] = P1;
  RazmPnts()[2] = P2;
  RazmPnts()[3] = P2;
  BuildLineRazmer(true, 0, 2, 2);
  Primitiv& t1 = RazmTxt1();
  Primitiv& t2 = RazmTxt2();
  t1.tt.txt = text;
  t2.tt.txt.clear();
  t1.MIN = GetTextLength(g.ParRazRis.NaklSim, text, 1, g.ParRazRis.VysTxt);
  t2.MIN = 0;
  const LIN& L = RazmPrim().L;
  const Pnt M{(L.xl1 + L.xl2) / 2, (L.yl1 + L.yl2) / 2};
  const double d = 20 / g.TekMstb;
  const Pnt S{M.xp + d * std::cos(Pi / 4), M.yp + d * std::sin(Pi / 4)};
  RazmPnts()[5] = S;
  RazmPnts()[6] = Pnt{S.xp + 10, S.yp};
  BuildRazmerPolka(1, false, true);
  // No value: the inscription is the text alone, also when it is rebuilt.
  SetParamRazmer(R, 1, 0, false, -1, 0, "", 0, 0, 0, text, "", "");
  R->gde_nadp = 2;
  R->podtip = 0;
  R->paral = false;
}

} // namespace orv
