/*
 * Tests furniture articles, the values they hand to fasteners, and the model limits that stand for
 * a product's outline. Articles and limits go through XBS and XML documents, and each storage test
 * compares what is written with what a second object reads back, because the writer leaves out
 * some values and the reader fills them in. Geometry is checked by bounding box after a rebuild,
 * and drawing by the call log of a recording renderer. Each test makes its own designer, since
 * looking up an article depends on which articles that designer currently holds.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <string>

#include "../kernel/KernelTestObjects.h"
#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.Ray.h"
#include "kernel/Kernel3D.h"
#include "platform/Guid.h"

namespace orv {
namespace {

constexpr double Pi = std::numbers::pi;

// Replaces the system's identifiers for the scope.
class TGUIDMakerScope {
public:
  // SetGUIDMaker hands back the maker it replaces. It is kept here so that the destructor can
  // reinstall it, even when a test leaves early through an exception or a failed assertion.
  explicit TGUIDMakerScope(TGUIDMaker maker) : FOld(SetGUIDMaker(std::move(maker))) {}
  ~TGUIDMakerScope() { SetGUIDMaker(FOld); }

private:
  TGUIDMaker FOld;
};

// A recording renderer whose pass can be chosen directly, so that one object can be asked to draw
// in several modes without a real frame.
class TPassRenderer : public test::TRecordingRenderer {
public:
  // Clears the log as well, so what stands in Calls after a draw belongs to this pass alone.
  void Pass(TRendererMode mode, TModelDrawMode drawMode) {
    FMode = mode;
    FDrawMode = drawMode;
    Calls.clear();
  }
  // Logs the width cut to a whole number, so 1.0 becomes "width 1". The base class must still be
  // called to store the value, because the lines test expects the earlier width to be restored
  // after drawing.
  void SetLineWidth(double value) override {
    Calls.push_back("width " + std::to_string(static_cast<int>(value)));
    TRenderer::SetLineWidth(value);
  }
};

// ---- The article ----

TEST(FurnArticle, DefaultsIdentifierAndNameWithCode) {
  TDesigner3D ds;
  auto a = TFurnArticle::Create(&ds);
  auto b = TFurnArticle::Create(&ds);
  EXPECT_FALSE(a->GUID().IsNull());
  EXPECT_NE(a->GUID(), b->GUID());
  // The text form has 32 hexadecimal digits, four hyphens and two braces, 38 characters in all.
  EXPECT_EQ(GUIDToString(a->GUID()).size(), 38u);
  EXPECT_EQ(a->DatumMode(), fdmNone);
  EXPECT_TRUE(a->Furniture());
  EXPECT_TRUE(a->ForEstimate());
  EXPECT_DOUBLE_EQ(a->LAngle(), Pi / 2);
  EXPECT_DOUBLE_EQ(a->LAngleRange().Min, Pi / 2);
  // A new article starts at 0, not at the 200 that reading assumes for a missing distance. This is
  // why the distance shows up in a saved default article.
  EXPECT_DOUBLE_EQ(a->LDistance(), 0);
  EXPECT_DOUBLE_EQ(a->BuildAccuracy(), 0.7);
  EXPECT_EQ(TFurnArticle::Find(&ds), b.get()) << "the article made last";
  b.reset();
  // Destroying the newest article makes the one before it the answer, so an article must leave the
  // designer's list when it dies.
  EXPECT_EQ(TFurnArticle::Find(&ds), a.get());

  a->SetName("Петля");
  EXPECT_EQ(a->NameWithCode(), "Петля");
  a->SetCode("H-35");
  // The carriage return appears only once there is a code; with an empty code the name stands
  // alone.
  EXPECT_EQ(a->NameWithCode(), "Петля\rH-35");
}

TEST(FurnArticle, NoIdentifierNoArticle) {
  TDesigner3D ds;
  // A maker that returns false reports that no identifier could be made. The scope ends with the
  // test, so later tests get the former maker back.
  TGUIDMakerScope scope([](TGUID&) { return false; });
  try {
    TFurnArticle::Create(&ds);
    FAIL() << "no error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Creating GUID failed");
  }
  // The failed construction must leave nothing behind in the designer, or Find would answer with
  // an article that was never finished.
  EXPECT_EQ(TFurnArticle::Find(&ds), nullptr);
}

TEST(FurnArticle, XbsKeysDefaultsAndTheFurnitureFlag) {
  TDesigner3D ds;
  auto article = TFurnArticle::Create(&ds);
  {
    TXBSDoc doc("A");
    article->SaveToXBS(&doc);
    for (const char* key :
         {"Code", "DatumMode", "LAngle", "LAngle.Min", "ForEstimate", "AllowSymmetry", "BuildAccuracy", "FalvisType"})
      EXPECT_EQ(doc.FindNode(key), nullptr) << key;
    ASSERT_NE(doc.FindNode("LDistance"), nullptr) << "0 differs from the writer's 200";
    // The fallback of -1 tells a stored 0 from a missing key, which would otherwise look the same.
    EXPECT_DOUBLE_EQ(doc.ReadFloat("LDistance.Min", -1), 0);
    ASSERT_NE(doc.FindNode("Furniture"), nullptr);
    EXPECT_TRUE(doc.FindNode("Furniture")->AsBool());
    EXPECT_NE(doc.FindNode("ExtraInfo"), nullptr);
    EXPECT_NE(doc.FindNode("RotationList"), nullptr);
  }
  // Not furniture although placed: the flag is kept.
  article->SetFurniture(false);
  // From here on the values differ from those of a new article, so each one that comes back proves
  // it was stored rather than left at its default.
  article->SetDatumMode(fdmFaceFace);
  article->SetCode("H-35");
  article->SetFalvisType(fftHandle);
  article->SetAllowSymmetry(true);
  article->SetLDistance(150);
  article->ExtraInfo().NodeNew("Maker")->SetAsString("Завод");
  article->RotationList().Add(7);
  TXBSDoc doc("A");
  article->SaveToXBS(&doc);
  auto back = TFurnArticle::Create(&ds);
  back->LoadFromXBS(&doc);
  EXPECT_FALSE(back->Furniture());
  EXPECT_EQ(back->DatumMode(), fdmFaceFace);
  EXPECT_EQ(back->Code(), "H-35");
  EXPECT_EQ(back->FalvisType(), fftHandle);
  EXPECT_TRUE(back->AllowSymmetry());
  EXPECT_DOUBLE_EQ(back->LDistance(), 150);
  // Setting the distance to 150 does not widen its range: the maximum stays at the 0 of a new
  // article and is read back as such.
  EXPECT_DOUBLE_EQ(back->LDistanceRange().Max, 0);
  EXPECT_EQ(back->ExtraInfo().ReadString("Maker"), "Завод");
  ASSERT_EQ(back->RotationList().Count(), 1);
  EXPECT_EQ(back->RotationList().ID(0), 7);

  // Without "Furniture" the datum mode decides; missing values read their
  // defaults (200 for the distances).
  for (int datum : {0, 2}) {
    TXBSDoc old("A");
    old.WriteInteger("DatumMode", datum);
    // The same object is loaded again, still holding the code, extra info and rotation 7 from
    // before. Missing keys therefore have to overwrite old values, not merely leave them as they
    // are.
    back->LoadFromXBS(&old);
    EXPECT_EQ(back->Furniture(), datum != 0) << datum;
    EXPECT_DOUBLE_EQ(back->LDistance(), 200);
    EXPECT_DOUBLE_EQ(back->LDistanceRange().Min, 200);
    EXPECT_EQ(back->ExtraInfo().Count(), 0) << "a missing node empties the document";
    EXPECT_EQ(back->RotationList().Count(), 0);
  }
}

TEST(FurnArticle, XmlLeavesTheXbsOnlyFieldsAlone) {
  TDesigner3D ds;
  auto article = TFurnArticle::Create(&ds);
  article->SetName("Ручка");
  article->SetAuthor("Иванов");
  article->SetDatumMode(fdmFace);
  article->SetForEstimate(false);
  article->SetLAngle(1.0);
  TNativeXml xml("A");
  article->SaveToXml(xml.Root());
  EXPECT_TRUE(xml.Root().NodeByName("Furniture").IsNull());
  EXPECT_TRUE(xml.Root().NodeByName("ExtraInfo").IsNull());
  auto back = TFurnArticle::Create(&ds);
  // The target is given values of its own for the fields that XML does not carry. They must
  // survive the load, while the stored fields replace theirs.
  back->SetFurniture(false);
  back->SetFalvisType(fftLeg);
  back->ExtraInfo().NodeNew("Keep");
  back->LoadFromXml(xml.Root());
  EXPECT_EQ(back->Name(), "Ручка");
  EXPECT_EQ(back->Author(), "Иванов");
  EXPECT_EQ(back->DatumMode(), fdmFace);
  EXPECT_FALSE(back->ForEstimate());
  EXPECT_DOUBLE_EQ(back->LAngle(), 1.0);
  EXPECT_FALSE(back->Furniture());
  EXPECT_EQ(back->FalvisType(), fftLeg);
  EXPECT_EQ(back->ExtraInfo().Count(), 1);
}

TEST(FurnArticle, AssignToFastenerTakesTheAnglesOfTheDatumMode) {
  TDesigner3D ds;
  auto article = TFurnArticle::Create(&ds);
  article->SetName("Петля");
  article->SetCode("H-35");
  article->SetColor(0x102030);
  article->SetFalvisType(fftCustom);
  article->SetForEstimate(false);
  // Angle and distance get clearly different values, so the result shows which of the two the
  // fastener took: 1.2 within 0.9 to 1.5, or 150 within 100 to 300.
  article->SetLAngle(1.2);
  article->SetLAngleRange({0.9, 1.5});
  article->SetLDistance(150);
  article->SetLDistanceRange({100, 300});

  article->SetDatumMode(fdmFaceFace);
  auto fast = TFastener::Create(&ds);
  // A seeded element list shows whether the assignment removes it. Whether it stays depends on the
  // article's Furniture flag, which is still true here and false in the next case.
  fast->GetParams()->FindOrCreate("Elements")->NodeNew()->SetAsString("Петля");
  article->AssignToFastener(fast.get());
  EXPECT_EQ(fast->DatumMode(), fdmFaceFace);
  EXPECT_EQ(fast->Name(), "Петля\rH-35");
  EXPECT_EQ(fast->Color(), 0x102030u);
  EXPECT_EQ(fast->FalvisType(), fftCustom);
  EXPECT_FALSE(fast->ForEstimate());
  EXPECT_DOUBLE_EQ(fast->LAngleRange().Min, 0.9);
  EXPECT_DOUBLE_EQ(fast->LAngleRange().Max, 1.5);
  EXPECT_DOUBLE_EQ(fast->LAngle(), 1.2);
  // The current rotation starts at the nominal angle, not at an end of the range.
  EXPECT_DOUBLE_EQ(fast->RotationAngle(), 1.2);
  EXPECT_EQ(fast->AdvParamData()->FindNode("Elements"), nullptr) << "hardware drops its element names";

  article->SetDatumMode(fdmParallelFaces);
  article->SetFurniture(false);
  // A fresh fastener for each case keeps values of the previous assignment from passing for new
  // ones.
  fast = TFastener::Create(&ds);
  fast->GetParams()->FindOrCreate("Elements")->NodeNew()->SetAsString("Петля");
  article->AssignToFastener(fast.get());
  // With parallel faces the angle fields of the fastener carry the distance, so 150 here is a
  // length and not radians.
  EXPECT_DOUBLE_EQ(fast->LAngle(), 150);
  EXPECT_DOUBLE_EQ(fast->RotationAngle(), 150);
  EXPECT_DOUBLE_EQ(fast->LAngleRange().Max, 300);
  EXPECT_NE(fast->AdvParamData()->FindNode("Elements"), nullptr);

  article->SetDatumMode(fdmFace);
  fast = TFastener::Create(&ds);
  article->AssignToFastener(fast.get());
  // A single face uses neither pair: the article still holds the angle 1.2, yet the fastener gets
  // a right angle for value and range.
  EXPECT_DOUBLE_EQ(fast->LAngle(), Pi / 2);
  EXPECT_DOUBLE_EQ(fast->RotationAngle(), Pi / 2);
  EXPECT_DOUBLE_EQ(fast->LAngleRange().Min, Pi / 2);
}

// ---- The model limits ----

TEST(ModelLimits, NewLimitsAndTheirKeys) {
  TDesigner3D ds;
  TModelLimits* limits = TModelLimits::CreateOwned(ds.Model());
  EXPECT_EQ(limits->Name(), "Size");
  EXPECT_EQ(limits->Color(), 0x00FF00u);
  EXPECT_EQ(limits->Width(), 500);
  EXPECT_EQ(limits->Height(), 800);
  EXPECT_EQ(limits->Depth(), 300);
  EXPECT_DOUBLE_EQ(limits->LDistance(), 200);
  EXPECT_DOUBLE_EQ(limits->MaterialThickness(), 16);
  EXPECT_FALSE(limits->RayTraced());
  EXPECT_EQ(limits->GetRegisteredID(), 1001);
  EXPECT_EQ(limits->GetRegisteredXml(), "Limits");

  // This document keeps the distance of 200 for the reading test further down, so it must be saved
  // before the setters change the limits.
  TXBSDoc fresh("L");
  limits->SaveToXBS(&fresh);
  EXPECT_DOUBLE_EQ(fresh.ReadFloat("LDistance"), 200) << "200 differs from the writer's 100";
  for (const char* key : {"Width", "Height", "Depth", "GridSize"})
    EXPECT_NE(fresh.FindNode(key), nullptr) << key;
  EXPECT_EQ(fresh.FindNode("LAngle"), nullptr);
  EXPECT_EQ(fresh.FindNode("DatumMode"), nullptr);

  // 100 is the value the writer leaves out, so the key has to vanish, while the angle and the mode
  // now differ from their defaults and have to appear.
  limits->SetLDistance(100);
  limits->SetLCornerAngle(Pi / 3);
  limits->SetDatumMode(fdmFaceButt);
  TXBSDoc doc("L");
  limits->SaveToXBS(&doc);
  EXPECT_EQ(doc.FindNode("LDistance"), nullptr);
  EXPECT_DOUBLE_EQ(doc.ReadFloat("LAngle"), Pi / 3);
  EXPECT_EQ(doc.ReadInteger("DatumMode"), 3);

  TModelLimits* back = TModelLimits::CreateOwned(ds.Model());
  back->LoadFromXBS(&fresh);
  EXPECT_DOUBLE_EQ(back->LDistance(), 200);
  TXBSDoc empty("L");
  // An empty document gives the reader's defaults, 200 by 300 by 100, which are not the 500 by 800
  // by 300 of newly made limits. The distance falls from 200 to 100 in the same object.
  back->LoadFromXBS(&empty);
  EXPECT_DOUBLE_EQ(back->LDistance(), 100);
  EXPECT_DOUBLE_EQ(back->Width(), 200);
  EXPECT_DOUBLE_EQ(back->Height(), 300);
  EXPECT_DOUBLE_EQ(back->Depth(), 100);
  EXPECT_DOUBLE_EQ(back->LCornerAngle(), Pi / 2);
  EXPECT_GT(back->TriCount(), 0) << "reading builds the reference";
}

TEST(ModelLimits, XmlTakesTheDatumModeOfTheDesignersArticle) {
  TDesigner3D ds;
  TModelLimits* limits = TModelLimits::CreateOwned(ds.Model());
  limits->SetDatumMode(fdmFaceButt);
  limits->SetWidth(120);
  TNativeXml xml("L");
  limits->SaveToXml(xml.Root());
  TModelLimits* back = TModelLimits::CreateOwned(ds.Model());
  // No article exists in the designer yet, so the mode comes from the document.
  back->LoadFromXml(xml.Root());
  EXPECT_EQ(back->DatumMode(), fdmFaceButt);
  EXPECT_DOUBLE_EQ(back->Width(), 120);
  auto article = TFurnArticle::Create(&ds);
  article->SetDatumMode(fdmFace);
  // The same document now gives another mode, because the designer's article overrules the stored
  // one. The article has to be alive during the load.
  back->LoadFromXml(xml.Root());
  EXPECT_EQ(back->DatumMode(), fdmFace);
  // An article of another designer does not count.
  TDesigner3D other;
  TModelLimits* elsewhere = TModelLimits::CreateOwned(other.Model());
  elsewhere->LoadFromXml(xml.Root());
  EXPECT_EQ(elsewhere->DatumMode(), fdmFaceButt);
}

TEST(ModelLimits, ReferenceGeometryOfEveryDatumMode) {
  TDesigner3D ds;
  TModelLimits* limits = TModelLimits::CreateOwned(ds.Model());
  limits->SetLimitSize({100, 200, 50});
  limits->SetLDistance(30);
  // The panel thickness the limits start with; the expected boxes below are built from it.
  const double t = 16;
  // Each row gives the expected bounding box for width 100, height 200, depth 50 and distance 30.
  // For parallel faces the two panels lie on either side of the gap, so Z runs from -16 to 30 + 16
  // = 46. For face to butt, X runs to 16 + 100 = 116.
  struct Row {
    TFastenerDatumMode Mode;
    TParamFastType Param;
    TVector3d Min, Max;
  } rows[] = {
      {fdmNone, pftNone, {0, 0, 0}, {100, 200, 50}},
      {fdmFace, pftNone, {-50, -100, -t}, {50, 100, 0}},
      {fdmFaceFace, pftNone, {-t, -t, -25}, {100, 200, 25}},
      {fdmFaceFace, pftMiniFix, {-t, -200, -25}, {100, 200, 25}},
      {fdmFaceFace, pftShelfPin, {-t, -200, -25}, {100, 200, 25}},
      {fdmFaceButt, pftNone, {0, -100, -25}, {t + 100, 100, 25}},
      {fdmFaceEdge, pftNone, {-50, -100, -t}, {50, 100, 0}},
      {fdmParallelFaces, pftNone, {0, -100, -t}, {100, 100, 30 + t}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.Mode) + " " + std::to_string(r.Param));
    limits->SetDatumMode(r.Mode);
    limits->SetParamType(r.Param);
    // The setters come first and Build afterwards, so the box that is measured belongs to this
    // row's mode and parameter type.
    limits->Build();
    TVector3d min, max;
    ASSERT_TRUE(limits->CalculateGabarits(min, max, IdentityMatrix));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR((&min.x)[k], (&r.Min.x)[k], 1e-6) << k;
      EXPECT_NEAR((&max.x)[k], (&r.Max.x)[k], 1e-6) << k;
    }
    EXPECT_EQ(limits->MaterialName(), "~$$$ModelLimits");
    for (int32_t i = 0; i < limits->TriListsCount(); ++i)
      EXPECT_EQ(limits->GetTriList(i)->Material(), limits->Material());
  }
  // The box: 12 triangles, 12 edges, and with a grid one grid per face.
  limits->SetDatumMode(fdmNone);
  limits->Build();
  EXPECT_EQ(limits->TriCount(), 12);
  EXPECT_EQ(limits->EdgesCount(), 12);
  limits->SetGridSize(10);
  limits->Build();
  // Six grids join the twelve edges, which makes 18.
  EXPECT_EQ(limits->EdgesCount(), 18);
  // A panel with a grid gets one two-sided grid; parallel faces none.
  limits->SetDatumMode(fdmFace);
  limits->Build();
  int grids = 0;
  for (int32_t i = 0; i < limits->EdgesCount(); ++i)
    if (auto* g = dynamic_cast<T3DGridEdge*>(limits->Edges()->Edges(i))) {
      ++grids;
      EXPECT_TRUE(g->TwoSided());
    }
  EXPECT_EQ(grids, 1);
  // The grid size is still 10, so it is the mode that keeps grids away here.
  limits->SetDatumMode(fdmParallelFaces);
  limits->Build();
  for (int32_t i = 0; i < limits->EdgesCount(); ++i)
    EXPECT_EQ(dynamic_cast<T3DGridEdge*>(limits->Edges()->Edges(i)), nullptr);
  // The corner angle turns the second panel about Z.
  limits->SetGridSize(0);
  limits->SetDatumMode(fdmFaceFace);
  limits->SetParamType(pftNone);
  // At a right angle the second panel rises 200 along Y. A half turn lays it along negative X
  // instead, so X starts at -200 and Y spans only the thickness, from -16 to 0.
  limits->SetLCornerAngle(Pi);
  limits->Build();
  TVector3d min, max;
  limits->CalculateGabarits(min, max, IdentityMatrix);
  EXPECT_NEAR(max.y, 0, 1e-6) << "the second panel lies flat now, in the plane of the first";
  EXPECT_NEAR(min.x, -200, 1e-6);
  EXPECT_NEAR(min.y, -t, 1e-6);
}

TEST(ModelLimits, DrawingZOrderAndRays) {
  TDesigner3D ds;
  TModelLimits* limits = TModelLimits::CreateOwned(ds.Model());
  limits->Build();
  ds.SetDrawMode(dmLines);
  limits->UpdateZOrder(IdentityMatrix);
  // The order depends on the draw mode alone here: lines go to one extreme end of the sorting and
  // shading to the other.
  EXPECT_EQ(limits->ZOrder(), -1e25);
  ds.SetDrawMode(dmShade);
  limits->UpdateZOrder(IdentityMatrix);
  EXPECT_EQ(limits->ZOrder(), 1e25);

  TPassRenderer rd;
  rd.Pass(rmFill, dmShade);
  limits->DoDraw(&rd);
  ASSERT_EQ(rd.Calls.size(), 2u);
  EXPECT_EQ(rd.Calls[0].rfind("draw ", 0), 0u);
  // The twelve triangles are those of the plain box, drawn only in the fill pass of shading. The
  // next two passes each differ in one setting and must draw nothing.
  EXPECT_EQ(rd.Calls[1], "triangles 12");
  rd.Pass(rmFill, dmVisibleLine);
  limits->DoDraw(&rd);
  EXPECT_TRUE(rd.Calls.empty());
  rd.Pass(rmLinesFill, dmShade);
  limits->DoDraw(&rd);
  EXPECT_TRUE(rd.Calls.empty());
  rd.Pass(rmLines, dmLines);
  // Width 3 stands for a setting made by an earlier object. The log is cleared after it, so only
  // the limits' own calls remain: width 1 for the mesh, then 3 put back.
  rd.SetLineWidth(3);
  rd.Calls.clear();
  limits->DoDraw(&rd);
  EXPECT_EQ(rd.Calls, (std::vector<std::string>{"width 1", "mesh Size", "width 3"}));
  test::TRecordingRenderer idle(false);
  limits->DoDraw(&idle);
  EXPECT_TRUE(idle.Calls.empty());

  for (int tag : {0, 1}) {
    TRayInfo ray(1e6);
    // The ray starts 1000 in front of the middle of the 500 by 800 face at Z = 0, so a hit
    // shortens the distance to 1000. With tag 0 the limits ignore the ray, and the distance keeps
    // its starting value of 1e6.
    ray.SetPosition({250, 400, -1000});
    ray.SetDirection({0, 0, 1});
    ray.SetTag(tag);
    ray.Start();
    limits->RayIntersect(&ray);
    if (tag == 1)
      EXPECT_NEAR(ray.Distance(), 1000, 1e-6);
    else
      EXPECT_DOUBLE_EQ(ray.Distance(), 1e6);
  }
}

} // namespace
} // namespace orv
