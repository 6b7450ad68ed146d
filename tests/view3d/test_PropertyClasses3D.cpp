/*
 * Checks the property classes through which 3D objects are edited, on real objects in a
 * TDesigner3D model. Most tests create objects, bind them to a property with Prop, write a value
 * and read the objects back, which shows both the conversion and the input that is ignored,
 * clamped or refused. Dialog answers come from a presenter and the material base from a fake
 * library, so neither a user nor a real library is needed. The last test, outside the fixture,
 * covers article limits and the rule that tells furniture articles apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/NotingDialogPresenter.h"
#include "base/MaterialDB.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "view3d/GLControl.Pictures.h"
#include "view3d/Plane3DObjects.h"
#include "view3d/PropertyClasses3D.h"

namespace orv {
namespace {

// Answers every task dialog with one button and notes them.
using TAnswerPresenter = test::TNotingPresenter;

class Properties3D : public ::testing::Test {
protected:
  // Binds one property to several objects, as a multiple selection does. An unsupported object
  // fails the test but is still added. The property is given plain pointers, so use it while the
  // objects are alive.
  std::unique_ptr<TCustomObjectProperty> Prop(const TObjectPropertyClassInfo& cls,
                                              const std::vector<TObject3D*>& objs) {
    auto p = cls.Create();
    for (TObject3D* o : objs) {
      EXPECT_TRUE(cls.Support(o)) << cls.ClassName() << " " << o->ClassType()->ClassName();
      p->Add(o);
    }
    return p;
  }
  TFurnPanel* Panel(double w, double h) {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->MakeRectangleContour(w, h);
    p->SetThickness(16);
    // Setters are followed by Build here and in the tests; a test that changes the panel's setup
    // afterwards builds it again before reading its sizes.
    p->Build();
    return p;
  }
  TObject3D* Named(const std::string& name) {
    TObject3D* o = T3DObjectList::CreateOwned(ds.Model());
    o->SetName(name);
    return o;
  }
  // The fixture is created anew for each test, so objects left in the model do not reach the next
  // one.
  TDesigner3D ds;
};

TEST_F(Properties3D, RegisteredInTableOrderAndFoundByName) {
  const auto& list = PropertyClasses3D();
  // A new 3D class changes this count and also shifts the contour classes, whose test expects them
  // to start at place 44.
  ASSERT_EQ(list.size(), 44u);
  EXPECT_STREQ(list.front()->ClassName(), "TObj3DNameProperty");
  EXPECT_STREQ(list[1]->ClassName(), "TObj3DArtPosProperty");
  EXPECT_STREQ(list[15]->ClassName(), "TObj3DGabaritProperty");
  EXPECT_STREQ(list.back()->ClassName(), "TLight3DShadowSoftProp");
  // The registry starts with the 3D step, in table order, once.
  RegisterPropertyClasses3D();
  // The second call must add nothing, or the places checked below would no longer be followed by
  // the contour classes.
  RegisterPropertyClasses3D();
  TRegisteredPropertiesList& registry = RegisteredObjProperties();
  ASSERT_GE(registry.Count(), 44);
  for (int32_t i = 0; i < 44; ++i)
    EXPECT_EQ(registry.GetProperties(i), list[static_cast<size_t>(i)]) << i;
  // The lookup ignores case.
  EXPECT_EQ(FindObjPropertyClass("tobj3dartposproperty"), &Obj3DArtPosPropertyClass);
  EXPECT_EQ(FindObjPropertyClass("TLight3DConeSizeProp"), &Light3DConeSizePropClass);
  EXPECT_EQ(FindObjPropertyClass("TObj3DRecursiveProperty"), nullptr); // intermediate classes are not registered
  EXPECT_TRUE(Obj3DColorPropertyClass.InheritsFrom(&Obj3DRecursivePropertyClass));
  EXPECT_TRUE(Light3DBrightPropClass.InheritsFrom(&Light3DPropClass));
  EXPECT_EQ(Obj3DNamePropertyClass.GetName(), "Имя");
}

TEST_F(Properties3D, NameAndPositionPatterns) {
  TObject3D* wall = Named("Стенка");
  TObject3D* door = Named("Дверь");
  auto name = Prop(Obj3DNamePropertyClass, {wall, door});
  // The pattern is filled in per object with its own old name, so two objects given one text end
  // up with different names.
  name->SetValue(std::string("Левая %s"));
  EXPECT_EQ(wall->Name(), "Левая Стенка");
  EXPECT_EQ(door->Name(), "Левая Дверь");
  // Only a single %s can be filled. A bad pattern throws, and the checks after it show that
  // neither object was renamed.
  EXPECT_THROW(name->SetValue(std::string("%d")), EConvertError);
  EXPECT_EQ(wall->Name(), "Левая Стенка");
  EXPECT_EQ(door->Name(), "Левая Дверь");
  EXPECT_THROW(name->SetValue(std::string("%s %s")), EConvertError);
  name->SetValue(std::string()); // an empty name is ignored
  EXPECT_EQ(wall->Name(), "Левая Стенка");
  name->SetValue(std::string("Полка"));
  EXPECT_EQ(wall->Name(), "Полка");
  EXPECT_EQ(door->Name(), "Полка");

  wall->SetArtPos("1");
  door->SetArtPos("2");
  auto pos = Prop(Obj3DArtPosPropertyClass, {wall, door});
  pos->SetValue(std::string("%s+"));
  EXPECT_EQ(wall->ArtPos(), "1+");
  EXPECT_EQ(door->ArtPos(), "2+");
  // Unlike the name, an empty position is accepted and clears the old one.
  pos->SetValue(std::string());
  EXPECT_EQ(wall->ArtPos(), "");
  EXPECT_EQ(door->ArtPos(), "");

  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  TLayer3D* layer = TLayer3D::CreateOwned(ds.Model());
  // Lights and layers have a name but no position.
  EXPECT_FALSE(Obj3DArtPosPropertyClass.Support(light));
  EXPECT_FALSE(Obj3DArtPosPropertyClass.Support(layer));
  EXPECT_TRUE(Obj3DNamePropertyClass.Support(light));
}

TEST_F(Properties3D, PanelLengthWidthAlongTheTexture) {
  TFurnPanel* p = Panel(720, 560);
  p->SetTextureOrientation(ftoVertical);
  p->Build();
  auto length = Prop(FurnPanelHeightPropertyClass, {p});
  auto width = Prop(FurnPanelWidthPropertyClass, {p});
  // With a vertical texture the length is the contour height, 560, and the width is the contour
  // width, 720.
  EXPECT_NEAR(PropToFloat(length->Value()), 560, 1e-6);
  EXPECT_NEAR(PropToFloat(width->Value()), 720, 1e-6);
  EXPECT_FALSE(length->ReadOnly());
  length->SetValue(600.0); // the contour height
  EXPECT_NEAR(p->ContourHeight(), 600, 1e-6);
  EXPECT_NEAR(p->ContourWidth(), 720, 1e-6);
  length->SetValue(1e-11); // ignored
  EXPECT_NEAR(p->ContourHeight(), 600, 1e-6);

  TFurnPanel* h = Panel(600, 400);
  h->SetTextureOrientation(ftoHorizontal);
  h->Build();
  auto hw = Prop(FurnPanelWidthPropertyClass, {h});
  // A horizontal texture swaps the two: the length reads the contour width, 600, and the width
  // reads and writes the contour height, 400.
  EXPECT_NEAR(PropToFloat(Prop(FurnPanelHeightPropertyClass, {h})->Value()), 600, 1e-6);
  EXPECT_NEAR(PropToFloat(hw->Value()), 400, 1e-6);
  hw->SetValue(500.0);
  EXPECT_NEAR(h->ContourHeight(), 500, 1e-6);

  // Material width limits the width; the texture no longer applies.
  TFurnPanel* m = Panel(1000, 500);
  m->SetTextureOrientation(ftoVertical);
  m->SetMaterialWidth(1200);
  m->Build();
  auto mw = Prop(FurnPanelWidthPropertyClass, {m});
  // 1300 is over the material width of 1200. The value is refused, not clamped, so the panel stays
  // at 1000; 1100 fits and is taken.
  mw->SetValue(1300.0);
  EXPECT_NEAR(m->ContourWidth(), 1000, 1e-6);
  mw->SetValue(1100.0);
  EXPECT_NEAR(m->ContourWidth(), 1100, 1e-6);
  // With a material width set, the texture property is no longer offered; p has none and keeps it.
  EXPECT_FALSE(FurnPanelTexturePropertyClass.Support(m));
  EXPECT_TRUE(FurnPanelTexturePropertyClass.Support(p));

  // Read-only with an edge band or a contour that is not a rectangle.
  TFurnPanel* banded = Panel(300, 300);
  banded->Butts()->Add()->SetElemIndex(0);
  // One banded panel makes the property read-only for the whole selection, though p alone could be
  // edited.
  EXPECT_TRUE(Prop(FurnPanelHeightPropertyClass, {p, banded})->ReadOnly());
  EXPECT_TRUE(Prop(FurnPanelWidthPropertyClass, {banded})->ReadOnly());
  TFurnPanel* triangle = TFurnPanel::CreateOwned(ds.Model());
  T2DElemList tri;
  tri.AddLine(0, 0, 100, 0);
  tri.AddLine(100, 0, 0, 100);
  tri.AddLine(0, 100, 0, 0);
  triangle->SetContour(tri);
  triangle->Build();
  EXPECT_TRUE(Prop(FurnPanelWidthPropertyClass, {triangle})->ReadOnly());
  // Thickness is read-only even for a plain rectangle; the material test below shows it being set
  // by the chosen board.
  EXPECT_TRUE(Prop(FurnPanelThicknessPropertyClass, {p})->ReadOnly());
}

TEST_F(Properties3D, LineEndsAndLength) {
  TLine3D* line = TLine3D::CreateOwned(ds.Model());
  line->SetPos1({0, 0, 0});
  line->SetPos2({3, 4, 0});
  line->Build();
  auto length = Prop(Obj3DLineLengthPropertyClass, {line});
  EXPECT_NEAR(PropToFloat(length->Value()), 5, 1e-9);
  // The start stays and the end moves along the line: doubling 5 to 10 turns (3, 4, 0) into (6, 8,
  // 0).
  length->SetValue(10.0);
  EXPECT_NEAR(line->Pos2().x, 6, 1e-9);
  EXPECT_NEAR(line->Pos2().y, 8, 1e-9);
  EXPECT_NEAR(line->Pos2().z, 0, 1e-9);
  length->SetValue(0.0005); // ignored
  EXPECT_NEAR(line->Pos2().x, 6, 1e-9);
  // For a line the position is its start point. The end does not follow, as the x of 6 checked
  // below shows.
  Prop(Obj3DPositionXPropertyClass, {line})->SetValue(2.0);
  EXPECT_NEAR(line->Pos1().x, 2, 1e-9);
  Prop(Obj3DLineFinishZPropertyClass, {line})->SetValue(7.0);
  EXPECT_NEAR(line->Pos2().z, 7, 1e-9);
  EXPECT_NEAR(line->Pos2().x, 6, 1e-9);
  // Other objects move their position; line properties do not apply.
  TObject3D* o = Named("Блок");
  Prop(Obj3DPositionYPropertyClass, {o})->SetValue(12.0);
  EXPECT_NEAR(o->PositionY(), 12, 1e-9);
  EXPECT_FALSE(Obj3DLineLengthPropertyClass.Support(o));
}

TEST_F(Properties3D, LightPercentagesAndClamps) {
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  light->SetBrightness(0.75);
  auto bright = Prop(Light3DBrightPropClass, {light});
  // The scale is inverted over a range of 3: (1 - 0.75 / 3) * 100 = 75. That this looks like 0.75
  // * 100 is chance. Writing reverses it: 3 * (1 - 50 / 100) = 1.5, and 100 gives 0.
  EXPECT_NEAR(PropToFloat(bright->Value()), 75, 1e-9);
  bright->SetValue(50.0);
  EXPECT_NEAR(light->Brightness(), 1.5, 1e-9);
  bright->SetValue(100.0);
  EXPECT_NEAR(light->Brightness(), 0, 1e-9);

  light->SetLightStyle(lsOmni);
  EXPECT_FALSE(Light3DConeSizePropClass.Support(light));
  EXPECT_FALSE(Light3DConeAttenuationPropClass.Support(light));
  // The cone properties apply to spot lights only, so the style must change before Prop binds them
  // below.
  Prop(Light3DProjectorPropClass, {light})->SetValue(true);
  EXPECT_EQ(light->LightStyle(), lsSpot);
  auto cone = Prop(Light3DConeSizePropClass, {light});
  // The cone angle is clamped to 0 to 90, unlike the sizes above, where a bad value is ignored.
  cone->SetValue(-10.0);
  EXPECT_NEAR(light->SpotCutOff(), 0, 1e-9);
  cone->SetValue(120.0);
  EXPECT_NEAR(light->SpotCutOff(), 90, 1e-9);
  auto att = Prop(Light3DConeAttenuationPropClass, {light});
  att->SetValue(40.0);
  EXPECT_NEAR(light->SpotAttenuation(), 0.4, 1e-9);
  // The attenuation is a plain percentage with an upper limit: 40 gives 0.4, 150 stops at 1.
  att->SetValue(150.0);
  EXPECT_NEAR(light->SpotAttenuation(), 1, 1e-9);
  light->Softness = 0.35;
  auto soft = Prop(Light3DShadowSoftPropClass, {light});
  EXPECT_NEAR(PropToFloat(soft->Value()), 35, 1e-9);
  soft->SetValue(80.0);
  EXPECT_NEAR(light->Softness, 0.8, 1e-9);
  // Turning the shadow map off selects ray tracing.
  Prop(Light3DShadowMapPropClass, {light})->SetValue(false);
  EXPECT_EQ(light->ShadowType, stRayTrace);
}

TEST_F(Properties3D, ExtrusionLengthMovesTheFarClipPlanes) {
  // The value is entered without a sign, while the body keeps its direction. 16 to 19 shifts the
  // far end by 3; -18 with 20 becomes -20, a shift of -2.
  struct Case {
    double thickness, value, planeZ, expectedThickness, planeShift;
  } cases[] = {
      {16, 19, 20, 19, 3},
      {-18, 20, -25, -20, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thickness);
    TExtrusionBody* e = TExtrusionBody::CreateOwned(ds.Model());
    auto contour = std::make_unique<T2DElemList>();
    contour->AddRectangle({0, 0}, {100, 50});
    e->SetContour(std::move(contour));
    e->SetThickness(c.thickness);
    // A plane beyond the far end: it cuts nothing yet and moves with it.
    TPlane plane;
    // The normal points back towards the body. In the first case -z + 20 = 0 puts the plane at z =
    // 20; in the second z + 25 = 0 puts it at -25.
    plane.N = {0, 0, c.thickness >= 0 ? -1.0 : 1.0};
    plane.d = c.thickness >= 0 ? c.planeZ : -c.planeZ;
    e->ClipPlanes().Add(plane);
    e->Build();
    auto length = Prop(ExtrusionThicknessPropertyClass, {e});
    ASSERT_NEAR(PropToFloat(length->Value()), std::fabs(c.thickness), 1e-6);
    length->SetValue(c.value);
    EXPECT_NEAR(e->Thickness(), c.expectedThickness, 1e-9);
    TPlane moved = plane;
    moved.Transform(CreateTranslationMatrix(0, 0, c.planeShift));
    // The first plane moves from d = 20 to 23, the second from 25 to 27, keeping their distance
    // from the far end.
    EXPECT_NEAR(e->ClipPlanes()[0].d, moved.d, 1e-9);
    EXPECT_NEAR(PropToFloat(length->Value()), c.value, 1e-6);
  }
}

TEST_F(Properties3D, ColourAsksOnceAndColoursBlockContents) {
  TFurnBlock* block = TFurnBlock::CreateOwned(ds.Model());
  TFurnPanel* inner = TFurnPanel::CreateOwned(block);
  T3DObjectList* sub = T3DObjectList::CreateOwned(block);
  // This object lies two levels below the block, so colouring it proves that the descent does not
  // stop at direct children.
  TObject3D* deep = T3DObjectList::CreateOwned(sub);
  TFurnPanel* panel = Panel(100, 100);
  {
    TAnswerPresenter yes(IDYES);
    auto color = Prop(Obj3DColorPropertyClass, {block, panel});
    color->SetValue(static_cast<int32_t>(0x0000FF));
    // Two objects are selected, yet the question comes once.
    ASSERT_EQ(yes.Shown.size(), 1u);
    EXPECT_NE(yes.Shown[0].find("Установить цвет объектам внутри блоков (сборок)?"), std::string::npos);
    // The casts give the list elements one common type, which a braced list in a range-for needs.
    for (TObject3D* o : {static_cast<TObject3D*>(block), static_cast<TObject3D*>(inner), static_cast<TObject3D*>(sub),
                         deep, static_cast<TObject3D*>(panel)})
      EXPECT_EQ(o->Color(), 0x0000FFu) << o->ClassType()->ClassName();
  }
  {
    TAnswerPresenter no(IDNO);
    auto color = Prop(Obj3DColorPropertyClass, {block});
    color->SetValue(static_cast<int32_t>(0x00FF00));
    EXPECT_EQ(no.Shown.size(), 1u);
    EXPECT_EQ(block->Color(), 0x00FF00u);
    // After a "no" the block alone is recoloured; its contents keep the colour from the first
    // step.
    EXPECT_EQ(inner->Color(), 0x0000FFu);
  }
  {
    TAnswerPresenter never(IDYES);
    Prop(Obj3DColorPropertyClass, {panel})->SetValue(static_cast<int32_t>(0x112233));
    EXPECT_TRUE(never.Shown.empty()); // no list selected: no question
    EXPECT_EQ(panel->Color(), 0x112233u);
  }
}

TEST_F(Properties3D, HolesIgnoreTinyValues) {
  TFastenerHole* hole = TFastenerHole::CreateOwned(ds.Model());
  hole->Hole().SetRadius(4);
  hole->Hole().SetDepth(12);
  auto diameter = Prop(FastHoleDiameterPropertyClass, {hole});
  EXPECT_NEAR(PropToFloat(diameter->Value()), 8, 1e-9);
  // Neither zero nor a value below a thousandth may change the hole, so the radius is still 4
  // afterwards.
  diameter->SetValue(0.0);
  diameter->SetValue(0.0005);
  EXPECT_NEAR(hole->Hole().Radius(), 4, 1e-9);
  // The hole stores a radius, so a diameter of 5 is written as 2.5.
  diameter->SetValue(5.0);
  EXPECT_NEAR(hole->Hole().Radius(), 2.5, 1e-9);
  auto depth = Prop(FastHoleDepthPropertyClass, {hole});
  depth->SetValue(0.0);
  EXPECT_NEAR(hole->Hole().Depth(), 12, 1e-9);
  EXPECT_FALSE(Body3DMaterialPropertyClass.Support(hole));
}

// A material base holding one board: "ДСП серое", 18 thick, 2800 wide.
class TFakeBoard : public IMebrinerial {
public:
  // No references are counted here or in the two fakes below. The board is a member of the base
  // and the base of a global object, so a release must not free anything.
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  std::string Name() override { return "ДСП серое"; }
  double GetThickness() override { return 18; }
  // The setters do nothing, so the board keeps 18 and 2800 whatever a test does.
  void SetThickness(double) override {}
  double GetWidth() override { return 2800; }
  void SetWidth(double) override {}
};
class TFakeBase : public IMebrinerialBase {
public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  int32_t MtCount() override { return 1; }
  TIntf<IMebrinerial> GetMebrinerial(int32_t) override { return TIntf<IMebrinerial>(&Board); }
  TIntf<IMebrinerial> GetMebrinerialByName(const std::string& name) override {
    // An unknown name gives an empty interface, which is the case the "Стекло" step relies on.
    return name == Board.Name() ? TIntf<IMebrinerial>(&Board) : TIntf<IMebrinerial>();
  }
  TIntf<IMebrinerial> SelectProfileMaterial() override { return TIntf<IMebrinerial>(); }
  TIntf<IMebrinerial> SelectMaterial(bool) override { return TIntf<IMebrinerial>(); }
  TIntf<IMebrinerial> GetActiveMaterial() override { return TIntf<IMebrinerial>(); }
  TFakeBoard Board;
};
class TFakeMebrin : public IMebrinDll {
public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  void GetMaterialBase(IMebrinerialBase** base) override { *base = &Base; }
  void GetButtMaterialBase(IButtMaterialBase** base) override { *base = nullptr; }
  TFakeBase Base;
};
TFakeMebrin gFakeMebrin;
// This is reached through a void pointer, so the compiler cannot check that the parameters match
// those the caller expects. Keep them in step with the real entry point.
extern "C" void FakeInitMebrinDll(IMebrinDll** intf, const char*, const char*, const char*, void*) {
  *intf = &gFakeMebrin;
}

TEST_F(Properties3D, MaterialTakesTheBoardOfTheBase) {
  TLibraryResolver old = SetLibraryResolver([](const std::string& lib, const std::string& proc) -> void* {
    // Only this library and entry point are resolved; other requests get null, as if the procedure
    // were not there.
    if (lib == "Mebrin" && proc == "InitMebrinDll") return reinterpret_cast<void*>(&FakeInitMebrinDll);
    return nullptr;
  });
  // Lets go of a library loaded before, so that the next request goes through the resolver set
  // above.
  ReleaseMebrinDll();
  TFurnPanel* p = Panel(600, 400);
  p->SetMaterialName(MakeMaterialName("ДСП белое", "А-16"));
  auto material = Prop(Body3DMaterialPropertyClass, {p});
  // The property shows the caption made from the material name, not necessarily the stored name
  // itself.
  EXPECT_EQ(PropToStr(material->Value()), MaterialCaption(p->MaterialName()));
  // A board of the base brings its thickness and width.
  Body3DMaterialPropertyClass.SetValue(p, std::string("ДСП серое"));
  EXPECT_EQ(p->MaterialName(), "ДСП серое");
  // The panel was built 16 thick, so 18 can only have come from the board.
  EXPECT_EQ(p->Thickness(), 18);
  EXPECT_EQ(p->MaterialWidth(), 2800);
  // A name the base does not know changes the name alone.
  Body3DMaterialPropertyClass.SetValue(p, std::string("Стекло"));
  EXPECT_EQ(p->MaterialName(), "Стекло");
  // The values of the previous board stay.
  EXPECT_EQ(p->Thickness(), 18);
  EXPECT_FALSE(Body3DMaterialPropertyClass.Support(TFastener::CreateOwned(ds.Model())));
  // The fake is released before the old resolver returns, so later tests do not go on using it.
  // Keep the checks above as EXPECT: a failed ASSERT would leave the test before these two lines.
  ReleaseMebrinDll();
  SetLibraryResolver(old);
}

TEST_F(Properties3D, FlagsLayerAndOverallSize) {
  TFurnPanel* p = Panel(600, 400);
  EXPECT_FALSE(Prop(Obj3DVisiblePropertyClass, {p})->CanUndo());
  EXPECT_FALSE(Prop(Body3DMaterialPropertyClass, {p})->CanUndo());
  auto size = Prop(Obj3DGabaritPropertyClass, {p});
  EXPECT_TRUE(size->ReadOnly());
  // The expected text uses the designer's own number format, so the test does not depend on how it
  // writes decimals.
  EXPECT_EQ(PropToStr(size->Value()), ds.FloatToStr(600) + " x " + ds.FloatToStr(400) + " x " + ds.FloatToStr(16));
  // Calling the class directly goes past the read-only flag and ends in a setter that is not
  // implemented.
  EXPECT_THROW(Obj3DGabaritPropertyClass.SetValue(p, std::string("1 x 1 x 1")), EAbstractError);

  TLayer3D* first = TLayer3D::CreateOwned(ds.Model());
  first->SetName("Первый");
  TLayer3D* second = TLayer3D::CreateOwned(ds.Model());
  second->SetName("Второй");
  TObject3D* o = T3DObjectList::CreateOwned(first);
  o->SetPositionX(5);
  // The panel sits directly in the model, not in a layer, so it has no layer to change.
  EXPECT_FALSE(Obj3DLayerPropertyClass.Support(p));
  auto layer = Prop(Obj3DLayerPropertyClass, {o});
  EXPECT_EQ(PropToStr(layer->Value()), "Первый");
  // An unknown layer name neither moves the object nor creates a layer.
  layer->SetValue(std::string("Нет такого"));
  EXPECT_EQ(o->Owner(), first);
  layer->SetValue(std::string("Второй"));
  EXPECT_EQ(o->Owner(), second);
  // Changing the layer changes the owner but not the position.
  EXPECT_NEAR(o->PositionX(), 5, 1e-9);

  // The active layer is never hidden.
  ds.SetActiveRoot(second);
  // The request to hide the active layer is dropped without an error, while the other layer is
  // hidden as asked.
  Prop(Obj3DVisiblePropertyClass, {second})->SetValue(false);
  EXPECT_TRUE(second->Visible());
  Prop(Obj3DVisiblePropertyClass, {first})->SetValue(false);
  EXPECT_FALSE(first->Visible());
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The limits properties and the preview size read the article's own
// objects when nothing else is installed.
TEST(ArticleObjects, LimitsPropertiesAndThePreviewRuleReadTheRealObjects) {
  TDesigner3D ds;
  TModelLimits* limits = TModelLimits::CreateOwned(ds.Model());
  limits->SetWidth(420);
  ASSERT_TRUE(ArtLimitsWidthClass.Support(limits));
  auto width = ArtLimitsWidthClass.Create();
  width->Add(limits);
  EXPECT_NEAR(PropToFloat(width->Value()), 420, 1e-9);
  width->SetValue(600.0);
  EXPECT_NEAR(limits->Width(), 600, 1e-9);

  // The rule holds if the article is marked as furniture or has a datum mode. The steps cover
  // neither, the mode alone and the flag alone.
  EXPECT_FALSE(ModelArticleIsFurniture(ds.Model())) << "no article";
  TFurnArticle* article = TFurnArticle::CreateOwned(ds.Model());
  article->SetFurniture(false);
  article->SetDatumMode(fdmNone);
  EXPECT_FALSE(ModelArticleIsFurniture(ds.Model()));
  article->SetDatumMode(fdmFace);
  EXPECT_TRUE(ModelArticleIsFurniture(ds.Model())) << "hardware placed by a datum mode";
  // The mode is reset first, so that the last result depends on the flag alone.
  article->SetDatumMode(fdmNone);
  article->SetFurniture(true);
  EXPECT_TRUE(ModelArticleIsFurniture(ds.Model()));
}

} // namespace
} // namespace orv
