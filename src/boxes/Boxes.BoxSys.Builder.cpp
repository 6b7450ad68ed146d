// The builder of metal drawer systems.
#include <algorithm>
#include <cmath>
#include <memory>

#include "base/Localization.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Classes.Routines.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/Boxes.Params.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFasteners.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Lists.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

constexpr double SizeTolerance = 0.001;
constexpr double HalfPi = 1.5707963267948966;
constexpr TColor BottomColor = 0x0080FF;
constexpr TColor PanelColor = 0x004080;
constexpr TColor FixingColor = 0x606060;
constexpr TColor SideColor = 0x808080;

// The helper needs neither parameters nor an owner here: for an axis other than bNone,
// TransformFast only sets the rotation matrix and returns before it reads a panel.
void Turn(TFastener* fast, TBoxAxis axis) {
  TBoxSetupFasteners worker(nullptr, nullptr);
  worker.TransformFast(fast, axis);
}

// The point is global and is stored in the owner's coordinates, so the owner has to be set first;
// without one it is stored unchanged.
void PlaceGlobal(TObject3D* obj, const TVector3d& at) {
  obj->SetPosition(obj->Owner() ? obj->Owner()->GlobalToObject(at) : at);
}

// A closed polygon of lines through the points in order.
std::unique_ptr<T2DElemList> Polygon(std::initializer_list<T2DPoint> points) {
  auto list = std::make_unique<T2DElemList>();
  const std::vector<T2DPoint> p(points);
  for (size_t i = 0; i < p.size(); ++i)
    list->AddLine(p[i], p[(i + 1) % p.size()]);
  return list;
}

// Sorts the corners, so callers may pass negative sizes: Rectangle(0, 0, -16, 84) spans x from -16
// to 0.
std::unique_ptr<T2DElemList> Rectangle(double x1, double y1, double x2, double y2) {
  auto list = std::make_unique<T2DElemList>();
  list->AddRectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  return list;
}

TRange3d Narrowed(TRange3d r, double each) {
  r.Min.x += each;
  r.Max.x -= each;
  return r;
}

} // namespace

// Null when the parameters are of another kind. Make and GetBoxGab test for that; the other
// callers here dereference the result at once.
TBoxParamsSys* TFurnBoxSys::Params() const {
  return dynamic_cast<TBoxParamsSys*>(ParamsBase());
}

bool TFurnBoxSys::Falsity() const {
  return Params()->FFacadeType == bsftFalsity;
}
bool TFurnBoxSys::FrontDSP() const {
  return SetupParams()->FMaterials->FSysBoxFrontPanelDSP;
}
bool TFurnBoxSys::BackDSP() const {
  return SetupParams()->FMaterials->FSysBoxBackPanelDSP;
}
double TFurnBoxSys::FrontThickness() {
  return GetThickness(bpkFront, !FrontDSP());
}
double TFurnBoxSys::BackThickness() {
  return GetThickness(bpkBack, !BackDSP());
}

// BackTop counts only for a chipboard back. The box range, bottom, back and sides all branch on
// this answer, so their positions fit only while they share it.
bool TFurnBoxSys::IsBackOnBottom() const {
  return BackDSP() && Params()->FBackTop;
}

// With a facade instead of a false front, the allowances are those of a chipboard false front; the
// other pair is for a false front of profile. A rail length of 500 and an allowance of 10 give
// 490.
double TFurnBoxSys::GetBoxDepth() const {
  const TBoxParamsSys& p = *Params();
  double minus;
  if (Falsity() && !FrontDSP())
    minus = BackDSP() ? p.FMinusFalsityNotDSPBackDSP : p.FMinusFalsityNotDSPBackNotDSP;
  else
    minus = BackDSP() ? p.FMinusFalsityDSPBackDSP : p.FMinusFalsityDSPBackNotDSP;
  return p.BoxWidthList().FCurrentWidth - minus;
}

// Static, so it needs no drawer object; 0 for another kind of parameters or without a setup. A
// chipboard back of 84, a chipboard false front of 120 and sides of 100 give 120.
double TFurnBoxSys::GetBoxHeight(const TBoxParamsCustom* params, const TBoxesSetupParams* setupParams) {
  auto* p = dynamic_cast<const TBoxParamsSys*>(params);
  if (!p || !setupParams) return 0;
  const TBoxesSetupParamsMaterials& m = *setupParams->FMaterials;
  double h = m.FSysBoxBackPanelDSP ? p->FBackHeight : m.FPanelBack->FPogonMat->FWidth;
  if (p->FFacadeType == bsftFalsity)
    h = std::max(h, m.FSysBoxFrontPanelDSP ? p->FFalsityHeight : m.FPanelFront->FPogonMat->FWidth);
  return std::max(h, p->FSideHeight);
}

double TFurnBoxSys::GetSysHeight() {
  const TBoxParamsSys& p = *Params();
  double h = p.FBackHeight;
  if (IsBackOnBottom()) h += GetThickness(bpkBottom, false);
  if (Falsity()) h = std::max(h, p.FFalsityHeight);
  return std::max(h, p.FSideHeight);
}

// Only y and z change here; x stays as in FGabs, and the steps for bottom, back, front and sides
// narrow it by their own width differences.
TRange3d TFurnBoxSys::GetBoxGab() {
  TRange3d r = FGabs;
  if (!Params() || !SetupParams()) return r;
  const TBoxParamsSys& p = *Params();
  TBoxesSetupParams& setup = *SetupParams();
  // An inset facade takes up depth of its own, so the box front moves back by FInsBack and by the
  // facade's depth; a false front belongs to the box and costs only FInsBack.
  if (setup.FFacade->FSetupType == bfstInsertFacade) {
    r.Max.z -= setup.FFacade->FInsBack;
    if (!Falsity()) {
      const TRange3d f = GetFacadeGab();
      r.Max.z -= f.Max.z - f.Min.z;
    }
  }
  // The rear is measured from the front, so Max.z has to be final by now. Front and back of 16,
  // both with an inset of 6, and a depth of 490 put Min.z 510 behind Max.z.
  r.Min.z = r.Max.z;
  if (Falsity()) r.Min.z = r.Min.z - FrontThickness() + p.FBottomInsertFrontPanel;
  r.Min.z -= GetBoxDepth();
  if (!IsBackOnBottom()) r.Min.z = r.Min.z + p.FBottomInsertBackPanel - BackThickness();
  if (!Falsity()) {
    if (setup.FBox->FMiddleFacade) {
      const double h = GetSysHeight();
      r.Min.y += (FGabs.Max.y - FGabs.Min.y - h) / 2;
      r.Max.y = r.Min.y + h;
    } else {
      const TBoxesSetupParamsBoxOffsets* off = setup.FBox->FOffsets;
      r.Min.y += off ? off->FZ5 : SelectBoxOffsets(&p, setup).FZ5;
    }
  }
  return r;
}

bool TFurnBoxSys::FindErrors() {
  return TFurnBoxCustom::FindErrors();
}

// The bottom is GetBoxDepth long in both cases: under a standing back Min.z of the range is
// already at that distance, otherwise the back's share behind the bottom has to be left out.
void TFurnBoxSys::MakeBottom(const TRange3d& R) {
  const TBoxParamsSys& p = *Params();
  TBoxesSetupParams& setup = *SetupParams();
  TRange3d B = Narrowed(R, p.FBottomWidthMinus / 2);
  if (Falsity()) B.Max.z = B.Max.z - FrontThickness() + p.FBottomInsertFrontPanel;
  if (!IsBackOnBottom()) B.Min.z = B.Max.z - GetBoxDepth();
  FPanelBottom = CreatePanelXZ(bpkBottom, B.Max.x - B.Min.x, B.Max.z - B.Min.z);
  FPanelBottom->SetPosition(B.Min);
  FPanelBottom->SetName(setup.FNamesSys->FPanelBottom);
  FPanelBottom->SetColor(BottomColor);
  AddPanelButts(FPanelBottom, setup.FMaterials->FPanelBottom->FButtMaterial.Get(), false,
                IsBackOnBottom() ? 0x10u : 0u);
}

// The point at is the strip's outer lower corner and w a signed width: left strips grow to the
// right, right strips with a negative w to the left. The quarter turn makes length the height.
void TFurnBoxSys::MakeFixing(TAsmKit* kit, const std::string& name, double w, double thick, double length,
                             const TVector3d& at) {
  TFurnAsm* fixing = CreateAsm(kit, kit->Name() + " " + name);
  TExtrusionBody* body = CreateExtrusion(fixing, fixing->Name());
  body->SetContour(Rectangle(0, 0, w, -thick));
  body->SetThickness(length);
  body->SetName(fixing->Name());
  body->RotateX(-HalfPi);
  body->SetPosition(at);
  body->SetColor(FixingColor);
}

// A profile back gets both a panel and an extrusion. PlaceHoles still needs the panel for its
// position and contour, and Make deletes it later.
void TFurnBoxSys::MakeBack(const TRange3d& R, TAsmKit* kit) {
  const TBoxParamsSys& p = *Params();
  TBoxesSetupParams& setup = *SetupParams();
  const double bottomT = GetThickness(bpkBottom, false);
  const TBoxMaterialCustom& linear = *setup.FMaterials->FPanelBack->FPogonMat;
  TRange3d K = Narrowed(R, p.FBackWidthMinus / 2);
  // Min.y is raised before Max.y is derived from it: a chipboard back of 84 on a bottom of 16 runs
  // from 16 to 84, so BackHeight includes the bottom.
  if (IsBackOnBottom()) K.Min.y += bottomT;
  K.Max.y = K.Min.y + (BackDSP() ? p.FBackHeight - (IsBackOnBottom() ? bottomT : 0) : linear.FWidth);
  FPanelBack = CreatePanel(bpkBack, K.Max.x - K.Min.x, K.Max.y - K.Min.y);
  FPanelBack->SetThickness(BackThickness());
  FPanelBack->SetPosition(K.Min);
  FPanelBack->SetName(setup.FNamesSys->FPanelBack);
  FPanelBack->SetColor(PanelColor);
  AddPanelButts(FPanelBack, setup.FMaterials->FPanelBack->FButtMaterial.Get(), false,
                IsBackOnBottom() ? 0x10u : 0x10u | 0x20u);
  if (!BackDSP()) {
    const double t = linear.FThickness, w = linear.FWidth, ins = p.FBottomInsertBackPanel;
    FExtrBack = CreateExtrusion(FOwner, linear.FMaterialName);
    // An inset above the profile thickness leaves a section that starts on top of the bottom;
    // otherwise it is notched for the bottom's edge. With t 16, an inset of 6 and a bottom of 16,
    // the notch spans x from -16 to -10 and y from 0 to 16.
    if (std::fabs(ins) >= SizeTolerance && !IsBackOnBottom()) {
      if (ins > t)
        FExtrBack->SetContour(Rectangle(0, bottomT, -t, w));
      else
        FExtrBack->SetContour(Polygon({{ins - t, 0}, {0, 0}, {0, w}, {-t, w}, {-t, bottomT}, {ins - t, bottomT}}));
    } else {
      FExtrBack->SetContour(Rectangle(0, 0, -t, w));
    }
    FExtrBack->SetThickness(K.Max.x - K.Min.x);
    FExtrBack->SetName(setup.FNamesSys->FPanelBack);
    FExtrBack->RotateY(HalfPi);
    FExtrBack->SetPosition(K.Min);
    FExtrBack->SetColor(PanelColor);
  }
  // Strips are needed only where the back is narrower than the bottom; equal differences, as in a
  // new drawer, give none.
  if (p.FBackWidthMinus > p.FBottomWidthMinus) {
    const double h = p.FSideHeight - (IsBackOnBottom() ? bottomT : 0);
    double w;
    if (IsBackOnBottom()) {
      w = (p.FBackWidthMinus - p.FBottomWidthMinus) / 2;
      K.Min.x -= w;
      K.Max.x += w;
    } else {
      // Here the strip also covers the end of the metal side, so it starts at the side's outer
      // face. Differences of 95 and 75 give a start of 18.75 and a width of 28.75, up to the
      // back's edge at 47.5.
      K.Min.x = R.Min.x + p.FBottomWidthMinus / 4;
      K.Max.x = R.Max.x - p.FBottomWidthMinus / 4;
      w = (p.FBackWidthMinus - p.FBottomWidthMinus / 2) / 2;
    }
    const double bt = BackThickness();
    MakeFixing(kit, setup.FNamesSys->FFixBackLeft, w, bt, h, K.Min);
    MakeFixing(kit, setup.FNamesSys->FFixBackRight, -w, bt, h, {K.Max.x, K.Min.y, K.Min.z});
  }
}

void TFurnBoxSys::MakeFront(const TRange3d& R, TAsmKit* kit) {
  const TBoxParamsSys& p = *Params();
  TBoxesSetupParams& setup = *SetupParams();
  const double bottomT = GetThickness(bpkBottom, false);
  const TBoxMaterialCustom& linear = *setup.FMaterials->FPanelFront->FPogonMat;
  TRange3d F = Narrowed(R, p.FFalsityWidthMinus / 2);
  F.Max.y = F.Min.y + (FrontDSP() ? p.FFalsityHeight : linear.FWidth);
  const double ft = FrontThickness();
  FPanelFront = CreatePanel(bpkFront, F.Max.x - F.Min.x, F.Max.y - F.Min.y);
  FPanelFront->SetThickness(ft);
  FPanelFront->SetName(setup.FNamesSys->FPanelFront);
  FPanelFront->SetColor(PanelColor);
  FPanelFront->SetPosition({F.Min.x, F.Min.y, F.Max.z - ft});
  AddPanelButts(FPanelFront, setup.FMaterials->FPanelSide->FButtMaterial.Get(), true, 0x20u | 0x10u);
  if (!FrontDSP()) {
    const double t = linear.FThickness, w = linear.FWidth, ins = p.FBottomInsertFrontPanel;
    FExtrFront = CreateExtrusion(FOwner, linear.FMaterialName);
    // Mirrored against the section of the back, as the bottom now comes from the side of x 0: with
    // an inset of 6 the part from -6 to 0 starts above the bottom.
    if (std::fabs(ins) >= SizeTolerance) {
      if (ins > t)
        FExtrFront->SetContour(Rectangle(0, bottomT, -t, w));
      else
        FExtrFront->SetContour(Polygon({{-t, 0}, {-ins, 0}, {-ins, bottomT}, {0, bottomT}, {0, w}, {-t, w}}));
    } else {
      FExtrFront->SetContour(Rectangle(0, 0, -t, w));
    }
    FExtrFront->SetThickness(F.Max.x - F.Min.x);
    FExtrFront->SetName(setup.FNamesSys->FPanelFront);
    FExtrFront->RotateY(HalfPi);
    FExtrFront->SetPosition({F.Min.x, F.Min.y, F.Max.z - t});
    FExtrFront->SetColor(PanelColor);
  }
  // Laid out like the strips of a back behind the bottom's end; z comes from the panel, which
  // still exists here for a profile front.
  if (p.FFalsityWidthMinus > p.FBottomWidthMinus) {
    F.Min.x = R.Min.x + p.FBottomWidthMinus / 4;
    F.Max.x = R.Max.x - p.FBottomWidthMinus / 4;
    const double w = (p.FFalsityWidthMinus - p.FBottomWidthMinus / 2) / 2;
    const double z = FPanelFront->Position().z;
    MakeFixing(kit, setup.FNamesSys->FFixFrontLeft, w, ft, p.FSideHeight, {F.Min.x, F.Min.y, z});
    MakeFixing(kit, setup.FNamesSys->FFixFrontRight, -w, ft, p.FSideHeight, {F.Max.x, F.Min.y, z});
  }
}

// The sides have the bottom's length and stand outside its edges. A width difference of 75 makes
// each 18.75 thick and leaves another 18.75 up to the range, where the rail goes.
void TFurnBoxSys::MakeSides(const TRange3d& R, TAsmKit* kit) {
  const TBoxParamsSys& p = *Params();
  TBoxesSetupParams& setup = *SetupParams();
  TRange3d S = Narrowed(R, p.FBottomWidthMinus / 2);
  if (Falsity()) S.Max.z = S.Max.z - FrontThickness() + p.FBottomInsertFrontPanel;
  if (!IsBackOnBottom()) S.Min.z = S.Max.z - GetBoxDepth();
  const double q = p.FBottomWidthMinus / 4;
  auto side = [&](const std::string& name, double dx, const TVector3d& at) {
    TFurnAsm* assembly = CreateAsm(kit, kit->Name() + " " + name);
    TExtrusionBody* body = CreateExtrusion(assembly, assembly->Name());
    body->SetContour(Rectangle(0, 0, dx, p.FSideHeight));
    body->SetThickness(S.Max.z - S.Min.z);
    body->SetName(assembly->Name());
    body->SetPosition(at);
    body->SetColor(SideColor);
  };
  side(setup.FNamesSys->FPanelLeft, -q, S.Min);
  side(setup.FNamesSys->FPanelRight, q, {S.Max.x, S.Min.y, S.Min.z});
}

void TFurnBoxSys::PlaceHoles() {
  TBoxParamsSys& p = *Params();
  // Two mirrored fasteners per hole; v runs from the base by each hole's y.
  auto place = [&](TBoxPanelHoleList& holes, double thick, TBoxAxis axis, double v, double dir,
                   const std::function<void(TObject3D*, double x, double v, bool mirrored)>& at) {
    for (int32_t i = 0; i < holes.Count(); ++i) {
      THoleFastener* templ = holes.Items(i).Hole();
      if (!templ) continue;
      TFastener* fast = CreateFast(templ, thick, thick);
      if (!fast) continue;
      Turn(fast, axis);
      // Each y is a distance from the previous hole: values of 20 and 32 give v 20 and 52. An
      // entry skipped above adds nothing.
      v += dir * templ->y;
      at(fast, templ->x, v, false);
      // Cloned after the turn, so the copy has the rotation too. Its owner is set before at is
      // called because PlaceGlobal converts into the owner's coordinates.
      TObject3D* copy = fast->Clone().release();
      copy->SetOwner(fast->Owner());
      at(copy, templ->x, v, true);
    }
  };
  // The mirrored hole is measured from the right edge: on a panel 425 wide, an x of 10 gives 10
  // and 415 from the left.
  auto onPanel = [&](TFurnPanel* panel, TBoxPanelHoleList& holes, bool fromTop) {
    if (!panel) return;
    const TVector3d P = panel->Position();
    T2DPoint min{0, 0}, max{0, 0};
    panel->Contour()->Gabarits(min, max);
    const double gx = max.x - min.x, gy = max.y - min.y;
    const double z = P.z + panel->LowZ();
    place(holes, panel->Thickness(), bAxisZ, fromTop ? P.y + gy : P.y, fromTop ? -1 : 1,
          [&](TObject3D* f, double x, double v, bool mirrored) {
            PlaceGlobal(f, {mirrored ? P.x + gx - x : P.x + x, v, z});
          });
  };
  onPanel(FPanelBack, p.HoleListBack(), p.FHolesBackBaseTop);
  if (Falsity()) {
    onPanel(FPanelFront, p.HoleListFront(), p.FHolesFrontBaseTop);
  } else if (FPanelFacade) {
    // Holes in a facade are laid out from the box range, so the facade's own outline doesn't shift
    // them.
    const TRange3d R = GetBoxGab();
    const double z = R.Max.z - FPanelFacade->LowZ();
    place(p.HoleListFront(), FPanelFacade->Thickness(), bAxisZ, p.FHolesFrontBaseTop ? R.Max.y : R.Min.y,
          p.FHolesFrontBaseTop ? -1 : 1, [&](TObject3D* f, double x, double v, bool mirrored) {
            PlaceGlobal(f, {mirrored ? R.Max.x - x : R.Min.x + x, v, z});
          });
  }
  if (FPanelBottom) {
    const TVector3d P = FPanelBottom->Position();
    T2DPoint min{0, 0}, max{0, 0};
    FPanelBottom->Contour()->Gabarits(min, max);
    const double gx = max.x - min.x, gy = max.y - min.y;
    const double y = P.y + FPanelBottom->LowZ();
    // This panel lies flat, so its contour's y runs along the depth: holes count from the front
    // edge backwards, and v becomes z.
    place(p.HoleListBottom(), FPanelBottom->Thickness(), bAxisY, P.z + gy, -1,
          [&](TObject3D* f, double x, double v, bool mirrored) {
            PlaceGlobal(f, {mirrored ? P.x + gx - x : P.x + x, y, v});
          });
  }
}

// One box range is shared by all steps so that the parts meet. A stop returns false with the parts
// made so far left in place.
bool TFurnBoxSys::Make() {
  if (!Params() || !SetupParams()) throw EInvalidOperation(TranslateStr("Не заданы параметры ящика"));
  TBoxParamsSys& p = *Params();
  bool cancel = false;
  auto report = [&](double percent, const char* text) {
    DoProgress(percent, cancel, TranslateStr(text));
    return !cancel;
  };
  const TRange3d R = GetBoxGab();
  if (!report(0, "Создание дна ящика")) return false;
  MakeBottom(R);
  TAsmKit* kit = CreateAsmKit(FOwner, p.BoxWidthList().ActiveItem().FMaterial->FMaterialName);
  if (!report(10, "Создание задней стенки")) return false;
  MakeBack(R, kit);
  if (!report(20, "Создание фасада")) return false;
  if (Falsity())
    MakeFront(R, kit);
  else
    MakeFacade();
  if (!report(30, "Создание боковых панелей")) return false;
  MakeSides(R, kit);
  if (FOwner) FOwner->Build();
  if (!Falsity()) {
    if (!report(40, "Создание ручек")) return false;
    if (FPanelFacade) MakeHandles(FPanelFacade, true, 0);
  }
  if (!report(50, "Расстановка крепежа")) return false;
  PlaceHoles();
  if (!report(85, "Создание направляющих")) return false;
  MakeGuideRails(Narrowed(R, p.FBottomWidthMinus / 4), kit, false);
  // Only the extrusions stay for profiles. This must follow PlaceHoles, which reads these panels,
  // and the cleared pointers keep the accessors from returning deleted objects.
  if (FPanelFront && !FrontDSP()) {
    delete FPanelFront;
    FPanelFront = nullptr;
  }
  if (FPanelBack && !BackDSP()) {
    delete FPanelBack;
    FPanelBack = nullptr;
  }
  report(100, "Ящик создан");
  return true;
}

} // namespace orv
