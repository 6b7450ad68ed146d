/*
 * Checks the object tree of a designer: lists that own children, layers that take the active root,
 * clones that show another object, and the boxes cached along the way. Objects are created in an
 * owner and freed with it, so the tests mostly hold raw pointers and use a unique_ptr for objects
 * without an owner. Many checks read shared state after an edit, such as the selection, the draw
 * order, the active root or a parent's box. The last part compares cached boxes with freshly
 * gathered ones under scripted and random edits, and counts how often a list had to gather its
 * children.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>
#include <random>

#include "KernelTestObjects.h"
#include "kernel/Kernel3D.h"

using namespace orv;
using orv::test::TCountingList;
using orv::test::TRecordingRenderer;
using orv::test::TTestBox;

namespace {

// Runs the enumerator to its end and keeps the sequence, so that wrong order, repeats and
// omissions all show in one vector comparison.
std::vector<TObject3D*> Collect(T3DObjectEnumerator&& e) {
  std::vector<TObject3D*> result;
  for (TObject3D* obj : e)
    result.push_back(obj);
  return result;
}

// Lists direct children only, in child order; an object without a name gives an empty string.
std::vector<std::string> Names(const T3DObjectList* list) {
  std::vector<std::string> result;
  for (TObject3D* obj : list->ObjList())
    result.push_back(obj->Name());
  return result;
}

TObject3D* Named(T3DObjectList* owner, const std::string& name) {
  TObject3D* obj = TObject3D::CreateOwned(owner);
  obj->SetName(name);
  return obj;
}

// L1 (A, B) and L2 () in the model.
struct LayeredModel {
  // The order of these members matters: each initializer uses the ones above it, so the designer
  // must come first and l1 before its two children. The pointers own nothing; the objects belong
  // to the model.
  TDesigner3D ds;
  TLayer3D* l1 = TLayer3D::CreateOwned(ds.Model());
  TObject3D* a = Named(l1, "A");
  TObject3D* b = Named(l1, "B");
  TLayer3D* l2 = TLayer3D::CreateOwned(ds.Model());
};

} // namespace

TEST(ObjectList, EmptyListGabarits) {
  TDesigner3D ds;
  std::unique_ptr<T3DObjectList> list(T3DObjectList::Create(&ds));
  TVector3d min, max;
  EXPECT_FALSE(list->CalculateGabarits(min, max, IdentityMatrix));
  // An empty list still fills in a box, and each method has its own: -1 to 1 here, 0 to 1000 for
  // the surrounding one. Only the false result tells a caller that nothing was measured.
  EXPECT_TRUE(SameVector(min, {-1, -1, -1}) && SameVector(max, {1, 1, 1}));
  EXPECT_FALSE(list->CalculateSurroundGabarits(min, max, IdentityMatrix));
  EXPECT_TRUE(SameVector(min, {0, 0, 0}) && SameVector(max, {1000, 1000, 1000}));
  EXPECT_FALSE(list->SizeValid());
  EXPECT_TRUE(SameVector(list->GCenter(), ZeroVector));
  EXPECT_EQ(list->SphereRad(), 0);
  EXPECT_FALSE(list->CalculateGabaritsVisibleObjects(min, max, IdentityMatrix));
  EXPECT_TRUE(SameVector(max, {1, 1, 1}));
}

TEST(ObjectList, CountCanOnlyShrink) {
  TDesigner3D ds;
  T3DObjectList* list = T3DObjectList::CreateOwned(ds.Model());
  for (int i = 0; i < 3; ++i)
    TTestBox::CreateOwned(list);
  // With three children, 4 would mean growing and -1 is no count. Both must raise before anything
  // is touched, so the count stays at 3.
  for (int32_t bad : {4, -1}) {
    try {
      list->SetCount(bad);
      FAIL();
    } catch (const E3DError& e) {
      EXPECT_STREQ(e.what(), "Can not change 3d objects count.");
    }
    EXPECT_EQ(list->Count(), 3);
  }
  TObject3D* first = list->Objects(0);
  list->SetCount(1);
  EXPECT_EQ(list->Objects(0), first);
  list->SetCount(0);
  EXPECT_EQ(list->Count(), 0);
  // Shrinking frees the objects: going from 3 to 1 deletes two, and going to 0 deletes the third.
  EXPECT_EQ(ds.UIDGen()->DeletedCount(), 3);
}

TEST(ObjectList, ClearFreesTheChildrenAndRecomputesOnce) {
  TDesigner3D ds;
  T3DObjectList* list = T3DObjectList::CreateOwned(ds.Model());
  T3DObjectList* inner = T3DObjectList::CreateOwned(list);
  TTestBox* box = TTestBox::CreateOwned(inner);
  // Selected two levels down, so that clearing the outer list has to reach it; a selection that
  // kept it would point to a freed object.
  box->SetSelected(true);
  TTestBox::CreateOwned(list)->SetSize({5, 5, 5});
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_TRUE(list->DrawOrderList().empty());
  EXPECT_EQ(ds.Model()->SelectionCount(), 0);
  EXPECT_FALSE(list->SizeValid());
}

TEST(ObjectList, ChildOrder) {
  TDesigner3D ds;
  T3DObjectList* list = T3DObjectList::CreateOwned(ds.Model());
  TObject3D* a = Named(list, "a");
  Named(list, "b");
  Named(list, "c");
  // An index past the end means the last place, while a negative one or an object that is not a
  // child raises an error.
  list->ChangeObjectIndex(a, 99);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "c", "a"}));
  list->ChangeObjectIndex(a, 0);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
  std::unique_ptr<TObject3D> stranger(TObject3D::Create(&ds));
  EXPECT_THROW(list->ChangeObjectIndex(stranger.get(), 0), EListError);
  EXPECT_THROW(list->ChangeObjectIndex(a, -1), EListError);

  T3DObjectList* other = T3DObjectList::CreateOwned(ds.Model());
  Named(other, "d");
  // Moves the children themselves, appended in their old order: the source ends empty and they get
  // a new owner.
  other->AddChildren(list);
  EXPECT_EQ(Names(other), (std::vector<std::string>{"d", "a", "b", "c"}));
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(a->Owner(), other);

  list->AddChildrenCopies(other);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "a", "b", "c"}));
  // The copies are new objects with identifiers of their own; index 1 is the copy of a, because d
  // stands first.
  EXPECT_NE(list->Objects(1)->UID(), a->UID());
}

TEST(ObjectList, SelectionVisibilityAndDeletion) {
  TDesigner3D ds;
  T3DObjectList* list = T3DObjectList::CreateOwned(ds.Model());
  T3DObjectList* inner = T3DObjectList::CreateOwned(list);
  TObject3D* a = Named(inner, "a");
  TObject3D* b = Named(list, "b");
  TObject3D* c = Named(list, "c");
  a->SetSelected(true);
  c->SetSelected(true);
  b->SetHighlighted(true);
  inner->SetVisible(false);
  a->SetVisible(false);

  list->SetVisibleAllObjects();
  EXPECT_TRUE(inner->Visible() && a->Visible());
  list->UnHighlightAll();
  EXPECT_FALSE(b->Highlighted());
  list->DeleteSelection();
  // The deletion works at any depth: a goes from the inner list and c from the outer one. The
  // empty name is the inner list, which was not selected and stays.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"", "b"}));
  EXPECT_EQ(inner->Count(), 0);
  EXPECT_EQ(ds.Model()->SelectionCount(), 0);

  b->SetSelected(true);
  // Selects the list along with its child, because unselecting through a list has to cover the
  // list itself too.
  list->SetSelected(true);
  list->UnSelectAll();
  EXPECT_EQ(ds.Model()->SelectionCount(), 0);
}

TEST(ObjectList, RecursiveEnumeratorWalksDepthFirstParentsFirst) {
  LayeredModel m;
  EXPECT_EQ(Collect(m.ds.Model()->GetEnumerator()), (std::vector<TObject3D*>{m.l1, m.a, m.b, m.l2}));
  // The class filter limits what is returned, not where the walk goes, and the starting list is
  // not part of its own walk.
  EXPECT_EQ(Collect(m.ds.Model()->Enumerate(&TLayer3D::ClassInfo)), (std::vector<TObject3D*>{m.l1, m.l2}));
  EXPECT_EQ(Collect(m.ds.Model()->Children()), (std::vector<TObject3D*>{m.l1, m.l2}));
  // A deeper tree: the walk climbs back through several levels.
  T3DObjectList* deep = T3DObjectList::CreateOwned(m.l1);
  T3DObjectList* deeper = T3DObjectList::CreateOwned(deep);
  TObject3D* leaf = TObject3D::CreateOwned(deeper);
  EXPECT_EQ(Collect(m.ds.Model()->GetEnumerator()),
            (std::vector<TObject3D*>{m.l1, m.a, m.b, deep, deeper, leaf, m.l2}));
  EXPECT_TRUE(Collect(m.l2->GetEnumerator()).empty());

  TList3D items;
  items.AddList(m.l1);
  // A plain list is walked flat: it holds the three direct children of l1, and the lists nested in
  // deep do not appear.
  EXPECT_EQ(Collect(items.Enumerate()), (std::vector<TObject3D*>{m.a, m.b, deep}));
  EXPECT_EQ(Collect(items.Enumerate(&T3DObjectList::ClassInfo)), (std::vector<TObject3D*>{deep}));
}

TEST(ObjectList, SearchesAndVisitors) {
  LayeredModel m;
  T3DObjectList* block = T3DObjectList::CreateOwned(m.l2);
  TTestBox* box = TTestBox::CreateOwned(block);
  TModel3D* model = m.ds.Model();

  EXPECT_EQ(model->FindChild(&TTestBox::ClassInfo, false), nullptr);
  EXPECT_EQ(model->FindChild(&TTestBox::ClassInfo, true), box);
  // The class test accepts derived classes, so a layer counts as a list; the Equals variant next
  // needs the exact class, passes the layers over and finds block.
  EXPECT_EQ(model->FindChild(&T3DObjectList::ClassInfo, false), m.l1);
  EXPECT_EQ(model->FindChildEquals(&T3DObjectList::ClassInfo, true), block);
  EXPECT_EQ(model->FindObjectByClass(&TTestBox::ClassInfo, true), box);

  TList3D lists;
  model->GetObjectsList(&T3DObjectList::ClassInfo, lists);
  EXPECT_EQ(lists.Count(), 2); // the layers; matching lists are not entered

  TList3D boxes;
  EXPECT_TRUE(model->FindObjects<TTestBox>(boxes));
  EXPECT_EQ(boxes.Count(), 1);
  EXPECT_FALSE(m.l1->FindObjects<TTestBox>(boxes));

  std::vector<TObject3D*> visited;
  model->DoAction([&](TObject3D* obj) { visited.push_back(obj); });
  // A visit takes the parent before its children but the last child first, the reverse sibling
  // order of the enumerator above.
  EXPECT_EQ(visited, (std::vector<TObject3D*>{m.l2, block, box, m.l1, m.b, m.a}));
  visited.clear();
  model->DoAction([&](TObject3D* obj) { visited.push_back(obj); }, &TLayer3D::ClassInfo);
  EXPECT_EQ(visited, (std::vector<TObject3D*>{m.l2, m.l1}));
  int found = 0;
  model->DoActionIntf<T3DObjectList>([&](T3DObjectList*) { ++found; });
  // The tree has three lists below the model; a count of 2 fits the two layers being visited and
  // block, inside the matching l2, not being entered.
  EXPECT_EQ(found, 2);
}

TEST(ObjectList, DrawOrderSortsByDepth) {
  TDesigner3D ds;
  T3DObjectList* list = T3DObjectList::CreateOwned(ds.Model());
  TTestBox* nearBox = TTestBox::CreateOwned(list);
  nearBox->SetPosition({0, 0, 10});
  TTestBox* farBox = TTestBox::CreateOwned(list);
  farBox->SetPosition({0, 0, -10});
  // The draw order is sorted by this call, from the lowest depth to the highest, so the box at -10
  // is drawn before the one at 10.
  ds.Model()->UpdateZOrder(IdentityMatrix);
  EXPECT_EQ(list->DrawOrderList(), (std::vector<TObject3D*>{farBox, nearBox}));
  EXPECT_NEAR(farBox->ZOrder(), -9.5, 1e-12);
  // A freed child leaves the draw order at once.
  delete farBox;
  EXPECT_EQ(list->DrawOrderList(), (std::vector<TObject3D*>{nearBox}));
}

TEST(Layer, ActiveRootFollowsTheLayers) {
  TDesigner3D ds;
  EXPECT_EQ(ds.ActiveRoot(), ds.Model());
  TLayer3D* l1 = TLayer3D::CreateOwned(ds.Model());
  EXPECT_EQ(ds.LayerList().Count(), 1);
  EXPECT_TRUE(l1->Active()); // attached to the model while the model was the root
  TLayer3D* l2 = TLayer3D::CreateOwned(ds.Model());
  // By now l1 is the active root, so a second layer added to the model does not take over by
  // itself.
  EXPECT_FALSE(l2->Active());
  l2->SetActive(true);
  EXPECT_EQ(ds.ActiveRoot(), l2);
  l2->SetActive(false);
  // Switching off the active layer hands the root to another layer of the model, not to the model
  // itself.
  EXPECT_EQ(ds.ActiveRoot(), l1);
  // Deactivating the only root layer keeps it active.
  delete l2;
  l1->SetActive(false);
  EXPECT_TRUE(l1->Active());

  // A layer inside a block cannot become active.
  T3DObjectList* block = T3DObjectList::CreateOwned(ds.Model());
  TLayer3D* nested = TLayer3D::CreateOwned(block);
  nested->SetActive(true);
  EXPECT_FALSE(nested->Active());

  ds.SetAlwaysActiveCurrentLayer(true);
  TLayer3D* l3 = TLayer3D::CreateOwned(ds.Model());
  l3->SetActive(true);
  // In this mode the layers that are not active lose their selectability, so l1 changes although
  // nothing was set on it.
  EXPECT_FALSE(l1->Selectable());
  EXPECT_TRUE(l3->Selectable());
}

TEST(Layer, FreeingTheActiveLayerNeverLeavesItAsTheRoot) {
  TDesigner3D ds;
  T3DObjectList* block = T3DObjectList::CreateOwned(ds.Model());
  TLayer3D::CreateOwned(block); // first in the layer list, but not a root layer
  TLayer3D* root = TLayer3D::CreateOwned(ds.Model());
  root->SetActive(true);
  ASSERT_EQ(ds.ActiveRoot(), root);
  delete root;
  // The nested layer is still in the layer list, but it cannot be a root, so the model takes over.
  EXPECT_EQ(ds.ActiveRoot(), ds.Model());
}

TEST(Layer, ActiveIsPersisted) {
  TDesigner3D ds;
  TLayer3D* l1 = TLayer3D::CreateOwned(ds.Model());
  TLayer3D* l2 = TLayer3D::CreateOwned(ds.Model());
  TXBSDoc active, inactive;
  l1->SaveToXBS(&active);
  l2->SaveToXBS(&inactive);
  EXPECT_TRUE(active.ReadBool("Active"));
  // The flag is written only when it is true. Loading it into the other layer moves the active
  // root there, which the XML half then does in the opposite direction.
  EXPECT_EQ(inactive.FindNode("Active"), nullptr);
  l2->LoadFromXBS(&active);
  EXPECT_EQ(ds.ActiveRoot(), l2);

  TNativeXml xml("Obj");
  l2->SaveToXml(xml.Root());
  l1->LoadFromXml(xml.Root());
  EXPECT_EQ(ds.ActiveRoot(), l1);
}

TEST(Clone, ShowsItsOriginalAtItsOwnPlacement) {
  TDesigner3D ds;
  TTestBox* original = TTestBox::CreateOwned(ds.Model());
  original->SetSize({10, 20, 30});
  original->SetPosition({500, 0, 0});
  T3DObjectClone* clone = T3DObjectClone::CreateOwned(ds.Model());
  clone->SetPosition({0, 0, 100});
  clone->SetOriginal(original);
  EXPECT_EQ(clone->Original(), original);
  EXPECT_TRUE(clone->SizeValid());
  // The clone takes the original's box in its own coordinates: neither the 500 of the original nor
  // the 100 of the clone enters it.
  EXPECT_TRUE(SameVector(clone->GMax(), {10, 20, 30}));

  // A ray through the clone's placement hits the original's geometry and
  // reports the clone.
  TRayInfo* ray = ds.Model()->RayModelIntersect({5, 5, -50}, {0, 0, 1}, 1e6, false);
  ASSERT_TRUE(ray->Intersected());
  EXPECT_EQ(ray->Object3D(), clone);
  // The clone's lower face lies at z = 100 and the ray starts at -50, which makes 150. The
  // original stands at x = 500, out of the ray's way.
  EXPECT_NEAR(ray->Distance(), 150, 1e-9);
  EXPECT_EQ(ray->StackDepth(), 0);

  TRecordingRenderer rd;
  clone->DoDraw(&rd);
  EXPECT_EQ(rd.Calls.size(), 1u);

  TXBSDoc doc;
  clone->SaveToXBS(&doc);
  EXPECT_EQ(doc.ReadInteger("Original"), original->UID());

  delete original;
  // Deleting the original clears the reference in the clone, so later drawing finds nothing
  // instead of a freed object.
  EXPECT_EQ(clone->Original(), nullptr);
  rd.Calls.clear();
  clone->DoDraw(&rd);
  EXPECT_TRUE(rd.Calls.empty());
  // The cached box is refreshed by hand; without an original it becomes the unit placeholder,
  // marked as not valid.
  clone->SizeChanged();
  EXPECT_FALSE(clone->SizeValid());
  EXPECT_TRUE(SameVector(clone->GMax(), {1, 1, 1}));
  ray = ds.Model()->RayModelIntersect({5, 5, -50}, {0, 0, 1}, 1e6, false);
  EXPECT_FALSE(ray->Intersected());
}

TEST(Clone, AnOriginalThatContainsTheCloneDoesNotRecurseWithoutEnd) {
  TDesigner3D ds;
  T3DObjectList* list = T3DObjectList::CreateOwned(ds.Model());
  TTestBox::CreateOwned(list)->SetSize({10, 10, 10});
  T3DObjectClone* self = T3DObjectClone::CreateOwned(list);
  self->SetPosition({100, 0, 0});
  self->SetOriginal(list);
  // Through two clones: a shows b's list, b shows a's list.
  T3DObjectList* other = T3DObjectList::CreateOwned(ds.Model());
  T3DObjectClone* a = T3DObjectClone::CreateOwned(list);
  T3DObjectClone* b = T3DObjectClone::CreateOwned(other);
  // Closes a ring: a in list shows other, whose b shows list, which contains a again. Following it
  // must stop at some point in measuring, drawing and ray tests alike.
  a->SetOriginal(other);
  b->SetOriginal(list);

  EXPECT_TRUE(self->SizeValid());
  // Only the real box counts. If the clone counted itself, standing at x = 100, the upper bound
  // would reach at least 110.
  EXPECT_TRUE(SameVector(self->GMax(), {10, 10, 10}));
  TRecordingRenderer rd;
  ds.Model()->UpdateZOrder(IdentityMatrix);
  ds.Model()->DoDraw(&rd);
  EXPECT_FALSE(rd.Calls.empty());
  TRayInfo* ray = ds.Model()->RayModelIntersect({5, 5, -50}, {0, 0, 1}, 1e6, false);
  EXPECT_TRUE(ray->Intersected());

  // Clones that show themselves or each other directly.
  T3DObjectClone* c = T3DObjectClone::CreateOwned(ds.Model());
  c->SetOriginal(c);
  T3DObjectClone* d = T3DObjectClone::CreateOwned(ds.Model());
  T3DObjectClone* e = T3DObjectClone::CreateOwned(ds.Model());
  d->SetOriginal(e);
  e->SetOriginal(d);
  ds.Model()->UpdateZOrder(IdentityMatrix);
  ds.Model()->DoDraw(&rd);
  // No result is checked for these clones; the point is that drawing and the ray test return at
  // all.
  ds.Model()->RayModelIntersect({5, 5, -50}, {0, 0, 1}, 1e6, false);
  // A clone that shows itself leads to no geometry, so it has no valid box.
  EXPECT_FALSE(c->SizeValid());
}

TEST(Clone, CopiesOfClonesKeepShowingAnOriginal) {
  TDesigner3D ds;
  TTestBox* outside = TTestBox::CreateOwned(ds.Model());
  T3DObjectList* group = T3DObjectList::CreateOwned(ds.Model());
  TTestBox* inside = TTestBox::CreateOwned(group);
  T3DObjectClone* showsOutside = T3DObjectClone::CreateOwned(group);
  showsOutside->SetOriginal(outside);
  T3DObjectClone* showsInside = T3DObjectClone::CreateOwned(group);
  showsInside->SetOriginal(inside);
  // The index follows the order in which group was filled: 0 is the box, 1 shows the outside
  // object and 2 shows the inside one. The cast is right only for 1 and 2.
  auto originalOf = [](TObject3D* copy, int index) {
    return static_cast<T3DObjectClone*>(copy->AsList()->Objects(index))->Original();
  };

  // In the same designer: an original copied along is replaced by its copy,
  // another one is shown as it is.
  std::unique_ptr<TObject3D> same(group->Clone());
  EXPECT_EQ(originalOf(same.get(), 1), outside);
  EXPECT_EQ(originalOf(same.get(), 2), same->AsList()->Objects(0));
  std::unique_ptr<TObject3D> single(showsOutside->Clone());
  EXPECT_EQ(static_cast<T3DObjectClone*>(single.get())->Original(), outside);
  EXPECT_TRUE(single->SizeValid());

  // Into another designer the outside original is not there; keeping the
  // identifiers, the reference follows the identifier in that designer.
  TDesigner3D other;
  std::unique_ptr<TObject3D> fresh(group->Clone(&other));
  EXPECT_EQ(originalOf(fresh.get(), 1), nullptr);
  EXPECT_EQ(originalOf(fresh.get(), 2), fresh->AsList()->Objects(0));
  TDesigner3D third;
  std::unique_ptr<TObject3D> outsideThere(outside->CloneWithID(&third));
  std::unique_ptr<TObject3D> kept(group->CloneWithID(&third));
  // Keeping the identifier is what lets the copied reference find this object, so an unequal one
  // would make the next check pointless.
  ASSERT_EQ(outsideThere->UID(), outside->UID());
  EXPECT_EQ(originalOf(kept.get(), 1), outsideThere.get());
  EXPECT_EQ(originalOf(kept.get(), 2), kept->AsList()->Objects(0));

  // Assign between clones of one designer takes the original along; a clone
  // of another designer only gets the stored identifier.
  T3DObjectClone* assigned = T3DObjectClone::CreateOwned(ds.Model());
  assigned->Assign(showsInside);
  EXPECT_EQ(assigned->Original(), inside);
  std::unique_ptr<T3DObjectClone> foreign(T3DObjectClone::Create(&other));
  foreign->Assign(showsInside);
  EXPECT_EQ(foreign->Original(), nullptr);
  // The identifier stays stored even though the designer has no object for it, so the reference is
  // unresolved, not lost.
  EXPECT_EQ(foreign->OriginalID().UID(), inside->UID());
}

TEST(ObjectList, AFreedActiveRootGivesWayToTheModel) {
  TDesigner3D ds;
  T3DObjectList* block = T3DObjectList::CreateOwned(ds.Model());
  T3DObjectList* inner = T3DObjectList::CreateOwned(block);
  // The root sits one level below the block that is deleted, so the designer has to notice when a
  // root is freed along with its owner.
  ds.SetActiveRoot(inner);
  delete block;
  EXPECT_EQ(ds.ActiveRoot(), ds.Model());
  T3DObjectList::CreateOwned(ds.ActiveRoot()); // the root is usable
  EXPECT_EQ(ds.Model()->Count(), 1);
}

TEST(List3D, PlainListOperations) {
  TDesigner3D ds;
  TList3D list;
  // The plain list owns nothing until FreeAndClear frees what it holds.
  TObject3D* a = TObject3D::Create(&ds).release();
  TObject3D* b = TObject3D::Create(&ds).release();
  list.Add(a);
  list.Add(b);
  list.Add(a);
  // The result is the index of the entry removed, and only the first of the two entries goes. What
  // remains is b, a, so a is then found at 1.
  EXPECT_EQ(list.Remove(a), 0);
  EXPECT_EQ(list.IndexOf(a), 1);
  EXPECT_THROW(list.Items(2), EListError);
  list.Remove(a);
  list.Add(a);
  // By now each object is in the list once. With the second entry for a still there, it would be
  // freed twice.
  list.FreeAndClear(); // frees a and b
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(ds.UIDGen()->DeletedCount(), 2);
}

// ---------------------------------------------------------------------------
// Cached boxes under random edits: after every step each list's box equals
// the union of its children's and its MaxGabarit (cached in the list) the
// recursive maximum, read back exactly, also inside update brackets.

namespace {

// The largest extent of any box in the subtree, walked without the cache.
double SubtreeMaxGabarit(const TObject3D* obj) {
  // Extents are taken in each object's own coordinates, so placement has no part in them: a box of
  // 30 by 1 by 1 counts as 30 wherever it stands.
  const TVector3d s = obj->GMax() - obj->GMin();
  double result = std::max({s.x, s.y, s.z});
  if (obj->List())
    for (const TObject3D* child : static_cast<const T3DObjectList*>(obj)->ObjList())
      result = std::max(result, SubtreeMaxGabarit(child));
  return result;
}

// The starting list goes into lists but not into all. Edits that pick from all can therefore never
// move or delete the model.
void CollectLists(T3DObjectList* list, std::vector<T3DObjectList*>& lists, std::vector<TObject3D*>& all) {
  lists.push_back(list);
  for (TObject3D* child : list->ObjList()) {
    all.push_back(child);
    if (child->List()) CollectLists(static_cast<T3DObjectList*>(child), lists, all);
  }
}

// Every list outside an update bracket has the box of its children; every
// list's MaxGabarit is the walked one, bit for bit.
void ExpectBoxesExact(TModel3D* model, int step) {
  std::vector<T3DObjectList*> lists;
  std::vector<TObject3D*> all;
  CollectLists(model, lists, all);
  for (T3DObjectList* list : lists) {
    // Checked even inside a bracket and without tolerance: both sides take the maximum of the same
    // numbers, so any difference means a stale cache.
    EXPECT_EQ(list->MaxGabarit(), SubtreeMaxGabarit(list)) << "step " << step;
    bool bracketed = false;
    // A bracket on the list or on any owner above it may hold its box back, so the walk goes up to
    // the top before the box is compared.
    for (const TObject3D* o = list; o; o = o->Owner())
      bracketed = bracketed || o->UpdateLevel() > 0;
    if (bracketed) continue;
    TVector3d min, max;
    list->CalculateSurroundGabarits(min, max, IdentityMatrix);
    EXPECT_TRUE(list->GMin() == min && list->GMax() == max) << "step " << step;
  }
}

} // namespace

TEST(ObjectList, CachedBoxesStayExactUnderRandomEdits) {
  TDesigner3D ds;
  TModel3D* model = ds.Model();
  // The fixed seed repeats the run under the same standard library, so the step number in a
  // failure message leads back to the same edit.
  std::mt19937 random(185);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  // Returns 0 to n - 1 and needs n above 0, since n - 1 would wrap around for an empty range. The
  // callers keep to this: all is tested for being empty, lists holds at least the model, and a
  // child is picked only while the count is positive.
  auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(random)); };

  // Three levels of blocks with boxes at every level.
  for (int i = 0; i < 4; ++i) {
    // The starting tree has 4 * (1 + 3 + 3 * 4 + 1) = 68 objects below the model.
    T3DObjectList* block = T3DObjectList::CreateOwned(model);
    block->SetPosition({100.0 * i, 0, 0});
    for (int j = 0; j < 3; ++j) {
      T3DObjectList* inner = T3DObjectList::CreateOwned(block);
      for (int k = 0; k < 4; ++k)
        TTestBox::CreateOwned(inner)->SetSize({10, 20, 5});
    }
    TTestBox::CreateOwned(block)->SetSize({30, 1, 1});
  }
  ExpectBoxesExact(model, -1);

  for (int step = 0; step < 3000; ++step) {
    // Gathered anew in each step, because the step before may have freed or moved objects and left
    // old pointers behind.
    std::vector<T3DObjectList*> lists;
    std::vector<TObject3D*> all;
    CollectLists(model, lists, all);
    if (all.empty()) break;
    TObject3D* obj = all[pick(all.size())];
    switch (pick(9)) {
    case 0: // a move, sometimes one that grows the owner
      obj->Translate(uniform(-50, 50), uniform(-50, 50), uniform(-50, 50));
      break;
    // The z part of the axis is fixed at 1, so a random axis can never be the zero vector.
    case 1: obj->RotateGCS({uniform(-1, 1), uniform(-1, 1), 1}, uniform(-3, 3)); break;
    case 2: // the geometry grows or shrinks
      if (auto* box = dynamic_cast<TTestBox*>(obj)) box->SetSize({uniform(1, 200), uniform(1, 200), uniform(1, 9)});
      break;
    case 3: // a deletion, now and then of a whole block
      // Above 20 objects anything may go; at 20 or fewer only objects that are not lists, so that
      // one deletion does not empty a small tree.
      if (all.size() > 20 || !obj->List()) delete obj;
      break;
    case 4: { // another owner, never inside itself
      T3DObjectList* to = lists[pick(lists.size())];
      // A list put under one of its own descendants would form a ring cut off from the model, and
      // the walks over owners and children would not end.
      if (!(obj->List() && to->IsOwner(obj))) obj->SetOwner(to);
      break;
    }
    case 5: // new objects
      TTestBox::CreateOwned(lists[pick(lists.size())])->SetSize({uniform(1, 300), 2, 2});
      if (pick(4) == 0) T3DObjectList::CreateOwned(lists[pick(lists.size())]);
      break;
    case 6: { // several changes in a bracket, read inside and after it
      T3DObjectList* list = lists[pick(lists.size())];
      TUpdateBracket bracket(list);
      // The count is read in each pass because the body may add a box, and an empty list has
      // nothing to pick.
      for (int n = 0; n < 3 && list->Count() > 0; ++n) {
        TObject3D* child = list->Objects(int32_t(pick(size_t(list->Count()))));
        if (auto* box = dynamic_cast<TTestBox*>(child)) box->SetSize({uniform(1, 400), 3, 3});
        child->Translate(uniform(-20, 20), 0, 0);
        if (pick(3) == 0) TTestBox::CreateOwned(list)->SetSize({uniform(1, 500), 1, 1});
        ExpectBoxesExact(model, step);
      }
      // Children arriving and leaving while the list's own refresh waits.
      if (TObject3D* other = all[pick(all.size())]; pick(2) == 0 && !(other->List() && list->IsOwner(other)))
        other->SetOwner(list);
      ExpectBoxesExact(model, step);
      // Clearing comes last in this case because it can free objects that all still points to;
      // nothing reads all again until the next step rebuilds it.
      if (list != model && pick(8) == 0) list->Clear();
      ExpectBoxesExact(model, step);
      bracket.Close();
      break;
    }
    case 7: // a bracket on the model, as a drag moves its selection
    {
      TUpdateBracket bracket(model);
      for (int n = 0; n < 3; ++n)
        all[pick(all.size())]->TranslateGCS({uniform(-30, 30), 0, uniform(-30, 30)});
      bracket.Close();
      break;
    }
    case 8:
      if (obj->List() && pick(10) == 0) static_cast<T3DObjectList*>(obj)->Clear();
      break;
    }
    ExpectBoxesExact(model, step);
    const double accuracy = ds.ModelAccuracy();
    // The build accuracy scales with the largest extent in the tree, so a stale cached maximum
    // would show here as well.
    EXPECT_DOUBLE_EQ(model->ModelBuildAccuracy(), SubtreeMaxGabarit(model) * (accuracy * 0.0049999 + 1e-7)) << step;
    // Stops at the first failing step, since a wrong box would usually be reported again in the
    // steps after it.
    if (HasFailure()) break;
  }
}

// A list grows its box by a child's new one; it gathers all its children
// again only when a child's old box reached its border. Each edit of the
// table is checked against the plain gathering, and whether the list had
// to gather.
TEST(ObjectList, ChildBoxesGrowTheListWithoutGatheringAll) {
  // One row is a name for the trace, the edit itself and whether the list is expected to gather
  // all its children because of it.
  struct TEdit {
    const char* Name;
    std::function<void(TCountingList* list, std::vector<TTestBox*>& boxes)> Apply;
    bool Gathers;
  };
  // Boxes 0..2 inside; box 3 sets the border (-5, -5, -1)..(395, 295, 19);
  // box 4 shares its far y face.
  auto setUp = [](TCountingList* list, std::vector<TTestBox*>& boxes) {
    // Box 4 runs in y from 7 to 7 + 288 = 295, exactly where box 3 ends at -5 + 300. Whole numbers
    // of this size are exact in a double, so the shared face compares as equal.
    const TVector3d at[5] = {{10, 20, 3}, {50, 60, 4}, {90, 30, 2}, {-5, -5, -1}, {120, 7, 1}};
    const TVector3d size[5] = {{30, 40, 5}, {20, 25, 6}, {35, 15, 4}, {400, 300, 20}, {7, 288, 2}};
    for (int i = 0; i < 5; ++i) {
      TTestBox* box = TTestBox::CreateOwned(list);
      box->SetPosition(at[i]);
      box->SetSize(size[i]);
      boxes.push_back(box);
    }
  };
  const std::vector<TEdit> edits = {
      {"an inner box grows inside",
       [](TCountingList*, std::vector<TTestBox*>& b) {
         b[0]->SetSize({31, 41, 5});
       },
       false},
      {"an inner box grows past the border",
       [](TCountingList*, std::vector<TTestBox*>& b) {
         // Box 1 now ends at x = 50 + 500 = 550, beyond 395. Its old box did not touch the border,
         // so extending the list's box by the new one is enough.
         b[1]->SetSize({500, 25, 6});
       },
       false},
      {"an inner box shrinks",
       [](TCountingList*, std::vector<TTestBox*>& b) {
         b[2]->SetSize({1, 1, 1});
       },
       false},
      {"the border box shrinks",
       [](TCountingList*, std::vector<TTestBox*>& b) {
         // The old box held the border, and the list cannot know which child sets it next without
         // looking at all of them.
         b[3]->SetSize({200, 100, 20});
       },
       true},
      {"a box on the shared border shrinks",
       [](TCountingList*, std::vector<TTestBox*>& b) {
         // The border stays at 295 because box 3 still holds it, but the list only sees that the
         // old box reached it, so it gathers all the same.
         b[4]->SetSize({7, 100, 2});
       },
       true},
      {"a new box inside",
       [](TCountingList* l, std::vector<TTestBox*>&) {
         // The new box starts at the list's origin, which lies inside the border.
         TTestBox::CreateOwned(l)->SetSize({3, 4, 5});
       },
       false},
      {"an inner box deleted", [](TCountingList*, std::vector<TTestBox*>& b) { delete b[1]; }, false},
      {"the border box deleted", [](TCountingList*, std::vector<TTestBox*>& b) { delete b[3]; }, true},
      {"an inner box leaves", [](TCountingList*, std::vector<TTestBox*>& b) { b[2]->SetOwner(nullptr), delete b[2]; },
       false},
      {"an inner box moves", [](TCountingList*, std::vector<TTestBox*>& b) { b[0]->Translate(5, 0, 0); }, false},
      {"an inner box turns",
       [](TCountingList*, std::vector<TTestBox*>& b) {
         b[1]->RotateGCS({0, 0, 1}, 0.5);
       },
       false},
      {"the border box moves", [](TCountingList*, std::vector<TTestBox*>& b) { b[3]->Translate(5, 0, 0); }, true},
      {"a box goes back to no placement",
       [](TCountingList*, std::vector<TTestBox*>& b) { b[2]->SetDefaultTransform(); }, false},
      {"an inner box moved and grown in its own bracket",
       [](TCountingList*, std::vector<TTestBox*>& b) {
         TUpdateBracket bracket(b[0]);
         // The move takes box 0 to x = 10 - 30 = -20, past the border at -5, so it stands on the
         // border itself before its size changes.
         b[0]->Translate(-30, 0, 0);
         b[0]->SetSize({32, 40, 5});
         bracket.Close();
       },
       true},
      {"an inner box grown in its own bracket",
       [](TCountingList*, std::vector<TTestBox*>& b) {
         TUpdateBracket bracket(b[0]);
         // Box 0 ends at x = 42 and then at 43, well inside 395, so two changes in one bracket
         // still need no gathering.
         b[0]->SetSize({32, 40, 5});
         b[0]->SetSize({33, 40, 5});
         bracket.Close();
       },
       false},
  };
  for (const TEdit& edit : edits) {
    SCOPED_TRACE(edit.Name);
    // Each edit gets a scene of its own, so deleted or moved boxes do not affect the next row.
    TDesigner3D ds;
    TCountingList* list = TCountingList::CreateOwned(ds.Model());
    // Standing away from the origin makes the list's box in its own coordinates differ from the
    // one the model holds, so mixing up the two would show in the last check.
    list->SetPosition({1000, -70, 5});
    std::vector<TTestBox*> boxes;
    setUp(list, boxes);
    // Building the scene may gather as well; only what the edit causes is to be counted.
    list->SurroundCount = 0;
    edit.Apply(list, boxes);
    // Read before the test's own gathering below, so that call cannot affect the count.
    EXPECT_EQ(list->SurroundCount > 0, edit.Gathers);
    TVector3d min, max;
    ASSERT_TRUE(list->CalculateSurroundGabarits(min, max, IdentityMatrix));
    EXPECT_TRUE(list->GMin() == min && list->GMax() == max);
    EXPECT_EQ(list->MaxGabarit(), SubtreeMaxGabarit(list));
    // The model holds the list's box where the list stands.
    ASSERT_TRUE(ds.Model()->CalculateSurroundGabarits(min, max, IdentityMatrix));
    EXPECT_TRUE(ds.Model()->GMin() == min && ds.Model()->GMax() == max);
  }
}

// Adding the objects of a large list one by one costs each addition the
// object alone: the list never gathers its children, and the box is the
// plain one at the end.
TEST(ObjectList, AddingManyChildrenNeverGathersTheList) {
  TDesigner3D ds;
  TCountingList* list = TCountingList::CreateOwned(ds.Model());
  TTestBox* first = TTestBox::CreateOwned(list);
  // This box reaches from (-10, -20, -30) to (990, 880, 770) and surrounds the origin, where the
  // later boxes are created and sized. Their old bounds are therefore inside the border when they
  // move away, and no move calls for gathering.
  first->SetPosition({-10, -20, -30});
  first->SetSize({1000, 900, 800});
  list->SurroundCount = 0;
  // Places the boxes in rows of 40, each row 7 lower in y by whole-number division. Row 3, from i
  // = 120 on, lies at -21 and passes the first box's edge at -20; the last row, 49, lies at -343.
  for (int i = 1; i < 2000; ++i) {
    TTestBox* box = TTestBox::CreateOwned(list);
    box->SetSize({5, 4 + i % 5, 3});
    // Placed last, most of them past the first box.
    box->SetPosition({(i % 40) * 10.0, (i / 40) * -7.0, 0.5 * (i % 3)});
  }
  // Checked before the explicit gathering that supplies the box to compare with.
  EXPECT_EQ(list->SurroundCount, 0);
  TVector3d min, max;
  list->CalculateSurroundGabarits(min, max, IdentityMatrix);
  EXPECT_TRUE(list->GMin() == min && list->GMax() == max);
}
