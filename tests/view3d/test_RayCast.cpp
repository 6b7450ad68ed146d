/*
 * Checks the ray caster's own copies of lights, materials and backgrounds against values worked
 * out by hand. A test fills meshes with triangles, calls Build to put them into the tree, and only
 * then creates the light copies, because their shadow maps are sized from the built scene and
 * shoot rays into it. Shadow depths are computed on first lookup and stored per texel, so what a
 * test reads depends on the lookups before it. Materials and backgrounds need no geometry and are
 * given their texels directly.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "kernel/Kernel3D.h"
#include "view3d/RayCast.h"

namespace orv {
namespace {

struct TScene {
  // Declared first, because the material and the tree below are initialised from it.
  TDesigner3D DS;
  TMaterial* Mt = DS.MtList()->AddMaterial("Wood");
  TRCMtList MtList;
  TKDTree Tree{DS.Model()};

  TTriMesh* NewMesh() {
    TTriMesh* mesh = TTriMesh::CreateOwned(DS.Model());
    // Gives the mesh its triangle list with the scene's material; AddTri relies on it being list
    // 0.
    TTriangleList::Create(mesh, Mt);
    return mesh;
  }
  // The model's box and sphere as the tracer finds them after a build.
  void Build() {
    // The vertices were written straight into the triangles, so the objects are told about their
    // new size before the tree takes them over.
    for (int32_t i = 0; i < DS.Model()->Count(); ++i)
      DS.Model()->Objects(i)->SizeChanged();
    Tree.AddObjects(MtList, DS.Model(), IdentityMatrix);
    Tree.Build(false);
  }
};

// Appends one triangle with a flat normal. The normal has to be calculated before it is applied,
// and the order of the corners decides which way it points.
void AddTri(TTriMesh* mesh, const TVector3d& a, const TVector3d& b, const TVector3d& c) {
  T3DTriangle* t = mesh->TriLists(0)->Add();
  t->Vertex1 = a;
  t->Vertex2 = b;
  t->Vertex3 = c;
  t->CalcNormal();
  t->ApplyNormal(t->Normal);
}

// An axis-aligned box; inwards makes its faces look into it (a room).
void AddBox(TTriMesh* mesh, const TVector3d& lo, const TVector3d& hi, bool inwards = false) {
  // Picks a corner by three flags, 0 for lo and 1 for hi: p(1, 0, 1) is (hi.x, lo.y, hi.z).
  const auto p = [&](int i, int j, int k) { return TVector3d{i ? hi.x : lo.x, j ? hi.y : lo.y, k ? hi.z : lo.z}; };
  const auto quad = [&](const TVector3d& a, const TVector3d& b, const TVector3d& c, const TVector3d& d) {
    if (inwards) {
      // Swapping the last two corners reverses the winding and so the normal. Both variants split
      // the quad along the same diagonal, a to c.
      AddTri(mesh, a, c, b);
      AddTri(mesh, a, d, c);
    } else {
      AddTri(mesh, a, b, c);
      AddTri(mesh, a, c, d);
    }
  };
  // Corners run so that the normal points outwards. For this bottom face the edges (0, 1, 0) and
  // (1, 0, 0) have the cross product (0, 0, -1).
  quad(p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0));
  quad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1));
  quad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1));
  quad(p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0));
  quad(p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0));
  quad(p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1));
}

// Adds a light to the designer, not to the tree, so it can be called after Build. Shadow map tests
// leave the shadow switches alone and rely on a new light asking for a map.
TLightSource* AddLight(TScene& s, const TVector3d& pos, int32_t size = 64, int32_t radius = 0) {
  TLightSource* l = s.DS.LightList()->AddLight();
  l->SetPosition(pos);
  l->ShadowMapSize = size;
  l->ShadowMapRadius = radius;
  return l;
}

// ---------------------------------------------------------------------------
// Lights

TEST(RayCastLight, CopiesTheLightWithItsSpotCone) {
  TScene s;
  AddBox(s.NewMesh(), {-20, -20, -20}, {20, 20, 20}, true);
  s.Build();
  TLightSource* spot = AddLight(s, {1, 2, 3});
  spot->SetLightStyle(lsSpot);
  spot->SetSpotCutOff(30);
  spot->SetSpotAttenuation(0.5);
  spot->SetColor(0x0080FF);
  spot->SetDirection({0, 0, -5});
  spot->SetLightDistance(777);
  TLightSource* weak = AddLight(s, {0, 0, 0});
  weak->SetLightStyle(lsSpot);
  // A direction this short counts as having none, and the copy falls back to (0, 0, 1), as checked
  // below.
  weak->SetDirection({0.0005, 0, 0});
  TLightSource* omni = AddLight(s, {0, 0, 0});
  omni->SetLightStyle(lsOmni);

  TRCLightList lights(&s.DS, &s.Tree, true);
  ASSERT_EQ(lights.LightCount(), 3);
  const TRCLight* l = lights.Light(0);
  EXPECT_EQ(l->Light(), spot);
  EXPECT_EQ(l->LightStyle, lsSpot);
  EXPECT_EQ(l->Position, (TVector3d{1, 2, 3}));
  EXPECT_EQ(l->ConstAttenuation, 1);
  EXPECT_EQ(l->QuadraticAttenuation, 0);
  EXPECT_EQ(l->LightDistance, 777);
  // The low byte of the colour is red: 0x0080FF gives red 255, green 128 and blue 0, each divided
  // by 255.
  EXPECT_EQ(l->RayTraceDiffuse, (TVector3d{1, 128 / 255.0, 0}));
  EXPECT_NEAR(VectorDistance(l->RayTraceDirection, {0, 0, -1}), 0, 1e-12);
  // The cosines are kept in single precision: cos 30 for the cut-off and cos 15 for the
  // attenuation, since 0.5 of 30 degrees is 15. Their difference is taken in double from the
  // rounded values, so the expected value is written the same way.
  EXPECT_EQ(l->RayTraceCosCutAngle, 0.8660254f);
  EXPECT_EQ(l->RayTraceCosAttAngle, 0.9659258f);
  EXPECT_EQ(l->RayTraceCosAngleDelta, double(0.9659258f) - double(0.8660254f));
  EXPECT_EQ(lights.Light(1)->RayTraceDirection, (TVector3d{0, 0, 1}));
  EXPECT_EQ(lights.Light(2)->LightStyle, lsOmni);
}

TEST(RayCastLight, ShadowMapOnlyForLightsAskingForOne) {
  // A map needs all three conditions: shadows requested by the caller, enabled on the light, and
  // the shadow map type. Each later row breaks exactly one of them.
  struct TCase {
    bool Shadows, Enabled;
    TShadowType Type;
    bool Map;
  } cases[] = {
      {true, true, stShadowMap, true},
      {false, true, stShadowMap, false},
      {true, false, stShadowMap, false},
      {true, true, stRayTrace, false},
  };
  for (const TCase& c : cases) {
    TScene s;
    AddBox(s.NewMesh(), {-20, -20, -20}, {20, 20, 20}, true);
    s.Build();
    TLightSource* light = AddLight(s, {0, 0, 0});
    light->ShadowEnabled = c.Enabled;
    light->ShadowType = c.Type;
    TRCLight copy(&s.Tree, light, c.Shadows);
    EXPECT_EQ(copy.ShadowMap != nullptr, c.Map) << c.Shadows << c.Enabled << int(c.Type);
  }
}

// ---------------------------------------------------------------------------
// Shadow maps

TEST(RayCastShadowMap, FaceSizesBordersAndOffset) {
  // A cube whose bounding sphere has the radius 1000.
  TScene s;
  // A cube's corner lies at h times the root of 3 from its centre, so this half edge of about
  // 577.35 gives a radius of 1000.
  const double h = 1000 / std::sqrt(3.0);
  AddBox(s.NewMesh(), {-h, -h, -h}, {h, h, h}, true);
  s.Build();
  ASSERT_NEAR(s.DS.Model()->SphereRad(), 1000, 1e-9);
  // The border is the radius plus one texel and is added on both sides: 512 with radius 6 gives
  // 512 + 2 * 7 = 526. Sizes below 64 are raised to 64, and a negative radius gets the border of
  // radius 0.
  struct TCase {
    int32_t Size, Radius;
    int32_t FaceSize, Border, Texture;
  } cases[] = {
      {512, 6, 512, 7, 526}, {32, 1, 64, 2, 68},    {64, 1, 64, 2, 68},
      {256, 2, 256, 3, 262}, {256, 0, 256, 1, 258}, {256, -3, 256, 1, 258},
  };
  for (const TCase& c : cases) {
    TLightSource* light = AddLight(s, {0, 0, 0}, c.Size, c.Radius);
    TRCLight copy(&s.Tree, light, true);
    ASSERT_NE(copy.ShadowMap, nullptr);
    TShadowTexture* face = copy.ShadowMap->Texture(stsZNeg);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Size(), c.FaceSize) << c.Size;
    EXPECT_EQ(face->BorderSize(), c.Border) << c.Radius;
    EXPECT_EQ(face->TextureSize(), c.Texture) << c.Size << " " << c.Radius;
    // The square of the filter's reach in texels, with a small margin: radius 6 gives 6.5 * 6.5 +
    // 0.001 = 42.251.
    EXPECT_EQ(face->MaxDistSqr(), (c.Radius + 0.5) * (c.Radius + 0.5) + 0.001);
    // Coarser maps get a larger offset: 512 texels give the root of 4 times 10, that is 20, while
    // 64 texels give about 56.6. Tests with smaller rooms read the offset from the face instead of
    // repeating this sum.
    EXPECT_NEAR(face->ShadowOffset(), std::sqrt(2048.0 / c.FaceSize) * 10, 1e-9);
    EXPECT_NEAR(face->RayDistance(), 1000.001, 1e-9);
    // A stored depth of -1 marks a texel that has not been computed yet.
    EXPECT_EQ(face->StoredDepth(0, 0), -1);
    if (c.Size == 512) {
      EXPECT_NEAR(face->ShadowOffset(), 20, 1e-9);
    }
  }
}

TEST(RayCastShadowMap, OversizedMapsFromDamagedFilesAreRefused) {
  TScene s;
  AddBox(s.NewMesh(), {-20, -20, -20}, {20, 20, 20}, true);
  s.Build();
  // The first side refused (8191 + 2 border texels), sizes that overflow.
  EXPECT_THROW(TRCLight(&s.Tree, AddLight(s, {0, 0, 0}, 8191, 0), true), E3DError);
  // With this radius the border alone leaves the 32-bit range, and the map must still be refused
  // with the same exception.
  EXPECT_THROW(TRCLight(&s.Tree, AddLight(s, {0, 0, 0}, 64, 2147483647), true), E3DError);
  // Caught by hand to compare the message. The side is 2147483647 + 2 * 7 = 2147483661, which
  // shows that it is summed in a type wider than 32 bits.
  try {
    TRCLight(&s.Tree, AddLight(s, {0, 0, 0}, 2147483647, 6), true);
    ADD_FAILURE();
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Shadow map of 2147483661 texels per side is too large");
  }
}

TEST(RayCastShadowMap, TexelDirectionsAndFaceChoice) {
  TScene s;
  AddBox(s.NewMesh(), {-20, -20, -20}, {20, 20, 20}, true);
  s.Build();
  TRCLight light(&s.Tree, AddLight(s, {0, 0, 0}, 64, 2), true);
  TShadowTexture* xPos = light.ShadowMap->Texture(stsXPos);
  const int32_t b = xPos->BorderSize();
  // With 64 texels the face coordinate runs from -1 at texel b through 0 at b + 32 to 1 at b + 64,
  // so (b, b) looks at the corner of the face.
  EXPECT_NEAR(VectorDistance(xPos->TexelDirection(b, b), VectorNormalize(TVector3d{1, -1, -1})), 0, 1e-12);
  EXPECT_NEAR(VectorDistance(xPos->TexelDirection(b + 32, b + 32), {1, 0, 0}), 0, 1e-12);
  // On a negative face the coordinates are relative to the negative axis, so the second coordinate
  // 1 means y = -1 here.
  EXPECT_NEAR(VectorDistance(light.ShadowMap->Texture(stsZNeg)->TexelDirection(b + 32, b + 64),
                             VectorNormalize(TVector3d{0, -1, -1})),
              0, 1e-12);
  // P and Q are the two other components divided by the main one with its sign: (-4, 1, 2) gives 1
  // / -4 = -0.25 and 2 / -4 = -0.5.
  struct TCase {
    TVector3d Dir;
    TShadowTextureSide Side;
    double P, Q;
  } cases[] = {
      {{2, 1, -1}, stsXPos, 0.5, -0.5},
      {{-4, 1, 2}, stsXNeg, -0.25, -0.5},
      {{1, 2, 1}, stsYPos, 0.5, 0.5},
      {{1, -2, 1}, stsYNeg, -0.5, -0.5},
      {{1, 1, 4}, stsZPos, 0.25, 0.25},
      {{1, 1, -4}, stsZNeg, -0.25, -0.25},
      // Equal components: x needs to beat both, y to beat z.
      {{1, 1, 1}, stsZPos, 1, 1},
      {{1, 1, 0.5}, stsYPos, 1, 0.5},
  };
  for (const TCase& c : cases) {
    double p = 0, q = 0;
    EXPECT_EQ(TRCShadowMap::ChooseFace(c.Dir, p, q), c.Side) << c.Dir.x << " " << c.Dir.y << " " << c.Dir.z;
    EXPECT_DOUBLE_EQ(p, c.P);
    EXPECT_DOUBLE_EQ(q, c.Q);
  }
}

TEST(RayCastShadowMap, LazyDepthsAndTheFilteredLookup) {
  // A light in a room of about 40 mm: every face sees a wall at 20 mm or
  // more (the room is uneven so that no lookup meets a quad's diagonal).
  TScene s;
  AddBox(s.NewMesh(), {-20, -20, -20}, {20, 21, 22}, true);
  s.Build();
  TRCLight light(&s.Tree, AddLight(s, {0, 0, 0}, 64, 2), true);
  TRCShadowMap* map = light.ShadowMap.get();
  for (int side = 0; side < 6; ++side)
    EXPECT_NE(map->Texture(TShadowTextureSide(side)), nullptr);
  TShadowTexture* face = map->Texture(stsXPos);
  const int32_t centre = face->BorderSize() + 32;
  EXPECT_EQ(face->StoredDepth(centre, centre), -1);
  const double offset = face->ShadowOffset();
  // In front of the wall: lit; behind it: in shadow.
  EXPECT_EQ(map->Interpolate({1, 0, 0}, 10), 1);
  EXPECT_FLOAT_EQ(face->StoredDepth(centre, centre), 20);
  EXPECT_EQ(map->Interpolate({1, 0, 0}, 30), 0);
  // Near the depth the disc's texels, a little deeper off the centre, blend.
  EXPECT_EQ(map->Interpolate({1, 0, 0}, 20 + offset - 0.01), 1);
  // The centre texel, at depth 20, is already in shadow. A texel two steps off looks 2 / 32
  // sideways and meets the wall at about 20.039, so it still counts as lit and the result lies
  // between 0 and 1.
  const double blended = map->Interpolate({1, 0, 0}, 20 + offset + 0.01);
  EXPECT_GT(blended, 0);
  EXPECT_LT(blended, 1);
  // Only the texels of the filter disc were computed.
  EXPECT_EQ(face->StoredDepth(face->BorderSize(), face->BorderSize()), -1);
  // A lookup along x leaves the other faces uncomputed.
  EXPECT_EQ(map->Texture(stsYPos)->StoredDepth(centre, centre), -1);
  // A border texel looks past the face edge and reads the side wall.
  const float side = face->GetDepth(0, centre);
  // The border is 3 texels wide, so column 0 has the coordinate -35 / 32, beyond the edge at -1.
  // Its ray meets the wall y = -20 first, at the distance 20 / |d.y|.
  const TVector3d d = face->TexelDirection(0, centre);
  EXPECT_LT(d.y, -d.x);
  EXPECT_NEAR(side, 20 / std::fabs(d.y), 1e-4);
}

TEST(RayCastShadowMap, RadiusZeroReadsOnlyTheNearestTexelCentre) {
  TScene s;
  AddBox(s.NewMesh(), {-20, -20, -20}, {20, 21, 22}, true);
  s.Build();
  TRCLight light(&s.Tree, AddLight(s, {0, 0, 0}, 64, 0), true);
  TShadowTexture* face = light.ShadowMap->Texture(stsXPos);
  ASSERT_EQ(face->BorderSize(), 1);
  // (tx, ty) of a texel centre and of points 0.45 texel off it, beyond the
  // wall: only the centre is in shadow.
  const double texel = 1 / face->HalfSize();
  EXPECT_EQ(face->Interpolate(0, 0, 100), 0);
  EXPECT_EQ(face->Interpolate(0.45 * texel, 0, 100), 0);
  // The squared reach for radius 0 is 0.251. An offset of 0.45 in one axis gives 0.2025 and finds
  // the texel; 0.45 in both gives 0.405 and the next point 0.26, so neither finds one and both
  // count as lit.
  EXPECT_EQ(face->Interpolate(0.45 * texel, 0.45 * texel, 100), 1);
  EXPECT_EQ(face->Interpolate(0.5 * texel, 0.1 * texel, 100), 1);
  // A point is lit while its distance is below the depth plus the offset.
  const double offset = face->ShadowOffset();
  EXPECT_EQ(face->Interpolate(0, 0, 20 + offset - 0.001), 1);
  EXPECT_EQ(face->Interpolate(0, 0, 20 + offset + 0.001), 0);
}

TEST(RayCastShadowMap, NoFaceOnTheSideWithoutGeometry) {
  TScene s;
  AddBox(s.NewMesh(), {-20, -20, -20}, {20, 21, 22});
  s.Build();
  // The light stands 10 in front of the box's face at x = 20, with nothing on its far side.
  TRCLight light(&s.Tree, AddLight(s, {30, 0, 0}), true);
  TRCShadowMap* map = light.ShadowMap.get();
  // A side that sees no geometry gets no texture, and lookups there are lit at whatever distance.
  EXPECT_EQ(map->Texture(stsXPos), nullptr);
  EXPECT_NE(map->Texture(stsXNeg), nullptr);
  // The box edge at x = 20, y = 21 is 10 back and 21 up from the light, which falls into the
  // upward face although the box is not above the light.
  EXPECT_NE(map->Texture(stsYPos), nullptr);
  EXPECT_EQ(map->Interpolate({1, 0, 0}, 1000), 1);
  // Towards the box: its near face at 10 mm shadows what lies beyond.
  EXPECT_EQ(map->Interpolate({-1, 0, 0}, 5), 1);
  EXPECT_EQ(map->Interpolate({-1, 0, 0}, 40), 0);
}

TEST(RayCastShadowMap, LookupsOffTheFaceReadNothing) {
  TScene s;
  AddBox(s.NewMesh(), {-20, -20, -20}, {20, 21, 22}, true);
  s.Build();
  TRCLight light(&s.Tree, AddLight(s, {0, 0, 0}, 64, 2), true);
  TShadowTexture* face = light.ShadowMap->Texture(stsXPos);
  // Far outside the face and not a number: no texel in the disc, lit.
  EXPECT_EQ(face->Interpolate(5, -7, 100), 1);
  EXPECT_EQ(face->Interpolate(1e300, 0, 100), 1);
  EXPECT_EQ(face->Interpolate(std::nan(""), 0, 100), 1);
  // A zero direction points at no face, and the lookup must answer lit rather than fail.
  EXPECT_EQ(light.ShadowMap->Interpolate({0, 0, 0}, 100), 1);
  // At the face's edge the border texels are read.
  EXPECT_EQ(face->Interpolate(1, 1, 100), 0);
}

TEST(RayCastShadowMap, ConcurrentLookupsAgreeWithOneThread) {
  TScene s;
  AddBox(s.NewMesh(), {-20, -20, -20}, {20, 21, 22}, true);
  // A block from x = 5 to 8 in front of the wall. At the tested distance of 12 a point is behind
  // the block but still before the wall, so both answers occur.
  AddBox(s.NewMesh(), {5, -3, -3}, {8, 3, 3});
  s.Build();
  std::vector<TVector3d> dirs;
  for (int i = 0; i < 400; ++i)
    dirs.push_back(VectorNormalize(TVector3d{1, std::sin(i * 0.37) * 0.9, std::cos(i * 0.53) * 0.9}));
  TRCLight single(&s.Tree, AddLight(s, {0, 0, 0}, 64, 3), true);
  std::vector<double> want;
  for (const TVector3d& d : dirs)
    want.push_back(single.ShadowMap->Interpolate(d, 12));
  // A second light with a fresh map: reusing the first would let the threads read finished depths
  // instead of computing them at the same time.
  TRCLight shared(&s.Tree, AddLight(s, {0, 0, 0}, 64, 3), true);
  // The number of hardware threads may be reported as 0, and the test needs at least two.
  const int threads = std::max(2u, std::thread::hardware_concurrency());
  // One result vector per thread, so the shadow map is the only thing the workers fill together.
  std::vector<std::vector<double>> got(threads, std::vector<double>(dirs.size()));
  std::atomic<int> ready{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      ready.fetch_add(1);
      // Holds the threads until all have started, so that their first lookups overlap.
      while (ready.load() < threads)
        std::this_thread::yield();
      for (size_t i = 0; i < dirs.size(); ++i)
        got[t][i] = shared.ShadowMap->Interpolate(dirs[i], 12);
    });
  for (std::thread& w : workers)
    w.join();
  // Compared exactly: a texel's depth must not depend on which thread computed it.
  for (int t = 0; t < threads; ++t)
    EXPECT_EQ(got[t], want) << "thread " << t;
  // Some of the points lie behind the block, some not.
  EXPECT_NE(std::count(want.begin(), want.end(), 1.0), 0);
  EXPECT_NE(std::count(want.begin(), want.end(), 0.0), 0);
}

// ---------------------------------------------------------------------------
// Materials and background

TEST(RayCastMaterial, CopiesOnceAndSamplesBilinearWithWrapAround) {
  TScene s;
  s.Mt->SetTransparentValue(0.25f);
  s.Mt->SetDiffuseColor(0x123456);
  TRCMaterial* copy = s.MtList.Add(s.Mt);
  // Adding the same source again returns the existing copy, and the count stays at one.
  EXPECT_EQ(s.MtList.Add(s.Mt), copy);
  EXPECT_EQ(s.MtList.Count(), 1);
  EXPECT_EQ(copy->Source(), s.Mt);
  EXPECT_EQ(copy->MaterialName(), "Wood");
  EXPECT_EQ(copy->TransparentValue(), 0.25f);
  EXPECT_EQ(copy->DiffuseColor(), 0x123456u);
  // A 2 x 1 picture needs 6 bytes, three per texel, and a buffer of another length is refused.
  EXPECT_THROW(copy->SetTextureData(2, 1, {1, 2, 3}), EConvertError);
  // Black and white, 2 x 1.
  copy->SetTextureData(2, 1, {0, 0, 0, 255, 255, 255});
  // Texel centres lie at 0.25 and 0.75. For 0.375 the position is 0.375 * 2 - 0.5 = 0.25, a
  // quarter of the way to white; 1.0 lies between the white texel and the repeated black one,
  // giving 0.5.
  struct TCase {
    float U;
    double Value;
  } cases[] = {{0.25f, 0}, {1.25f, 0}, {-0.75f, 0}, {0.75f, 1}, {0.5f, 0.5}, {0.375f, 0.25}, {1.0f, 0.5}};
  for (const TCase& c : cases) {
    TVector3d color{-1, -1, -1};
    copy->InterpolateTexture({c.U, 0.3f}, color);
    EXPECT_NEAR(color.x, c.Value, 1e-6) << c.U;
    EXPECT_EQ(color.x, color.y);
    EXPECT_EQ(color.x, color.z);
  }
  // Coordinates that are not finite numbers leave the colour.
  TVector3d kept{0.1, 0.2, 0.3};
  copy->InterpolateTexture({std::nanf(""), 0}, kept);
  copy->InterpolateTexture({std::numeric_limits<float>::infinity(), 0}, kept);
  EXPECT_EQ(kept, (TVector3d{0.1, 0.2, 0.3}));
  // Far from 0 .. 1 the texture still repeats.
  TVector3d far;
  // The sum is exact, since floats of this size have steps of 1/16, so the expected texel centre
  // is really hit.
  copy->InterpolateTexture({1e6f + 0.25f, 0}, far);
  EXPECT_NEAR(far.x, 0, 1e-6);
  // Channels in the order R, G, B.
  copy->SetTextureData(1, 1, {10, 20, 30});
  TVector3d color;
  copy->InterpolateTexture({0.5f, 0.5f}, color);
  EXPECT_EQ(color, (TVector3d{10 / 255.0, 20 / 255.0, 30 / 255.0}));
}

TEST(RayCastBackground, FillAndGradient) {
  TGLBackground src(nullptr);
  src.SetMode(bmFillColor);
  src.SetColor(0x00AA55);
  EXPECT_EQ(TRCBackground(&src).PixelColor(3, 4, 10, 10), 0x00AA55u);
  src.SetMode(bmInterpolateColor);
  src.SetColor(0x000000);
  src.SetTopColor(0xFFFFFF);
  TRCBackground bg(&src);
  // Rows count from the bottom, where the plain colour lies; the top colour is reached at the full
  // height. Row 25 of 100 gives 255 * 0.25 = 63.75, rounded to 64 or 0x40.
  EXPECT_EQ(bg.PixelColor(0, 25, 100, 100), 0x404040u);
  EXPECT_EQ(bg.PixelColor(0, 0, 100, 100), 0x000000u);
  EXPECT_EQ(bg.PixelColor(0, 100, 100, 100), 0xFFFFFFu);
  // Each channel on its own: red up, blue down.
  src.SetColor(0xFF0000);
  src.SetTopColor(0x0000FF);
  // Halfway both channels come to 127.5 and round up to 0x80, one rising and the other falling.
  EXPECT_EQ(TRCBackground(&src).PixelColor(7, 50, 20, 100), 0x800080u);
  // A mode outside the known ones paints white.
  src.SetMode(TGLBackgroundMode(7));
  EXPECT_EQ(TRCBackground(&src).PixelColor(0, 0, 1, 1), 0xFFFFFFu);
}

TEST(RayCastBackground, PictureStretchedOrTiled) {
  TGLBackground src(nullptr);
  src.SetImage("picture.bmp");
  src.SetMode(bmPicture);
  // Columns: red, green; rows: the top one bright, the bottom one dark.
  const std::vector<uint8_t> pixels = {255, 0, 0, 0, 255, 0, 100, 0, 0, 0, 100, 0};
  {
    // A size of -1 stretches the picture over the whole area.
    src.SetImageWidth(-1);
    src.SetImageHeight(-1);
    TRCBackground bg(&src);
    ASSERT_NE(bg.RCMt(), nullptr);
    // The texels are set directly, so no picture file has to exist.
    bg.RCMt()->SetTextureData(2, 2, pixels);
    // Over an 8 x 8 picture: texel centres at 2 and 6.
    EXPECT_EQ(bg.PixelColor(2, 6, 8, 8), 0x0000FFu);
    EXPECT_EQ(bg.PixelColor(6, 6, 8, 8), 0x00FF00u);
    EXPECT_EQ(bg.PixelColor(2, 2, 8, 8), 0x000064u);
    EXPECT_EQ(bg.PixelColor(6, 2, 8, 8), 0x006400u);
  }
  {
    // A size of 0 means the picture's own size, here 2 by 2 pixels.
    src.SetImageWidth(0);
    src.SetImageHeight(0);
    TRCBackground bg(&src);
    bg.RCMt()->SetTextureData(2, 2, pixels);
    // At the texel size the picture repeats every two pixels.
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(bg.PixelColor(x, 3, 8, 8), bg.PixelColor(x + 2, 3, 8, 8)) << x;
  }
  {
    // A given tile size: 4 pixels per picture.
    src.SetImageWidth(4);
    src.SetImageHeight(4);
    TRCBackground bg(&src);
    bg.RCMt()->SetTextureData(2, 2, pixels);
    EXPECT_EQ(bg.PixelColor(1, 7, 8, 8), 0x0000FFu);
    // Column 5 of a 4 pixel tile is 1.25, which wraps to the same 0.25 as column 1. Row 7 is 1.75
    // and wraps to 0.75, the bright row.
    EXPECT_EQ(bg.PixelColor(5, 7, 8, 8), 0x0000FFu);
    EXPECT_EQ(bg.PixelColor(3, 7, 8, 8), 0x00FF00u);
  }
  src.SetMode(bmFillColor);
  // Only a picture background carries a material; the plain fill has none.
  EXPECT_EQ(TRCBackground(&src).RCMt(), nullptr);
}

} // namespace
} // namespace orv
