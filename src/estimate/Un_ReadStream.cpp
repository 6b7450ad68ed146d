/*
 * Turns a model stream into estimates in the caller's list, either one for each described object
 * or one for the whole model. Both ways rebuild the geometry, let TComputeParam collect the data
 * and finish in CompleteEstimates. The result tells whether the list holds an estimate beyond
 * index 0, which is not counted as a product.
 */
#include "estimate/Un_ReadStream.h"

#include <memory>
#include <vector>

#include "estimate/Un_ComputeParam.h"
#include "estimate/Un_EstSettings.h"
#include "furniture/FurnArticles.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.h"
#include "view3d/FileFormatX3D.h"

namespace estimate {

using namespace orv;

namespace {

// Makes the new estimate current, because the collecting calls receive the list and not the
// estimate. Without options both rounding switches are off.
TEstimate& NewEstimate(TListEstimate& listEst, const TOptionEstimate* options) {
  const bool mat = options && options->HasMatAftRound();
  const bool opr = options && options->HasOprAftRound();
  listEst.Add(std::make_unique<TEstimate>(listEst.Lookups(), mat, opr));
  listEst.SetEstimateCurrent(listEst.Count() - 1);
  return *listEst.EstimateCurrent();
}

// The object, and the objects of a list it does not handle as a whole.
void LoadObject(TObject3D* obj, const TDrillHoleList& holes, TListEstimate& listEst, TListMaterCorresp& cor) {
  // A handled object ends the descent, so its parts are not counted a second time. An unhandled
  // object that is no list adds nothing.
  if (TComputeParam::LoadDataFromObject(obj, &holes, listEst, &cor)) return;
  if (auto* list = dynamic_cast<T3DObjectList*>(obj))
    for (int32_t i = 0; i < list->Count(); ++i)
      LoadObject(list->Objects(i), holes, listEst, cor);
}

bool LoadPerObject(TStream& data, TListEstimate& listEst, const TOptionEstimate* options) {
  TDesigner3D ds;
  ds.SetModelAccuracy(0.2);
  TModelLimits* limits = TModelLimits::CreateOwned(ds.Model());
  limits->SetLimitSize({100, 100, 100});
  limits->Build();

  TXBS3DFile file(&ds);
  // The objects are matched below by their stored UID, so the IDs have to be restored on loading.
  file.SetRestoreID(true);
  file.LoadFromStream(data);
  TList3D raw;
  std::vector<std::unique_ptr<TObject3D>> loaded;
  try {
    file.LoadListGCS(file.ModelNode(), raw);
  } catch (...) {
    // Until the loop below hands them to unique_ptr, the loaded objects have no owner and must be
    // deleted here by hand.
    for (TObject3D* o : raw)
      delete o;
    throw;
  }
  for (TObject3D* o : raw)
    loaded.emplace_back(o);

  TListMaterCorresp cor;
  if (TXBSNode* info = file.FindNode("ModelInfo")) {
    const std::string productName = info->ReadString("FurnInfoName");
    TDrillHoleList holes;
    for (int32_t i = 0; i < info->Count(); ++i) {
      TXBSNode* node = info->Nodes(i);
      if (node->Name() != "ObjectInfo") continue;
      // One list serves all objects; without clearing, an object that has no holes would take over
      // those of the one before.
      holes.Clear();
      if (const TXBSNode* h = node->FindNode("DrilledHoleList")) holes.LoadFromXBS(h);
      const int32_t uid = node->ReadInteger("ObjectUID");
      auto it = loaded.begin();
      while (it != loaded.end() && (*it)->UID() != uid)
        ++it;
      // Tested before NewEstimate, so an entry without a matching object leaves no empty estimate.
      if (it == loaded.end()) continue;
      TObject3D* obj = it->get();
      TEstimate& est = NewEstimate(listEst, options);
      est.SetOrderName(obj->Name());
      est.SetProductName(productName);
      est.SetProductArticle(obj->ArtPos());
      est.SetOrderCount(node->ReadInteger("PositionCount", 1));
      est.SetCustomerName(node->ReadString("ObjectFullName"));
      obj->Build();
      LoadObject(obj, holes, listEst, cor);
      // Frees the object, so obj must not be used after this. A second entry with the same UID
      // finds nothing and is not priced twice.
      loaded.erase(it);
    }
  }
  TReadStream::CompleteEstimates(listEst);
  return listEst.Count() > 1;
}

bool LoadWholeModel(TStream& data, TListEstimate& listEst, const TOptionEstimate* options) {
  TDesigner3D ds;
  TXBS3DFile file(&ds);
  file.LoadFromStream(data);
  file.LoadModel(ds.Model());
  ds.Model()->Build();
  THoleDrilling drilling;
  // Bodies and fasteners must both be known before the holes are computed.
  drilling.AddBodies(ds.Model());
  drilling.AddFasteners(ds.Model());
  drilling.DrillHoles();
  // A list that already has a product estimate is not given another; the model's data then goes
  // into the existing list as it stands.
  if (listEst.Count() <= 1) NewEstimate(listEst, options);
  TListMaterCorresp cor;
  TComputeParam::LoadDataFromModel(*ds.Model(), &drilling, listEst, &cor);
  TReadStream::CompleteEstimates(listEst);
  return listEst.Count() > 1;
}

} // namespace

bool TReadStream::Load(TStream& data, TListEstimate& listEst, bool inAllEst, const TOptionEstimate* options) {
  return inAllEst ? LoadWholeModel(data, listEst, options) : LoadPerObject(data, listEst, options);
}

// Runs once the data of all objects is in. Starts at index 1, leaving the entry at 0 alone.
void TReadStream::CompleteEstimates(TListEstimate& listEst) {
  listEst.AddParamsMaterial();
  for (int32_t i = 1; i < listEst.Count(); ++i) {
    TEstimate& est = listEst.Items(i);
    est.SetCorrectAttendant();
    est.FillDataListMatOper();
    est.FillDataListOperModel(listEst);
    est.FillDataListCost(listEst);
    est.SetOrderCount(est.OrderCount());
    TListEstimateObject& oprs = est.ListObjectOpr();
    for (int32_t k = 0; k < oprs.Count(); ++k) {
      TEstimateObject& o = oprs.Items(k);
      // Moves the whole amount into the hand count, leaving the sum unchanged: 1 by hand, 4
      // calculated and 2 attendant become 7, 0 and 0. The sum must be taken before the two are
      // zeroed, and all of it before CalculateEstimate.
      o.SetCountHand(o.CountHand() + o.CountByCalcul() + o.CountByAttend());
      o.SetCountByCalcul(0);
      o.SetCountByAttend(0);
    }
    est.CalculateEstimate();
  }
}

} // namespace estimate
