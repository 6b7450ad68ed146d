/*
 * Lays out a stack of drawers in a niche, builds them into the owner's object list and reports
 * what does not fit. The niche range is derived from the outer range and the setup offsets, then
 * divided from top to bottom into one range per drawer, and a builder chosen by the definition's
 * class makes each of them. The offsets have to be selected before any range is calculated, since
 * the calculations read them through the setup. A failed build removes the objects it added to the
 * owner. The checks work on the drawers of the last build and write to the error list.
 */
#include "boxes/Boxes.Maker.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Classes.Routines.h"
#include "boxes/Boxes.Params.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Object.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// Serves three purposes: the smallest height taken as given, the smallest rounding step that is
// applied, and the slack in the clearance checks.
constexpr double SizeTolerance = 0.001;

// A stored height counts as given from this value on; anything below is
// filled in automatically.
bool IsGivenHeight(double h) {
  return h >= SizeTolerance;
}

// Goes depth first and lists a parent before its children; the starting list itself is not
// included.
void CollectObjects(const T3DObjectList* list, std::vector<TObject3D*>& out) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    out.push_back(obj);
    if (obj->List()) CollectObjects(static_cast<const T3DObjectList*>(obj), out);
  }
}

// The pointers are all gathered before the caller touches an object, so the caller's loop does not
// walk the live tree.
template <class T> std::vector<T*> AllBelow(const T3DObjectList* list) {
  std::vector<TObject3D*> objs;
  CollectObjects(list, objs);
  std::vector<T*> out;
  for (TObject3D* o : objs)
    if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
  return out;
}

bool IsFalsitySys(const TBoxParamsCustom* params) {
  auto* sys = dynamic_cast<const TBoxParamsSys*>(params);
  return sys && sys->FFacadeType == bsftFalsity;
}

// Restores a value on every way out of a scope.
class TRestoreDouble {
public:
  // Keeps a reference, so the guarded value has to outlive the guard. Copying is disabled because
  // each copy would write the old value back once more.
  explicit TRestoreDouble(double& ref) : FRef(ref), FValue(ref) {}
  ~TRestoreDouble() { FRef = FValue; }
  TRestoreDouble(const TRestoreDouble&) = delete;
  TRestoreDouble& operator=(const TRestoreDouble&) = delete;

private:
  double& FRef;
  double FValue;
};

} // namespace

// ---------------------------------------------------------------------------
// The niche panels

bool TFurnBoxPreview::Make() {
  // FGabs is the clear space inside, and the four panels are placed around it. The side panels
  // also cover the edges of the top and bottom ones: with 700 of clear height and 16 for each,
  // they are 732 high and start 16 below the space.
  const TRange3d& R = FGabs;
  const double width = R.Max.x - R.Min.x;
  const double depth = R.Max.z - R.Min.z;
  const double height = R.Max.y - R.Min.y + SidesThickness.Bottom + SidesThickness.Top;

  PanelTop = CreatePanelXZ(bpkSide, width, depth);
  PanelTop->SetThickness(SidesThickness.Top);
  PanelTop->SetPosition({R.Min.x, R.Max.y, R.Min.z});
  PanelTop->SetName("Ниша - Верхняя панель");

  PanelBottom = CreatePanelXZ(bpkSide, width, depth);
  PanelBottom->SetThickness(SidesThickness.Bottom);
  PanelBottom->SetPosition({R.Min.x, R.Min.y - SidesThickness.Bottom, R.Min.z});
  PanelBottom->SetName("Ниша - Нижняя панель");

  PanelLeft = CreatePanelYZ(bpkSide, depth, height);
  PanelLeft->SetThickness(SidesThickness.Left);
  PanelLeft->SetPosition({R.Min.x - SidesThickness.Left, R.Min.y - SidesThickness.Bottom, R.Min.z});
  PanelLeft->SetName("Ниша - Левая панель");

  PanelRight = CreatePanelYZ(bpkSide, depth, height);
  PanelRight->SetThickness(SidesThickness.Right);
  PanelRight->SetPosition({R.Max.x, R.Min.y - SidesThickness.Bottom, R.Min.z});
  PanelRight->SetName("Ниша - Правая панель");

  if (FOwner) FOwner->Build();
  return true;
}

bool TFurnBoxPreview::FindErrors() {
  return false;
}

// The loop runs over the addresses of the members, so each one is cleared after its delete. A
// repeated call then meets only null pointers, whose deletion does nothing.
void TFurnBoxPreview::DeletePanels() {
  for (TFurnPanel** panel : {&PanelTop, &PanelBottom, &PanelLeft, &PanelRight}) {
    delete *panel;
    *panel = nullptr;
  }
  delete FOwner;
  FOwner = nullptr;
}

// ---------------------------------------------------------------------------
// The driver

struct TBoxesMaker::TBuilderKind {
  // One row per kind of drawer: a test for the definition, a factory for the builder and the
  // height calculation. A new kind needs only a new row in Kind.
  bool (*Matches)(const TBoxParamsCustom*);
  std::unique_ptr<TFurnBoxCustom> (*Create)();
  double (*BoxHeight)(const TBoxParamsCustom*, const TBoxesSetupParams*);
};

// The first matching row wins, so a definition class derived from another listed one would have to
// stand before it. A null definition matches no row and ends in the exception too.
const TBoxesMaker::TBuilderKind& TBoxesMaker::Kind() const {
  // The builder of a drawer by the class of its definition, in this order.
  static const TBuilderKind kinds[] = {
      {[](const TBoxParamsCustom* p) { return dynamic_cast<const TBoxParamsStandart*>(p) != nullptr; },
       []() -> std::unique_ptr<TFurnBoxCustom> { return std::make_unique<TFurnBoxStandart>(); },
       &TFurnBoxCustom::GetBoxHeight},
      {[](const TBoxParamsCustom* p) { return dynamic_cast<const TBoxParamsBoard*>(p) != nullptr; },
       []() -> std::unique_ptr<TFurnBoxCustom> { return std::make_unique<TFurnBoxBoard>(); },
       &TFurnBoxBoard::GetBoxHeight},
      {[](const TBoxParamsCustom* p) { return dynamic_cast<const TBoxParamsSys*>(p) != nullptr; },
       []() -> std::unique_ptr<TFurnBoxCustom> { return std::make_unique<TFurnBoxSys>(); }, &TFurnBoxSys::GetBoxHeight},
      {[](const TBoxParamsCustom* p) { return dynamic_cast<const TBoxParamsKorob*>(p) != nullptr; },
       []() -> std::unique_ptr<TFurnBoxCustom> { return std::make_unique<TFurnBoxKorob>(); },
       &TFurnBoxCustom::GetBoxHeight},
  };
  for (const TBuilderKind& kind : kinds)
    if (kind.Matches(Params)) return kind;
  throw EInvalidOperation(TranslateStr("Нет построителя для ящика этого вида"));
}

const TPublishedMethods<TBoxesMaker>& TBoxesMaker::PublishedMethods() {
  static const TPublishedMethods<TBoxesMaker> methods = [] {
    TPublishedMethods<TBoxesMaker> m;
    m.Register("CheckErrors", [](TBoxesMaker& maker) { maker.CheckErrors(); });
    return m;
  }();
  return methods;
}

TBoxesMaker::TBoxesMaker() = default;
TBoxesMaker::~TBoxesMaker() = default;

// Needs FOffsets to be set already, as CalcGabs and MakeBoxes do. Only edges that the selection
// type bounds by a panel are moved; the others stay as in Gabarits.
TRange3d TBoxesMaker::GetNicheGabs() const {
  TRange3d r = Gabarits;
  const TBoxesSetupParamsBoxOffsets& off = *SetupParams->FBox->FOffsets;
  const TBoxesSetupParamsFacade& facade = *SetupParams->FFacade;
  const bool fixed = !BoxHasFacade(Params);
  const bool single = SetupParams->FBoxCount == 1;
  const TBoxSetupSelectType sel = SetupParams->FBox->FSetupSelectType;
  if (sel == bsstPanPan || sel == bsstPanLine || sel == bsstPanBott) {
    if (fixed) {
      if (!(single && facade.FAllFacadeEqualsHeight)) r.Max.y -= off.FZ1;
    } else {
      // The facades may cover the edge of the top panel: with a thickness of 16 and FZ1 of 2 the
      // range grows upward by 14. Under the cover it shrinks by 2 instead.
      r.Max.y += (facade.FTopFacadeUnderCover ? 0 : SidesThickness.Top) - off.FZ1;
    }
  }
  if (sel == bsstPanPan || sel == bsstLinePan) {
    if (fixed) {
      if (single) {
        if (!facade.FAllFacadeEqualsHeight) r.Min.y -= off.FZ4;
      } else {
        r.Min.y += off.FZ4;
      }
    } else if (facade.FSetupType == bfstAddOnFacade) {
      // An add-on facade reaches down over the bottom panel by FZ4, while an inset one stays above
      // it by the same amount.
      r.Min.y -= off.FZ4;
    } else {
      r.Min.y += off.FZ4;
    }
  }
  return r;
}

void TBoxesMaker::CalcBoxGabs() {
  const int32_t n = SetupParams->FBoxCount > 0 ? SetupParams->FBoxCount : 0;
  TBoxesSetupParamsFacade& facade = *SetupParams->FFacade;
  const bool fixed = !BoxHasFacade(Params);
  // Board drawers, metal systems with a false front and all others keep separate height lists. The
  // list is lengthened to n entries below, so indexing by drawer stays in range.
  TBoxesSetupParamsFacadeHeights& heights = dynamic_cast<const TBoxParamsBoard*>(Params) ? *facade.FBoardHeights
                                            : IsFalsitySys(Params)                       ? *facade.FSysBoxHeights
                                                                                         : *facade.FFacadeHeights;
  if (heights.GetHeightsCount() < n) heights.SetHeightsCount(n);
  // Every drawer starts with the whole niche range; only the y limits are changed later, so x and
  // z remain those of the niche.
  FCalcedGabs.assign(size_t(n), FNicheGabs);
  if (n == 0) return;
  const std::vector<double>& h = heights.FHeights;
  const bool equal = facade.FAllFacadeEqualsHeight;
  const double accuracy = SetupParams->FCalcAccuracy;
  // Rounds to a multiple of the accuracy: with a step of 0.5, 233.33 becomes 467 * 0.5 = 233.5. A
  // step near zero returns the value unchanged and so avoids a division by zero.
  auto round = [accuracy](double v) {
    return std::fabs(accuracy) >= SizeTolerance ? accuracy * std::nearbyint(v / accuracy) : v;
  };
  const double nicheHeight = FNicheGabs.Max.y - FNicheGabs.Min.y;
  const double z2 = SetupParams->FBox->FOffsets->FZ2;

  if (!fixed) {
    // Facades share the height left after the gaps between them. For 700, three drawers and FZ2 of
    // 2 that is 696, or 232 each. If the first has a given height of 100, the other two get 596 /
    // 2 = 298.
    const double total = nicheHeight - (n - 1) * z2;
    double autoH = 0;
    if (equal) {
      autoH = total / n;
    } else {
      double rest = total;
      int32_t others = 0;
      for (int32_t i = 0; i < n; ++i)
        if (IsGivenHeight(h[size_t(i)]))
          rest -= h[size_t(i)];
        else
          ++others;
      if (others > 0) autoH = rest / others;
    }
    autoH = round(autoH);
    // Index 0 is the topmost drawer. Rounding differences are not spread out, so they collect
    // below the last one.
    double top = FNicheGabs.Max.y;
    for (int32_t i = 0; i < n; ++i) {
      TRange3d& g = FCalcedGabs[size_t(i)];
      g.Max.y = top;
      g.Min.y = top - (!equal && IsGivenHeight(h[size_t(i)]) ? h[size_t(i)] : autoH);
      top = g.Min.y - z2;
    }
    return;
  }

  const double boxH = Kind().BoxHeight(Params, SetupParams);
  // A single drawer is centred: in a niche from 0 to 200 a box 120 high runs from 40 to 160.
  // Leaving here also keeps n - 1 from being zero in the equal spacing below.
  if (n == 1 && equal) {
    TRange3d& g = FCalcedGabs[0];
    g.Min.y = g.Min.y + nicheHeight / 2 - boxH / 2;
    g.Max.y = g.Min.y + boxH;
    return;
  }
  // The boxes keep the definition's clearances to the niche ("Y1 min" above
  // the top box, "Y2 min" below the rails of the bottom one, as the checks
  // measure them) where the niche leaves room for them: the top box is not
  // put against the niche's top nor the bottom box onto its floor.
  double layoutTop = FNicheGabs.Max.y, layoutBottom = FNicheGabs.Min.y;
  {
    // For a metal system with a false front the clearance counts down to the bottom of the box, so
    // the box height is taken off. With FOffsetTop 150 and a height of 120, the top edge needs
    // only 30.
    const double topClear = Params->FOffsetTop - (IsFalsitySys(Params) ? boxH : 0);
    const TBoxSetupSelectType sel = SetupParams->FBox->FSetupSelectType;
    // The same selection types are left out here as in the bottom check of CheckSizes.
    const bool bottomChecked = sel != bsstPanBott && sel != bsstLineBott;
    const double top = std::min(layoutTop, Gabarits.Max.y - std::max(0.0, topClear));
    const double bottom = bottomChecked
                              ? std::max(layoutBottom, Gabarits.Min.y + std::max(0.0, Params->FOffsetBottomFast))
                              : layoutBottom;
    // Both clearances are applied or neither. In a niche of 400 with clearances of 20 and 30,
    // three boxes of 110 fit into the remaining 350; three of 120 need 360 and are laid out over
    // the full 400.
    if (top - bottom >= boxH * n) {
      layoutTop = top;
      layoutBottom = bottom;
    }
  }
  const double free = (layoutTop - layoutBottom) - boxH * n;
  double gap = 0;
  if (equal) {
    gap = free / (n - 1);
  } else {
    // Without facades the stored values are the gaps below the boxes, not heights, and only the n
    // - 1 gaps between boxes count. With 100 free, three boxes and 30 stored for the first, the
    // second gap gets the remaining 70.
    double rest = free;
    int32_t others = 0;
    for (int32_t j = 0; j + 1 < n; ++j)
      if (IsGivenHeight(h[size_t(j)]))
        rest -= h[size_t(j)];
      else
        ++others;
    if (others > 0) gap = rest / others;
  }
  gap = round(gap);
  double top = layoutTop;
  for (int32_t i = 0; i < n; ++i) {
    TRange3d& g = FCalcedGabs[size_t(i)];
    g.Max.y = top;
    g.Min.y = top - boxH;
    top = g.Min.y - (!equal && IsGivenHeight(h[size_t(i)]) ? h[size_t(i)] : gap);
  }
}

void TBoxesMaker::CalcGabs() {
  if (!SetupParams || !Params) throw EInvalidOperation(TranslateStr("Не заданы параметры построения ящиков"));
  // Has to come first, because both calculations below read the offsets through this pointer.
  // Nothing is built here, so no owner is required.
  SetupParams->FBox->FOffsets = &SelectBoxOffsets(Params, *SetupParams);
  FNicheGabs = GetNicheGabs();
  CalcBoxGabs();
}

// Deletes the owner's direct children that are not in the list taken before the build. Going from
// the end keeps the lower indices valid when a deleted object drops out of the list.
void TBoxesMaker::RemoveCreated(const std::vector<TObject3D*>& before) {
  const std::unordered_set<TObject3D*> kept(before.begin(), before.end());
  for (int32_t i = Owner->Count() - 1; i >= 0; --i) {
    TObject3D* obj = Owner->Objects(i);
    if (!kept.count(obj)) delete obj;
  }
}

bool TBoxesMaker::MakeBoxes() {
  if (!SetupParams || !Params || !Owner) throw EInvalidOperation(TranslateStr("Не заданы параметры построения ящиков"));
  // Looked up before anything is created, so a definition without a builder raises its exception
  // with the model still untouched.
  const TBuilderKind& kind = Kind();
  TBoxesSetupParamsBoxOffsets& offsets = SelectBoxOffsets(Params, *SetupParams);
  SetupParams->FBox->FOffsets = &offsets;
  // FZ5 is changed for the bottom drawer further down; the guard puts the stored value back on
  // success, failure and exception alike.
  TRestoreDouble restoreZ5(offsets.FZ5);
  FCreatedBoxList.clear();

  FNicheGabs = GetNicheGabs();
  CalcBoxGabs();

  std::vector<TObject3D*> before;
  before.reserve(size_t(Owner->Count()));
  for (int32_t i = 0; i < Owner->Count(); ++i)
    before.push_back(Owner->Objects(i));

  try {
    TFurnBoxPreview niche;
    niche.SetGabs(Gabarits);
    niche.SetOwner(Owner);
    niche.SidesThickness = SidesThickness;
    niche.SetBuildContext(BuildContext);
    // The niche comes before the drawers because each builder is handed pointers to its panels.
    niche.Make();

    const int32_t n = SetupParams->FBoxCount > 0 ? SetupParams->FBoxCount : 0;
    const TBoxSetupSelectType sel = SetupParams->FBox->FSetupSelectType;
    const bool inset = SetupParams->FFacade->FSetupType == bfstInsertFacade;
    for (int32_t i = 0; i < n; ++i) {
      FCreatedBoxList.push_back(kind.Create());
      TFurnBoxCustom& box = *FCreatedBoxList.back();
      box.SetGabs(FCalcedGabs[size_t(i)]);
      box.SetSetupParams(SetupParams);
      box.SetParamsBase(Params);
      box.SetOwner(Owner);
      box.SetPanelNicheLeft(niche.PanelLeft);
      box.SetPanelNicheRight(niche.PanelRight);
      box.SetPanelNicheTop(niche.PanelTop);
      box.SetBoxIndex(i);
      box.SetOnProgress(OnProgress);
      box.SetSetupErrorList(SetupErrorList);
      box.SetBuildContext(BuildContext);
      // Over a bottom panel the last drawer takes its FZ5 from FZ3 and FZ4: with 20 and 3 that is
      // 17 for an inset facade and 23 for an add-on one. It is set just before that drawer is
      // made, so the ones above it are built with the stored value.
      if ((sel == bsstPanPan || sel == bsstLinePan) && i == n - 1)
        offsets.FZ5 = inset ? offsets.FZ3 - offsets.FZ4 : offsets.FZ3 + offsets.FZ4;
      // One failed drawer undoes the whole build, including the niche and the drawers already
      // made.
      if (!box.Make()) {
        RemoveCreated(before);
        return false;
      }
      if (OnNextProgress) OnNextProgress();
    }
    Owner->Build();
    // CheckErrors runs the size checks itself, so the two settings exclude each other here. The
    // intersection test is left out of the build and has to be asked for separately.
    if (CheckBuiltAll)
      CheckErrors(false);
    else if (CheckBuiltSizes)
      CheckSizes();
    // The niche panels stay in the model until the checks have run.
    if (DeleteGabPanels) niche.DeletePanels();
    return true;
  } catch (...) {
    RemoveCreated(before);
    throw;
  }
}

void TBoxesMaker::CheckSizes() {
  if (!SetupErrorList || FCreatedBoxList.empty()) return;
  const bool sys = dynamic_cast<const TBoxParamsSys*>(Params) != nullptr;
  const std::string resource = sys ? "YMinBox" : dynamic_cast<const TBoxParamsKorob*>(Params) ? "" : "YminNapr";
  // 1. The top clearance of the top drawer.
  TFurnBoxCustom& first = *FCreatedBoxList.front();
  // The top of the box: the rails of a metal system; the frame of a carcass
  // drawer, which is its sides' height above the bottom of its range (the
  // range itself reaches the facade's top).
  double y = 0;
  if (sys) {
    y = first.RailsPosY();
  } else if (const auto* korob = dynamic_cast<const TBoxParamsKorob*>(Params)) {
    const TRange3d gab = first.GetBoxGab();
    // The lower of the two tops counts, so a side height larger than the range cannot push the
    // measured top above it.
    y = std::min(gab.Max.y, gab.Min.y + korob->FSideHeight);
  } else {
    y = first.GetBoxGab().Max.y;
  }
  // Clearances are measured against the outer range, not the niche range moved by the offsets. The
  // tolerance forgives rounding: 19.9995 passes for a required 20.
  if (Params->FOffsetTop - SizeTolerance > Gabarits.Max.y - y)
    SetupErrorList
        ->AddNew(TranslateFmt("Не выдерживается параметр \"Y1 min\" ящика \"%s\"", {Params->FName}), first.Owner(),
                 nullptr, true)
        .FResourseString = resource;
  // 2. The bottom clearance of the bottom drawer.
  const TBoxSetupSelectType sel = SetupParams->FBox->FSetupSelectType;
  TFurnBoxCustom& last = *FCreatedBoxList.back();
  if (sel != bsstPanBott && sel != bsstLineBott &&
      Params->FOffsetBottomFast - SizeTolerance > last.RailsPosY() - Gabarits.Min.y)
    SetupErrorList
        ->AddNew(TranslateFmt("Не выдерживается параметр \"Y2 min\" ящика \"%s\"", {Params->FName}), last.Owner(),
                 nullptr, true)
        .FResourseString = resource;
  // 3. Each builder's own checks.
  for (auto& box : FCreatedBoxList)
    box->FindErrors();
}

namespace {

struct TWorldBox {
  TVector3d Min, Max;
  bool Valid = false;
};

TWorldBox WorldBox(const TSolidBody* body) {
  TWorldBox box;
  // The global matrix puts all boxes into one coordinate system, without which bodies from
  // different parents could not be compared.
  box.Valid = body->CalculateGabarits(box.Min, box.Max, body->GlobalMatrix());
  return box;
}

// True only when both boxes are known and a gap wider than the kernel's
// contact tolerances lies between them along some axis.
bool BoxesApart(const TWorldBox& a, const TWorldBox& b) {
  constexpr double Gap = 0.01;
  // An unknown box counts as not apart, so the pair still goes to the exact test and no
  // intersection is lost.
  if (!a.Valid || !b.Valid) return false;
  // One separating axis is enough. A body ending at 100 and another starting at 100.005 still
  // count as near, while a start at 100.02 sets them apart.
  return a.Min.x > b.Max.x + Gap || b.Min.x > a.Max.x + Gap || a.Min.y > b.Max.y + Gap || b.Min.y > a.Max.y + Gap ||
         a.Min.z > b.Max.z + Gap || b.Min.z > a.Max.z + Gap;
}

} // namespace

void TBoxesMaker::CheckErrors(bool withIntersections) {
  if (!SetupErrorList || FCreatedBoxList.empty()) return;
  CheckSizes();
  // 4. Fasteners that cannot drill their holes.
  for (TFastener* fast : AllBelow<TFastener>(Owner))
    if (!fast->DrillHoles())
      SetupErrorList->AddNew(TranslateFmt("Ошибка установки крепежа \"%s\"", {ExtractMaterialName(fast->Name())}), fast,
                             nullptr, false);
  // 5. Intersecting bodies.
  if (withIntersections) CheckIntersections();
}

// Compares the bodies of the drawers with all bodies of the model, or of the owner when it belongs
// to no model. Metal system drawers leave the first list empty, so nothing is compared for them.
void TBoxesMaker::CheckIntersections(const std::function<bool()>& stop) {
  if (!SetupErrorList || FCreatedBoxList.empty()) return;
  const bool sys = dynamic_cast<const TBoxParamsSys*>(Params) != nullptr;
  std::vector<TSolidBody*> a;
  if (!sys)
    for (auto& box : FCreatedBoxList)
      if (box->Owner())
        for (TSolidBody* body : AllBelow<TSolidBody>(box->Owner()))
          a.push_back(body);
  const T3DObjectList* model = Owner->Model() ? static_cast<const T3DObjectList*>(Owner->Model()) : Owner;
  const std::vector<TSolidBody*> b = AllBelow<TSolidBody>(model);
  // Bodies whose world boxes lie apart cannot meet: only the pairs whose
  // boxes overlap (or nearly touch) go to the exact test.
  std::vector<TWorldBox> boxes;
  // Holds the box of b[j] at index j. Calculated once up front, 500 bodies need 500 boxes here and
  // not 500 more for every drawer body.
  boxes.reserve(b.size());
  for (TSolidBody* body : b)
    boxes.push_back(WorldBox(body));
  for (TSolidBody* first : a) {
    // Asked once per drawer body; on a stop, the errors found so far remain in the list.
    if (stop && stop()) return;
    // Trajectory bodies are passed over only as the first of a pair; as the second they are still
    // tested against the other drawer bodies.
    if (dynamic_cast<T2DTrajectoryBody*>(first)) continue;
    const TWorldBox firstBox = WorldBox(first);
    for (size_t j = 0; j < b.size(); ++j) {
      TSolidBody* second = b[j];
      if (second == first) continue;
      if (BoxesApart(firstBox, boxes[j])) continue;
      // A pair the error list already knows is skipped before the exact test, which also avoids a
      // second message for it.
      if (SetupErrorList->FindError(first, second)) continue;
      if (TCSGOperator::IsBodiesIntersect(first, second, 0))
        SetupErrorList->AddNew(TranslateFmt("Пересечение объектов \"%s\" и \"%s\"", {first->Name(), second->Name()}),
                               first, second, false);
    }
  }
}

} // namespace orv
