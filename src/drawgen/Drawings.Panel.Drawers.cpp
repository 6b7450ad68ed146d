/*
 * Turns panel data into 2D primitives: edge-band marks, the layered end view of a bent panel, and
 * the texture direction of a face. The band drawer works in two steps, since SetPanel fills the
 * band list that Transform and DrawButtsSpecznaks then use. The bent view is likewise drawn from a
 * profile that has to be set beforehand. Drawing relies on the shared state behind Gpr(), whose
 * current structure is put back by guards, and the two views that draw into named blocks redirect
 * the drawer's buffer for the length of a scope.
 */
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
#include "drawgen/Drawings.Drawers.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.Params.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "geometry/GeomAlgorithm2d.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;

// Draws into a new block of the drawer's buffer until the scope ends;
// TekStructur comes back too.
class TBlockDrawing {
public:
  // The guard is given the current value, so it changes nothing on entry and only remembers what
  // to restore. It must be built before NewBlock runs, because TekStructur is read afterwards as
  // the new block's buffer.
  TBlockDrawing(TCustomItemDrawer& drawer, const std::string& heading)
      : FDrawer(drawer), FStructur(Gpr().TekStructur, Gpr().TekStructur) {
    FBlock = NewBlock(drawer.DrBufer(), heading, false);
    if (FBlock) drawer.SetDrBufer(Gpr().TekStructur);
  }
  ~TBlockDrawing() {
    // Runs only when the constructor redirected the buffer, so the two calls stay paired. The
    // guard member is destroyed after this body, so TekStructur is restored last.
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

double Distance(const T2DPoint& a, const T2DPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// ---------------------------------------------------------------------------
// Edge-band marks of a panel

TFurnPanelButtsDrawer::TFurnPanelButtsDrawer() = default;
TFurnPanelButtsDrawer::~TFurnPanelButtsDrawer() = default;

void TFurnPanelButtsDrawer::SetPanel(const TFurnPanel* Value) {
  FPanel = Value;
  // Cleared before the checks, so a null panel or one without a contour leaves an empty list, not
  // the previous panel's bands. Setting a panel again also discards earlier transforms.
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
  // Two opposite corners of the box stand in for four extreme points: a 600 by 400 contour at the
  // origin gives (0,0), (600,400), (600,400), (0,0).
  data.Bounds = {{lo.x, lo.y}, {hi.x, hi.y}, {hi.x, hi.y}, {lo.x, lo.y}};
  data.BoundsAll = data.Bounds;
  data.AOblBufer = AOblBufer;
  data.SizesList = nullptr;
  data.ForDrawing = false;
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  if (!set) return;
  TButtDrawType& style = set->Drawing().AdvParams().ButtsDrawType;
  // The style is a reference into the active parameter set, so the change is visible to other
  // readers until the guard ends. It has to outlive the loop below.
  TGprGuard<TButtDrawType> full(style, bdFull);
  for (int32_t i = 0; i < contour.Count(); ++i) {
    TDrButtList bands;
    FButtList.GetElemButts(bands, i, true);
    if (bands.Count() > 0) TButtHelper::Draw(data, bands);
  }
}

double TFurnPanelButtsDrawer::GetDrawMstb() const {
  // With no panel or contour the larger side counts as 0, so the scale calculation still gets an
  // argument.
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
  // A source of another drawer type passes on only its base part; the profile already held here
  // stays.
  if (const auto* src = dynamic_cast<const TPanelBentViewDrawer*>(&Src)) SetBentContour(*src->FBentContour);
}

void TPanelBentViewDrawer::SetBentContour(const T2DElemList& Value) {
  // Without this check, passing the drawer's own list would clear it before it could be copied.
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
  // The sign selects the side of the profile on which the thickness grows; every later offset is
  // multiplied by it.
  const double s = APanel.BentDirection() == fpfBack ? -1 : 1;
  std::vector<std::unique_ptr<T2DElemList>> curves;
  // Each call offsets a fresh copy of the profile, so distances count from the profile and not
  // from the previous curve. The lists are held by pointer, so the returned addresses stay valid
  // while the vector grows.
  auto offset = [&](double d) {
    auto c = std::make_unique<T2DElemList>();
    c->AddList(*FBentContour, true);
    if (d != 0) TDrawingCalc::EkvidistContour(*c, d);
    curves.push_back(std::move(c));
    return curves.back().get();
  };
  const T2DElemList* inner = offset(0);
  const T2DElemList* outer = offset(s * APanel.Thickness());
  // Running distances of the outermost layer on each side. With s = 1, thickness 16, and one
  // facing of 1 with an interlayer of 0.2 on each side, dFront goes from 16 to 17.2 and dBack from
  // 0 to -1.2. With s = -1 all the signs flip.
  double dBack = 0, dFront = s * APanel.Thickness();
  if (const TFurnPlasticList* plastics = APanel.Plastics())
    for (int32_t i = 0; i < plastics->Count(); ++i) {
      const TFurnPlastic& p = *plastics->Plastics(i);
      const double layer = p.Thickness() + APanel.InterlayerThickness();
      // Any side other than fpfBack is stacked on the front. Facings are taken in list order, so
      // that order decides which lies further out.
      if (p.Side() == fpfBack) {
        dBack -= s * layer;
        inner = offset(dBack);
      } else {
        dFront += s * layer;
        outer = offset(dFront);
      }
    }
  auto closing = std::make_unique<T2DElemList>();
  // By now inner and outer are the last curves added on their sides, so the closing lines span all
  // the layers. The count check protects the access to the first and last elements.
  if (inner->Count() > 0 && outer->Count() > 0) {
    const T2DPoint A = ElementEndPoint(*inner->Objects(0), true);
    const T2DPoint B = ElementEndPoint(*inner->Objects(inner->Count() - 1), false);
    T2DPoint C = ElementEndPoint(*outer->Objects(0), true);
    T2DPoint D = ElementEndPoint(*outer->Objects(outer->Count() - 1), false);
    // Pairs each end of the inner curve with the nearer end of the outer one; if the outer curve
    // runs the opposite way, the closing lines would otherwise cross the section.
    if (Distance(D, A) < Distance(C, A)) std::swap(C, D);
    closing->AddLine(A.x, A.y, C.x, C.y);
    closing->AddLine(B.x, B.y, D.x, D.y);
  }
  const uint32_t color = TDrawingObjHelper::ObjColor(&APanel);
  // Draws every curve collected, so the boundaries between layers show as well as the outermost
  // two.
  for (const auto& c : curves)
    Add2DElemListToObl(DrBufer(), *c, 1, color);
  Add2DElemListToObl(DrBufer(), *closing, 1, color);
  TSizeDrawer::DrawSizesContour(*FBentContour, DrBufer());
  // The caption is centred over the bounds, 3 paper units above their top: at a scale of 0.1 that
  // is 30 drawing units.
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
  // On a 600 by 300 face at the origin, the horizontal arrows run from x = 200 to x = 400 at y =
  // 180 and y = 120.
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
  // On a 600 by 300 face at the origin, the horizontal line runs from (100,100) to (300,100) and
  // the vertical one from (200,150) to (200,250), both off centre.
  if (TextureOrientation == ftoHorizontal) {
    P1 = {Rect.Left.xp + w / 2, Rect.Bottom.yp + h};
    P2 = {P1.xp + w, P1.yp};
  } else if (TextureOrientation == ftoVertical) {
    P2 = {Rect.Left.xp + w, Rect.Top.yp - h / 2};
    P1 = {P2.xp, P2.yp - h};
  } else {
    // Leaves before any shared dimension setting is touched, so a face without a direction has no
    // effect.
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
  // The first text gets its measured width; the second is emptied and given zero width, so the
  // inscription is the only text.
  t1.MIN = GetTextLength(g.ParRazRis.NaklSim, text, 1, g.ParRazRis.VysTxt);
  t2.MIN = 0;
  const LIN& L = RazmPrim().L;
  const Pnt M{(L.xl1 + L.xl2) / 2, (L.yl1 + L.yl2) / 2};
  // The shelf starts 20 paper units from the middle of the built line, at 45 degrees up and to the
  // right. At a scale of 0.1 this is 200 drawing units, about 141.4 along each axis.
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
