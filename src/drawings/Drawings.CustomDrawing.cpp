/*
 * Runs the common course of a production drawing: two drawing passes, the title block, and the
 * operations table from an outside sheet. Derived drawings supply the content through the virtual
 * DrawAll methods and CalcFitScale, and MakeDrawing decides which of them run and at what scale.
 * The title block is built in the title-block drawer's own buffer and reaches the document later
 * through PlaceShtamp, except for the kinds written into the frame, which DrawShtamp puts there
 * itself. Most steps read the engine's current scale, so the document's scale must be set before
 * anything is measured or placed.
 */
#include "drawings/Drawings.CustomDrawing.h"

#include <cmath>

#include "base/Localization.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.Helpers.h"
#include "drawings/Drawings.Specifications.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnPanel.h"

namespace orv {

namespace {

TCreateDrawingsParamsSet* ActiveSet() {
  return DrawingsParams()->ActiveSet();
}

// Without an active set the kind is shtNone, so DrawShtamp stops before it reads the set's
// title-block settings.
TShtampType ActiveShtampType() {
  TCreateDrawingsParamsSet* set = ActiveSet();
  return set ? set->Shtamp().ShtampType : shtNone;
}

bool ActiveWriteToFormat() {
  TCreateDrawingsParamsSet* set = ActiveSet();
  return set && set->Shtamp().NeedWriteToFormat();
}

// The pictures of a list, structures entered.
void ScalePictures(TOblBufer& layer, double factor) {
  for (int32_t i = 0; i < layer.Count(); ++i) {
    TElement* e = layer.Items(i);
    if (e->nom == KindRastr) {
      auto* r = static_cast<TRastr*>(e);
      r->kx *= factor;
      r->ky *= factor;
      r->Touch();
    }
    // A block may hold pictures at any depth, so the inner layer of each element is walked too.
    if (TOblBufer* inner = e->InnerLayer()) ScalePictures(*inner, factor);
  }
}

// Empties the engine's selection buffer when the scope ends, whatever way.
struct TWydBuferScope {
  // Cleared on entry as well, so that leftovers of an earlier selection are not transferred along
  // with the title block.
  TWydBuferScope() { Clear(); }
  ~TWydBuferScope() { Clear(); }
  static void Clear() {
    if (TOblBufer* wyd = Gpr().WydBufer) wyd->AllClear();
  }
};

} // namespace

TCustomDrawing::TCustomDrawing(TDrawingObj* drawingObj)
    : TCustomDrawing2DForm(drawingObj), FShtampDrawer(std::make_unique<TShtampDrawer>()) {}

TCustomDrawing::~TCustomDrawing() {
  FShtampDrawer.reset();
  FTableOperSheetInterface.Reset();
}

TFurnArticle* TCustomDrawing::FurnArticle() {
  return FDrawingObj ? FDrawingObj->FurnInfo() : nullptr;
}

bool TCustomDrawing::IsAssemblyDrawing() {
  return FDrawingObj && FDrawingObj->DrawingObjType() == dotAssembly;
}

// An object that is not a panel, such as a whole model, fails the cast and gives ftoNone.
TFurnTextureOrientation TCustomDrawing::ShtampTextureOrientation() {
  auto* panel = FDrawingObj ? dynamic_cast<TFurnPanel*>(FDrawingObj->Obj()) : nullptr;
  return panel ? panel->TextureOrientation() : ftoNone;
}

void TCustomDrawing::GetGabSizes(TBoundRect2P& sizes) {
  sizes.Clear();
}

void TCustomDrawing::DrawAllWithShtampA4OrUser(bool) {}

void TCustomDrawing::DrawAllWithShtampMebelOrNone(bool) {}

// A drawing that keeps this version gets a fit of 0, which MakeDrawing treats as not fitting when
// the block is written into the frame.
void TCustomDrawing::CalcFitScale(double& maxGabarit, double& scale) {
  maxGabarit = 0;
  scale = 0;
}

double TCustomDrawing::GetDrawMstb() {
  TCreateDrawingsParamsSet* set = ActiveSet();
  if (!set || set->Drawing().AutoMstbDraw) return 1;
  return set->Drawing().MstbDrawing;
}

// Takes over the object and the table sheet, both shared with the source; the title block, the
// drawing area and the not-fitting flag stay this drawing's own.
void TCustomDrawing::AssignFrom(const TCustomDrawing& source) {
  FDrawingObj = source.FDrawingObj;
  FTableOperSheetInterface = source.FTableOperSheetInterface;
}

// ---------------------------------------------------------------------------
// The two passes

void TCustomDrawing::DrawPass(double scale, bool writeToFormat, bool firstPass) {
  // Emptying the layer first makes the second pass replace the first instead of drawing over it.
  if (TOblBufer* layer = FOblOkn->TekBufer()) layer->AllClear();
  FOblOkn->SetNewMstb(scale);
  if (writeToFormat)
    DrawAllWithShtampA4OrUser(firstPass);
  else
    DrawAllWithShtampMebelOrNone(firstPass);
}

void TCustomDrawing::MakeDrawing() {
  // Comes before the passes, which may need the size of the title block to lay out the views.
  DrawShtamp(1, 1);
  const double firstScale = GetDrawMstb();
  const bool writeToFormat = ActiveWriteToFormat();
  DrawPass(firstScale, writeToFormat, true);
  double maxGabarit = 0, fitted = 0;
  if (writeToFormat) {
    CalcFitScale(maxGabarit, fitted);
    double scale = firstScale;
    if (!(fitted > 0) || !std::isfinite(fitted)) {
      // A scale of 0 (or none at all) would divide every paper length by
      // it: the drawing keeps the first pass's scale and is listed as one
      // that does not fit.
      FDrawingsNotFitInShtamp = true;
    } else {
      // Rounding can reach 0, so the lower limit is applied after it: 0.12345 becomes 0.123, while
      // 0.0003 rounds to 0 and is raised to the minimum.
      scale = std::max(OkruglDo(3, fitted), TMstbList::MinMstb);
    }
    DrawPass(scale, true, false);
  } else {
    // The field is taken while the first pass's scale is still current, so it is in the same units
    // as the content CalcFitScale measures.
    GetSheetWorkRect(FDrawingArea);
    CalcFitScale(maxGabarit, fitted);
    // In this branch the fitted scale is not used; the scale table picks one from the largest
    // size.
    DrawPass(DrawingsParams()->GetMstbDrawing(maxGabarit), false, false);
  }
}

void TCustomDrawing::GetSheetWorkRect(TBoundRect2P& rect) {
  TShtampDrawer& d = *FShtampDrawer;
  // Must come first, as the offsets and sizes read below belong to the current kind of title
  // block.
  d.InitGabarits(ActiveShtampType());
  const double scale = Gpr().TekMstb;
  // With offset 20, width 185 and scale 0.1 the field runs from (20 + 5) / 0.1 = 250 to (20 + 185
  // - 5) / 0.1 = 2000.
  rect.BottomLeft = {(d.OffsetX + 5) / scale, (d.OffsetY + 5) / scale};
  rect.TopRight = {(d.OffsetX + d.Width - 5) / scale, (d.OffsetY + d.Height - 5) / scale};
}

// ---------------------------------------------------------------------------
// The title block

void TCustomDrawing::DrawMebShtamp() {
  TShtampDrawer& d = *FShtampDrawer;
  d.ShtampFile = TShtampDrawer::MebStampFile;
  if (IsAssemblyDrawing())
    d.DrawShtampMebelAssembly();
  else
    d.DrawShtampMebel();
}

void TCustomDrawing::DrawShtamp(int32_t listIndex, int32_t listCount) {
  const TShtampType kind = ActiveShtampType();
  if (!NeedShtamp() || kind == shtNone || !FShtampDrawer) return;
  TShtampDrawer& d = *FShtampDrawer;
  // The drawer is reused from sheet to sheet, so it is emptied and all its inputs are set again
  // before the kind is drawn.
  d.Clear();
  d.ListIndex = listIndex;
  d.ListCount = listCount;
  d.DrawingObj = FDrawingObj;
  d.FurnInfo = FurnArticle();
  d.CountInZakaz = DrawingsParams()->CountInZakaz;
  GetGabSizes(d.ObjGabs);
  d.TextureOrient = ShtampTextureOrientation();

  switch (kind) {
  case shtMebShtamp: DrawMebShtamp(); break;
  case shtA4: {
    double width = 0, height = 0;
    d.DrawShtampA4(FOblOkn.get(), 4, width, height);
    break;
  }
  case shtUser: {
    // The set cannot be null here, because the kind shtUser was read from it.
    const TCrDrawingShtamp& s = ActiveSet()->Shtamp();
    d.ShtampFile = s.UserFileName;
    if (!d.DrawShtampUser(IsAssemblyDrawing())) {
      DrawMebShtamp();
      break;
    }
    if (!s.WriteToGabarits) break;
    TOblOkn& okn = *FOblOkn;
    const uint16_t old = okn.Vtekwid;
    TOblWid* view = okn.AddWid(1);
    view->ImjW = TranslateStr("Штамп");
    // The view just added is the last one; it is made current so that TekBufer below returns its
    // layer.
    okn.SetTekwid(static_cast<uint16_t>(okn.Count() - 1));
    Pnt lo, hi;
    d.DrBufer()->Gabarit(lo, hi);
    d.DrBufer()->MoveElements(Pnt{-lo.xp, -lo.yp}, false);
    if (TOblBufer* layer = okn.TekBufer()) layer->CopyObl(*d.DrBufer());
    // The block now lives in its own view, so the drawer gives up its copy.
    d.DrBufer()->AllClear();
    // The views are drawn after this, into the view that was current before.
    okn.SetTekwid(old);
    break;
  }
  default: break;
  }
}

// True for the kinds that stay in the title-block drawer and have to be put beside the views.
bool TCustomDrawing::PlacesShtamp() const {
  TCreateDrawingsParamsSet* set = ActiveSet();
  if (!set) return false;
  const TCrDrawingShtamp& s = set->Shtamp();
  return s.ShtampType == shtMebShtamp || (s.ShtampType == shtUser && !s.WriteToGabarits);
}

// Goes through the engine's selection buffer, so callers hold a TWydBuferScope around it. At scale
// 0.1 a block 185 wide becomes 1850 drawing units and is 185 on paper again.
void TCustomDrawing::ScaledShtampInto(TCustomItemDrawer& target) {
  TGprDat& g = Gpr();
  TOblBufer* wyd = g.WydBufer;
  if (!wyd) return;
  wyd->AllClear();
  wyd->CopyObl(*FShtampDrawer->DrBufer());
  const double scale = g.TekMstb;
  const double factor = 1 / scale;
  g.IdetAffin = true;
  AffinWyd(Pnt{}, Pnt{}, true, 0, factor, true, target.DrBufer());
  // The transfer scales a picture's pixel factors with the elements; the
  // block's pictures get their own factors times the scale instead.
  ScalePictures(*target.DrBufer(), scale / factor);
}

// Works on a copy, so the block in the drawer keeps its paper size; without a callback the copy is
// not shifted.
void TCustomDrawing::PlaceShtamp(const TPlaceItemProc& place) {
  if (!PlacesShtamp()) return;
  TWydBuferScope wyd;
  TCustomItemDrawer temp;
  ScaledShtampInto(temp);
  Pnt offset{};
  if (place) place(temp.Gabarits(), offset);
  temp.DrBufer()->MoveElements(offset, false);
  if (TOblBufer* layer = FOblOkn->TekBufer()) layer->CopyObl(*temp.DrBufer());
}

// Replaces the drawer's own items, so a second call would scale them again: at 0.1, ten times and
// then a hundred times.
bool TCustomDrawing::ScaleShtampItems() {
  if (!PlacesShtamp()) return false;
  TWydBuferScope wyd;
  TCustomItemDrawer temp;
  ScaledShtampInto(temp);
  FShtampDrawer->DrBufer()->AllClear();
  FShtampDrawer->DrBufer()->CopyObl(*temp.DrBufer());
  return true;
}

// ---------------------------------------------------------------------------
// The operations table

TSpecificSheet* TCustomDrawing::PrepareOperationsSheet(TOutInfoFormatTablesOper& adapter) {
  // A sheet of another implementation fails the cast and counts as no sheet.
  auto* sheet = dynamic_cast<TSpecificSheet*>(FTableOperSheetInterface.Get());
  if (!sheet) return nullptr;
  adapter.Init();
  sheet->SetColumnAdapter(&adapter);
  TCreateDrawingsParamsSet* set = ActiveSet();
  sheet->SetTablesInBlocks(set && set->Specif().TablesInBlocks);
  sheet->Scalling = Gpr().TekMstb;
  {
    // The sheet draws in its own document; this drawing's stays current.
    TGprGuard<TOblOkn*> current(Gpr().TekOkn);
    sheet->DrawAction();
  }
  return sheet;
}

bool TCustomDrawing::DrawOperationsTable(TCustomItemDrawer& drawer) {
  drawer.Clear();
  TOutInfoFormatTablesOper adapter;
  TSpecificSheet* sheet = PrepareOperationsSheet(adapter);
  if (!sheet) return false;
  // The adapter lives for this step only.
  struct TDetach {
    TSpecificSheet* Sheet;
    ~TDetach() { Sheet->SetColumnAdapter(nullptr); }
  } detach{sheet};
  if (TOblBufer* layer = sheet->OblOkn()->TekBufer()) drawer.DrBufer()->CopyObl(*layer);
  return true;
}

void TCustomDrawing::PlaceOperationsTable(const TPlaceItemProc& place) {
  TOutInfoFormatTablesOper adapter;
  TSpecificSheet* sheet = PrepareOperationsSheet(adapter);
  if (!sheet) return;
  struct TDetach {
    TSpecificSheet* Sheet;
    ~TDetach() { Sheet->SetColumnAdapter(nullptr); }
  } detach{sheet};
  TOblBufer* layer = sheet->OblOkn()->TekBufer();
  if (!layer) return;
  TBoundRect2P bounds;
  // An empty table has no extent to measure; the callback then gets the default bounds.
  if (layer->Count() > 0) {
    Pnt lo, hi;
    layer->Gabarit(lo, hi);
    const double scale = Gpr().TekMstb;
    bounds.BottomLeft = {lo.xp / scale, lo.yp / scale};
    bounds.TopRight = {hi.xp / scale, hi.yp / scale};
  }
  Pnt offset{};
  if (place) place(bounds, offset);
  // The shift is applied to the sheet's own layer, which is then copied to this drawing.
  layer->MoveElements(offset, false);
  if (TOblBufer* own = FOblOkn->TekBufer()) own->CopyObl(*layer);
}

void TCustomDrawing::SetTableOperSheetInterface(const TIntf<ISpecificSheet>& value) {
  FTableOperSheetInterface = value;
  // The sheet gets the object this drawing has now, so the call belongs after the object is
  // settled.
  if (auto* sheet = dynamic_cast<TSpecificSheet*>(value.Get())) sheet->SetDrawingObj(FDrawingObj);
}

} // namespace orv
