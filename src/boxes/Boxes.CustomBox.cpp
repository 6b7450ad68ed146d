/*
 * Creates the parts from which drawer builders assemble a box, and collects the errors found on
 * the way. A builder gets its owner list and build context first; the helpers for panels, bodies
 * and assemblies then create objects in a list and hand back plain pointers. Material and
 * thickness come through virtual calls, so a derived class changes them for panels and the swept
 * body alike. Horizontal and vertical panels start as the same flat rectangle and are turned into
 * place, while grooves are laid out in the coordinates of the flat contour.
 */
#include "boxes/Boxes.CustomBox.h"

#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "boxes/Boxes.BuildContext.h"
#include "boxes/Boxes.Classes.h"
#include "contour/RevetSide2DAction.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Lists.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// A groove length smaller than this in size counts as not given, so AddCut then takes the full
// contour width.
constexpr double LengthTolerance = 0.001;

// The context of a builder that was given none: it finds nothing.
const TBoxBuildContext& EmptyBuildContext() {
  // Built once on first use, which the language guards against concurrent first calls, and kept
  // until the program ends, so the reference never dangles while a builder runs.
  static const TBoxBuildContext context;
  return context;
}

} // namespace

// ---------------------------------------------------------------------------
// TBoxSetupError, TBoxSetupErrorList

std::string TBoxSetupError::FullText() const {
  return TranslateStr(FIsHardError ? "Ошибка" : "Замечание") + ": " + FText;
}

TBoxSetupError& TBoxSetupErrorList::Items(int32_t index) const {
  // The negative test has to come before the cast to size_t, which would turn -1 into a huge
  // index.
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return *FItems[size_t(index)];
}

TBoxSetupError& TBoxSetupErrorList::AddNew(const std::string& text, const TObject3D* obj1, const TObject3D* obj2,
                                           bool isHardError) {
  // Each error is a separate heap object, so the reference returned here stays good while the list
  // grows; Clear ends it. FResourseString is left empty for the caller to fill.
  auto error = std::make_unique<TBoxSetupError>();
  error->FText = text;
  if (obj1) error->FObjId1 = obj1->UID();
  if (obj2) error->FObjId2 = obj2->UID();
  error->FIsHardError = isHardError;
  return *FItems.emplace_back(std::move(error));
}

bool TBoxSetupErrorList::FindError(const TObject3D* obj1, const TObject3D* obj2) const {
  // A null object becomes -1, the value AddNew leaves for it. An error on 7 and 9 is thus found
  // for (7, 9) and (9, 7), but not for 7 and null.
  const int32_t id1 = obj1 ? obj1->UID() : -1;
  const int32_t id2 = obj2 ? obj2->UID() : -1;
  for (const auto& e : FItems)
    if ((e->FObjId1 == id1 && e->FObjId2 == id2) || (e->FObjId1 == id2 && e->FObjId2 == id1)) return true;
  return false;
}

bool TBoxSetupErrorList::ExistsHardErrors() const {
  for (const auto& e : FItems)
    if (e->FIsHardError) return true;
  return false;
}

// ---------------------------------------------------------------------------
// TBoxCustom

TBoxCustom::TBoxCustom() = default;
TBoxCustom::~TBoxCustom() = default;

void TBoxCustom::SetOwner(T3DObjectList* value) {
  FOwner = value;
}

std::string TBoxCustom::GetMaterialName(TBoxPartKind) {
  return TranslateStr("ДСП");
}

double TBoxCustom::GetThickness(TBoxPartKind, bool) {
  return 16;
}

const TBoxBuildContext& TBoxCustom::BuildContext() const {
  return FBuildContext ? *FBuildContext : EmptyBuildContext();
}

TFurnPanel* TBoxCustom::CreatePanel(TBoxPartKind kind, double width, double height) {
  // FOwner is passed on as it stands, so SetOwner has to come before any panel is created.
  TFurnPanel* panel = TFurnPanel::CreateOwned(FOwner);
  panel->SetMaterialName(GetMaterialName(kind));
  panel->SetThickness(GetThickness(kind, false));
  panel->MakeRectangleContour(width, height);
  panel->SetTextureOrientation(ftoHorizontal);
  return panel;
}

TFurnPanel* TBoxCustom::CreatePanelXZ(TBoxPartKind kind, double width, double depth) {
  // The depth is negative to suit the turn: -90° about X takes contour y to -Z, so y = -500 lands
  // at Z = 500, and the thickness points up.
  TFurnPanel* panel = CreatePanel(kind, width, -depth);
  panel->RotateX(-std::numbers::pi / 2);
  T2DElemList contour;
  contour.AddList(*panel->Contour(), true);
  // Exchanging elements 0 and 2 renumbers the front and back edges, so that index 0 means the
  // front for later callers such as AddButts.
  contour.Exchange(0, 2);
  panel->SetContour(contour);
  return panel;
}

TFurnPanel* TBoxCustom::CreatePanelYZ(TBoxPartKind kind, double depth, double height) {
  // +90° about Y takes contour x to -Z and the thickness to +X; a depth of 500 is therefore drawn
  // to x = -500 to end at Z = 500.
  TFurnPanel* panel = CreatePanel(kind, -depth, height);
  panel->RotateY(std::numbers::pi / 2);
  return panel;
}

void TBoxCustom::AddButts(TFurnPanel* panel, IButtMaterial* butt0, IButtMaterial* butt1, IButtMaterial* butt2,
                          IButtMaterial* butt3, bool frontFace) {
  if (!panel) return;
  // The band is placed across the panel by its faces, known once it is built.
  panel->Build();
  IButtMaterial* const butts[4] = {butt0, butt1, butt2, butt3};
  for (int32_t i = 0; i < 4; ++i) {
    // The argument position is the contour element, so a skipped entry does not shift the others:
    // with only butt0 and butt2 given, the bands go on elements 0 and 2.
    if (!butts[i] || butts[i]->Name().empty()) continue;
    TFurnButt* butt = panel->Butts()->Add();
    butt->SetElemIndex(i);
    butt->SetFrontFace(frontFace);
    TRevetSide2DAction::ConvertButt(*butt, butts[i], panel, &BuildContext().CutEdge());
  }
}

TRange3d PanelFacesRange(const TFurnPanel* panel, bool global) {
  // With an empty contour these zeros remain, and the range covers just the thickness at the
  // contour origin.
  T2DPoint min{0, 0}, max{0, 0};
  if (panel->Contour()->Count() > 0) panel->Contour()->Gabarits(min, max);
  TRange3d r;
  bool first = true;
  for (double x : {min.x, max.x})
    for (double y : {min.y, max.y})
      for (double z : {panel->LowZ(), panel->HighZ()}) {
        // All eight corners are transformed, since a turned panel can reverse or mix its axes and
        // two opposite corners would not bound it.
        const TVector3d p = global ? panel->ObjectToGlobal({x, y, z}) : panel->ObjectToLocal({x, y, z});
        if (first) {
          // The first corner seeds both ends; starting from zeros would pull the origin into the
          // range of a panel that lies away from it.
          r.Min = r.Max = p;
          first = false;
          continue;
        }
        r.Min = {std::fmin(r.Min.x, p.x), std::fmin(r.Min.y, p.y), std::fmin(r.Min.z, p.z)};
        r.Max = {std::fmax(r.Max.x, p.x), std::fmax(r.Max.y, p.y), std::fmax(r.Max.z, p.z)};
      }
  return r;
}

TFurnCut* TBoxCustom::AddCut(TFurnPanel* panel, int32_t face, double offset, double width, double depth,
                             double length) {
  if (!panel) return nullptr;
  T2DPoint min, max;
  panel->Contour()->Gabarits(min, max);
  TFurnCut* cut = panel->Cuts()->Add();
  const double y = min.y + offset;
  double x1 = min.x, x2 = max.x;
  if (std::fabs(length) >= LengthTolerance) {
    // For a contour from x = 0 to 400 and a length of 100, the middle is 200 and the groove runs
    // from 150 to 250.
    const double middle = (min.x + max.x) / 2;
    x1 = middle - length / 2;
    x2 = middle + length / 2;
  }
  cut->Trajectory()->AddLine(x1, y, x2, y);
  if (face == 0) {
    cut->Contour()->AddRectangle(T2DPoint{0, 0}, T2DPoint{width, depth});
  } else {
    const double t = panel->Thickness();
    // The section is measured down from the opposite face, and Min2D and Max2D put its corners in
    // order. With thickness 16, width 4 and depth 5 it spans (0, 11) to (4, 16).
    cut->Contour()->AddRectangle(Min2D({0, t}, {width, t - depth}), Max2D({0, t}, {width, t - depth}));
  }
  return cut;
}

TFurnCut* TBoxCustom::AddCutLine(TFurnPanel* panel, int32_t face, double offset, double width, double depth,
                                 double from, double to) {
  // Length 0 yields a full-width groove; its section is kept and only the path is replaced below.
  TFurnCut* cut = AddCut(panel, face, offset, width, depth, 0);
  if (!cut) return nullptr;
  T2DPoint min, max;
  panel->Contour()->Gabarits(min, max);
  const double y = min.y + offset;
  cut->Trajectory()->Clear();
  cut->Trajectory()->AddLine(min.x + from, y, min.x + to, y);
  return cut;
}

T2DTrajectoryBody* TBoxCustom::CreateTrajectoryBody(const TRange3d& r) {
  T2DTrajectoryBody* body = T2DTrajectoryBody::CreateOwned(FOwner);
  body->SetMaterialName(GetMaterialName(bpkSide));
  const double t = GetThickness(bpkSide, false);
  const double w = r.Width(), h = r.Height(), d = r.Depth();
  // Only the sizes of r are used, not its position. For a width of 400 and a depth of 500 the path
  // is (400, 500), (400, 0), (0, 0), (0, 500), open at the front.
  body->Contour2D().AddRectangle(T2DPoint{-t, -h}, T2DPoint{0, 0});
  body->Trajectory2D().AddLine(w, d, w, 0);
  body->Trajectory2D().AddLine(w, 0, 0, 0);
  body->Trajectory2D().AddLine(0, 0, 0, d);
  body->RotateX(std::numbers::pi / 2);
  return body;
}

TAsmKit* TBoxCustom::CreateAsmKit(T3DObjectList* list, const std::string& name) {
  TAsmKit* kit = TAsmKit::CreateOwned(list ? list : FOwner);
  kit->SetName(name);
  return kit;
}

TFurnAsm* TBoxCustom::CreateAsm(T3DObjectList* list, const std::string& name) {
  TFurnAsm* assembly = TFurnAsm::CreateOwned(list ? list : FOwner);
  assembly->SetName(name);
  return assembly;
}

TExtrusionBody* TBoxCustom::CreateExtrusion(T3DObjectList* list, const std::string& materialName) {
  TExtrusionBody* body = TExtrusionBody::CreateOwned(list ? list : FOwner);
  body->SetMaterialName(materialName);
  return body;
}

} // namespace orv
