/*
 * Draws a whole model as one sheet of arranged side views. MakeDrawing prepares the title block,
 * sets the scale and runs DrawViews; the block is placed below once the finished views can be
 * measured. In DrawViews the view drawers first draw into their own buffers, then get their
 * balloons and are shifted against the front view, and only then are copied to the document layer.
 * Drawer bounds and shifts are in drawing units, while the document's bounds are paper sizes and
 * are divided by the scale first.
 */
#include "drawings/Drawings.Assembly.h"

#include "base/Localization.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.Objects3D.Drawers.Positions.h"
#include "drawings/core/Drawings.Classes.Rects.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "kernel/Kernel3D.Model.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {

namespace {

// Runs in the constructor's initializer list, so a null or foreign object throws before a view
// drawer is made.
TModel3D* ModelOf(TDrawingObj* drawingObj) {
  auto* model = drawingObj ? dynamic_cast<TModel3D*>(drawingObj->Obj()) : nullptr;
  if (!model) throw EInvalidCast();
  return model;
}

void Move(TObjViewDrawer& d, double dx, double dy) {
  d.DrBufer()->MoveElements(Pnt{dx, dy}, false);
}

} // namespace

// The array is indexed by the view kind itself, so the kinds avFront to avStandart must stay the
// values 0 to 6.
TDrawingAssembly::TDrawingAssembly(TDrawingObj* drawingObj) : TCustomDrawing(drawingObj), FModel(ModelOf(drawingObj)) {
  for (int k = avFront; k <= avStandart; ++k)
    FDrawers[size_t(k)] = std::make_unique<TObjViewDrawer>(static_cast<TAssemblyViewType>(k));
}

TDrawingAssembly::~TDrawingAssembly() = default;

double TDrawingAssembly::AssemblyScale(double drawMstb) {
  // A stored 0 (or nonsense) would divide every paper size by it.
  return drawMstb >= 0.001 ? drawMstb : 0.1;
}

bool TDrawingAssembly::NeedShtamp() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  if (!set) return true;
  const TCrDrawingShtamp& s = set->Shtamp();
  return !(s.ShtampType == shtA4 || (s.ShtampType == shtUser && s.WriteToGabarits));
}

void TDrawingAssembly::MakeDrawing() {
  FCancel = false;
  DrawShtamp(1, 1);
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  const double scale = AssemblyScale(set ? set->Assembly().ModelViewParams().DrawMstb : 0);
  // The layer is emptied and the scale set before DrawViews, which divides the text gap by the
  // current scale.
  if (TOblBufer* layer = FOblOkn->TekBufer()) layer->AllClear();
  FOblOkn->SetNewMstb(scale);
  // A cancelled run leaves the layer empty, since the views are copied to it in the last step of
  // DrawViews.
  if (!DrawViews()) return;

  const double offs = GetDoubleTextGap() / Gpr().TekMstb;
  bool found = false;
  Pnt lo, hi;
  FOblOkn->Gabarit(found, lo, hi);
  const double s = Gpr().TekMstb;
  // Paper back to drawing units: a right edge at 300 with scale 0.1 is 3000.
  const TBoundRect2P doc{lo / s, hi / s};
  PlaceShtamp([&](const TBoundRect2P& g, Pnt& offset) {
    if (!found) return;
    // Right edges are made equal and the block's top goes offs below the views: views ending at
    // 3000 and a block ending at 1850 give a shift of 1150.
    offset.xp = doc.TopRight.xp - g.TopRight.xp;
    offset.yp = doc.BottomLeft.yp - offs - g.TopRight.yp;
  });
  FOblOkn->MoveAllToNilPoint();
}

bool TDrawingAssembly::DrawViews() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  static TCrDrawingParAssembly none;
  const TCrDrawingParAssembly& assembly = set ? set->Assembly() : none;
  const TOvModelViewParams& params = assembly.ModelViewParams();

  TDrawerListPositions list;
  // Unlisted drawers are emptied as well, because the arranging below asks the front, left and top
  // drawers whether they are listed or not.
  for (auto& d : FDrawers)
    d->Clear();
  // The order matters for arranging: front comes first as the reference, left before back and top
  // before avStandart, so that a view is placed against one already moved.
  static const TAssemblyViewType order[] = {avFront, avLeft, avRight, avBack, avTop, avBottom, avStandart};
  for (TAssemblyViewType k : order)
    if (assembly.AsmViews.Contains(k)) list.Add(FDrawers[k].get());

  TProgressState progress(list.Count() + 1);
  // The drawers report to this window only while it lasts.
  struct TForget {
    std::array<std::unique_ptr<TObjViewDrawer>, 7>& Drawers;
    ~TForget() {
      for (auto& d : Drawers)
        d->SetOnProgress({});
    }
  } forget{FDrawers};
  if (OnProgressWindow) OnProgressWindow(TranslateStr("Создание сборочного чертежа"), progress);
  {
    bool cancel = false;
    progress.OnProgress(0, cancel, TranslateStr("Загрузка..."));
  }

  TList3D objects;
  if (DrawingsParams()->MakeForSelected && !assembly.AssemblyForAllObjects)
    FModel->GetSelectedObjects(objects);
  else
    for (int32_t i = 0; i < FModel->Count(); ++i)
      objects.Add(FModel->Objects(i));

  for (int32_t i = 0; i < list.Count(); ++i) {
    TObjViewDrawer* d = list.Item(i);
    d->SetParams(params);
    d->SetOnProgress(progress.OnProgress);
    d->SetSPCAligner(DefaultSPCAligner());
    d->Draw(FModel->DS(), objects);
    progress.NextProgress();
    FCancel = progress.Cancel();
    if (FCancel) return false;
  }

  list.SetOnProgress(progress.OnProgress);
  list.SetParams(params);
  // Needs every listed view drawn, because the balloons are shared out among the views before any
  // of them is aligned.
  list.CheckNeededPositions();

  const double offs = GetDoubleTextGap() / Gpr().TekMstb;
  TObjViewDrawer& front = *FDrawers[avFront];
  for (int32_t i = 0; i < list.Count(); ++i) {
    TObjViewDrawer& d = *list.Item(i);
    // Balloons come before the bounds are taken, so the gaps are measured with them in place.
    d.AlignAndDrawSPC();
    const TBoundRect2P g = d.Gabarits();
    const TBoundRect2P f = front.Gabarits();
    switch (d.ViewType()) {
    // With the front view ending at 600, offs 100 and this view starting at -20, the shift is 720
    // and the view starts at 700.
    case avLeft: Move(d, f.TopRight.xp + offs - g.BottomLeft.xp, 0); break;
    case avRight: Move(d, f.BottomLeft.xp - offs - g.TopRight.xp, 0); break;
    case avBack: {
      TObjViewDrawer& left = *FDrawers[avLeft];
      const double edge = left.Visible() ? left.Gabarits().TopRight.xp : f.TopRight.xp;
      Move(d, edge + offs - g.BottomLeft.xp, 0);
      break;
    }
    case avTop: Move(d, 0, f.BottomLeft.yp - offs - g.TopRight.yp); break;
    case avBottom: Move(d, 0, f.TopRight.yp + offs - g.BottomLeft.yp); break;
    case avStandart: {
      TObjViewDrawer& top = *FDrawers[avTop];
      const double dx = top.Visible() ? top.Gabarits().TopRight.xp + offs - g.BottomLeft.xp
                                      : f.BottomLeft.xp - g.BottomLeft.xp + (f.Width() - g.Width()) / 2;
      Move(d, dx, f.BottomLeft.yp - offs - g.TopRight.yp);
      break;
    }
    default: break;
    }
  }
  if (TOblBufer* layer = FOblOkn->TekBufer())
    for (int32_t i = 0; i < list.Count(); ++i)
      list.Item(i)->DrawTo(layer);
  return true;
}

} // namespace orv
