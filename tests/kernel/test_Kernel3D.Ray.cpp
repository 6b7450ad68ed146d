/*
 * Traces rays through small models of test boxes and checks which object is hit, how far away and
 * where. The first test calls RayModelIntersect on the model; the second also reuses one TRayInfo,
 * calling Start before each RayIntersect. The last exercises TRayInfo alone: its sphere test, its
 * empty stack and its transformed copy.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "KernelTestObjects.h"
#include "kernel/Kernel3D.h"

using namespace orv;
using orv::test::TTestBox;

TEST(Ray, FindsTheNearestHitThroughNestedPlacements) {
  TDesigner3D ds;
  T3DObjectList* block = T3DObjectList::CreateOwned(ds.Model());
  block->SetPosition({0, 0, 100});
  block->RotateX(std::numbers::pi); // the box now lies from z = 100 down to z = 90
  TTestBox* farBox = TTestBox::CreateOwned(block);
  farBox->SetSize({10, 10, 10});
  TTestBox* nearBox = TTestBox::CreateOwned(ds.Model());
  nearBox->SetPosition({0, -10, 40});
  nearBox->SetSize({10, 10, 10});

  // Both boxes span x 0 to 10 and y -10 to 0, so this ray enters the near one at z = 40 and would
  // enter the far one at z = 90.
  TRayInfo* ray = ds.Model()->RayModelIntersect({5, -5, 0}, {0, 0, 1}, 1000, false);
  ASSERT_TRUE(ray->Intersected());
  EXPECT_EQ(ray->Object3D(), nearBox);
  EXPECT_NEAR(ray->Distance(), 40, 1e-9);
  EXPECT_TRUE(SameVector(ray->InterPos(), {5, -5, 40}));
  EXPECT_EQ(ray->StackDepth(), 0);

  nearBox->SetVisible(false);
  ray = ds.Model()->RayModelIntersect({5, -5, 0}, {0, 0, 1}, 1000, false);
  EXPECT_EQ(ray->Object3D(), farBox);
  EXPECT_NEAR(ray->Distance(), 90, 1e-9);

  // Off both boxes.
  ray = ds.Model()->RayModelIntersect({5, 5, 0}, {0, 0, 1}, 1000, true);
  // y = 5 lies outside the -10 to 0 range that both boxes cover.
  EXPECT_FALSE(ray->Intersected());
  EXPECT_EQ(ray->Object3D(), nullptr);
}

TEST(Ray, ExclusionVisibilityAndDistanceLimit) {
  TDesigner3D ds;
  T3DObjectList* block = T3DObjectList::CreateOwned(ds.Model());
  TTestBox* box = TTestBox::CreateOwned(block);
  box->SetSize({10, 10, 10});
  box->SetPosition({0, 0, 50});
  TModel3D* model = ds.Model();

  EXPECT_FALSE(model->RayModelIntersect({5, 5, 0}, {0, 0, 1}, 0, false)->Intersected());
  // The box starts at z = 50, so a limit of 40 falls short and 60 reaches it. A limit of 0 finds
  // nothing rather than meaning unlimited.
  EXPECT_FALSE(model->RayModelIntersect({5, 5, 0}, {0, 0, 1}, 40, false)->Intersected());
  EXPECT_TRUE(model->RayModelIntersect({5, 5, 0}, {0, 0, 1}, 60, false)->Intersected());

  TRayInfo ray(1000);
  ray.SetPosition({5, 5, 0});
  ray.SetExcludedObject(block); // a list excludes its subtree
  ray.Start();
  model->RayIntersect(&ray);
  EXPECT_FALSE(ray.Intersected());

  // Lifting the exclusion first leaves invisibility as the sole reason for the next miss.
  ray.SetExcludedObject(nullptr);
  box->SetVisible(false);
  ray.Start();
  model->RayIntersect(&ray);
  EXPECT_FALSE(ray.Intersected());
  box->SetSelected(true); // an invisible but selected object is tested
  ray.Start();
  model->RayIntersect(&ray);
  EXPECT_TRUE(ray.Intersected());
}

TEST(Ray, BoundingSphereTestUsesTheLineNotTheHalfLine) {
  TDesigner3D ds;
  TTestBox* box = TTestBox::CreateOwned(ds.Model());
  box->SetSize({2, 2, 2}); // sphere around (1, 1, 1), radius √3
  TRayInfo ray;
  ray.SetPosition({1, 1, 1});
  EXPECT_TRUE(ray.IntersectSize(box)); // starting inside
  ray.SetPosition({1, 1, 10});
  EXPECT_TRUE(ray.IntersectSize(box)); // pointing away still meets the line
  ray.SetPosition({1 + std::sqrt(3.0), 1, 10});
  EXPECT_FALSE(ray.IntersectSize(box)); // tangent lines do not count
  EXPECT_THROW(ray.Pop(), EListError);

  // The matrix shifts the position by (1, 2, 3) but leaves the direction alone, which is +Z on a
  // ray that was never given one.
  TRayInfo moved(ray, CreateTranslationMatrix(1, 2, 3));
  EXPECT_TRUE(SameVector(moved.Position(), ray.Position() + TVector3d{1, 2, 3}));
  EXPECT_TRUE(SameVector(moved.Direction(), {0, 0, 1}));
}
