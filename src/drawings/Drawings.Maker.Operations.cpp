// The operations tables of a drawing run, from the cost estimate.
//
// MakeOperationsTables starts the estimate library and holds its interface
// when the host offers the estimate its service: the estimate gets the
// service, then the model information stream (WriteModelInfo) and shows its
// operations table. Only when the user confirms that table is the estimate
// kept; each part drawing then asks it for the sheet of its article
// position. In every other case the estimate's data are freed and it is
// released at once, so no drawing asks it for a sheet.
//
// A held estimate ends (FreeData, then the release) exactly once: through
// TEstimateScope, which the run holds from step 12 to the end of stage 3,
// on every path out of it.
#include <exception>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.Paths.h"
#include "base/OrvUtils.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawgen/Drawings.MainForm.h"
#include "drawings/Drawings.CustomDrawing.h"
#include "drawings/Drawings.Maker.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/DynamicLibrary.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/MainFormIntf.h"

namespace orv {

namespace {

IEstimate* AsEstimate(const TIntf<IOrvUnknown>& held) {
  return static_cast<IEstimate*>(held.Get());
}

} // namespace

TDrawingMaker::TEstimateScope::~TEstimateScope() noexcept(false) {
  if (std::uncaught_exceptions() == 0) {
    FMaker.FreeEstimate();
    return;
  }
  // Already leaving through an exception: that one goes on.
  try {
    FMaker.FreeEstimate();
  } catch (...) {
  }
}

void TDrawingMaker::FreeEstimate() {
  if (!FEstimate) return;
  // Released even when the estimate fails to free its data.
  TIntf<IOrvUnknown> estimate = FEstimate;
  FEstimate.Reset();
  AsEstimate(estimate)->FreeData();
}

void TDrawingMaker::MakeOperationsTables() {
  FreeEstimate();
  TIntf<IEstimate> estimate;
  try {
    RunEstimateModule(estimate);
  } catch (const ELibraryLoadError&) {
    TDialogs::ErrBox(
        TranslateFmt("Библиотека %s не найдена", {TOvFolders::ProgramFolder() + LibraryFileName("Estimate")}));
    return;
  }
  if (!estimate) return;
  estimate->AddRef();
  FEstimate = TIntf<IOrvUnknown>(estimate.Get());

  TIntf<IOrvUnknown> host;
  if (IMainFormDrawings* drawings = DrawingsHost(MainFormIntf()))
    host = drawings->QueryHostInterface(IID_IOrvelEstimateInterface);
  if (!host) {
    // Without the host's sheet maker the estimate could make no sheet.
    FreeEstimate();
    return;
  }
  estimate->SetOrvelMaker(host.Get());
  {
    TMemoryStream stream;
    WriteModelInfo(stream);
    stream.SetPosition(0);
    estimate->SetModelStream(&stream);
  }
  if (!estimate->ShowTableOper()) FreeEstimate();
}

void TDrawingMaker::WriteModelInfo(TStream& stream) {
  TDesigner3D* ds = FChild3D && FChild3D->DS() ? FChild3D->DS() : FModel ? FModel->DS() : nullptr;
  TXBS3DFile doc(ds);
  doc.SetCompress(true);
  doc.SetName("ObjectList");
  TXBSNode* info = doc.FindOrCreate("ModelInfo");
  info->FindOrCreate("FurnInfoName")->SetAsString(FArticle ? FArticle->NameWithCode() : std::string());
  const int32_t products = DrawingsParams()->CountInZakaz;
  TList3D bodies;
  for (const auto& obj : *FDrawingObjects) {
    auto* body = dynamic_cast<TSolidBody*>(obj->Obj());
    if (!body || !obj->IsMakeDrawing(*FMaterials)) continue;
    bodies.Add(body);
    TXBSNode* o = info->NodeNew("ObjectInfo");
    o->FindOrCreate("ObjectFullName")
        ->SetAsString(TDrawingCalc::FormatDrawingName(obj->Position(), obj->OriginalObj()->Name()));
    o->FindOrCreate("ObjectUID")->SetAsInteger(obj->ObjUID());
    o->FindOrCreate("PositionCount")->SetAsInteger(products * obj->Count());
    obj->HoleList().SaveToXBS(o->FindOrCreate("DrilledHoleList"));
  }
  doc.SaveListGCS(bodies, doc.ModelNode());
  doc.SaveToStream(stream);
}

void TDrawingMaker::GiveOperationTable(const TDrawingObj& obj, TCustomDrawing& drawing) {
  if (!FEstimate) return;
  // The estimate knows its products by the position as the model holds it.
  IOrvQueryable* raw = nullptr;
  AsEstimate(FEstimate)->GetOperationTable(obj.OriginalObj()->ArtPos().c_str(), &raw);
  const TIntf<IOrvQueryable> sheet(raw);
  drawing.SetTableOperSheetInterface(Supports<ISpecificSheet>(sheet));
}

} // namespace orv
