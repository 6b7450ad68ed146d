#include <gtest/gtest.h>

#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ModelDocument.h"
#include "view3d/Startup.h"

namespace orv {
namespace {

// A designer with no renderer or window, as the drawing converter has.
class WindowlessModelDocument : public ::testing::Test {
protected:
  void SetUp() override {
    StartUp();
    Article = TFurnArticle::Create(&Ds);
  }
  void Write(TMemoryStream& s, bool selection, const std::string& estimate = "") {
    TXBS3DFile file(&Ds);
    file.WriteHeader();
    WriteModelDocument(file, Ds, *Article, estimate, selection);
    file.SaveToStream(s);
    s.SetPosition(0);
  }
  TDesigner3D Ds;
  std::unique_ptr<TFurnArticle> Article;
};

TEST_F(WindowlessModelDocument, HardwareIsConvertedOnTrialWithoutAWindow) {
  TModel3D* model = Ds.Model();
  TSphere3D::CreateOwned(model);
  TModelLimits* limits = TModelLimits::CreateOwned(model);
  for (int32_t id : {11, 11, 12})
    TFastener::CreateOwned(model)->SetFastID(id);
  Ds.SetModelAccuracy(0.25);
  struct Case {
    TFastenerDatumMode mode;
    int32_t definitions;
  } cases[] = {{fdmNone, 2}, {fdmFaceFace, 3}};
  for (const Case& c : cases) {
    Article->SetDatumMode(c.mode);
    TMemoryStream s;
    Write(s, false, "est");
    TXBS3DFile file(nullptr);
    file.LoadFromStream(s);
    ASSERT_EQ(file.FurnListNode()->Count(), c.definitions) << c.mode;
    EXPECT_EQ(file.FindNode("temp"), nullptr);
    EXPECT_EQ(file.ModelNode()->Count(), 5);
    EXPECT_NE(file.CameraNode(false), nullptr);
    const std::vector<uint8_t> estimate = file.EstimateNode()->Data();
    EXPECT_EQ(std::string(estimate.begin(), estimate.end()), "est");
    // The trial leaves the model as it found it.
    EXPECT_TRUE(limits->Visible());
    EXPECT_DOUBLE_EQ(Ds.ModelAccuracy(), 0.25);
  }
}

TEST_F(WindowlessModelDocument, ASelectionWritesItsObjectsInWorldPlace) {
  TModel3D* model = Ds.Model();
  TSphere3D::CreateOwned(model)->SetName("left alone");
  TFurnBlock* block = TFurnBlock::CreateOwned(model);
  block->Translate(100, 0, 0);
  TSphere3D* picked = TSphere3D::CreateOwned(block);
  picked->SetName("picked");
  model->Build();
  picked->SetSelected(true);
  TMemoryStream part;
  Write(part, true);
  TXBS3DFile file(nullptr);
  file.LoadFromStream(part);
  ASSERT_EQ(file.ModelNode()->Count(), 1);
  EXPECT_EQ(file.ModelNode()->Nodes(0)->ReadString("Name"), "picked");
  EXPECT_NE(file.ModelNode()->Nodes(0)->FindNode("GMatrix"), nullptr);
  EXPECT_EQ(file.EstimateNode()->DataSize(), 0);
}

} // namespace
} // namespace orv
