/*
 * Exercises what a model does for the objects it holds: picking, saved lists, accuracy, naming,
 * events, build requests, animation, geometry and the temporary area. Each test makes its own
 * designer, takes the model from it and hangs boxes on the model, on a nested list or on the
 * temporary area. Two small subclasses of the test box add a failing build and a step counter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "KernelTestObjects.h"
#include "kernel/Kernel3D.h"

using namespace orv;
using orv::test::TTestBox;

namespace {

TTestBox* Box(T3DObjectList* owner, const std::string& name) {
  TTestBox* box = TTestBox::CreateOwned(owner);
  box->SetName(name);
  return box;
}

// An object whose build fails.
class TFailingBox : public TTestBox {
  ORV_OBJECT3D_CLASS(TFailingBox)

public:
  void Build() override { throw E3DError("build failed"); }

protected:
  explicit TFailingBox(const TObject3DInit& init) : TTestBox(init) {}
};
const TObject3DClass TFailingBox::ClassInfo{"TFailingBox", &TTestBox::ClassInfo, &TObject3DClass::New<TFailingBox>};

// Counts its animation steps.
class TAnimatedBox : public TTestBox {
  ORV_OBJECT3D_CLASS(TAnimatedBox)

public:
  int Steps = 0;
  void Animate(int32_t time) override { ++Steps; }

protected:
  explicit TAnimatedBox(const TObject3DInit& init) : TTestBox(init) {}
};
const TObject3DClass TAnimatedBox::ClassInfo{"TAnimatedBox", &TTestBox::ClassInfo, &TObject3DClass::New<TAnimatedBox>};

} // namespace

TEST(Model, SelectionListAndEvents) {
  TDesigner3D ds;
  TModel3D* model = ds.Model();
  std::vector<TObject3D*> notices, actionNotices;
  model->OnSelectionChange = [&](TObject3D* obj) { notices.push_back(obj); };
  model->OnSelectionChangeForAction = [&](TObject3D* obj) { actionNotices.push_back(obj); };
  TTestBox* a = Box(model, "a");
  TTestBox* b = Box(model, "b");

  a->SetSelected(true);
  a->SetSelected(true); // no second notice
  b->SetSelected(true);
  EXPECT_EQ(notices, (std::vector<TObject3D*>{a, b}));
  EXPECT_EQ(actionNotices, notices);
  EXPECT_EQ(model->SelectedObj(), a);
  EXPECT_EQ(model->SelectionCount(), 2);

  notices.clear();
  model->SetSelectedObj(b); // keeps b, notices only for a
  // The notice carries the object whose state changed, here one that lost its selection. A
  // listener must ask the object itself which way it changed.
  EXPECT_EQ(notices, (std::vector<TObject3D*>{a}));
  EXPECT_EQ(model->SelectedObj(), b);
  model->SetSelectedObj(nullptr);
  EXPECT_FALSE(model->HasSelection());

  a->SetHighlighted(true);
  EXPECT_EQ(model->HighlightedObj(), a);
  model->SetHighlightedObj(b);
  EXPECT_EQ(model->HighlightCount(), 1);
  EXPECT_EQ(model->GetHighlights(0), b);
  a->SetSelected(true);
  model->UnPickAll();
  EXPECT_EQ(model->SelectionCount() + model->HighlightCount(), 0);
}

TEST(Model, SelectionEnumeratorsSkipNestedObjects) {
  TDesigner3D ds;
  TModel3D* model = ds.Model();
  T3DObjectList* block = T3DObjectList::CreateOwned(model);
  TTestBox* inside = Box(block, "inside");
  TTestBox* outside = Box(model, "outside");
  TTestBox* lit = Box(model, "lit");
  // The nested box is selected before its block, yet the enumerators report the block alone: a
  // selected owner stands for its contents even when the content was selected first.
  inside->SetSelected(true);
  block->SetSelected(true);
  outside->SetSelected(true);
  outside->SetHighlighted(true);
  inside->SetHighlighted(true);
  lit->SetHighlighted(true);

  std::vector<TObject3D*> selection, picked;
  for (TObject3D* obj : model->Selection())
    selection.push_back(obj);
  for (TObject3D* obj : model->PickedObjects())
    picked.push_back(obj);
  EXPECT_EQ(selection, (std::vector<TObject3D*>{block, outside}));
  EXPECT_EQ(picked, (std::vector<TObject3D*>{block, outside, lit}));
  selection.clear();
  // The class filter removes the block from the result but does not bring back inside, although
  // that is a TTestBox: its selected owner still hides it.
  for (TObject3D* obj : model->Selection(&TTestBox::ClassInfo))
    selection.push_back(obj);
  EXPECT_EQ(selection, (std::vector<TObject3D*>{outside}));
}

TEST(Model, SavedSelectionsAndHiddenLists) {
  TDesigner3D ds;
  TModel3D* model = ds.Model();
  TTestBox* a = Box(model, "a");
  TTestBox* b = Box(model, "b");
  a->SetSelected(true);
  b->SetSelected(true);
  TUIDList saved(model);
  model->SaveSelection(saved);
  model->UnSelectAll(nullptr);
  // The saved list still refers to a when it is deleted. Restoring has to pass over the entry
  // whose object is gone and select b alone.
  delete a;
  model->RestoreSelection(saved);
  EXPECT_EQ(model->SelectionCount(), 1);
  EXPECT_EQ(model->SelectedObj(), b);

  b->SetVisible(false);
  TUIDList hidden(model);
  model->SaveHiddenList(hidden);
  ASSERT_EQ(hidden.Count(), 1);
  EXPECT_EQ(hidden.Obj(0), b);
  TList3D invisible;
  ds.SaveVisibility(invisible);
  EXPECT_EQ(invisible.Count(), 1);
  b->SetVisible(true);
  ds.RestoreVisibility(invisible);
  EXPECT_FALSE(b->Visible());
}

TEST(Model, BuildAccuracyFollowsTheModelSize) {
  TDesigner3D ds;
  TTestBox* box = TTestBox::CreateOwned(ds.Model());
  box->SetSize({1000, 10, 500});
  // Both expected values fit largest extent × (0.0049999 × accuracy + 1e-7). An accuracy of 0.25
  // gives 1000 × 0.001250075 = 1.250075, and 1 gives 1000 × 0.005 = 5.
  EXPECT_NEAR(ds.Model()->ModelBuildAccuracy(), 1.250075, 1e-12);
  EXPECT_NEAR(box->ObjectAccuracy(), 1.250075, 1e-12);
  ds.SetModelAccuracy(5);
  EXPECT_EQ(ds.ModelAccuracy(), 1);
  box->SetSize({1000, 10, 500});
  EXPECT_NEAR(ds.Model()->ModelBuildAccuracy(), 1000 * (0.0049999 + 1e-7), 1e-12);
  ds.SetModelAccuracy(0);
  EXPECT_EQ(ds.ModelAccuracy(), 0.001);
  // NaN compares false with both limits, so a clamp made of plain comparisons could let it
  // through.
  ds.SetModelAccuracy(std::nan(""));
  EXPECT_EQ(ds.ModelAccuracy(), 0.001);
}

TEST(Model, GenObjectName) {
  TDesigner3D ds;
  EXPECT_EQ(ds.Model()->GenObjectName("Hole", 1), "Hole1");
  T3DObjectList* block = T3DObjectList::CreateOwned(ds.Model());
  Box(ds.Model(), "Hole7");
  Box(block, "Hole3");
  Box(ds.Model(), "Hole-x");
  Box(ds.Model(), "Holes20");
  Box(ds.Model(), "hole99");
  // The result is the highest number after the exact prefix plus the second argument: 7 + 1 = 8
  // here, 7 + 0 = 7 below. Hole-x and Holes20 have no pure number after Hole, and hole99 differs
  // in case.
  EXPECT_EQ(ds.Model()->GenObjectName("Hole", 1), "Hole8");
  EXPECT_EQ(ds.Model()->GenObjectName("Hole", 0), "Hole7");
  Box(block, "Hole99999999999"); // beyond the integer range: ignored
  EXPECT_EQ(ds.Model()->GenObjectName("Hole", 1), "Hole8");
}

TEST(Model, TransformationEventsFireOncePerChange) {
  TDesigner3D ds;
  int events = 0, actionEvents = 0;
  ds.Model()->OnObjectTransform = [&](TModel3D*) { ++events; };
  ds.Model()->OnObjectTransformForAction = [&](TModel3D*) { ++actionEvents; };
  TTestBox* box = TTestBox::CreateOwned(ds.Model());
  ds.Model()->SendObjectTransform();
  EXPECT_EQ(events, 0);
  box->Translate(1, 0, 0);
  ds.Model()->SendObjectTransform();
  // The second send finds nothing new, which keeps the count at one for one movement.
  ds.Model()->SendObjectTransform();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(actionEvents, 1);
}

TEST(Model, BuildRequestsAreClearedAlsoWhenABuildFails) {
  TDesigner3D ds;
  TTestBox* source = TTestBox::CreateOwned(ds.Model());
  TFailingBox* failing = TFailingBox::CreateOwned(ds.Model());
  source->AddNotification(failing);
  // Building the source does not build its dependent; it puts a request on the list, so the
  // exception appears first in ProcessBuildRequests.
  source->Build();
  EXPECT_EQ(ds.Model()->BuildList().Count(), 1);
  EXPECT_THROW(ds.Model()->ProcessBuildRequests(), E3DError);
  // The list and the building flag must be reset even though the exception leaves the call early,
  // or the failed request would still be there for the next run.
  EXPECT_EQ(ds.Model()->BuildList().Count(), 0);
  EXPECT_FALSE(ds.Model()->ParamBuilding());
  // A freed dependent is skipped.
  source->RemoveNotification(failing);
  TTestBox* dependent = TTestBox::CreateOwned(ds.Model());
  source->AddNotification(dependent);
  source->Build();
  // The request was made while dependent was still registered; processing must not reach the
  // object once it is deleted.
  source->RemoveNotification(dependent);
  delete dependent;
  EXPECT_NO_THROW(ds.Model()->ProcessBuildRequests());
}

TEST(Model, AnimatesOnlyVisibleAnimatedObjects) {
  TDesigner3D ds;
  TAnimatedBox* box = TAnimatedBox::CreateOwned(ds.Model());
  EXPECT_FALSE(ds.Model()->AnimatedModel());
  box->SetAnimated(true);
  EXPECT_TRUE(box->Animated());
  EXPECT_TRUE(ds.Model()->AnimatedModel());
  EXPECT_EQ(box->Steps, 1);
  box->SetVisible(false);
  EXPECT_FALSE(ds.Model()->AnimatedModel());
  TAnimatedBox* previewed = TAnimatedBox::CreateOwned(ds.Model()->Temp());
  previewed->SetAnimated(true);
  EXPECT_FALSE(ds.Model()->AnimatedModel()); // the temporary area is not the model
  delete box;
  ds.Model()->AnimatedModel();
  // box is deleted, so the one entry left is previewed: the list covers the temporary area
  // although AnimatedModel ignores it.
  EXPECT_EQ(ds.Model()->AnimatedObjects().Count(), 1);
}

TEST(Model, SelectionGeometry) {
  TDesigner3D ds;
  TModel3D* model = ds.Model();
  TVector3d min, max;
  EXPECT_FALSE(model->CalculateSelectionGabarit(min, max, IdentityMatrix));
  // With nothing selected the call returns false but still fills both corners, with a cube from -1
  // to 1.
  EXPECT_TRUE(SameVector(min, {-1, -1, -1}) && SameVector(max, {1, 1, 1}));

  T3DObjectList* block = T3DObjectList::CreateOwned(model);
  block->SetPosition({100, 0, 0});
  TTestBox* a = Box(block, "a");
  a->SetSize({10, 10, 10});
  TTestBox* b = Box(model, "b");
  a->SetSelected(true);
  b->SetSelected(true);
  EXPECT_TRUE(model->CalculateSelectionGabarit(min, max, IdentityMatrix));
  // a lies in a list shifted by 100 and so spans 100 to 110 in x; b is a unit box at the origin.
  // Together they reach from 0 to 110.
  EXPECT_TRUE(SameVector(min, {0, 0, 0}));
  EXPECT_TRUE(SameVector(max, {110, 10, 10}));

  model->TranslateSelection({0, 0, 5});
  EXPECT_TRUE(SameVector(a->ObjectToGlobal(ZeroVector), {100, 0, 5}));
  model->SetSelectedObj(a);
  const TVector3d center{105, 5, 10};
  model->RotateSelection(ZAxis, std::numbers::pi);
  // The half turn goes about the centre of a, (105, 5, 10) after the shift by 5 in z. The corner
  // at (110, 10, 5) therefore lands on (100, 0, 5).
  EXPECT_TRUE(SameVector(a->ObjectToGlobal({10, 10, 0}), {100, 0, 5}));
  EXPECT_TRUE(SameVector(a->ObjectToGlobal({5, 5, 5}), center));

  TVector3d move{1, 2, 3};
  model->SetMoveVectorSelectionFix(move);
  EXPECT_TRUE(SameVector(move, {1, 2, 3}));
}

TEST(Model, TheTemporaryAreaIsApartFromTheModel) {
  TDesigner3D ds;
  TModel3D* model = ds.Model();
  TTestBox* preview = TTestBox::CreateOwned(model->Temp());
  preview->SetSize({10, 10, 10});
  EXPECT_EQ(preview->Model(), model);
  EXPECT_EQ(model->Count(), 0);
  EXPECT_FALSE(preview->IsVisible());
  // The ray runs along z through x = 5, y = 5, the middle of the preview box, so it would hit if
  // the temporary area took part.
  TRayInfo* ray = model->RayModelIntersect({5, 5, -50}, {0, 0, 1}, 1e6, false);
  EXPECT_FALSE(ray->Intersected());
  TXBSDoc doc;
  model->SaveToXBS(&doc);
  EXPECT_EQ(doc.Count(), 1); // the name only
  EXPECT_EQ(doc.ReadString("Name"), "Model");
}
