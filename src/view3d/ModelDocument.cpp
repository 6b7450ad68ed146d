/*
 * Writes and reads model documents in a binary and an XML form, which the reader tells apart by
 * CheckHeader. Loading unpacks the whole stream, runs BeforeLoad and then fills in the article,
 * the objects, the estimate, the datum mode and, for the designer's own model, the camera. Binary
 * saving of an article with a datum mode first builds a trial fastener, which alters the live
 * designer for a while and then puts it back.
 */
#include "view3d/ModelDocument.h"

#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include "view3d/FileFormatX3D.h"

namespace orv {

namespace {

// The estimate element as the text of a document of its own; empty when
// the element holds nothing.
std::string XmlEstimateText(TXmlNode node) {
  if (!node || (node.NodeCount() == 0 && node.ValueAsString().empty())) return std::string();
  TNativeXml doc;
  doc.SetRootName("Estimate");
  // The root is named "Estimate" because WriteXmlModelDocument tests for that name to take the
  // content back without nesting it one level deeper.
  doc.Root().Assign(node);
  return doc.WriteToString();
}

void PassDatumMode(TDesigner3D& ds, const TFurnArticle& article) {
  // Runs after the objects are loaded, since the limits are looked up among the model's children.
  // A model without limits is skipped, as the cast of a null pointer gives null.
  if (auto* limits = dynamic_cast<TModelLimits*>(ds.Model()->FindChild(&TModelLimits::ClassInfo, false)))
    limits->SetDatumMode(article.DatumMode());
}

// A trial conversion into hardware: the fastener's writer puts its
// definition into "FurnList" on the way.
void WriteFastenerTrial(TXBS3DFile& file, TDesigner3D& ds, TFurnArticle& article) {
  TModel3D* model = ds.Model();
  auto fastener = TFastener::Create(&ds);
  TObject3D* limits = model->FindChild(&TModelLimits::ClassInfo, true);
  const bool limitsVisible = limits && limits->Visible();
  const double accuracy = ds.ModelAccuracy();
  // Uses the visibility and accuracy saved above, so both must be read before the try block
  // changes them. It runs on success and on failure alike.
  auto restore = [&] {
    if (limits) limits->SetVisible(limitsVisible);
    ds.SetModelAccuracy(accuracy);
    model->Build();
  };
  try {
    if (limits) limits->SetVisible(false);
    TList3D rotated;
    const TUIDList& ids = article.RotationList();
    // Identifiers that no longer lead to an object are dropped from the rotation list.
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
  // Comes before the objects are saved; by then the accuracy and the visibility of the limits are
  // restored, so the trial values do not get into the document.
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

void WriteXmlModelDocument(TStream& stream, TDesigner3D& ds, const TFurnArticle& article,
                           const std::string& estimateData) {
  FileFormatX3D::TXml3D xml(&ds);
  xml.WriteHeader();
  article.SaveToXml(xml.ArticleNode());
  if (!estimateData.empty()) {
    TNativeXml estimate;
    estimate.ReadFromString(estimateData);
    TXmlNode root = estimate.Root();
    if (root.Name() == "Estimate")
      xml.EstimateNode().Assign(root);
    else
      xml.EstimateNode().NodeNew(root.Name()).Assign(root);
  }
  xml.SaveList(ds.Model(), xml.ModelNode());
  // Collected in memory first, so an error while the document is being put together leaves the
  // target stream untouched.
  TMemoryStream bytes;
  xml.SaveToStream(bytes);
  stream.WriteBuffer(bytes.Memory(), bytes.Size());
}

std::string LoadModelDocument(TStream& stream, TDesigner3D& ds, T3DObjectList* dest, TFurnArticle& article, bool own,
                              const TModelDocumentHooks& hooks) {
  // Whatever lacks the binary header is read as XML below.
  if (TXBS3DFile::CheckHeader(stream)) {
    std::unique_ptr<TXBS3DFile> file = hooks.MakeFile ? hooks.MakeFile() : std::make_unique<TXBS3DFile>(&ds);
    file->SetRestoreID(own);
    file->LoadFromStream(stream);
    if (hooks.BeforeLoad) hooks.BeforeLoad();
    article.LoadFromXBS(file->ArticleNode());
    file->LoadList(file->ModelNode(), dest);
    const std::vector<uint8_t>& bytes = file->EstimateNode()->Data();
    std::string estimate(bytes.begin(), bytes.end());
    PassDatumMode(ds, article);
    if (own)
      if (TXBSNode* camera = file->CameraNode(false)) ds.Camera()->LoadFromXBS(camera);
    // Only the binary branch calls this hook, because it takes a TXBS3DFile.
    if (hooks.AfterLoad) hooks.AfterLoad(*file);
    return estimate;
  }
  FileFormatX3D::TXml3D xml(&ds);
  xml.SetRestoreID(own);
  xml.LoadFromStream(stream);
  if (hooks.BeforeLoad) hooks.BeforeLoad();
  article.LoadFromXml(xml.ArticleNode());
  xml.LoadList(xml.ModelNode(), dest);
  std::string estimate = XmlEstimateText(xml.Root().NodeByName("Estimate"));
  PassDatumMode(ds, article);
  if (own)
    if (TXmlNode camera = xml.CameraNode(false)) ds.Camera()->LoadFromXml(camera);
  return estimate;
}

} // namespace orv
