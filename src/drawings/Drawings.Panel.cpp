/*
 * Builds a panel's drawing on one sheet or two. Each sheet has a layout tree whose leaves are
 * bound to the drawers of contours, tables and title block. AfterCreate reads the panel into
 * FOrigContourDrawer, AssignContourDrawers derives the views of both faces from it, and the passes
 * draw the items, align them and send them to the window. CalcFitScale tries arrangements and
 * rotations in between. The second sheet is a child drawing that copies its data through
 * AssignFrom and is made before the first sheet, whose title block needs the sheet count.
 */
#include "drawings/Drawings.Panel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include "base/Localization.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "drawgen/Drawings.Objects3D.Drawers.h"
#include "drawings/Drawings.Specifications.h"
#include "drawings/core/Drawings.Classes.Cuts.h"
#include "drawings/core/Drawings.Classes.Holes.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Groups.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "platform/Exceptions.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {

namespace {

// The whole phrase is translated before the number goes in, so a translation has to keep the %s.
std::string SheetName(const char* number) {
  return Format(TranslateStr("Чертеж (Лист %s)").c_str(), number);
}

// Returns the new group itself, so that the caller can put further groups and leaves into it. The
// name passed in is the untranslated text.
TAlignObjectList& Group(TAlignObjectList& owner, const char* name, TAlign align) {
  TAlignObjectList& g = owner.AddGroup();
  g.SetName(TranslateStr(name));
  g.SetAlign(align);
  return g;
}

// Returns the leaf so that further alignment can be chained onto the call.
TAlignObject& Leaf(TAlignObjectList& owner, TAlignObjectType kind, const char* name, TAlign align) {
  TAlignObject& leaf = owner.AddObject(kind);
  leaf.SetName(TranslateStr(name));
  leaf.SetAlign(align);
  return leaf;
}

// The drawer classes of the panel sheets; the contour views only on sheet
// 1, the groove sections at full scale.
void SetPanelItemsParams(TAlignViewsModel& m, bool withContours) {
  m.SetItemClass(oTShtampDrawer, TItemDrawerClass("TShtampDrawer"), 0);
  if (withContours) m.SetItemClass(oTContourDrawers, TItemDrawerClass("TContourDrawers"), 0);
  m.SetItemClass(oTPanelBentViewDrawer, TItemDrawerClass("TPanelBentViewDrawer"), 0);
  m.SetItemClass(oTTableFGRDrawer, TItemDrawerClass("TTableFGRDrawer"), 0);
  m.SetItemClass(oTTableHolesCoordDrawer, TItemDrawerClass("TTableHolesCoordDrawer"), 0);
  m.SetItemClass(oTCutsViewDrawer, TItemDrawerClass("TCutsViewDrawer"), 1);
  m.SetItemClass(oTTableButtsListDrawer, TItemDrawerClass("TTableButtsListDrawer"), 0);
  m.SetItemClass(oTTablePlasticsListDrawer, TItemDrawerClass("TTablePlasticsListDrawer"), 0);
  m.SetItemClass(oTSpecificSheetDrawer, TItemDrawerClass("TSpecificSheetDrawer"), 0);
}

// The pointer to member lets one table serve both directions: LoadParamsFromOld reads the flag
// through it and SaveParamsToOld writes it.
struct TNextListFlag {
  bool TCreateDrawingsParamsDrawingAdvanced::*Flag;
  TAlignObjectType Kind;
};

// Items that can move to sheet 2. The contours and the title block are not listed, so the flags do
// not touch their page numbers.
const TNextListFlag NextListFlags[] = {
    {&TCreateDrawingsParamsDrawingAdvanced::PanelBentNextList, oTPanelBentViewDrawer},
    {&TCreateDrawingsParamsDrawingAdvanced::TableHolesCoordNextList, oTTableHolesCoordDrawer},
    {&TCreateDrawingsParamsDrawingAdvanced::HolesFRGTableNextList, oTTableFGRDrawer},
    {&TCreateDrawingsParamsDrawingAdvanced::CutsNextList, oTCutsViewDrawer},
    {&TCreateDrawingsParamsDrawingAdvanced::ButtsNextList, oTTableButtsListDrawer},
    {&TCreateDrawingsParamsDrawingAdvanced::TableOperNextList, oTSpecificSheetDrawer},
    {&TCreateDrawingsParamsDrawingAdvanced::PlasticsTableNextList, oTTablePlasticsListDrawer},
};

} // namespace

// ---- sheet 1 ----

TPanelPage1AlignViews::TPanelPage1AlignViews() {
  // A constructor's call cannot reach an override in a derived class; the qualified name makes
  // plain which Init runs.
  TPanelPage1AlignViews::Init();
}

// The right column stacks the hole tables and the groove sections above the title block. The
// second group has the contours with the remaining tables centred below them.
void TPanelPage1AlignViews::Init() {
  TAlignViewsModel::Init();
  FViewsOffset = 10;
  FPagesCount = 2;
  SetPageIndex(1);
  SetAlign(alClient);
  SetName(SheetName("1"));

  TAlignObjectList& right = Group(*this, "Правая колонка", alRight);
  TAlignObjectList& tables = Group(right, "Правые таблицы", alTop);
  tables.SetHorizAlign(taRightJustify);
  Leaf(tables, oTTableFGRDrawer, "Таблица фрагментов отверстий", alTop).SetHorizAlign(taCenter);
  Leaf(tables, oTTableHolesCoordDrawer, "Таблица координат отверстий", alTop).SetHorizAlign(taCenter);
  Leaf(tables, oTCutsViewDrawer, "Сечения пазов", alTop).SetHorizAlign(taCenter);
  TAlignObject& stamp = Leaf(right, oTShtampDrawer, "Мебельный штамп", alBottom);
  stamp.SetHorizAlign(taRightJustify);
  // 0 is neither sheet 1 nor sheet 2. Since the title block has no entry in NextListFlags, loading
  // the flags leaves this value alone; the same goes for the -1 of the contours below.
  stamp.SetPageIndex(0);

  TAlignObjectList& drawing = Group(*this, "Чертеж с таблицами", alRight);
  drawing.SetVertAlign(taAlignTop);
  Leaf(drawing, oTContourDrawers, "Чертеж панели", alTop).SetPageIndex(-1);
  TAlignObjectList& below = Group(drawing, "Таблицы под чертежом", alTop);
  below.SetHorizAlign(taCenter);
  Leaf(below, oTPanelBentViewDrawer, "Вид с торца для гнутой панели", alTop).SetHorizAlign(taCenter);
  Leaf(below, oTTableButtsListDrawer, "Таблица облицовки кромки", alTop).SetHorizAlign(taCenter);
  Leaf(below, oTTablePlasticsListDrawer, "Таблица облицовки пластиком", alTop).SetHorizAlign(taCenter);
  Leaf(below, oTSpecificSheetDrawer, "Таблица операций", alTop).SetHorizAlign(taCenter);
}

void TPanelPage1AlignViews::SetItemsParams() {
  TAlignViewsModel::SetItemsParams();
  SetPanelItemsParams(*this, true);
}

// ---- sheet 2 ----

TPanelPage2AlignViews::TPanelPage2AlignViews() {
  TPanelPage2AlignViews::Init();
}

// Has the same seven movable items and title block as sheet 1, but no contour leaf, which is why a
// child drawing binds no contour drawers.
void TPanelPage2AlignViews::Init() {
  TAlignViewsModel::Init();
  FViewsOffset = 10;
  FPagesCount = 2;
  SetPageIndex(2);
  SetAlign(alClient);
  SetName(SheetName("2"));

  Leaf(*this, oTSpecificSheetDrawer, "Таблица операций", alTop);
  Leaf(*this, oTTableButtsListDrawer, "Таблица облицовки кромки", alTop);
  Leaf(*this, oTTablePlasticsListDrawer, "Таблица облицовки пластиком", alTop);
  TAlignObjectList& group = Group(*this, "Группа", alTop);
  Leaf(group, oTTableFGRDrawer, "Таблица фрагментов отверстий", alRight).SetVertAlign(taAlignTop);
  Leaf(group, oTTableHolesCoordDrawer, "Таблица координат отверстий", alRight).SetVertAlign(taAlignTop);
  Leaf(group, oTCutsViewDrawer, "Сечения пазов", alRight).SetVertAlign(taAlignTop);
  Leaf(*this, oTPanelBentViewDrawer, "Вид с торца для гнутой панели", alTop).SetHorizAlign(taCenter);
  TAlignObject& stamp = Leaf(*this, oTShtampDrawer, "Мебельный штамп", alBottom);
  stamp.SetHorizAlign(taRightJustify);
  stamp.SetPageIndex(0);
}

void TPanelPage2AlignViews::SetItemsParams() {
  TAlignViewsModel::SetItemsParams();
  SetPanelItemsParams(*this, false);
}

// ---- the pair ----

TAlignModelsPanel::TAlignModelsPanel()
    : FPage1(std::make_unique<TPanelPage1AlignViews>()), FPage2(std::make_unique<TPanelPage2AlignViews>()) {
  // The base gets plain pointers; the pages stay owned by the two unique_ptr members.
  Add(FPage1.get());
  Add(FPage2.get());
}

TAlignModelsPanel::~TAlignModelsPanel() {
  FPage2.reset();
  FPage1.reset();
}

// An empty node leaves both pages as Init built them. The pages are read before the base class
// reads its share; SaveTo goes the other way round.
void TAlignModelsPanel::LoadFrom(TXmlNode Node) {
  if (!Node) return;
  FPage1->LoadFrom(Node.NodeFindOrCreate("Page1"));
  FPage2->LoadFrom(Node.NodeFindOrCreate("Page2"));
  TAlignViewsModels::LoadFrom(Node);
}

void TAlignModelsPanel::SaveTo(TXmlNode Node) {
  if (!Node) return;
  TAlignViewsModels::SaveTo(Node);
  FPage1->SaveTo(Node.NodeFindOrCreate("Page1"));
  FPage2->SaveTo(Node.NodeFindOrCreate("Page2"));
}

// Sets the page numbers on sheet 1's leaves and leaves sheet 2 to Synchronize, which therefore has
// to come last. With ButtsNextList set, for example, the edge band table gets page 2, otherwise
// page 1.
void TAlignModelsPanel::LoadParamsFromOld(const TCreateDrawingsParamsDrawingAdvanced& AdvParams) {
  for (const TNextListFlag& f : NextListFlags)
    if (TAlignObject* leaf = FPage1->FindItem(f.Kind)) leaf->SetPageIndex(AdvParams.*f.Flag ? 2 : 1);
  // The separate title block shows only when none is written into the sheet frame, so
  // SetNeedWriteToFormat has to be called before this method.
  if (TAlignObject* stamp = FPage1->FindItem(oTShtampDrawer)) stamp->SetVisible(!NeedWriteToFormat());
  Synchronize();
}

void TAlignModelsPanel::SaveParamsToOld(TCreateDrawingsParamsDrawingAdvanced& AdvParams) const {
  for (const TNextListFlag& f : NextListFlags) {
    const TAlignObject* leaf = FPage1->FindItem(f.Kind);
    // Page 2 gives true; any other page, or a leaf that is not there, gives false.
    AdvParams.*f.Flag = leaf && leaf->PageIndex() == 2;
  }
}

} // namespace orv

// ===========================================================================
// The panel drawing

namespace orv {

namespace {

// One tolerance for positions, direction components, sizes and angles in radians.
constexpr double Eps = 0.001;
constexpr double Pi = std::numbers::pi;

// Null when no parameter set is active. Adv and InFrame turn that into defaults; direct callers
// test it themselves.
TCreateDrawingsParamsSet* Set() {
  return DrawingsParams()->ActiveSet();
}

const TCreateDrawingsParamsDrawingAdvanced& Adv() {
  // Static, so the returned reference stays valid after the call when no set is active.
  static const TCreateDrawingsParamsDrawingAdvanced none;
  TCreateDrawingsParamsSet* s = Set();
  return s ? s->Drawing().AdvParams() : none;
}

bool InFrame() {
  TCreateDrawingsParamsSet* s = Set();
  return s && s->Shtamp().NeedWriteToFormat();
}

// Throws for a missing object or one that is no panel, so the rest of the class can use FPanel
// without testing it. A pointer dynamic_cast would merely give null, hence the explicit throw.
TFurnPanel* PanelOf(TDrawingObj* drawingObj) {
  auto* panel = drawingObj ? dynamic_cast<TFurnPanel*>(drawingObj->Obj()) : nullptr;
  if (!panel) throw EInvalidCast();
  return panel;
}

// Compares axis by axis, not by distance, and serves directions as well as positions.
bool SamePoint(const TVector3d& a, const TVector3d& b) {
  return std::fabs(a.x - b.x) <= Eps && std::fabs(a.y - b.y) <= Eps && std::fabs(a.z - b.z) <= Eps;
}

// Diameter and depth are left out on purpose of the comparison: CleanHoles weighs them once two
// holes share a place.
bool SamePlace(const TDrilledHole& a, const TDrilledHole& b) {
  return SamePoint(a.Position(), b.Position()) && SamePoint(a.Direction(), b.Direction()) &&
         a.DrillMode() == b.DrillMode();
}

// At least as large: equal within 0.001 or larger.
bool NotLess(double a, double b) {
  return std::fabs(a - b) <= Eps || a > b;
}

// The copy belongs to the caller but refers to the same body and fastener as the original. The tag
// is set separately after Assign.
std::unique_ptr<TDrilledHole> CopyHole(const TDrilledHole& h) {
  auto copy = std::make_unique<TDrilledHole>(h.Body(), h.Fastener());
  copy->Assign(h);
  copy->SetTag(h.Tag());
  return copy;
}

// Takes the numbers from the table in the order of the drawer's holes, so both lists run in
// parallel. The table must have been given its holes beforehand, as AssignContourDrawers does.
void RebuildNumbers(TContourDrawer& drawer, const TTableHolesCoordDrawer& table) {
  TDrillHoleList numbers(false);
  for (TDrilledHole* h : drawer.AllHoles())
    numbers.Add(table.GetHoleAddr(h));
  drawer.SetAllHolesNumbers(numbers);
}

void Union(TBoundRect2P& into, const TBoundRect2P& r, bool& any) {
  into = any ? into + r : r;
  any = true;
}

// Every layout leaf below the model with the drawer of its kind, where the
// class registry gave it none.
void BindByKind(TAlignViewsModel& model, const std::vector<std::pair<TAlignObjectType, TCustomItemDrawer*>>& kinds) {
  std::vector<TAlignObject*> leaves;
  model.Leaves(leaves);
  for (TAlignObject* l : leaves) {
    // A drawer bound earlier is kept. Null entries in the table are skipped, which is how a child
    // passes over the contours.
    if (l->Drawer()) continue;
    for (const auto& [kind, drawer] : kinds)
      if (l->ObjectType() == kind && drawer) l->SetDrawer(drawer);
  }
}

} // namespace

// ---- construction and preparation ----

TDrawingPanel::TDrawingPanel(TDrawingObj* drawingObj) : TDrawingPanel(drawingObj, false) {}

// The child flag selects the layout page that gets the drawers. Only a main drawing goes on to
// read the panel in AfterCreate; a child stays without data until AssignFrom.
TDrawingPanel::TDrawingPanel(TDrawingObj* drawingObj, bool child)
    : TCustomDrawing(drawingObj), FPanel(PanelOf(drawingObj)), FMode(DrawingsParams()->Mode()), FIsChild(child) {
  FDrawContourCount = 1;
  FAlignModelsPanel = std::make_unique<TAlignModelsPanel>();
  if (TCreateDrawingsParamsSet* s = Set()) {
    TXmlNode stored = s->Drawing().PanelAlignModels();
    // A stored layout without a first page is ignored, and the trees built by Init stay.
    if (stored && stored.NodeByName("Page1")) FAlignModelsPanel->LoadFrom(stored);
    // Has to precede LoadParamsFromOld, which decides from this value whether the title block is
    // visible.
    FAlignModelsPanel->SetNeedWriteToFormat(s->Shtamp().NeedWriteToFormat());
  }
  // Runs after the stored layout is loaded, so the next-sheet flags override the page numbers
  // stored there.
  FAlignModelsPanel->LoadParamsFromOld(Adv());
  FPanelAlignViews = child ? static_cast<TAlignViewsModel*>(&FAlignModelsPanel->Page2())
                           : static_cast<TAlignViewsModel*>(&FAlignModelsPanel->Page1());

  FOrigContourDrawer = std::make_unique<TContourDrawer>();
  // The set made with true has its own left, right and bottom views for AssignContourDrawers to
  // fill. The one made with false is merely pointed at existing drawers by GetShownDrawers.
  FContourDrawers = std::make_unique<TContourDrawers>(true);
  FShownDrawers = std::make_unique<TContourDrawers>(false);
  FBentViewDrawer = std::make_unique<TPanelBentViewDrawer>();
  FTableFGR = std::make_unique<TTableFGRDrawer>();
  FTableHolesCoord = std::make_unique<TTableHolesCoordDrawer>();
  FTableButtsList = std::make_unique<TTableButtsListDrawer>();
  FTablePlasticsList = std::make_unique<TTablePlasticsListDrawer>();
  FCutsViewDrawer = std::make_unique<TCutsViewDrawer>();
  FTableOperSheet = std::make_unique<TSpecificSheetDrawer>();

  TDrawerList list(false);
  if (!child) list.Add(FContourDrawers.get());
  list.Add(FBentViewDrawer.get());
  list.Add(FTableFGR.get());
  list.Add(FTableHolesCoord.get());
  list.Add(FTableButtsList.get());
  list.Add(FTablePlasticsList.get());
  list.Add(FCutsViewDrawer.get());
  list.Add(FTableOperSheet.get());
  list.Add(FShtampDrawer.get());
  // The list binds drawers to leaves first; BindByKind then fills the leaves that are still
  // without one.
  FPanelAlignViews->SetDrawersToItems(list);
  BindByKind(*FPanelAlignViews, {{oTContourDrawers, child ? nullptr : FContourDrawers.get()},
                                 {oTPanelBentViewDrawer, FBentViewDrawer.get()},
                                 {oTTableFGRDrawer, FTableFGR.get()},
                                 {oTTableHolesCoordDrawer, FTableHolesCoord.get()},
                                 {oTTableButtsListDrawer, FTableButtsList.get()},
                                 {oTTablePlasticsListDrawer, FTablePlasticsList.get()},
                                 {oTCutsViewDrawer, FCutsViewDrawer.get()},
                                 {oTSpecificSheetDrawer, FTableOperSheet.get()},
                                 {oTShtampDrawer, FShtampDrawer.get()}});
  if (!child) AfterCreate();
}

TDrawingPanel::~TDrawingPanel() {
  FChildDrawing.reset();
  // The layout leaves point at the drawers; the models go first.
  FAlignModelsPanel.reset();
}

// Both sweeps run from the end, so erasing hole i does not shift the indexes still to be visited,
// and of a matching pair the earlier place survives. The first sweep runs whatever
// deleteDuplicates says: a hole from z 0 to 18 and one from 18 to 0 become one.
void TDrawingPanel::CleanHoles(std::vector<std::unique_ptr<TDrilledHole>>& holes, bool deleteDuplicates) {
  // Two holes drilled from opposite sides that meet end to end are one.
  for (size_t i = holes.size(); i-- > 0;) {
    const TDrilledHole& h = *holes[i];
    for (size_t j = 0; j < i; ++j) {
      const TDrilledHole& e = *holes[j];
      if (SamePoint(e.Position(), h.EndPosition()) && SamePoint(e.EndPosition(), h.Position())) {
        holes.erase(holes.begin() + std::ptrdiff_t(i));
        break;
      }
    }
  }
  if (!deleteDuplicates) return;
  for (size_t i = holes.size(); i-- > 0;) {
    for (size_t j = i; j-- > 0;) {
      TDrilledHole& later = *holes[i];
      TDrilledHole& earlier = *holes[j];
      // Every erase is followed by a break, because the reference to the later hole is dead from
      // then on and index i no longer stands for it.
      if (THoleType::CompareHoles(earlier, later)) {
        holes.erase(holes.begin() + std::ptrdiff_t(i));
        break;
      }
      if (!SamePlace(earlier, later)) continue;
      // SamePlace has matched the drill modes, so both holes go through and depth does not matter.
      // The wider diameter is kept: 5 and 8 become 8.
      if (later.DrillMode() == hdmThrough) {
        earlier.SetDiameter(std::max(earlier.Diameter(), later.Diameter()));
        holes.erase(holes.begin() + std::ptrdiff_t(i));
        break;
      }
      // The later hole covers the earlier one, say 8 x 12 over 5 x 10. Its copy takes the earlier
      // slot, so the order of the list is kept.
      if (NotLess(later.Diameter(), earlier.Diameter()) && NotLess(later.Depth(), earlier.Depth())) {
        holes[j] = CopyHole(later);
        holes.erase(holes.begin() + std::ptrdiff_t(i));
        break;
      }
      // The reverse case drops the later hole. If neither covers the other, such as 10 x 5 and 5 x
      // 12, both stay and the search goes on with the next earlier hole.
      if (NotLess(earlier.Diameter(), later.Diameter()) && NotLess(earlier.Depth(), later.Depth())) {
        holes.erase(holes.begin() + std::ptrdiff_t(i));
        break;
      }
    }
  }
}

// The order of the steps matters. Turning and mirroring act on what the contour drawer already
// holds, so contours, holes and grooves go in first, and the derived views are assigned last from
// the finished state.
void TDrawingPanel::AfterCreate() {
  TFurnPanel& panel = *FPanel;
  const TCreateDrawingsParamsDrawingAdvanced& adv = Adv();
  TContourDrawer& c = *FOrigContourDrawer;

  // 1. The contours without and with bands, the bands on the latter.
  {
    T2DElemList without, with;
    // The same FindOrderedContour call gives a different outline depending on the mode set before
    // it, so PrepareContours has to be repeated after each SetForDrawing.
    panel.SetForDrawing(fcmDrawing);
    panel.PrepareContours();
    panel.FindOrderedContour(without, nullptr);
    c.SetContWithOutButts(without);
    panel.SetForDrawing(fcmPartContour);
    panel.PrepareContours();
    panel.FindOrderedContour(with, nullptr);
    c.SetContWithButts(with);
    TDrButtList butts;
    AddCropButts(panel, butts);
    c.SetButtList(butts);
    // Leaves the panel prepared in fcmPart mode, not in the mode of the last outline taken.
    panel.SetForDrawing(fcmPart);
    panel.PrepareContours();
  }

  // 2. The holes, cleaned, in the panel's coordinates; edge holes blind.
  {
    // Works on copies, because cleaning, transforming and changing the drill mode would otherwise
    // alter the holes of the drawing object.
    std::vector<std::unique_ptr<TDrilledHole>> holes;
    for (const TDrilledHole* h : FDrawingObj->HoleList())
      holes.push_back(CopyHole(*h));
    CleanHoles(holes, adv.HoleDeleteDuplicates);
    TDrillHoleList list(true);
    for (auto& h : holes)
      list.Add(std::move(h));
    TransformHolesToPanel(list, panel);
    // In panel coordinates a direction without a z part runs along the panel: (1, 0, 0) enters an
    // edge and is made blind, (0, 0, -1) keeps its mode. The test makes sense only after
    // TransformHolesToPanel.
    for (TDrilledHole* h : list)
      if (std::fabs(h->Direction().z) <= Eps) h->SetDrillMode(hdmBlind);
    c.SetAllHoles(list);
  }

  // 3. One view, or two for the blind holes of both faces.
  FDrawContourCount =
      adv.SecondViewDraw == svdHolesFrontAndBack && TDrawingCalc::BlindHolesOnBothSides(c.AllHoles()) ? 2 : 1;

  // 4. The grooves, then the bands' grooves.
  {
    TDrCutList cuts;
    if (TFurnCutList* list = panel.Cuts())
      for (int32_t i = 0; i < list->Count(); ++i)
        cuts.AddNew(*list->Cuts(i), panel, &c.ContWithButts());
    cuts.AddButts(panel, &c.ContWithOutButts());
    c.SetCutList(cuts);
  }

  // 5. Texture and what every hole of the contour shares.
  c.SetTextureOrientation(panel.TextureOrientation());
  // These pointers lead to this drawing's own tables, which is why AssignFrom has to set them
  // again after copying a contour drawer.
  c.AdditionalData().TableFGR = FTableFGR.get();
  c.AdditionalData().TableCoord = FTableHolesCoord.get();
  c.AdditionalData().DrawingObj = FDrawingObj;

  // 6. The face towards the reader.
  if (FMode == dmDefault || FMode == dmPreview) {
    // Here the data itself is turned, so the shown side counts as the front. In other modes the
    // empty callback turns nothing, and the side follows from the returned answer. The views are
    // not refreshed yet, as step 11 does that.
    PanelDrawingOrientation(&panel, [this](TSortAxis mirror, double angle) { TransformData(mirror, angle, false); });
    c.SetIsFrontSide(true);
  } else {
    c.SetIsFrontSide(!PanelDrawingOrientation(&panel, {}));
  }

  // 7. The sizing corner and the line colour.
  c.SetSizedBase(PanelSizedBase(&panel));
  c.SetPanelLinesColor(TDrawingObjHelper::ObjColorTP(&panel, 1));

  // 8. The end view of a bent panel.
  if (panel.Bent() && panel.BentContour()) FBentViewDrawer->SetBentContour(*panel.BentContour());
  FBentViewDrawer->Transform(sAxisY, 0);

  // 9. The first view mirrored when the settings want it.
  {
    // Sized in advance: types holds pointers into this vector, and growing it would leave them
    // dangling.
    std::vector<TDrCutType> kinds(size_t(c.CutList().Count()));
    std::vector<const TDrCutType*> types;
    for (int32_t i = 0; i < c.CutList().Count(); ++i) {
      const TDrCut& cut = *c.CutList()[i];
      TDrCutType& k = kinds[size_t(i)];
      k.PanelLowZ = cut.PanelLowZ();
      k.PanelHighZ = cut.PanelHighZ();
      k.Section = cut.Cut().Contour();
      types.push_back(&k);
    }
    // The mirror axis follows the panel's normal kind, the same choice GetShownDrawers falls back
    // on for the second view.
    if (TDrawingCalc::NeedMirrorPanel(adv.FirstViewMirror, c.AllHoles(), types))
      TransformData(PanelNormalKind(&panel) == 0 ? sAxisY : sAxisX, 0, false);
  }

  // 10. Every groove with its callout.
  for (const auto& cut : c.CutList())
    cut->SetDrawSPC(true);

  // 11. The derived views.
  AssignContourDrawers(c, FDrawContourCount == 2 ? FContourDrawers.get() : nullptr);
}

// Keeps the contour and the bent panel's end view in step by giving both the same turn. Pass false
// for needAssign when the caller refreshes the table and the views itself.
void TDrawingPanel::TransformData(TSortAxis mirrorAxis, double angle, bool needAssign) {
  FOrigContourDrawer->TransformData(mirrorAxis, angle);
  FBentViewDrawer->Transform(mirrorAxis, angle);
  if (needAssign) AssignContourDrawers(*FOrigContourDrawer, FDrawContourCount == 2 ? FContourDrawers.get() : nullptr);
}

// Loads the coordinate table with the full set of holes before any view is filled. All views then
// take their numbers from that one table, so a hole has the same number in each of them. With null
// drawers only the table and the contour's own numbers are renewed.
void TDrawingPanel::AssignContourDrawers(TContourDrawer& drawer, TContourDrawers* drawers) {
  FTableHolesCoord->SetAllHoles(drawer.AllHoles());
  RebuildNumbers(drawer, *FTableHolesCoord);
  if (!drawers) return;
  struct TView {
    TContourDrawer* Drawer;
    bool Second;
    TSortAxis Flip;
  };
  // The left view shows the first face. The right and bottom views both show the second face,
  // flipped about different axes; both are prepared because CalcFitScale compares the two
  // arrangements.
  const TView views[] = {{drawers->LeftDrawer(), false, sNone},
                         {drawers->RightDrawer(), true, sAxisX},
                         {drawers->BottomDrawer(), true, sAxisY}};
  for (const TView& v : views) {
    if (!v.Drawer) continue;
    v.Drawer->Assign(drawer);
    TDrillHoleList holes(false);
    // Assign has just copied the whole contour; here its holes are narrowed to those of the view's
    // face. The flip comes after that, so outline and remaining holes turn together.
    GetHoles(drawer.AllHoles(), holes, v.Second, FDrawContourCount);
    v.Drawer->SetAllHoles(holes);
    RebuildNumbers(*v.Drawer, *FTableHolesCoord);
    if (v.Flip != sNone) v.Drawer->TransformData(v.Flip, 0);
  }
}

void TDrawingPanel::GetHoles(const TDrillHoleList& allHoles, TDrillHoleList& holeList, bool secondView,
                             int32_t contourCount) {
  // Needed because the calls below add to the list one after another.
  holeList.Clear();
  if (contourCount < 2) {
    THoleType::GetHolesType(allHoles, holeList, THoleType::IsAnyHole);
    return;
  }
  // Blind holes go to the view of their own face, edge and through holes to both. With 3 front, 2
  // back, 4 edge and 1 through hole the first view has 8 and the second 7.
  THoleType::GetHolesType(allHoles, holeList, secondView ? THoleType::IsBackHole : THoleType::IsFrontHole);
  THoleType::GetHolesType(allHoles, holeList, THoleType::IsTorecHole);
  THoleType::GetHolesType(allHoles, holeList, THoleType::IsSkvoznHole);
}

// Points the given set at existing drawers, clearing the old choice first. With a single view that
// is the original contour itself.
void TDrawingPanel::GetShownDrawers(TContourDrawers& drawers) const {
  drawers.SetLeftDrawer(nullptr);
  drawers.SetRightDrawer(nullptr);
  drawers.SetBottomDrawer(nullptr);
  if (FDrawContourCount < 2) {
    drawers.SetLeftDrawer(FOrigContourDrawer.get());
    return;
  }
  drawers.SetLeftDrawer(FContourDrawers->LeftDrawer());
  // The axis is the one of the candidate that CalcFitScale chose; until a choice is made, the
  // panel's normal kind decides. The X axis means the second view stands on the right, otherwise
  // it stands below.
  TSortAxis axis = FDraw2ViewAxis;
  if (axis == sNone) axis = PanelNormalKind(FPanel) == 0 ? sAxisY : sAxisX;
  if (axis == sAxisX)
    drawers.SetRightDrawer(FContourDrawers->RightDrawer());
  else
    drawers.SetBottomDrawer(FContourDrawers->BottomDrawer());
}

// The left view is the anchor and the others are placed against it; without it nothing is drawn.
// Each view is drawn before it is moved, since its offset depends on its drawn size.
void TDrawingPanel::DrawContours(TContourDrawers& drawers, bool bindItem) {
  TContourDrawer* left = drawers.LeftDrawer();
  if (!left) return;
  left->Draw();
  const double gap = GetTextGap() / Gpr().TekMstb;
  if (TContourDrawer* right = drawers.RightDrawer()) {
    right->Draw();
    right->DrBufer()->MoveElements(TDrawersAligner::MoveItemOffset(*left, *right, alLeft, gap, 0, true), false);
  }
  if (TContourDrawer* bottom = drawers.BottomDrawer()) {
    bottom->Draw();
    bottom->DrBufer()->MoveElements(TDrawersAligner::MoveItemOffset(*left, *bottom, alTop, gap, 0, true), false);
  }
  drawers.Draw();
  // CalcFitScale passes false here: its sets are local, and a leaf bound to one of them would
  // point at a dead object afterwards.
  if (bindItem && !FIsChild)
    if (TAlignObject* item = FPanelAlignViews->FindItem(oTContourDrawers)) item->SetDrawer(&drawers);
}

// ---- the items ----

bool TDrawingPanel::NeedDrawItem(TAlignObjectType objType) const {
  // Asks whichever page FPanelAlignViews points at, so MakeDrawing can put the same question to
  // sheet 2 by swapping that pointer.
  const TAlignObject* item = FPanelAlignViews->FindItem(objType);
  return item && item->NeedDraw();
}

// Returns true only when something was really drawn, as the other item methods do. The child uses
// these answers to decide whether its sheet is needed.
bool TDrawingPanel::DrawBentView() {
  if (!NeedDrawItem(oTPanelBentViewDrawer) || !Adv().PanelBentAddTopView || !FPanel->Bent()) return false;
  FBentViewDrawer->Clear();
  FBentViewDrawer->Draw(*FPanel);
  return FBentViewDrawer->DrBufer()->Count() > 0;
}

bool TDrawingPanel::DrawButtsTable() {
  if (!NeedDrawItem(oTTableButtsListDrawer) || Adv().ButtsDrawType != bdShort) return false;
  // In the default mode at least one checked band is required; in the other modes any band at all
  // is enough.
  bool any = false;
  if (TFurnButtList* butts = FPanel->Butts())
    for (TFurnButt* b : *butts)
      if (IsButtChecked(*b) || FMode != dmDefault) any = true;
  if (!any) return false;
  FTableButtsList->Clear();
  FTableButtsList->Draw(*FPanel);
  return FTableButtsList->DrBufer()->Count() > 0;
}

bool TDrawingPanel::DrawPlasticsTable() {
  if (!NeedDrawItem(oTTablePlasticsListDrawer) || !Adv().PlasticsTableDraw) return false;
  if (!FPanel->Plastics() || FPanel->Plastics()->Count() == 0) return false;
  FTablePlasticsList->Clear();
  // Set again at every draw, because the side shown depends on the mode and the panel's
  // orientation.
  FTablePlasticsList->Invert = !FOrigContourDrawer->IsFrontSide();
  FTablePlasticsList->Draw(*FPanel);
  return FTablePlasticsList->DrBufer()->Count() > 0;
}

bool TDrawingPanel::DrawOperTable() {
  if (!NeedDrawItem(oTSpecificSheetDrawer) || !FTableOperSheetInterface) return false;
  return DrawOperationsTable(*FTableOperSheet) && FTableOperSheet->DrBufer()->Count() > 0;
}

// The table is filled from the views, so they have to be chosen by GetShownDrawers first. The
// second view counts only when two faces are shown, and its items are passed with true to tell
// them apart.
bool TDrawingPanel::DrawHolesFRGTable(TContourDrawer* left, TContourDrawer* second) {
  if (!NeedDrawItem(oTTableFGRDrawer) || !Adv().HolesFRGTableDraw) return false;
  FTableFGR->Clear();
  if (left) left->GetFRGItems(*FTableFGR, false);
  if (second && FDrawContourCount == 2) second->GetFRGItems(*FTableFGR, true);
  FTableFGR->Draw();
  return FTableFGR->ItemCount() > 0;
}

bool TDrawingPanel::DrawHolesCoordTable() {
  if (!NeedDrawItem(oTTableHolesCoordDrawer) || !Adv().TableHolesCoordDraw) return false;
  if (FTableHolesCoord->AllHoles().Count() == 0) return false;
  FTableHolesCoord->Clear();
  TCreateDrawingsParamsSet* s = Set();
  // Decides which outline the coordinates refer to: the full contour with its bands, or the crop
  // contour without them.
  const bool withButts = s && s->Drawing().DrawFastOtKromki;
  const TContourDrawer& c = *FOrigContourDrawer;
  FTableHolesCoord->Draw(withButts ? c.ContourGabarits() : c.ContourCropGabarits(), c.SizedBase());
  return FTableHolesCoord->DrBufer()->Count() > 0;
}

bool TDrawingPanel::DrawCutsView() {
  if (!NeedDrawItem(oTCutsViewDrawer) || !Adv().CutsViewDraw) return false;
  if (FOrigContourDrawer->CutList().Count() == 0) return false;
  // Cannot be null here, since NeedDrawItem has already found this leaf.
  TAlignObject* item = FPanelAlignViews->FindItem(oTCutsViewDrawer);
  TOblOkn& okn = *FOblOkn;
  const std::string name = TranslateStr("Сечения пазов");
  // The sections go into a view of their own because their scale differs from that of the sheet.
  // Looking it up by name lets a later pass use the view again, not add another.
  bool found = false;
  for (int32_t i = 0; i < okn.Count() && !found; ++i)
    found = okn.Items(i)->ImjW == name;
  if (!found) {
    TOblWid* view = okn.AddWid(item->MstbItem() > 0 ? item->MstbItem() : 1);
    view->ImjW = name;
  }
  // View 1 is the current one again however this ends.
  struct TBackToView1 {
    TOblOkn& Okn;
    ~TBackToView1() { Okn.SetTekwid(1); }
  } back{okn};
  okn.SetTekwid(static_cast<uint16_t>(okn.Count() - 1));
  TOblBufer* layer = okn.TekBufer();
  // Wiped first, since both passes may draw into this layer.
  layer->AllClear();
  // Ties the leaf to the sections' layer; StartPass sets this back to null at the start of every
  // pass.
  item->SetDrawObl(layer);
  FCutsViewDrawer->Clear();
  FCutsViewDrawer->Draw(FOrigContourDrawer->CutList());
  return FCutsViewDrawer->DrBufer()->Count() > 0;
}

void TDrawingPanel::MoveBlankContourToLayer() {
  if (Adv().ContourBlankType != cbtDraw2Layer) return;
  const std::string name = TranslateStr("Контур заготовки");
  TOblWid* view = FOblOkn->TekView();
  TOblBufer* current = FOblOkn->TekBufer();
  TOblBufer* target = view->FindLayerObj(name);
  if (!target) target = view->AddS(view->Count(), name, true);
  // Must come before the clearing below: if the named layer is the current one, AllClear would
  // wipe the drawing itself.
  if (target == current) return;
  target->AllClear();
  // Runs backwards because elements are deleted on the way.
  for (int32_t i = current->Count(); i-- > 0;) {
    TElement* e = current->Items(i);
    // The exact type is compared, so blocks of a derived class stay where they are, and the cast
    // below relies on this test.
    if (e->nom != KindBlock || typeid(*e) != typeid(TBlock)) continue;
    auto* block = static_cast<TBlock*>(e);
    if (block->zagolowok != name) continue;
    // The block is handed to the target layer before its inner layer is emptied and the block
    // deleted; in another order there would be nothing left to hand over.
    target->Wrobl(block);
    block->InnerLayer()->AllClear();
    current->Delete(i);
  }
}

// ---- the layout passes ----

void TDrawingPanel::StartPass() {
  // Drops the offsets and layers of the previous pass, so the new alignment starts from zero and
  // does not add to old shifts.
  std::vector<TAlignObject*> leaves;
  FPanelAlignViews->Leaves(leaves);
  for (TAlignObject* l : leaves) {
    l->SetTransform(Pnt{});
    l->SetDrawObl(nullptr);
  }
  if (!FIsChild)
    if (TAlignObject* item = FPanelAlignViews->FindItem(oTContourDrawers)) item->SetDrawer(FShownDrawers.get());
  FShownDrawers->Clear();
}

// Needs the leaves to be aligned already, as it moves the layout as a whole so that the centre of
// its bounds meets the centre of the drawing area.
void TDrawingPanel::CentreLayout() {
  const TBoundRect2P room = FPanelAlignViews->GabsMax();
  FPanelAlignViews->MoveElements(FDrawingArea.Center() - room.Center());
}

// The first pass draws and aligns the items around the contours but not the contours, because
// CalcFitScale draws those itself for each arrangement it tries. The second pass adds them at the
// chosen scale.
void TDrawingPanel::DrawAllWithShtampA4OrUser(bool firstPass) {
  GetSheetWorkRect(FDrawingArea);
  StartPass();
  GetShownDrawers(*FShownDrawers);
  DrawBentView();
  DrawOperTable();
  DrawButtsTable();
  DrawPlasticsTable();
  // The second view is on the right or below, not both, so the first one that is set is taken.
  DrawHolesFRGTable(FShownDrawers->LeftDrawer(),
                    FShownDrawers->RightDrawer() ? FShownDrawers->RightDrawer() : FShownDrawers->BottomDrawer());
  DrawHolesCoordTable();
  DrawCutsView();
  if (!firstPass) DrawContours(*FShownDrawers, true);
  FPanelAlignViews->AlignDrawers();
  CentreLayout();
  FPanelAlignViews->DrawToObl(FOblOkn.get());
  // Has to follow DrawToObl, since it searches the window's current layer for the blank contour's
  // block.
  if (!firstPass) MoveBlankContourToLayer();
}

void TDrawingPanel::DrawAllWithShtampMebelOrNone(bool firstPass) {
  GetSheetWorkRect(FDrawingArea);
  // Without a frame nothing else is needed before CalcFitScale, which draws the contours itself
  // and compares the proportions of the arrangements.
  if (firstPass) return;
  StartPass();
  GetShownDrawers(*FShownDrawers);
  DrawContours(*FShownDrawers, true);
  DrawBentView();
  DrawButtsTable();
  DrawPlasticsTable();
  DrawOperTable();
  DrawHolesFRGTable(FShownDrawers->LeftDrawer(),
                    FShownDrawers->RightDrawer() ? FShownDrawers->RightDrawer() : FShownDrawers->BottomDrawer());
  DrawHolesCoordTable();
  DrawCutsView();
  if (NeedDrawItem(oTShtampDrawer)) ScaleShtampItems();
  FPanelAlignViews->AlignDrawers();
  FPanelAlignViews->DrawToObl(FOblOkn.get());
  MoveBlankContourToLayer();
  // The default mode moves the whole drawing to the origin. The contour editor instead takes back
  // the shift that alignment gave the contours, so their coordinates match the panel's again.
  // Other modes keep the aligned position.
  if (FMode == dmDefault) {
    FOblOkn->MoveAllToNilPoint();
  } else if (FMode == dmContourEditor) {
    // The contour stays where the panel has it.
    if (TAlignObject* item = FPanelAlignViews->FindItem(oTContourDrawers))
      if (TOblBufer* layer = FOblOkn->TekBufer()) layer->MoveElements(Pnt{} - item->Transform(), false);
  }
}

// ---- the fit ----

void TDrawingPanel::FitCandidate(TContoursAlingItem& item, const TBoundRect2P& area, double s, bool withBentView) {
  // Set before any return, so an empty contour hands back the current scale.
  item.NewMstb = s;
  const double minGap = 10 / s;
  const TBoundRect2P& g = item.Gabarits;
  // Holds the part of the bounds that is not contour, such as dimensions and gaps. It is taken as
  // constant on paper, so only the contours are scaled. Side by side the widths of both views add
  // up; one below the other, the heights do.
  double otherW = 0, otherH = 0;
  switch (item.Mirror) {
  case sAxisX:
    otherW = g.Width() - (item.ContourRect1.Width() + item.ContourRect2.Width());
    otherH = g.Height() - item.ContourRect1.Height();
    break;
  case sAxisY:
    otherW = g.Width() - item.ContourRect1.Width();
    otherH = g.Height() - (item.ContourRect1.Height() + item.ContourRect2.Height());
    break;
  default:
    otherW = g.Width() - item.ContourRect1.Width();
    otherH = g.Height() - item.ContourRect1.Height();
    break;
  }
  const TBoundRect2P all = withBentView ? g + item.BentPanelGabarits : g;
  const double contentW = all.Width() - otherW;
  const double contentH = all.Height() - otherH;
  // An empty contour has nothing to scale: the scale stays and the
  // candidate counts as one that does not fit.
  if (contentW < Eps || contentH < Eps) {
    item.NotFitInShtamp = true;
    return;
  }
  // If less than 10 paper units remain for the contour, the candidate is marked as not fitting and
  // goes on as if just that much were left, which keeps the scale positive.
  if (area.Width() - otherW < minGap) {
    item.NotFitInShtamp = true;
    otherW = area.Width() - minGap;
  }
  if (area.Height() - otherH < minGap) {
    item.NotFitInShtamp = true;
    otherH = area.Height() - minGap;
  }
  // For an area of 400 x 300, a contour of 200 x 100 and 40 x 50 of other matter, kx is 360 / 200
  // = 1.8 and ky is 250 / 100 = 2.5. The scale grows by 1.8.
  const double kx = (area.Width() - otherW) / contentW;
  const double ky = (area.Height() - otherH) / contentH;
  item.NewMstb = s * std::min(kx, ky);
}

int32_t TDrawingPanel::ChooseCandidate(const std::vector<TContoursAlingItem>& items, bool inFrame,
                                       const TBoundRect2P& area, bool& notFit) {
  notFit = false;
  bool anyFits = false;
  // Candidates that do not fit are compared only when there is none that fits.
  for (const TContoursAlingItem& c : items)
    anyFits = anyFits || !c.NotFitInShtamp;
  const double ratio = area.Height() > 0 ? area.Width() / area.Height() : 0;
  int32_t best = -1;
  for (int32_t i = 0; i < int32_t(items.size()); ++i) {
    const TContoursAlingItem& c = items[size_t(i)];
    if (anyFits && c.NotFitInShtamp) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const TContoursAlingItem& b = items[size_t(best)];
    // In a frame the largest scale wins; otherwise the width to height ratio nearest the area's.
    // For a ratio of 1.4, a candidate of 2 (0.6 off) beats one of 0.5 (0.9 off). On a tie the
    // earlier candidate stays, so the unrotated one is preferred.
    if (inFrame ? c.NewMstb > b.NewMstb + 1e-10 : std::fabs(c.Koef - ratio) < std::fabs(b.Koef - ratio)) best = i;
  }
  if (best >= 0 && !anyFits) notFit = items[size_t(best)].NotFitInShtamp;
  return best;
}

// Draws up to four candidates, the second view on the right or below and each of these turned or
// not, measures them and applies the winner to the contour. The drawing area must have been set by
// a layout pass.
void TDrawingPanel::CalcFitScale(double& maxGabarit, double& scale) {
  const TCreateDrawingsParamsDrawingAdvanced& adv = Adv();
  TContourDrawer& orig = *FOrigContourDrawer;
  // The two angles make up a full turn: a contour turned by 270 degrees and later by 90 is back
  // where it began.
  const double angle = orig.IsRotated() ? Pi / 2 : 3 * Pi / 2;
  std::vector<TContoursAlingItem> items;
  auto add = [&](double a, TSortAxis mirror, const TBoundRect2P& gabs, const TBoundRect2P& r1, const TBoundRect2P& r2) {
    TContoursAlingItem c;
    c.ResetData();
    c.BentPanelGabarits = FBentViewDrawer->Gabarits();
    c.Angle = a;
    c.Mirror = mirror;
    c.Gabarits = gabs;
    c.ContourRect1 = r1;
    c.ContourRect2 = r2;
    items.push_back(c);
  };
  auto one = [&](TContourDrawer& d, double a) {
    // A borrowed set for this one measurement; false keeps the layout leaf from being bound to it.
    TContourDrawers set(false);
    set.SetLeftDrawer(&d);
    DrawContours(set, false);
    add(a, sNone, d.Gabarits(), d.ContourGabarits(), TBoundRect2P{});
  };
  auto two = [&](TContourDrawers& set, double a) {
    TContourDrawers shown(false);
    shown.SetLeftDrawer(set.LeftDrawer());
    shown.SetRightDrawer(set.RightDrawer());
    shown.SetBottomDrawer(set.BottomDrawer());
    // Draws the right and bottom views at once against the same left view; each then gives a
    // candidate of its own.
    DrawContours(shown, false);
    TContourDrawer& left = *set.LeftDrawer();
    if (TContourDrawer* right = set.RightDrawer())
      add(a, sAxisX, right->Gabarits() + left.Gabarits(), left.ContourGabarits(), right->ContourGabarits());
    if (TContourDrawer* bottom = set.BottomDrawer())
      add(a, sAxisY, bottom->Gabarits() + left.Gabarits(), left.ContourGabarits(), bottom->ContourGabarits());
  };

  if (FDrawContourCount < 2) {
    one(orig, 0);
    if (adv.AllowRotateContour) {
      // The trial rotation is made on a copy, so the original stays as it is unless the turned
      // candidate wins.
      TContourDrawer turned;
      turned.Assign(orig);
      turned.TransformData(sNone, angle);
      one(turned, angle);
    }
  } else {
    two(*FContourDrawers, 0);
    if (adv.AllowRotateContour) {
      TContourDrawer turned;
      turned.Assign(orig);
      turned.TransformData(sNone, angle);
      TContourDrawers set(true);
      AssignContourDrawers(turned, &set);
      two(set, angle);
    }
  }

  const bool inFrame = InFrame();
  const double s = Gpr().TekMstb;
  const bool withBent = adv.PanelBentAddTopView && FPanel->Bent();
  for (TContoursAlingItem& c : items) {
    if (inFrame)
      FitCandidate(c, FDrawingArea, s, withBent);
    else
      c.Koef = c.Gabarits.Height() > 0 ? c.Gabarits.Width() / c.Gabarits.Height() : 0;
  }
  bool notFit = false;
  const int32_t best = ChooseCandidate(items, inFrame, FDrawingArea, notFit);
  if (notFit) FDrawingsNotFitInShtamp = true;
  maxGabarit = 0;
  scale = s;
  if (best >= 0) {
    const TContoursAlingItem& c = items[size_t(best)];
    maxGabarit = std::max(c.Gabarits.Width(), c.Gabarits.Height());
    scale = c.NewMstb;
    // Remembered for GetShownDrawers, which places the second view by it in the next pass.
    FDraw2ViewAxis = c.Mirror;
    if (std::fabs(c.Angle) > Eps) TransformData(sNone, c.Angle, false);
  }
  // The trials may have loaded the coordinate table from the turned copy, and a winning rotation
  // leaves the derived views outdated. Both are renewed from the original contour; without
  // permission to rotate neither can have happened.
  if (adv.AllowRotateContour) AssignContourDrawers(orig, FDrawContourCount == 2 ? FContourDrawers.get() : nullptr);
}

// ---- title block, sizes, sheets ----

TFurnTextureOrientation TDrawingPanel::ShtampTextureOrientation() {
  return FOrigContourDrawer->TextureOrientation();
}

// True only after the child has been made and one of its items drew something, so the answer is
// meaningful once MakeDrawing has dealt with the child.
bool TDrawingPanel::HasSecondSheet() const {
  return FChildDrawing && FChildDrawing->NeedCreateWnd();
}

void TDrawingPanel::DrawShtamp(int32_t listIndex, int32_t listCount) {
  TCustomDrawing::DrawShtamp(listIndex, HasSecondSheet() ? 2 : listCount);
}

// The result is two width and height pairs, not corners: first the crop contour, then the full
// contour with its bands. A 600 x 400 panel with bands 2 thick all round gives (600, 400) and
// (604, 404).
void TDrawingPanel::GetGabSizes(TBoundRect2P& sizes) {
  const TBoundRect2P crop = FOrigContourDrawer->ContourCropGabarits();
  const TBoundRect2P full = FOrigContourDrawer->ContourGabarits();
  sizes.BottomLeft = {crop.Width(), crop.Height()};
  sizes.TopRight = {full.Width(), full.Height()};
}

// Makes the second sheet before the first, because the first sheet's title block asks
// HasSecondSheet for the number of sheets.
void TDrawingPanel::MakeDrawing() {
  FChildDrawing.reset();
  if (!FIsChild) {
    static const TAlignObjectType kinds[] = {oTTableButtsListDrawer, oTTablePlasticsListDrawer, oTSpecificSheetDrawer,
                                             oTTableFGRDrawer,       oTTableHolesCoordDrawer,   oTCutsViewDrawer,
                                             oTPanelBentViewDrawer};
    TAlignViewsModel* own = FPanelAlignViews;
    // Puts the own page back on every way out of the block, also when the child's drawing throws.
    struct TBack {
      TAlignViewsModel*& Model;
      TAlignViewsModel* Old;
      ~TBack() { Model = Old; }
    } back{FPanelAlignViews, own};
    // Swapped for the moment so that NeedDrawItem answers for sheet 2. The title block is not
    // among the kinds asked about, so it alone does not bring about a second sheet.
    FPanelAlignViews = &FAlignModelsPanel->Page2();
    bool need = false;
    for (TAlignObjectType k : kinds)
      need = need || NeedDrawItem(k);
    if (need) {
      FChildDrawing = std::make_unique<TDrawingPanelChild>(FDrawingObj);
      // The child has not read the panel itself, so it needs this copy before it draws.
      FChildDrawing->AssignFrom(*this);
      FChildDrawing->DrawAction();
    }
  }
  TCustomDrawing::MakeDrawing();
}

void TDrawingPanel::AssignFrom(const TCustomDrawing& source) {
  TCustomDrawing::AssignFrom(source);
  const auto* src = dynamic_cast<const TDrawingPanel*>(&source);
  // A source of another kind gives only what the base class copies.
  if (!src) return;
  FOrigContourDrawer->Assign(*src->FOrigContourDrawer);
  FContourDrawers->Assign(*src->FContourDrawers);
  FBentViewDrawer->Assign(*src->FBentViewDrawer);
  FDrawContourCount = src->FDrawContourCount;
  FDraw2ViewAxis = src->FDraw2ViewAxis;
  // The hole records of this drawing's own tables.
  FOrigContourDrawer->AdditionalData().TableFGR = FTableFGR.get();
  FOrigContourDrawer->AdditionalData().TableCoord = FTableHolesCoord.get();
}

void TDrawingPanel::CreateWindow(const std::string& name) {
  if (!HasSecondSheet()) {
    TCustomDrawing::CreateWindow(name);
    return;
  }
  // With the word untranslated, the name "Side" becomes "Side Лист1" and "Side Лист2"; a single
  // sheet keeps the plain name.
  const std::string sheet = " " + TranslateStr("Лист");
  TCustomDrawing::CreateWindow(name + sheet + "1");
  FChildDrawing->CreateWindow(name + sheet + "2");
}

void TDrawingPanel::SaveToLibrary(ILibrary& library, const std::string& name) {
  if (!HasSecondSheet()) {
    TCustomDrawing::SaveToLibrary(library, name);
    return;
  }
  // Built in the same way as in CreateWindow, so library entries and windows have matching names.
  const std::string sheet = " " + TranslateStr("Лист");
  TCustomDrawing::SaveToLibrary(library, name + sheet + "1");
  FChildDrawing->SaveToLibrary(library, name + sheet + "2");
}

// ---- the second sheet ----

TDrawingPanelChild::TDrawingPanelChild(TDrawingObj* drawingObj) : TDrawingPanel(drawingObj, true) {}

// Goes straight to the base class, leaving out the step that would look for a further sheet.
void TDrawingPanelChild::MakeDrawing() {
  TCustomDrawing::MakeDrawing();
}

// The arguments are ignored: a child is always the second of two sheets.
void TDrawingPanelChild::DrawShtamp(int32_t, int32_t) {
  TCustomDrawing::DrawShtamp(2, 2);
}

void TDrawingPanelChild::AssignFrom(const TCustomDrawing& source) {
  TDrawingPanel::AssignFrom(source);
  // A main drawing loads this table through AssignContourDrawers, which a child does not run when
  // it is constructed, so the copied holes are put in here.
  FTableHolesCoord->SetAllHoles(FOrigContourDrawer->AllHoles());
}

void TDrawingPanelChild::DrawAllWithShtampA4OrUser(bool firstPass) {
  DrawPass(true, firstPass);
}

void TDrawingPanelChild::DrawAllWithShtampMebelOrNone(bool firstPass) {
  DrawPass(false, firstPass);
}

// Both passes do the same work, and the contours are not drawn. The shown views are still chosen,
// because the hole fragment table collects its items from them.
void TDrawingPanelChild::DrawPass(bool inFrame, bool) {
  GetSheetWorkRect(FDrawingArea);
  StartPass();
  // Reset in every pass, so the last one decides whether the sheet gets a window.
  FNeedCreateWnd = false;
  GetShownDrawers(*FShownDrawers);
  // The draw call is evaluated as an argument before the flag is looked at. Written directly as
  // flag || draw, the first success would keep the remaining items from being drawn.
  auto drew = [this](bool value) { FNeedCreateWnd = FNeedCreateWnd || value; };
  drew(DrawBentView());
  drew(DrawOperTable());
  drew(DrawButtsTable());
  drew(DrawPlasticsTable());
  drew(DrawHolesCoordTable());
  drew(DrawHolesFRGTable(FShownDrawers->LeftDrawer(),
                         FShownDrawers->RightDrawer() ? FShownDrawers->RightDrawer() : FShownDrawers->BottomDrawer()));
  drew(DrawCutsView());
  // The title block is scaled only outside a frame and does not count as drawn content, so a sheet
  // with nothing else on it is not shown.
  if (!inFrame && NeedDrawItem(oTShtampDrawer)) ScaleShtampItems();
  FPanelAlignViews->AlignDrawers();
  if (inFrame) CentreLayout();
  FPanelAlignViews->DrawToObl(FOblOkn.get());
  if (!inFrame) FOblOkn->MoveAllToNilPoint();
}

// ---- start-up ----

void RegisterDrawings() {
  // The name given below must match the string that SetPanelItemsParams uses for the operations
  // table, since the class is looked up by it.
  RegisterDrawgen();
  RegisterItemDrawerClass<TSpecificSheetDrawer>("TSpecificSheetDrawer");
}

} // namespace orv
