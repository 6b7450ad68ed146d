#include "view3d/ModelDocument.h"

#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include "view3d/FileFormatX3D.h"

namespace orv {

namespace {

// A trial conversion into hardware: the fastener's writer puts its
// definition into "FurnList" on the way.
void WriteFastenerTrial(TXBS3DFile& file, TDesigner3D& ds, TFurnArticle& article) {
  TModel3D* model = ds.Model();
  auto fastener = TFastener::Create(&ds);
  TObject3D* limits = model->FindChild(&TModelLimits::ClassInfo, true);
  const bool limitsVisible = limits && limits->Visible();
  const double accuracy = ds.ModelAccuracy();
  auto restore = [&] {
    if (limits) limits->SetVisible(limitsVisible);
    ds.SetModelAccuracy(accuracy);
    model->Build();
  };
  try {
    if (limits) limits->SetVisible(false);
    TList3D rotated;
    const TUIDList& ids = article.RotationList();
    for (int32_t i = 0; i < ids.Count(); ++i)
      if (TObject3D* obj = ds.FindObject(ids.ID(i))) rotated.Add(obj);
    ds.SetModelAccuracy(0.7);
    model->Build();
    ds.Repaint();
    fastener->MakeFromModel(model, &rotated, file.FurnListNode());
    article.AssignToFastener(fastener.get());
  } catch (...) {
    restore();
    throw;
  }
  restore();
  TXBSNode* temp = file.NodeNew("temp");
  file.SaveObj(fastener.get(), temp);
  temp->Delete();
}

} // namespace

void WriteModelDocument(TXBS3DFile& file, TDesigner3D& ds, TFurnArticle& article, const std::string& estimateData,
                        bool selection) {
  article.SaveToXBS(file.ArticleNode());
  if (!estimateData.empty()) file.EstimateNode()->SetData(estimateData.data(), estimateData.size());
  if (article.DatumMode() != fdmNone) WriteFastenerTrial(file, ds, article);
  if (selection) {
    TList3D selected;
    ds.Model()->GetSelectedObjects(selected);
    file.SaveListGCS(selected, file.ModelNode());
  } else {
    file.SaveList(ds.Model(), file.ModelNode());
  }
  ds.Camera()->SaveToXBS(file.CameraNode(true));
}

} // namespace orv
