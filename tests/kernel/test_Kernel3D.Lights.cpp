/*
 * Checks light sources inside a designer: their defaults, the limits their setters keep, and how
 * direction, rotation and owner placement work together. Lights are created in the model or in a
 * list within it, and the designer's light list follows them as they come and go. Saving to the
 * XBS and XML forms and loading into a second light shows which values are stored, which are left
 * out and what an absent one becomes. The last tests cover adding, clearing and picking lights
 * through the designer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "KernelTestObjects.h"
#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.h"

using namespace orv;
using orv::test::TTestBox;

namespace {

// Each test gets a designer of its own, so light counts start at zero and no light carries over.
class LightTest : public ::testing::Test {
protected:
  void SetUp() override { ds.SetAnimateTime(0); }
  TDesigner3D ds;
};

// Takes a tolerance because directions and positions come back through a rotation, which leaves
// rounding in the last digits.
void ExpectVector(const TVector3d& v, const TVector3d& expected, double tol = 1e-9) {
  EXPECT_NEAR(v.x, expected.x, tol);
  EXPECT_NEAR(v.y, expected.y, tol);
  EXPECT_NEAR(v.z, expected.z, tol);
}

} // namespace

TEST_F(LightTest, ANewLight) {
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  EXPECT_EQ(light->LightStyle(), lsOmni);
  EXPECT_TRUE(light->Attached());
  EXPECT_EQ(light->SpotAttenuation(), 1);
  EXPECT_EQ(light->SpotCutOff(), 60);
  EXPECT_EQ(light->DirLength(), 100);
  EXPECT_EQ(light->Color(), 0xFFFFFFu);
  EXPECT_TRUE(light->ShadowEnabled);
  EXPECT_EQ(light->ShadowMapSize, 256);
  ExpectVector(light->Direction(), {0, 0, -100});
  EXPECT_EQ(ds.LightList()->Count(), 1);
  EXPECT_EQ(ds.LightList()->Light(0), light);
  EXPECT_EQ(ds.LightList()->IndexOf(light), 0);
  // Deleting the object must also take it out of the light list; otherwise the list would keep a
  // pointer to freed memory. The empty list then answers index 0 with an exception.
  delete light;
  EXPECT_EQ(ds.LightList()->Count(), 0);
  EXPECT_THROW(ds.LightList()->Light(0), EListError);
}

TEST_F(LightTest, SpotValuesAreClamped) {
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  // The flag chooses the setter: cut-off is held to 0..90 and attenuation to 0..1, so 120 becomes
  // 90 and 1.5 becomes 1. NaN has to end as 0; it fails every ordered comparison, so a plain range
  // test could let it through.
  struct Case {
    bool cutOff;
    double value, stored;
  } cases[] = {
      {true, 120, 90}, {true, -5, 0},    {true, 45, 45},    {true, std::numeric_limits<double>::quiet_NaN(), 0},
      {false, 1.5, 1}, {false, -0.2, 0}, {false, 0.3, 0.3}, {false, std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    if (c.cutOff) {
      light->SetSpotCutOff(c.value);
      EXPECT_EQ(light->SpotCutOff(), c.stored) << c.value;
    } else {
      light->SetSpotAttenuation(c.value);
      EXPECT_EQ(light->SpotAttenuation(), c.stored) << c.value;
    }
  }
}

TEST_F(LightTest, OnlyTheTwoStylesAreTaken) {
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  // Starts from lsSpot because a new light is lsOmni: if a bad value reset the style to the
  // default, the check would otherwise not notice.
  light->SetLightStyle(lsSpot);
  EXPECT_EQ(light->LightStyle(), lsSpot);
  for (int32_t bad : {2, 7, -1, 300}) {
    light->SetLightStyle(bad);
    EXPECT_EQ(light->LightStyle(), lsSpot) << bad;
  }
  light->SetLightStyle(lsOmni);
  EXPECT_EQ(light->LightStyle(), lsOmni);
}

TEST_F(LightTest, DirectionIsTheRotationOfTheZAxis) {
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  light->SetDirection({0, 0, -100});
  EXPECT_EQ(light->DirLength(), 100);
  ExpectVector(light->Direction(), {0, 0, -100});
  light->SetDirection({0, 30, 40});
  // The length is taken from the vector: the square root of 30 * 30 + 40 * 40 is 50.
  EXPECT_EQ(light->DirLength(), 50);
  ExpectVector(light->Direction(), {0, 30, 40});
  // A zero vector has no direction: the light keeps its rotation.
  const TQuaternion before = light->Rotation();
  light->SetDirection({0, 0, 0});
  EXPECT_EQ(light->DirLength(), 50);
  EXPECT_EQ(light->Rotation().RealPart, before.RealPart);
  ExpectVector(light->Direction(), {0, 30, 40});
  // In a moved and turned owner.
  T3DObjectList* group = T3DObjectList::CreateOwned(ds.Model());
  group->SetPosition({10, 0, 0});
  group->RotateZ(M_PI / 2);
  TLightSource* inner = TLightSource::CreateOwned(group);
  inner->SetPosition({5, 0, 0});
  // The quarter turn carries the owner's x axis onto y, so (5, 0, 0) becomes (0, 5, 0), and the
  // owner's position adds 10 in x.
  ExpectVector(inner->GPosition(), {10, 5, 0});
  inner->SetDirection({1, 0, 0});
  // The setter takes the vector in the owner's coordinates, while the getter returns it with the
  // owner's turn applied, so x comes back as y.
  ExpectVector(inner->Direction(), {0, 1, 0});
  inner->SetGPosition({10, 0, 0});
  // The model point (10, 0, 0) is where the owner stands, so the position within the owner is
  // zero.
  ExpectVector(inner->Position(), {0, 0, 0});
  inner->SetTargetPoint({0, 0, 7});
  ExpectVector(inner->TargetPoint(), {0, 0, 7});
}

TEST_F(LightTest, XBSFormOfANewLight) {
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  TXBSDoc doc;
  light->SaveToXBS(&doc);
  EXPECT_EQ(doc.ReadInteger("Style", -1), 1);
  EXPECT_TRUE(doc.ReadBool("Attached"));
  EXPECT_EQ(doc.ReadFloat("DirLength", -1), 100);
  // A visible light writes no such node, and the shadow type below is left out in the same way.
  // The second half of the test therefore changes both, to see them carried.
  EXPECT_EQ(doc.FindNode("Visible"), nullptr);
  const TXBSNode* shadow = doc.FindNode("Shadow");
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->ReadBool("Enabled"));
  EXPECT_EQ(shadow->ReadFloat("Softness", -1), 0.5);
  EXPECT_EQ(shadow->ReadInteger("MapSize", -1), 256);
  EXPECT_EQ(shadow->ReadInteger("MapRadius", -1), 6);
  EXPECT_EQ(shadow->FindNode("Type"), nullptr);

  light->SetLightStyle(lsSpot);
  light->SetSpotCutOff(30);
  light->SetLightDistance(800);
  light->SetDirection({3, 0, 4});
  light->SetVisible(false);
  light->ShadowType = stRayTrace;
  TXBSDoc doc2;
  light->SaveToXBS(&doc2);
  EXPECT_EQ(doc2.FindNode("Style"), nullptr); // spot is 0
  TLightSource* copy = TLightSource::CreateOwned(ds.Model());
  copy->LoadFromXBS(&doc2);
  EXPECT_EQ(copy->LightStyle(), lsSpot);
  EXPECT_EQ(copy->SpotCutOff(), 30);
  EXPECT_EQ(copy->LightDistance(), 800);
  EXPECT_FALSE(copy->Visible());
  EXPECT_EQ(copy->ShadowType, stRayTrace);
  ExpectVector(copy->Direction(), {3, 0, 4});
}

TEST_F(LightTest, TheXBSReaderGoesThroughTheSetters) {
  TXBSDoc doc;
  doc.WriteInteger("Style", 5);
  doc.WriteFloat("SpotCutOff", 120);
  doc.WriteFloat("SpotAttenuation", 3);
  doc.WriteFloat("DirLength", 10);
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  light->LoadFromXBS(&doc);
  EXPECT_EQ(light->SpotCutOff(), 90);
  EXPECT_EQ(light->SpotAttenuation(), 1);
  EXPECT_EQ(light->LightStyle(), lsOmni); // 5 is no style: the light keeps its own
  EXPECT_FALSE(light->Attached());
  // No shadow child: the values of an empty one.
  EXPECT_FALSE(light->ShadowEnabled);
  EXPECT_EQ(light->Softness, 0);
  EXPECT_EQ(light->ShadowMapSize, 0);
  EXPECT_EQ(doc.FindNode("Shadow"), nullptr); // reading does not add it
}

TEST_F(LightTest, XmlFormCarriesTheDirection) {
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  light->SetDirection({0, 200, 0});
  light->SetSpotAttenuation(0.25);
  TNativeXml doc("Obj");
  doc.SetWriteOnDefault(false);
  light->SaveToXml(doc.Root());
  EXPECT_TRUE(doc.Root().NodeByName("Direction"));
  // Here the vector itself carries the length, so 200 comes back without a node for it; the XBS
  // form stores the length on its own.
  EXPECT_FALSE(doc.Root().NodeByName("DirLength"));
  EXPECT_TRUE(doc.Root().NodeByName("Shadow").NodeByName("MapSize"));
  TLightSource* copy = TLightSource::CreateOwned(ds.Model());
  copy->LoadFromXml(doc.Root());
  EXPECT_EQ(copy->DirLength(), 200);
  ExpectVector(copy->Direction(), {0, 200, 0});
  EXPECT_EQ(copy->SpotAttenuation(), 0.25);
  EXPECT_EQ(copy->LightStyle(), lsOmni);
  EXPECT_EQ(copy->ShadowMapRadius, 6);
  // Without "Direction" the light keeps the rotation it was read with.
  doc.Root().NodeRemove(doc.Root().NodeByName("Direction"));
  TLightSource* noDirection = TLightSource::CreateOwned(ds.Model());
  noDirection->LoadFromXml(doc.Root());
  // The rotation is stored apart from the vector, so the light still points along y, but the
  // length stays at the 100 of a new light.
  EXPECT_EQ(noDirection->DirLength(), 100);
  ExpectVector(VectorNormalize(noDirection->Direction()), {0, 1, 0});
  // Stored spot values go through the setters.
  TNativeXml bare("Obj");
  bare.Root().WriteFloat("SpotCutOff", 200);
  bare.Root().WriteFloat("SpotAttenuation", -1);
  copy->LoadFromXml(bare.Root());
  EXPECT_EQ(copy->SpotCutOff(), 90);
  EXPECT_EQ(copy->SpotAttenuation(), 0);
}

TEST_F(LightTest, AddLightPointsUpFromTheModelCentre) {
  // A model whose bounding sphere has the radius 1000.
  TTestBox* box = TTestBox::CreateOwned(ds.Model());
  // The box spans x from -500 to 1500, which puts its centre at (500, 10, 20) with a radius of
  // 1000; the light is expected at that centre.
  box->SetSize({2000, 0, 0});
  box->SetPosition({-500, 10, 20});
  ASSERT_DOUBLE_EQ(ds.Model()->SphereRad(), 1000);
  TLightSource* light = ds.LightList()->AddLight();
  EXPECT_EQ(light->Owner(), ds.ActiveRoot());
  ExpectVector(light->Position(), {500, 10, 20});
  ExpectVector(light->Direction(), {0, 0, 300});
}

TEST_F(LightTest, ClearFreesTheLights) {
  ds.LightList()->AddLight();
  ds.LightList()->AddLight();
  ASSERT_EQ(ds.Model()->Count(), 2);
  ds.LightList()->Clear();
  EXPECT_EQ(ds.LightList()->Count(), 0);
  // Clearing the light list frees the objects themselves, so the model loses its two children as
  // well.
  EXPECT_EQ(ds.Model()->Count(), 0);
}

TEST_F(LightTest, GetLightAtPosFindsOriginsAndSpotTargets) {
  ds.SetWindowSize(200, 200);
  TTestBox* box = TTestBox::CreateOwned(ds.Model());
  box->SetSize({400, 400, 400});
  box->SetPosition({-200, -200, -200});
  ds.SetPerspective(false);
  // The camera is updated after the window, the model's extent and the projection are set, because
  // the screen points below are computed from them.
  ds.Camera()->Update();
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  light->SetPosition({0, 0, 0});
  light->SetDirection({100, 0, 0});
  const T2DPoint origin = ds.ModelToScreen({0, 0, 0});
  const T2DPoint tip = ds.ModelToScreen({100, 0, 0});
  // The tip must lie well away from the origin on screen; if they were close, a click on the tip
  // could pick the origin and spoil the omni check.
  ASSERT_GT(tip.x - origin.x, 10);
  // Starts as true so that the false expected below proves the call wrote it.
  bool target = true;
  EXPECT_EQ(ds.GetLightAtPos(int32_t(origin.x) + 2, int32_t(origin.y), target), light);
  EXPECT_FALSE(target);
  // An omni light has no target to pick.
  EXPECT_EQ(ds.GetLightAtPos(int32_t(tip.x), int32_t(tip.y), target), nullptr);
  light->SetLightStyle(lsSpot);
  EXPECT_EQ(ds.GetLightAtPos(int32_t(tip.x), int32_t(tip.y), target), light);
  EXPECT_TRUE(target);
  ds.LightList()->SetEnableLighting(false);
  // With lighting switched off no light can be picked, even right at its origin.
  EXPECT_EQ(ds.GetLightAtPos(int32_t(origin.x), int32_t(origin.y), target), nullptr);
}
