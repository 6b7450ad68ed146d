#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "estimate/Un_ComputeParam.h"
#include "estimate/Un_DrawingCalcExt.h"
#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.h"
#include "support/EstimateLookupsDouble.h"
#include "view3d/Plane3DObjects.h"

namespace estimate {
namespace {

using namespace orv;
using test::TLookupsDouble;

std::map<int32_t, double> Params(const TListParamModel& list) {
  std::map<int32_t, double> out;
  for (int32_t i = 0; i < list.Count(); ++i)
    out[list.Items(i).FNumber] = ParamValueAsDouble(list.Items(i).FValue);
  return out;
}

void ExpectParams(const TListParamModel& list, const std::map<int32_t, double>& expected) {
  const std::map<int32_t, double> got = Params(list);
  for (const auto& [id, value] : expected) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(got.count(id));
    EXPECT_NEAR(got.at(id), value, 1e-7);
  }
}

class ComputeParam : public ::testing::Test {
protected:
  void SetUp() override {
    D.AddMaterial(12, 1, "ЛДСП 16");
    D.AddMaterial(20, 2, "Кромка 2");
    D.AddMaterial(30, 3, "Профиль");
    D.AddMaterial(40, 4, "Конфирмат");
    D.UserParams.FListGroove.Append(1003, std::string("Паз 4 мм"));
    D.UserParams.FListHoleThrough.Append(1001, 5.0);
    D.UserParams.FListHoleButt.Append(1010, 8.0);
    L.LoadFromBaseUserParam();
  }

  TEstimate& Est() { return *L.EstimateCurrent(); }
  TEstimateMaterial* Mat(const std::string& name, TEstimate* est = nullptr) {
    return dynamic_cast<TEstimateMaterial*>((est ? est : &Est())->GetMaterialByName(name, ""));
  }

  TFurnPanel* Panel(const T2DElemList& contour, double thickness = 16) {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->SetContour(contour);
    p->SetThickness(thickness);
    p->SetMaterialName("ЛДСП 16");
    return p;
  }
  TFurnPanel* Rect(double w, double h) {
    T2DElemList c;
    c.AddRectangle(0, 0, w, h);
    TFurnPanel* p = Panel(c);
    p->Build();
    return p;
  }
  static TFurnCut* AddCut(TFurnPanel* p, const std::string& name, double y0, double y1) {
    TFurnCut* cut = new TFurnCut(p);
    cut->SetName(name);
    cut->Contour()->AddRectangle(-2, y0, 2, y1);
    return cut;
  }

  TLookupsDouble D;
  TListEstimate L{&D};
  TDesigner3D ds;
};

TEST_F(ComputeParam, ChamferedPanel) {
  T2DElemList c;
  c.AddLine(0, 0, 450, 0);
  c.AddLine(450, 0, 500, 50);
  c.AddLine(500, 50, 500, 300);
  c.AddLine(500, 300, 0, 300);
  c.AddLine(0, 300, 0, 0);
  TFurnPanel* p = Panel(c);
  p->Build();
  TComputeParam::LoadDataFromModel(*ds.Model(), nullptr, L, nullptr);
  TEstimateMaterial* m = Mat("ЛДСП 16");
  ASSERT_TRUE(m);
  const std::map<int32_t, double> expected{{1, 0.15},      {2, 0.3},        {3, 0.5},        {4, 1},          {6, 1.6},
                                           {8, 0.0707107}, {19, 1.5707107}, {20, 0.016},     {21, 0.0251314}, {23, 5},
                                           {24, 4},        {26, 1},         {31, 0.0707107}, {43, 1.6},       {44, 4}};
  const std::map<int32_t, double> got = Params(m->ListParamModel());
  EXPECT_EQ(got.size(), expected.size());
  ExpectParams(m->ListParamModel(), expected);
  EXPECT_FALSE(got.count(7));
  EXPECT_FALSE(got.count(25));
  EXPECT_NEAR(m->CountByCalcul(), 0.15, 1e-9);
  ExpectParams(Est().ListParamModel(), {{5, 1}});
  EXPECT_EQ(Est().ListObjectMat().Count(), 1);

  // Texture along y exchanges length and width; a material sold by length
  // takes the length as its quantity and two straight cuts.
  L.Clear(true);
  p->SetTextureOrientation(ftoVertical);
  TComputeParam::LoadDataFromObject(p, nullptr, L, nullptr);
  ExpectParams(Mat("ЛДСП 16")->ListParamModel(), {{2, 0.5}, {3, 0.3}});
  L.Clear(true);
  p->SetTextureOrientation(ftoNone);
  p->SetMaterialWidth(20);
  TComputeParam::LoadDataFromObject(p, nullptr, L, nullptr);
  ExpectParams(Mat("ЛДСП 16")->ListParamModel(), {{1, 0.5}, {24, 2}});
}

TEST_F(ComputeParam, ContourMeasures) {
  T2DElemList notch;
  notch.AddLine(0, 0, 800, 0);
  notch.AddLine(800, 0, 800, 350);
  notch.AddLine(800, 350, 700, 350);
  notch.AddLine(700, 350, 700, 500);
  notch.AddLine(700, 500, 0, 500);
  notch.AddLine(0, 500, 0, 0);
  const TElemMeasure inner = TDrawingCalcExt::InnerAxisLines(notch);
  EXPECT_EQ(inner.Count, 2);
  EXPECT_NEAR(inner.Length, 250, 1e-9);

  T2DElemList plain;
  plain.AddRectangle(0, 0, 500, 300);
  EXPECT_EQ(TDrawingCalcExt::InnerAxisLines(plain).Count, 0);
  EXPECT_EQ(TDrawingCalcExt::AngledLines(plain).Count, 0);
  EXPECT_EQ(TDrawingCalcExt::CurvedElements(plain).Count, 0);
  EXPECT_EQ(TDrawingCalcExt::MilledLength(plain), 0);

  T2DElemList round;
  round.AddLine(0, 0, 500, 0);
  round.AddLine(500, 0, 500, 200);
  round.AddArc({500, 200}, {400, 300}, {400, 200}, true);
  round.AddLine(400, 300, 0, 300);
  round.AddLine(0, 300, 0, 0);
  const TElemMeasure curved = TDrawingCalcExt::CurvedElements(round);
  EXPECT_EQ(curved.Count, 1);
  EXPECT_NEAR(curved.Length, 157.0796327, 1e-6);
  EXPECT_NEAR(TDrawingCalcExt::MilledLength(round), 600, 1e-9);

  // Four rounded corners: each straight side touching an arc counted once.
  T2DElemList rr;
  rr.AddRoundRect(0, 0, 500, 300, 50);
  EXPECT_NEAR(TDrawingCalcExt::MilledLength(rr), 2 * 400 + 2 * 200, 1e-6);

  TFurnPanel* p = Panel(round);
  struct Case {
    int32_t cut;
    double straight[3], curved[3];
  } cases[] = {{0, {0, 0, 0}, {757.0796327, 757.0796327, 757.0796327}}, {-1, {200, 0, 400}, {0, 157.0796327, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    p->Butts()->Clear();
    for (int i = 1; i <= 3; ++i) {
      TFurnButt* b = p->Butts()->Add();
      b->SetElemIndex(i);
      b->SetCutIndex(c.cut);
    }
    for (int i = 0; i < 3; ++i) {
      const TFurnButt& b = *p->Butts()->Butts(i);
      EXPECT_NEAR(TDrawingCalcExt::ButtStraightLength(*p->Butts(), round, b), c.straight[i], 1e-6);
      EXPECT_NEAR(TDrawingCalcExt::ButtCurvedLength(*p->Butts(), round, b), c.curved[i], 1e-6);
    }
  }
  // An edge of the group off the outline adds nothing to the group.
  p->Butts()->Butts(1)->SetElemIndex(9);
  for (int i = 0; i < 3; ++i)
    p->Butts()->Butts(i)->SetCutIndex(0);
  EXPECT_NEAR(TDrawingCalcExt::ButtStraightLength(*p->Butts(), round, *p->Butts()->Butts(0)), 600, 1e-6);
  EXPECT_EQ(TDrawingCalcExt::ButtStraightLength(*p->Butts(), round, *p->Butts()->Butts(1)), 0);
}

TEST_F(ComputeParam, EndGrooveInsideThicknessOnly) {
  TFurnPanel* p = Rect(800, 300);
  struct Case {
    double low, high;
    bool end;
  } cases[] = {{6, 10, true}, {12, 16, false}, {0, 4, false}, {0.002, 15.998, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.low);
    std::unique_ptr<TFurnCut> cut = TFurnCut::CreateTemp(nullptr);
    cut->Contour()->AddRectangle(-2, c.low, 2, c.high);
    cut->Trajectory()->AddLine(0, 150, 800, 150);
    EXPECT_EQ(TDrawingCalcExt::IsEndCut(*p, *cut), c.end);
  }
  EXPECT_TRUE(TDrawingCalcExt::IsThroughCut(T2DLine({0, 150}, {800, 150}), *p->Contour()));
  EXPECT_TRUE(TDrawingCalcExt::IsThroughCut(T2DLine({-5, 150}, {900, 150}), *p->Contour()));
  EXPECT_FALSE(TDrawingCalcExt::IsThroughCut(T2DLine({0, 150}, {700, 150}), *p->Contour()));
}

TEST_F(ComputeParam, TapeEdges) {
  for (int32_t cutIndex : {0, -1}) {
    SCOPED_TRACE(cutIndex);
    ds.Model()->Clear();
    L.Clear(true);
    TFurnPanel* p = Rect(800, 300);
    for (int i = 0; i < 2; ++i) {
      TFurnButt* b = p->Butts()->Add();
      b->SetElemIndex(i);
      b->SetMaterial("Кромка 2");
      b->SetOverhung(2);
      b->SetCutIndex(cutIndex);
    }
    p->Build();
    TComputeParam::LoadDataFromModel(*ds.Model(), nullptr, L, nullptr);
    TEstimateMaterial* e = Mat("Кромка 2");
    ASSERT_TRUE(e);
    const double pieces = cutIndex == 0 ? 1 : 2;
    ExpectParams(e->ListParamModel(), {{9, 1.1}, {10, 1.1}, {12, pieces}, {27, pieces}});
    EXPECT_FALSE(Params(e->ListParamModel()).count(1));
    EXPECT_NEAR(e->CountByCalcul(), cutIndex == 0 ? 1.104 : 1.108, 1e-9);
    EXPECT_EQ(e->Role(), TEstimateObject::TTypeObject::toButt);
    // The blank of a panel with edges has the contour's size here.
    EXPECT_NEAR(Mat("ЛДСП 16")->CountByCalcul(), 0.24, 1e-9);
  }
}

TEST_F(ComputeParam, SheetEdgeAreaEqualsItsQuantity) {
  TFurnPanel* p = Rect(1000, 300);
  TFurnButt* b = p->Butts()->Add();
  b->SetElemIndex(0);
  b->SetMaterial("Кромка 2");
  b->SetOverhung(5);
  b->SetButtType(fbtSheet);
  p->Build();
  TComputeParam::LoadDataFromObject(p, nullptr, L, nullptr);
  TEstimateMaterial* e = Mat("Кромка 2");
  ASSERT_TRUE(e);
  // (1000 + 10) x 16 mm.
  EXPECT_NEAR(e->CountByCalcul(), 1010 * 16 * 1e-6, 1e-12);
  ExpectParams(e->ListParamModel(), {{1, 1010 * 16 * 1e-6}, {9, 1.0}});
}

// A band groove: 6 high and 10 deep into the edge at mid thickness.
void AddBandGroove(TFurnButt& b, const std::string& name) {
  const std::unique_ptr<TFurnCut> record = TFurnCut::CreateTemp(nullptr);
  record->SetName(name);
  record->Contour()->AddRectangle(T2DPoint{-1, 5}, T2DPoint{10, 11});
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("FurnCut");
  record->SaveToXBS(node);
  b.Cut().SetXBS(*node);
}

TEST_F(ComputeParam, BandGroovesAndFacings) {
  TFurnPanel* p = Rect(800, 300);
  // One piece on the bottom and right sides, the groove on its second edge
  // only; a piece of its own on the top side with a groove.
  for (int i = 0; i < 3; ++i) {
    TFurnButt* b = p->Butts()->Add();
    b->SetElemIndex(i);
    b->SetMaterial("Кромка 2");
    b->SetCutIndex(i < 2 ? 0 : -1);
    if (i > 0) AddBandGroove(*b, "Паз 4 мм");
  }
  TFurnPlastic* f = p->Plastics()->Add();
  f->SetMaterial("Шпон");
  f->SetThickness(1);
  f->SetTextureOrientation(ftoVertical);
  p->Build();
  TComputeParam::LoadDataFromObject(p, nullptr, L, nullptr);
  // 300 of the first piece and 800 of the top piece, both end grooves.
  ExpectParams(Mat("ЛДСП 16")->ListParamModel(), {{1003, 1.1}, {1005, 1.1}, {34, 2}});
  EXPECT_FALSE(Params(Mat("ЛДСП 16")->ListParamModel()).count(33));
  TEstimateMaterial* veneer = Mat("Шпон");
  ASSERT_TRUE(veneer);
  EXPECT_EQ(veneer->Role(), TEstimateObject::TTypeObject::toPlastic);
  ExpectParams(veneer->ListParamModel(), {{29, 0.24}, {45, 1}, {2, 0.8}, {3, 0.3}, {20, 0.001}});
  EXPECT_NEAR(veneer->CountByCalcul(), 0.24, 1e-12);
}

TEST_F(ComputeParam, HolesByDirectionAndDiameter) {
  TFurnPanel* p = Rect(800, 300);
  TDrillHoleList holes;
  auto add = [&](const TVector3d& dir, double d) {
    auto h = std::make_unique<TDrilledHole>(p, nullptr);
    h->SetDirection(dir);
    h->SetDiameter(d);
    h->SetDrillMode(hdmThrough);
    holes.Add(std::move(h));
  };
  add({0, 0, -1}, 5);
  add({0, 0, -1}, 5);
  add({1, 0, 0}, 8);
  TComputeParam::LoadDataFromObject(p, &holes, L, nullptr);
  ExpectParams(Est().ListParamModel(), {{13, 3}});
  ExpectParams(Mat("ЛДСП 16")->ListParamModel(), {{14, 3}, {15, 2}, {17, 1}, {1001, 2}, {1010, 1}});
  EXPECT_FALSE(Params(Mat("ЛДСП 16")->ListParamModel()).count(16));
}

TEST_F(ComputeParam, GroovesOfAPanel) {
  struct Case {
    const char* what;
    std::vector<T2DPoint> path;
    std::map<int32_t, double> expected;
    int32_t absent;
  } cases[] = {
      {"straight through", {{0, 150}, {800, 150}}, {{1003, 0.8}, {1005, 0.8}, {33, 1}, {35, 1}}, 36},
      {"stopped short", {{100, 150}, {700, 150}}, {{1003, 0.6}, {1005, 0.6}, {33, 1}, {36, 1}}, 35},
      {"L-shaped", {{0, 150}, {400, 150}, {400, 300}}, {{1003, 0.55}, {1005, 0.55}, {32, 1}}, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ds.Model()->Clear();
    L.Clear(true);
    TFurnPanel* p = Rect(800, 300);
    TFurnCut* cut = AddCut(p, "Паз 4 мм", 12, 16);
    for (size_t i = 1; i < c.path.size(); ++i)
      cut->Trajectory()->AddLine(c.path[i - 1], c.path[i]);
    TFurnCut* added = AddCut(p, "Паз 4 мм", 12, 16);
    added->SetCutMode(fcmAdd);
    added->Trajectory()->AddLine(0, 10, 800, 10);
    TListMaterCorresp cor;
    TComputeParam::LoadDataFromObject(p, nullptr, L, &cor);
    ExpectParams(Mat("ЛДСП 16")->ListParamModel(), c.expected);
    EXPECT_FALSE(Params(Mat("ЛДСП 16")->ListParamModel()).count(c.absent));
    EXPECT_FALSE(Params(Mat("ЛДСП 16")->ListParamModel()).count(1004));
    EXPECT_EQ(cor.Count(), 0);
  }
}

TEST_F(ComputeParam, UnknownGroovesAndMaterials) {
  TFurnPanel* p = Rect(800, 300);
  for (double y : {100.0, 200.0}) {
    TFurnCut* cut = AddCut(p, "Паз Х", 12, 16);
    cut->Trajectory()->AddLine(100, y, 600, y);
  }
  TListMaterCorresp cor;
  ASSERT_TRUE(Est().Modified());
  TComputeParam::LoadDataFromModel(*ds.Model(), nullptr, L, &cor);
  ASSERT_EQ(cor.Count(), 1);
  EXPECT_EQ(cor.Items(0).TypeMatCor, TTypeMaterCorresp::tmcCuts);
  EXPECT_EQ(cor.Items(0).NameMatMod, "Паз Х");
  ExpectParams(Mat("ЛДСП 16")->ListParamModel(), {{-1, 1.0}, {-3, 1.0}});
  EXPECT_FALSE(Params(Mat("ЛДСП 16")->ListParamModel()).count(-2));
  EXPECT_FALSE(Est().Modified());

  TListMaterCorresp fresh;
  EXPECT_EQ(fresh.Add("Паз 8", "", TTypeMaterCorresp::tmcCuts), -1);
  EXPECT_EQ(fresh.Add("Паз 10", "", TTypeMaterCorresp::tmcCuts), -4);
  EXPECT_EQ(fresh.Add("Паз 12", "", TTypeMaterCorresp::tmcCuts), -7);
  EXPECT_EQ(fresh.Add("Паз 10", "", TTypeMaterCorresp::tmcCuts), -4);
  EXPECT_EQ(fresh.Add("Мат", "A", TTypeMaterCorresp::tmcMaterial), 0);
  EXPECT_EQ(fresh.Add("Мат", "B", TTypeMaterCorresp::tmcMaterial), 0);
  EXPECT_EQ(fresh.Count(), 5);
  EXPECT_TRUE(fresh.HasNameMaterial("Мат", "A"));
  EXPECT_FALSE(fresh.HasNameMaterial("Мат", "a"));
  fresh.SortByNameMatMod();
  EXPECT_EQ(fresh.Items(0).ArticleMatMod, "A");
  EXPECT_EQ(fresh.Items(2).NameMatMod, "Паз 10");
  EXPECT_EQ(fresh.GetMaterialCorresp("Мат", "B", TTypeMaterCorresp::tmcCuts), nullptr);

  // A material the base does not know: a line with a negative identifier,
  // listed once however often the model names it.
  ds.Model()->Clear();
  L.Clear(true);
  TListMaterCorresp mats;
  for (int i = 0; i < 2; ++i)
    Rect(100, 100)->SetMaterialName("Дуб Крафт\r A-7 ");
  TComputeParam::LoadDataFromModel(*ds.Model(), nullptr, L, &mats);
  ASSERT_EQ(Est().ListObjectMat().Count(), 1);
  EXPECT_LT(Est().ListObjectMat().Items(0).ID(), 0);
  EXPECT_NEAR(Est().ListObjectMat().Items(0).CountByCalcul(), 0.02, 1e-12);
  ASSERT_EQ(mats.Count(), 1);
  EXPECT_EQ(mats.Items(0).NameMatMod, "Дуб Крафт");
  EXPECT_EQ(mats.Items(0).ArticleMatMod, "A-7");
}

TEST_F(ComputeParam, ResolvedGrooveRenumbersEveryMaterial) {
  TListMaterCorresp cor;
  cor.Add("Паз 8", "", TTypeMaterCorresp::tmcCuts);
  cor.Add("Паз 10", "", TTypeMaterCorresp::tmcCuts);
  cor.Add("Паз 12", "", TTypeMaterCorresp::tmcCuts);
  TEstimate& second = L.AddNewEstimate();
  for (TEstimate* e : {&Est(), &second}) {
    auto m = L.GetEstimateMaterial("ЛДСП 16", "", 0);
    m->ListParamModel().AddParam(-7, 0.9);
    m->ListParamModel().AddParam(-8, 0.1);
    m->ListParamModel().AddParam(-9, 0.8);
    m->ListParamModel().AddParam(-1, 0.5);
    e->ListObjectMat().Add(std::move(m));
  }
  std::string shownFile;
  auto chooser = [&](TListMaterCorresp& list, const std::string& file, bool) {
    shownFile = file;
    list.GetMaterialCorresp("Паз 12", "", TTypeMaterCorresp::tmcCuts)->NameMatCor = "Паз 4 мм";
    return true;
  };
  ResolveMaterialCorresp(L, cor, chooser, "/s/EstCorrespMaterials.xml", false);
  EXPECT_EQ(shownFile, "/s/EstCorrespMaterials.xml");
  for (TEstimate* e : {&Est(), &second}) {
    const auto got = Params(Mat("ЛДСП 16", e)->ListParamModel());
    EXPECT_NEAR(got.at(1003), 0.9, 1e-12);
    EXPECT_NEAR(got.at(1004), 0.1, 1e-12);
    EXPECT_NEAR(got.at(1005), 0.8, 1e-12);
    EXPECT_NEAR(got.at(-1), 0.5, 1e-12);
    EXPECT_FALSE(got.count(-7));
    EXPECT_TRUE(e->Modified());
  }
  EXPECT_EQ(cor.Count(), 0);
}

class Resolution : public ComputeParam {
protected:
  void Load() {
    TFurnPanel* a = Rect(600, 500);
    a->SetMaterialName("Мат А");
    TFurnPanel* b = Rect(1000, 500);
    b->SetMaterialName("Мат Б");
    TComputeParam::LoadDataFromModel(*ds.Model(), nullptr, L, &cor);
    Est().SetModified(false);
  }
  TListMaterCorresp cor;
};

TEST_F(Resolution, TwoUnknownMaterialsOntoOneBaseMaterial) {
  Load();
  ASSERT_EQ(cor.Count(), 2);
  auto chooser = [](TListMaterCorresp& list, const std::string&, bool) {
    for (int32_t i = 0; i < list.Count(); ++i) {
      list.Items(i).NameMatCor = "ЛДСП 16";
      list.Items(i).IDMatCor = 12;
    }
    return true;
  };
  ResolveMaterialCorresp(L, cor, chooser, "f", true);
  ASSERT_EQ(Est().ListObjectMat().Count(), 1);
  TEstimateMaterial* m = Mat("ЛДСП 16");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->ID(), 12);
  EXPECT_NEAR(m->CountByCalcul(), 0.8, 1e-12);
  ExpectParams(m->ListParamModel(), {{1, 0.8}, {3, 1.6}, {4, 2}, {44, 8}});
  EXPECT_EQ(cor.Count(), 0);
  EXPECT_TRUE(Est().Modified());
  EXPECT_EQ(L.ListEstimateObject().FindObjectByName(TTypeBaseObject::tbMaterial, "Мат А", ""), nullptr);
  EXPECT_EQ(L.ListBaseObject().FindObjectByName(TTypeBaseObject::tbMaterial, "Мат Б", ""), nullptr);
}

TEST_F(Resolution, ChosenLineAlreadyOnTheEstimateReceives) {
  Load();
  TFurnPanel* known = Rect(100, 100);
  TComputeParam::LoadDataFromObject(known, nullptr, L, &cor);
  auto chooser = [](TListMaterCorresp& list, const std::string&, bool) {
    list.Items(0).NameMatCor = "ЛДСП 16"; // a remembered answer without an identifier
    list.Items(0).IDMatCor = -1;
    return true;
  };
  ResolveMaterialCorresp(L, cor, chooser, "f", false);
  ASSERT_EQ(Est().ListObjectMat().Count(), 2);
  EXPECT_NEAR(Mat("ЛДСП 16")->CountByCalcul(), 0.31, 1e-12);
  EXPECT_TRUE(Mat("Мат Б"));
}

TEST_F(Resolution, CancelledKeepsTheUnknownLines) {
  Load();
  ResolveMaterialCorresp(
      L, cor, [](TListMaterCorresp&, const std::string&, bool) { return false; }, "f", false);
  EXPECT_EQ(Est().ListObjectMat().Count(), 2);
  EXPECT_TRUE(Mat("Мат А"));
  EXPECT_TRUE(Mat("Мат Б"));
  EXPECT_EQ(cor.Count(), 0);
  EXPECT_TRUE(Est().Modified());
}

// A model of every kind the pricing build treats apart: bare panels alone,
// in an assembly and in a moved group; a banded, faced and grooved panel;
// a stack drilled by a through hole that runs on from panel to panel and by
// a blind hole; an end hole in a panel's side; a profile; a panel with a cut
// that adds material; and, when asked, a clone of the far panel.
// A 20 x 40 profile of 2,400 mm of the material "Профиль".
TExtrusionBody* AddProfile(T3DObjectList* owner) {
  TExtrusionBody* profile = TExtrusionBody::CreateOwned(owner);
  auto contour = std::make_unique<T2DElemList>();
  contour->AddRectangle(0, 0, 20, 40);
  profile->SetContour(std::move(contour));
  profile->SetThickness(2400);
  profile->SetMaterialWidth(20);
  profile->SetMaterialName("Профиль");
  return profile;
}

struct TMixedModel {
  TFurnPanel* Far = nullptr;
  TFurnPanel* Top = nullptr;
  TFurnPanel* Middle = nullptr;
  TFurnPanel* Deep = nullptr;
  TFurnPanel* Bottom = nullptr;
  TFurnPanel* Side = nullptr;
  TFurnPanel* Grouped = nullptr;

  TMixedModel(TDesigner3D& ds, bool clone) {
    auto panel = [](T3DObjectList* owner, double w, double h, double z, const std::string& material) {
      TFurnPanel* p = TFurnPanel::CreateOwned(owner);
      p->MakeRectangleContour(w, h);
      p->SetThickness(16);
      p->SetMaterialName(material);
      p->Translate(0, 0, z);
      return p;
    };
    TModel3D* m = ds.Model();
    Far = panel(m, 600, 400, 0, "ЛДСП 16");
    Far->Translate(5000, 0, 0);
    // The stack, each overlapping the one above, that a through hole from
    // z = 17 passes one after the other: its fitted depth grows with each,
    // so that it reaches the deep one, further than its own search from its
    // start; and one far below.
    Top = panel(m, 800, 300, -134, "ЛДСП 16");
    Top->SetThickness(150);
    for (int i = 0; i < 3; ++i) {
      TFurnButt* b = Top->Butts()->Add();
      b->SetElemIndex(i);
      b->SetMaterial("Кромка 2");
      b->SetOverhung(2);
      b->SetCutIndex(i < 2 ? 0 : -1);
      if (i > 0) AddBandGroove(*b, "Паз 4 мм");
    }
    TFurnPlastic* f = Top->Plastics()->Add();
    f->SetMaterial("Шпон");
    f->SetThickness(1);
    TFurnCut* cut = new TFurnCut(Top);
    cut->SetName("Паз 4 мм");
    cut->Contour()->AddRectangle(-2, 12, 2, 16);
    cut->Trajectory()->AddLine(0, 150, 800, 150);
    Middle = panel(m, 800, 300, -285, "ЛДСП 16");
    Middle->SetThickness(155);
    Deep = panel(m, 800, 300, -300, "ЛДСП 16");
    Deep->SetThickness(20);
    Bottom = panel(m, 800, 300, -1000, "ЛДСП 16");
    TFastener* through = TFastener::CreateOwned(m);
    through->SetName("Конфирмат");
    through->Translate(100, 100, 17);
    THole* h = through->AddHole();
    h->SetDirection({0, 0, -1});
    h->SetRadius(2.5);
    h->SetDepth(10);
    h->SetDrillMode(hdmThrough);
    TFastener* blind = TFastener::CreateOwned(m);
    blind->SetName("Конфирмат");
    blind->Translate(400, 200, 17);
    h = blind->AddHole();
    h->SetDirection({0, 0, -1});
    h->SetRadius(4);
    h->SetDepth(12);
    h->SetDrillMode(hdmBlind);
    // A side panel standing at x = 900 with an end hole from its left.
    Side = panel(m, 300, 200, 0, "ЛДСП 16");
    Side->Translate(900, 0, 0);
    TFastener* end = TFastener::CreateOwned(m);
    end->SetName("Шкант");
    end->Translate(899, 100, 8);
    h = end->AddHole();
    h->SetDirection({1, 0, 0});
    h->SetRadius(4);
    h->SetDepth(30);
    h->SetDrillMode(hdmBlind);
    TFurnAsm* assembly = TFurnAsm::CreateOwned(m);
    assembly->SetName("Ящик");
    panel(assembly, 400, 150, 0, "ЛДСП 16")->Translate(0, 2000, 0);
    T3DObjectList* group = T3DObjectList::CreateOwned(m);
    group->Translate(0, -3000, 0);
    Grouped = panel(group, 500, 250, 0, "ЛДСП 16");
    TFurnPanel* added = panel(m, 500, 300, 0, "ЛДСП 16");
    added->Translate(0, 5000, 0);
    TFurnCut* bead = new TFurnCut(added);
    bead->SetName("Паз 4 мм");
    bead->SetCutMode(fcmAdd);
    bead->Contour()->AddRectangle(-2, 16, 2, 20);
    bead->Trajectory()->AddLine(0, 10, 500, 10);
    TExtrusionBody* profile = AddProfile(m);
    profile->Translate(-1000, 0, 0);
    if (clone) T3DObjectClone::CreateOwned(m)->SetOriginal(Far);
  }
};

// What the pricing walk gives: every material's quantity and parameters,
// and the product's parameters.
std::map<std::string, std::pair<double, std::map<int32_t, double>>> Quantities(TListEstimate& list) {
  std::map<std::string, std::pair<double, std::map<int32_t, double>>> out;
  TEstimate& est = *list.EstimateCurrent();
  for (int32_t i = 0; i < est.ListObjectMat().Count(); ++i) {
    auto* m = dynamic_cast<TEstimateMaterial*>(&est.ListObjectMat().Items(i));
    if (m) out[m->Name()] = {m->CountByCalcul(), Params(m->ListParamModel())};
  }
  out["(product)"] = {0, Params(est.ListParamModel())};
  return out;
}

TEST_F(ComputeParam, ThePricingBuildGivesTheQuantitiesOfTheFullBuild) {
  for (bool clone : {false, true}) {
    SCOPED_TRACE(clone ? "with a clone" : "without clones");
    TDesigner3D full, fast;
    TMixedModel before(full, clone), after(fast, clone);
    full.Model()->Build();
    THoleDrilling fullDrilling;
    fullDrilling.AddBodies(full.Model());
    fullDrilling.AddFasteners(full.Model());
    fullDrilling.DrillHoles();
    TListEstimate fullList(&D);
    fullList.LoadFromBaseUserParam();
    TComputeParam::LoadDataFromModel(*full.Model(), &fullDrilling, fullList, nullptr);

    THoleDrilling fastDrilling;
    TComputeParam::BuildAndDrill(*fast.Model(), fastDrilling);
    TListEstimate fastList(&D);
    fastList.LoadFromBaseUserParam();
    TComputeParam::LoadDataFromModel(*fast.Model(), &fastDrilling, fastList, nullptr);

    // A kept model walked again gives the same.
    TListEstimate againList(&D);
    againList.LoadFromBaseUserParam();
    TComputeParam::LoadDataFromModel(*fast.Model(), &fastDrilling, againList, nullptr);
    EXPECT_EQ(Quantities(againList), Quantities(fastList));

    const auto want = Quantities(fullList), got = Quantities(fastList);
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [name, quantity] : want) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(got.count(name));
      EXPECT_EQ(got.at(name).first, quantity.first);
      EXPECT_EQ(got.at(name).second, quantity.second);
    }
    // The stack, the end hole and the blind hole are drilled alike.
    const auto holes = [](THoleDrilling& d, TObject3D* body) {
      const TBodyDrillInfo* info = d.Bodies().FindBodyInfo(body);
      return info ? info->Holes().Count() : 0;
    };
    for (auto [a, b] : {std::pair{before.Top, after.Top},
                        {before.Middle, after.Middle},
                        {before.Deep, after.Deep},
                        {before.Side, after.Side}}) {
      EXPECT_EQ(holes(fastDrilling, b), holes(fullDrilling, a));
      EXPECT_GT(b->TriListsCount(), 0) << "a drilled panel keeps its mesh";
    }
    EXPECT_EQ(holes(fullDrilling, before.Top), 2);
    EXPECT_EQ(holes(fullDrilling, before.Middle), 1);
    EXPECT_EQ(holes(fullDrilling, before.Deep), 1);
    EXPECT_EQ(holes(fullDrilling, before.Bottom), 0);
    EXPECT_EQ(holes(fullDrilling, before.Side), 1);
    EXPECT_EQ(after.Far->TriListsCount() > 0, clone) << "only a clone needs the far panel's surface";
    EXPECT_EQ(after.Grouped->TriListsCount() > 0, clone);
    EXPECT_EQ(after.Bottom->TriListsCount() > 0, clone) << "beyond every reach";
  }
}

TEST_F(ComputeParam, OtherObjects) {
  TFastener* off = TFastener::CreateOwned(ds.Model());
  off->SetName("Конфирмат");
  off->SetForEstimate(false);
  TComputeParam::LoadDataFromModel(*ds.Model(), nullptr, L, nullptr);
  EXPECT_EQ(Est().ListObjectMat().Count(), 0);
  EXPECT_EQ(Est().ListParamModel().Count(), 0);
  off->SetForEstimate(true);
  TComputeParam::LoadDataFromModel(*ds.Model(), nullptr, L, nullptr);
  ASSERT_TRUE(Mat("Конфирмат"));
  EXPECT_NEAR(Mat("Конфирмат")->CountByCalcul(), 1, 1e-12);
  ExpectParams(Est().ListParamModel(), {{18, 1}});

  ds.Model()->Clear();
  L.Clear(true);
  TExtrusionBody* profile = AddProfile(ds.Model());
  profile->Build();
  ASSERT_NEAR(profile->CalcRealHeight(), 2400, 1e-6);
  EXPECT_TRUE(TComputeParam::LoadDataFromObject(profile, nullptr, L, nullptr));
  ASSERT_TRUE(Mat("Профиль"));
  ExpectParams(Mat("Профиль")->ListParamModel(), {{3, 2.4}, {4, 1}, {23, 2}});
  EXPECT_NEAR(Mat("Профиль")->CountByCalcul(), 2.4, 1e-9);

  // A dimension is handled; a block is walked, a clone counts its original.
  ds.Model()->Clear();
  L.Clear(true);
  TSize3D* size = TSize3D::CreateOwned(ds.Model());
  EXPECT_TRUE(TComputeParam::LoadDataFromObject(size, nullptr, L, nullptr));
  TFurnBlock* block = TFurnBlock::CreateOwned(ds.Model());
  EXPECT_FALSE(TComputeParam::LoadDataFromObject(block, nullptr, L, nullptr));
  TFurnPanel* inner = TFurnPanel::CreateOwned(block);
  inner->MakeRectangleContour(100, 200);
  inner->SetMaterialName("ЛДСП 16");
  inner->Build();
  T3DObjectClone* clone = T3DObjectClone::CreateOwned(ds.Model());
  clone->SetOriginal(inner);
  TComputeParam::LoadDataFromModel(*ds.Model(), nullptr, L, nullptr);
  ExpectParams(Est().ListParamModel(), {{5, 2}});
  EXPECT_NEAR(Mat("ЛДСП 16")->CountByCalcul(), 0.04, 1e-12);
  EXPECT_FALSE(TComputeParam::LoadDataFromEstimateCutting(nullptr, &Est()));
}

} // namespace
} // namespace estimate
