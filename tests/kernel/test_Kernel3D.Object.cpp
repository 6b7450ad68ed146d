/*
 * Exercises a single object and its place in the tree: creation, ownership, transformations, size
 * boxes, update brackets, drawing, dependency notices, storage and copying. The tests build a
 * small tree, change it and compare the result with a value worked out by hand or by a second
 * route through the interface. Objects without an owner are held by a unique_ptr declared after
 * the designer they use, so they are destroyed while it still exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "KernelTestObjects.h"
#include "kernel/Kernel3D.h"

using namespace orv;
using orv::test::TCountingList;
using orv::test::TRecordingRenderer;
using orv::test::TTestBox;

namespace {

constexpr double Pi = std::numbers::pi;

void ExpectNear(const TVector3d& a, const TVector3d& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Turns a thrown E3DError into its text, so that the type and the exact message are checked in one
// comparison. A run without an exception yields "no error"; an exception of another type passes
// through and fails the test.
std::string ErrorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const E3DError& e) {
    return e.what();
  }
  return "no error";
}

} // namespace

TEST(Object3D, CreatedObjectsHaveTheirDefaults) {
  TDesigner3D ds;
  std::unique_ptr<TObject3D> obj(TObject3D::Create(&ds));
  EXPECT_EQ(obj->DS(), &ds);
  EXPECT_EQ(obj->Model(), ds.Model());
  EXPECT_EQ(obj->Owner(), nullptr);
  EXPECT_TRUE(obj->Visible());
  EXPECT_EQ(obj->Color(), clNone);
  EXPECT_TRUE(obj->CollisionDetection());
  EXPECT_TRUE(obj->HasDefaultTransform());
  EXPECT_FALSE(obj->SizeValid());
  EXPECT_EQ(obj->ClassType(), &TObject3D::ClassInfo);
  // Assigning the current position still counts as a transformation.
  obj->SetPosition(obj->Position());
  // The flag records that a transformation was set rather than comparing the current one with the
  // identity.
  EXPECT_FALSE(obj->HasDefaultTransform());
}

TEST(Object3D, ConstructionComputesTheMostDerivedGabarit) {
  TDesigner3D ds;
  TTestBox* box = TTestBox::CreateOwned(ds.Model());
  // A virtual call made inside a base constructor does not reach the derived class, so the size
  // must be computed once the box is complete. Its unit cube gives the centre 0.5 and the radius
  // √3/2, half the space diagonal.
  EXPECT_TRUE(box->SizeValid());
  ExpectNear(box->GMax(), {1, 1, 1});
  ExpectNear(box->GCenter(), {0.5, 0.5, 0.5});
  EXPECT_NEAR(box->SphereRad(), std::sqrt(3.0) / 2, 1e-12);
  EXPECT_EQ(box->Owner(), ds.Model());
  EXPECT_EQ(ds.Model()->Count(), 1);
  // The class reference creates objects of the class.
  std::unique_ptr<TObject3D> made(TTestBox::ClassInfo.Create(&ds));
  EXPECT_TRUE(made->InheritsFrom(&TTestBox::ClassInfo));
  EXPECT_TRUE(made->SizeValid());
}

TEST(Object3D, CreateOwnedIDWithoutOwnerRaises) {
  EXPECT_EQ(ErrorText([] { TObject3D::CreateOwnedID(nullptr, 3); }), "Can not create 3d object outside DS");
  std::unique_ptr<TObject3D> loose(TObject3D::CreateOwned(nullptr));
  EXPECT_EQ(loose->DS(), nullptr);
}

TEST(Object3D, MovingAListIntoItsOwnChildRaisesAndKeepsTheOwnership) {
  TDesigner3D ds;
  T3DObjectList* outer = T3DObjectList::CreateOwned(ds.Model());
  T3DObjectList* inner = T3DObjectList::CreateOwned(outer);
  T3DObjectList* deepest = T3DObjectList::CreateOwned(inner);

  // deepest lies two levels below outer, so the check must follow the chain of owners beyond the
  // direct one. It has to raise before any list is changed, which the next three expectations
  // confirm.
  EXPECT_EQ(ErrorText([&] { outer->SetOwner(deepest); }), "Circular object reference");
  EXPECT_EQ(outer->Owner(), ds.Model());
  EXPECT_EQ(ds.Model()->IndexOf(outer), 0);
  EXPECT_EQ(inner->Owner(), outer);
  EXPECT_EQ(ErrorText([&] { outer->SetOwner(outer); }), "Circular object reference");
  EXPECT_EQ(outer->Owner(), ds.Model());

  // A legal move changes the owner, and detaching unselects.
  deepest->SetOwner(ds.Model());
  EXPECT_EQ(inner->Count(), 0);
  EXPECT_EQ(ds.Model()->Objects(1), deepest);
  deepest->SetSelected(true);
  deepest->SetOwner(nullptr);
  std::unique_ptr<TObject3D> detached(deepest); // without owner the caller owns it
  EXPECT_FALSE(deepest->Selected());
  EXPECT_EQ(ds.Model()->SelectionCount(), 0);
}

TEST(Object3D, DestroyDetachesUnselectsAndReleasesTheIdentifier) {
  TDesigner3D ds;
  TTestBox* box = TTestBox::CreateOwned(ds.Model());
  box->SetSize({10, 20, 30});
  ExpectNear(ds.Model()->GMax(), {10, 20, 30});
  box->SetSelected(true);
  box->SetHighlighted(true);
  const int32_t id = box->UID();
  delete box;
  EXPECT_EQ(ds.Model()->Count(), 0);
  EXPECT_EQ(ds.Model()->SelectionCount(), 0);
  EXPECT_EQ(ds.Model()->HighlightCount(), 0);
  EXPECT_EQ(ds.GetObjectByID(id), nullptr);
  EXPECT_FALSE(ds.Model()->SizeValid());
}

TEST(Object3D, TreeAndKindQueries) {
  TDesigner3D ds;
  TLayer3D* layer = TLayer3D::CreateOwned(ds.Model());
  T3DObjectList* block = T3DObjectList::CreateOwned(layer);
  TObject3D* a = TObject3D::CreateOwned(block);
  T3DObjectList* other = T3DObjectList::CreateOwned(layer);
  TObject3D* b = TObject3D::CreateOwned(other);
  std::unique_ptr<TObject3D> loose(TObject3D::Create(&ds));

  EXPECT_EQ(ErrorText([&] { a->AsList(); }), "The object is not list");
  EXPECT_EQ(block->AsList(), block);
  EXPECT_TRUE(a->IsOwner(a));
  EXPECT_TRUE(a->IsOwner(ds.Model()));
  EXPECT_FALSE(a->IsOwner(other));
  EXPECT_EQ(a->FindOwner(&TLayer3D::ClassInfo), layer);
  // FindOwner begins above the object itself: a finds its block, while the layer, asked for its
  // own class further down, finds nothing.
  EXPECT_EQ(a->FindOwner(&T3DObjectList::ClassInfo), block);
  EXPECT_EQ(a->FindOwnerEquals(&T3DObjectList::ClassInfo), block);
  EXPECT_EQ(a->FindOwnerEquals(&TModel3D::ClassInfo), ds.Model());
  EXPECT_EQ(layer->FindOwner(&TLayer3D::ClassInfo), nullptr);
  EXPECT_EQ(a->FindCommonOwner(b), layer);
  // block owns a, yet the answer is layer: the search compares the owners of both objects, and an
  // object does not count as its own owner here, unlike in IsOwner.
  EXPECT_EQ(a->FindCommonOwner(block), layer);
  EXPECT_EQ(a->FindCommonOwner(loose.get()), nullptr);
  EXPECT_TRUE(layer->ObjFlags().Contains(o3fLayer));
  EXPECT_TRUE(layer->List());
  EXPECT_FALSE(a->IsPartOfCSG());
}

TEST(Object3D, VisibilitySelectionAndSelectability) {
  TDesigner3D ds;
  TLayer3D* layer = TLayer3D::CreateOwned(ds.Model());
  T3DObjectList* block = T3DObjectList::CreateOwned(layer);
  TObject3D* a = TObject3D::CreateOwned(block);
  std::unique_ptr<T3DObjectList> detached(T3DObjectList::Create(&ds));
  TObject3D* b = TObject3D::CreateOwned(detached.get());

  EXPECT_TRUE(a->IsVisible());
  EXPECT_FALSE(b->IsVisible()); // the tree does not end at the model
  block->SetVisible(false);
  EXPECT_FALSE(a->IsVisible());
  block->SetVisible(true);

  block->SetSelected(true);
  // IsSelected also looks at the owners, Selected at the object's own mark alone.
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(a->Selected());
  a->SetHighlighted(true);
  EXPECT_TRUE(a->Picked());
  // SetPicked(false) has to clear the highlight too, since Picked is true for a highlighted object
  // that is not selected.
  a->SetPicked(false);
  EXPECT_FALSE(a->Highlighted());

  EXPECT_TRUE(a->IsSelectable());
  layer->SetSelectable(false);
  EXPECT_FALSE(a->IsSelectable());
  EXPECT_FALSE(layer->IsSelectable());
}

TEST(Object3D, RotationIsStoredNormalised) {
  std::unique_ptr<TObject3D> obj = TObject3D::Create(nullptr);
  obj->SetRotation({{0, 0, 0.0005}, 0.0005});
  // Plain normalisation would turn this into about 0.707 for both parts. The length is only about
  // 0.0007, and a quaternion this short is replaced by the identity instead.
  EXPECT_EQ(obj->Rotation().RealPart, 1);
  EXPECT_EQ(obj->Rotation().ImagPart.z, 0);
  // A non-unit axis scales only the vector part before normalisation.
  obj->SetDefaultTransform();
  obj->Rotate(TVector3d{0, 0, 2}, Pi / 2);
  const double s = 2 * std::sin(Pi / 4), c = std::cos(Pi / 4), len = std::sqrt(s * s + c * c);
  // An axis of length 2 gives a vector part of 1.414 beside a real part of 0.707. Divided by their
  // length 1.581 this is 0.894 and 0.447, a turn of about 127 degrees instead of 90, so callers
  // wanting the exact angle must pass a unit axis.
  EXPECT_NEAR(obj->Rotation().ImagPart.z, s / len, 1e-12);
  EXPECT_NEAR(obj->Rotation().RealPart, c / len, 1e-12);
}

TEST(Object3D, ConversionsRoundTripForANestedRotatedMovedObject) {
  TDesigner3D ds;
  T3DObjectList* outer = T3DObjectList::CreateOwned(ds.Model());
  outer->SetPosition({100, 0, 0});
  outer->RotateZ(Pi / 2);
  T3DObjectList* inner = T3DObjectList::CreateOwned(outer);
  inner->SetPosition({0, 50, 10});
  inner->Rotate(TVector3d{1, 1, 0} / std::sqrt(2.0), 0.7);
  TTestBox* box = TTestBox::CreateOwned(inner);
  box->SetPosition({5, -3, 2});
  box->RotateX(-1.1);

  const TVector3d p{1.5, -2.25, 7};
  const TVector3d g = box->ObjectToGlobal(p);
  ExpectNear(g, VectorTransform(p, box->GlobalMatrix()));
  ExpectNear(box->GlobalToObject(g), p);
  ExpectNear(box->ToObject(box->ToGlobal(p)), p);
  ExpectNear(box->ObjectToLocal(p), VectorTransform(p, box->LocalMatrix()));

  const TVector3d d{0.3, 0.4, -1};
  const TVector3d gd = box->NObjectToGlobal(d);
  // Directions skip the translation. Since the chain holds turns and shifts only, the length stays
  // the same, which is checked below.
  ExpectNear(gd, VectorTransformDir(d, box->GlobalMatrix()));
  ExpectNear(box->NGlobalToObject(gd), d);
  ExpectNear(box->NGlobalToLocal(gd), box->NObjectToLocal(d));
  EXPECT_NEAR(gd.Length(), d.Length(), 1e-12);

  // Between two objects of the tree, and a known case: the outer turn maps
  // local x to global y.
  ExpectNear(outer->ObjectToObject(box, p), inner->ObjectToLocal(box->ObjectToLocal(p)));
  // The receiver is the target space and the argument the source: the call above takes p from box
  // to outer, this one takes d from outer to box.
  ExpectNear(box->NObjectToObject(outer, d), box->NGlobalToObject(outer->NObjectToGlobal(d)));
  ExpectNear(outer->ObjectToGlobal({1, 0, 0}), {100, 1, 0});
  EXPECT_FALSE(box->IsDefaultTransform());
}

TEST(Object3D, GlobalOperations) {
  TDesigner3D ds;
  T3DObjectList* outer = T3DObjectList::CreateOwned(ds.Model());
  outer->SetPosition({10, 0, 0});
  outer->RotateZ(Pi / 2);
  TTestBox* box = TTestBox::CreateOwned(outer);

  box->TranslateGCS({0, 5, 0});
  // outer is turned by 90 degrees, so the global step of 5 along y is a step along x in outer's
  // space. The local position becomes (5, 0, 0), and the local step of 1 makes it 6.
  ExpectNear(box->ObjectToGlobal(ZeroVector), {10, 5, 0});
  box->TranslateLCS({1, 0, 0});
  ExpectNear(box->Position(), {6, 0, 0});

  box->RotateGCS(ZAxis, Pi / 2);
  // The box inherits outer's turn, so its x axis already points along global y; another 90 degrees
  // about z brings it to -x.
  ExpectNear(box->NObjectToGlobal(XAxis), {-1, 0, 0}, 1e-12);

  const TVector3d before = box->ObjectToGlobal({1, 2, 3});
  box->TransformGCS({{0, 0, 7}, IdentityQuaternion});
  ExpectNear(box->ObjectToGlobal({1, 2, 3}), before + TVector3d{0, 0, 7});

  // Moving to another owner keeps the global placement when re-transformed.
  const TMatrix4 global = box->GlobalMatrix();
  // ReTransform converts the placement from the old owner's space to the new one's, and SetOwner
  // performs the move. The global matrix is comparable again once both have run.
  box->ReTransform(outer, ds.Model());
  box->SetOwner(ds.Model());
  EXPECT_TRUE(SameMatrix(box->GlobalMatrix(), global));

  // Rotating about a global point keeps that point in place.
  const TVector3d center{3, 4, 5};
  // The point is converted before the turn, which tells which spot of the box sits on the centre.
  // That same spot must still be there afterwards.
  const TVector3d c = box->GlobalToObject(center);
  box->Rotate(center, TVector3d{0, 1, 0}, 0.4);
  ExpectNear(box->ObjectToGlobal(c), center);

  // Rotating around the centre keeps the gabarit centre.
  const TVector3d mid = box->ObjectToLocal(box->GCenter());
  box->RotateAroundCenter(XAxis, 1.3);
  ExpectNear(box->ObjectToLocal(box->GCenter()), mid);

  box->Orient(XAxis, ZAxis);
  ExpectNear(box->NObjectToLocal(ZAxis), XAxis, 1e-12);
  box->SetDefaultTransform();
  EXPECT_TRUE(box->HasDefaultTransform());
  ExpectNear(box->Position(), ZeroVector);
}

TEST(Object3D, ListGabaritsFollowTheirChildren) {
  TDesigner3D ds;
  T3DObjectList* list = T3DObjectList::CreateOwned(ds.Model());
  TTestBox* a = TTestBox::CreateOwned(list);
  a->SetSize({10, 10, 10});
  TTestBox* b = TTestBox::CreateOwned(list);
  b->SetPosition({20, 0, 0});
  b->RotateZ(Pi / 2);
  // The quarter turn swings b's unit cube to the negative side of its position, so b covers x from
  // 19 to 20. Together with a the list spans 0 to 20; once a has left, the minimum is 19.
  ExpectNear(list->GMin(), {0, 0, 0});
  ExpectNear(list->GMax(), {20, 10, 10});
  ExpectNear(ds.Model()->GMax(), {20, 10, 10});
  TVector3d gmin, gmax;
  list->SetPosition({0, 0, 100});
  list->GetGlobalGabarits(gmin, gmax);
  ExpectNear(gmin, {0, 0, 100});
  ExpectNear(list->GabMax(), {20, 10, 110});
  // Leaving shrinks the old owner.
  a->SetOwner(ds.Model());
  ExpectNear(list->GMin(), {19, 0, 0});
  b->SetVisible(false);
  EXPECT_FALSE(list->CalculateGabaritsVisibleObjects(gmin, gmax, IdentityMatrix));
  EXPECT_TRUE(list->CalculateGabarits(gmin, gmax, IdentityMatrix));
  EXPECT_DOUBLE_EQ(list->MaxGabarit(), 1);
}

TEST(Object3D, UpdateBracketsPostponeTheGabaritToTheClosingCall) {
  TDesigner3D ds;
  TCountingList* list = TCountingList::CreateOwned(ds.Model());
  TTestBox* box = TTestBox::CreateOwned(list);

  list->SurroundCount = 0;
  list->BeginUpdate();
  EXPECT_EQ(ds.Model()->GlobalUpdateLevel(), 1);
  for (int i = 0; i < 1000; ++i)
    box->Translate(1, 0, 0);
  // While the bracket is open, the thousand steps must not reach the list's size calculation; the
  // closing call makes up for them in one run. The box then ends at 1000 + 1 = 1001.
  EXPECT_EQ(list->SurroundCount, 0);
  list->EndUpdate(true);
  EXPECT_EQ(list->SurroundCount, 1);
  EXPECT_EQ(ds.Model()->GlobalUpdateLevel(), 0);
  ExpectNear(list->GMax(), {1001, 1, 1});

  // A bracket on the moved object itself: one transformation notice at the end.
  list->SurroundCount = 0;
  box->BeginUpdate();
  for (int i = 0; i < 1000; ++i)
    box->Translate(0, 1, 0);
  box->EndUpdate(true);
  EXPECT_EQ(list->SurroundCount, 1);
  ExpectNear(list->GMax(), {1001, 1001, 1});

  // EndUpdate(false) leaves the change pending for the next bracket.
  list->SurroundCount = 0;
  list->BeginUpdate();
  box->Translate(0, 0, 5);
  list->EndUpdate(false);
  EXPECT_EQ(list->SurroundCount, 0);
  list->BeginUpdate();
  // This bracket contains no change of its own. The single recalculation comes from the move left
  // pending before, whose result is 5 + 1 = 6 in z.
  list->EndUpdate(true);
  EXPECT_EQ(list->SurroundCount, 1);
  ExpectNear(list->GMax(), {1001, 1001, 6});
}

TEST(Object3D, DrawColourComesFromTheStateOrTheOwners) {
  TDesigner3D ds;
  T3DObjectList* list = T3DObjectList::CreateOwned(ds.Model());
  TObject3D* a = TObject3D::CreateOwned(list);
  EXPECT_EQ(a->DrawColor(), ds.LinesColor());
  ds.Render()->SetForceGreyLinesColor(true);
  // The grey setting replaces just the fallback colour. Neither a nor its owners have a colour
  // yet; once the list has one, a takes it.
  EXPECT_EQ(a->DrawColor(), ds.GreyLinesColor());
  list->SetColor(0x123456);
  EXPECT_EQ(a->DrawColor(), 0x123456u);
  a->SetSelected(true);
  EXPECT_EQ(a->DrawColor(), ds.SelectionLinesColor());
  a->SetHighlighted(true);
  EXPECT_EQ(a->DrawColor(), ds.HighlightedColor());
  a->SetColor(0x111111);
  ds.Model()->ResetColor();
  EXPECT_EQ(list->Color(), clNone);
  EXPECT_EQ(a->Color(), clNone);
}

TEST(Object3D, DrawingPushesStateMatrixAndColourInPairs) {
  TRecordingRenderer rd;
  TDesigner3D ds(&rd);
  TTestBox* box = TTestBox::CreateOwned(ds.Model());
  box->SetPosition({1, 2, 3});
  box->SetColor(0xAA);

  box->Draw(&rd);
  // 0xAA is 170 in the recorded text. The matrix is popped before the colour, so pushes and pops
  // are paired by kind but not mirrored.
  EXPECT_EQ(rd.Calls,
            (std::vector<std::string>{"push matrix", "push color 170", "draw 170 state 0", "pop matrix", "pop color"}));
  EXPECT_EQ(rd.StateDepth(), 1);

  // Invisible but selected: drawn inside the tree walk, not in global placement.
  rd.Calls.clear();
  box->SetVisible(false);
  box->SetSelected(true);
  box->Draw(&rd);
  // No colour push appears although the box has a colour, because the selection colour takes its
  // place. The state is 1 for selected, 0 for normal above and 2 for highlighted below.
  EXPECT_EQ(rd.Calls,
            (std::vector<std::string>{"push matrix", "draw " + std::to_string(ds.SelectionLinesColor()) + " state 1",
                                      "pop matrix"}));
  rd.Calls.clear();
  box->DrawGlobal(&rd);
  EXPECT_TRUE(rd.Calls.empty());

  // A selected object inside a highlighted list is drawn highlighted.
  rd.Calls.clear();
  box->SetVisible(true);
  ds.Model()->SetHighlighted(true);
  ds.Model()->Draw(&rd);
  // Three calls mean that the model adds no matrix or drawing of its own. The comparison takes the
  // last seven characters, which leaves the colour number out.
  ASSERT_EQ(rd.Calls.size(), 3u);
  EXPECT_EQ(rd.Calls[1].substr(rd.Calls[1].size() - 7), "state 2");
  EXPECT_EQ(rd.StateDepth(), 1);
}

TEST(Object3D, NotificationsReachEachDependentOnceInIdentifierOrder) {
  TDesigner3D ds;
  TTestBox* source = TTestBox::CreateOwned(ds.Model());
  TTestBox* late = TTestBox::CreateOwned(ds.Model());
  TTestBox* early = TTestBox::CreateOwnedID(ds.Model(), 1000);
  // Created last but with the higher identifier: built after "late".
  ASSERT_LT(late->UID(), early->UID());
  source->AddNotification(early);
  source->AddNotification(late);
  source->AddNotification(early);
  ASSERT_EQ(source->Notifications()->Count(), 3);
  // In order of registration the list would read early, late, early and hold late in the middle.
  // With equal objects adjacent, early is in the middle whichever comes first.
  EXPECT_EQ(source->Notifications()->Items(1), early); // entries of one object stay adjacent
  source->RemoveNotification(early);
  source->AddNotification(early);
  late->AddNotification(early); // early is requested twice, built once

  source->Build();
  EXPECT_EQ(ds.Model()->BuildList().Count(), 2);
  late->BuildCount = early->BuildCount = 0;
  // late is built first and asks for early, which is still waiting and so gets no second entry. If
  // early came first, that request would build it again and its count would be 2.
  ds.Model()->ProcessBuildRequests();
  EXPECT_EQ(late->BuildCount, 1);
  EXPECT_EQ(early->BuildCount, 1);
  EXPECT_EQ(ds.Model()->BuildList().Count(), 0);
  EXPECT_FALSE(ds.Model()->ParamBuilding());

  // A removed registration no longer reaches the object.
  source->RemoveNotification(early);
  source->RemoveNotification(early);
  source->RemoveNotification(late);
  source->Build();
  EXPECT_EQ(ds.Model()->BuildList().Count(), 0);
}

TEST(Object3D, XbsCommonKeysRoundTripAndDefaultsAreOmitted) {
  TDesigner3D ds;
  TTestBox* plain = TTestBox::CreateOwned(ds.Model());
  TXBSDoc doc;
  plain->SaveToXBS(&doc);
  EXPECT_EQ(doc.FindNode("Trans"), nullptr);
  EXPECT_EQ(doc.FindNode("Vis"), nullptr);
  EXPECT_EQ(doc.FindNode("Color"), nullptr);
  EXPECT_EQ(doc.FindNode("Name"), nullptr);
  EXPECT_EQ(doc.ReadInteger("ID"), plain->UID());

  TTestBox* src = TTestBox::CreateOwned(ds.Model());
  src->SetName("Полка");
  src->SetArtPos("12");
  src->SetVisible(false);
  src->SetColor(0x00FF00);
  src->SetPosition({1, 2, 3});
  src->Rotate(TVector3d{0, 0, 1}, 0.5);
  TXBSDoc full;
  src->SaveToXBS(&full);
  TXBSDoc copy;
  copy.SetDataString(full.DataString());

  TTestBox* dst = TTestBox::CreateOwned(ds.Model());
  dst->LoadFromXBS(&copy);
  EXPECT_EQ(dst->Name(), "Полка");
  EXPECT_EQ(dst->ArtPos(), "12");
  EXPECT_FALSE(dst->Visible());
  EXPECT_EQ(dst->Color(), 0x00FF00u);
  EXPECT_TRUE(SameMatrix(dst->LocalMatrix(), src->LocalMatrix()));
  EXPECT_NE(dst->UID(), src->UID()); // identifiers are read by the documents

  // Reading a node without "Trans" restores the default transformation.
  dst->LoadFromXBS(&doc);
  EXPECT_TRUE(dst->HasDefaultTransform());
  // A missing key is read as its default, so this load also undoes the hidden state taken from the
  // earlier document.
  EXPECT_TRUE(dst->Visible());
}

TEST(Object3D, XmlCommonKeysRoundTrip) {
  TDesigner3D ds;
  TTestBox* src = TTestBox::CreateOwned(ds.Model());
  src->SetName("Box");
  src->SetColor(0x0000FF);
  src->SetPosition({10, -20, 0.5});
  src->Rotate(TVector3d{0, 0, 1}, Pi / 2);

  TNativeXml xml("Obj");
  xml.SetWriteOnDefault(false);
  src->SaveToXml(xml.Root());
  EXPECT_TRUE(xml.Root().NodeByName("Vis").IsNull());
  EXPECT_TRUE(xml.Root().NodeByName("ArtPos").IsNull());
  const TXmlNode trans = xml.Root().NodeByName("Trans");
  ASSERT_FALSE(trans.IsNull());
  EXPECT_DOUBLE_EQ(trans.ReadFloat("Ang"), 90);
  EXPECT_DOUBLE_EQ(trans.ReadFloat("Rz"), 1);

  TNativeXml reread;
  reread.ReadFromString(xml.WriteToString());
  TTestBox* dst = TTestBox::CreateOwned(ds.Model());
  dst->LoadFromXml(reread.Root());
  EXPECT_EQ(dst->Name(), "Box");
  EXPECT_EQ(dst->Color(), 0x0000FFu);
  EXPECT_TRUE(dst->Visible());
  ExpectNear(dst->ObjectToLocal({1, 0, 0}), {10, -19, 0.5}, 1e-6);

  // No rotation: only the position is written; a "Trans" without rotation
  // keys keeps the rotation as it was.
  src->SetRotation(IdentityQuaternion);
  TNativeXml noRot("Obj");
  noRot.SetWriteOnDefault(false);
  src->SaveToXml(noRot.Root());
  EXPECT_EQ(noRot.Root().NodeByName("Trans").NodeCount(), 3);
  EXPECT_TRUE(noRot.Root().NodeByName("Trans").NodeByName("Ang").IsNull());
  // The target is given a turn that differs from the identity, so a load that reset it would be
  // noticed. XBS differs here: there a missing "Trans" restores the default.
  dst->SetRotation(QuaternionFromAxisAngle(XAxis, 1));
  const TQuaternion kept = dst->Rotation();
  dst->LoadFromXml(noRot.Root());
  EXPECT_DOUBLE_EQ(dst->Rotation().RealPart, kept.RealPart);
}

TEST(Object3D, XmlColourRoundTripsWithoutWriteOnDefault) {
  TDesigner3D ds;
  struct {
    TColor color;
    // Black has the value 0 but is a real colour and must be written. Among these cases clNone
    // alone is left out.
    bool written;
  } const cases[] = {{0x000000, true}, {0x0000FF, true}, {0xFFFFFF, true}, {clNone, false}};
  for (const auto& c : cases) {
    TTestBox* src = TTestBox::CreateOwned(ds.Model());
    src->SetColor(c.color);
    TNativeXml xml("Obj");
    xml.SetWriteOnDefault(false);
    src->SaveToXml(xml.Root());
    EXPECT_EQ(!xml.Root().NodeByName("Color").IsNull(), c.written) << c.color;
    TNativeXml reread;
    reread.ReadFromString(xml.WriteToString());
    TTestBox* dst = TTestBox::CreateOwned(ds.Model());
    // The target starts with another colour, so loading without the node must actively reset it to
    // clNone.
    dst->SetColor(0x123456);
    dst->LoadFromXml(reread.Root());
    EXPECT_EQ(dst->Color(), c.color);
  }
}

TEST(Object3D, CloneCopiesTheSubtreeWithFreshIdentifiers) {
  TDesigner3D ds;
  T3DObjectList* list = T3DObjectList::CreateOwned(ds.Model());
  list->SetName("list");
  list->SetPosition({1, 2, 3});
  TTestBox* a = TTestBox::CreateOwned(list);
  a->SetName("a");
  TTestBox* b = TTestBox::CreateOwned(list);
  b->SetName("b");
  b->SetColor(0x10);

  std::unique_ptr<TObject3D> copy(list->Clone());
  EXPECT_EQ(copy->Owner(), nullptr);
  EXPECT_EQ(copy->ClassType(), &T3DObjectList::ClassInfo);
  EXPECT_EQ(copy->Name(), "list");
  EXPECT_TRUE(SameMatrix(copy->LocalMatrix(), list->LocalMatrix()));
  T3DObjectList* copied = copy->AsList();
  ASSERT_EQ(copied->Count(), 2);
  EXPECT_EQ(copied->Objects(0)->Name(), "a");
  EXPECT_EQ(copied->Objects(1)->Color(), 0x10u);
  EXPECT_EQ(copied->Objects(1)->ClassType(), &TTestBox::ClassInfo);
  EXPECT_NE(copied->Objects(0)->UID(), a->UID());
  EXPECT_TRUE(copied->SizeValid());

  // Into another designer, keeping the identifiers where they are free.
  TDesigner3D other;
  std::unique_ptr<TObject3D> kept(list->CloneWithID(&other));
  EXPECT_EQ(kept->UID(), list->UID());
  EXPECT_EQ(kept->DS(), &other);
  // The same identifier may exist in two designers at once, so the copy can carry the numbers of
  // its source, down to the children.
  EXPECT_EQ(kept->AsList()->Objects(1)->UID(), b->UID());
  EXPECT_EQ(other.GetObjectByID(b->UID()), kept->AsList()->Objects(1));
}

TEST(Object3D, AssignTakesTheFieldsButNotChildrenNorIdentifier) {
  TDesigner3D ds;
  T3DObjectList* src = T3DObjectList::CreateOwned(ds.Model());
  src->SetName("src");
  src->SetPosition({7, 0, 0});
  TObject3D::CreateOwned(src);
  T3DObjectList* dst = T3DObjectList::CreateOwned(ds.Model());
  dst->Assign(src);
  EXPECT_EQ(dst->Name(), "src");
  EXPECT_TRUE(SameVector(dst->Position(), {7, 0, 0}));
  // src has one child, yet dst stays empty: Assign copies the object's own data.
  EXPECT_EQ(dst->Count(), 0);
  EXPECT_NE(dst->UID(), src->UID());
}

TEST(Object3D, ReplaceTakesThePlaceAndTheChildrenInReverseOrder) {
  TDesigner3D ds;
  TObject3D::CreateOwned(ds.Model());
  T3DObjectList* old = T3DObjectList::CreateOwned(ds.Model());
  TObject3D::CreateOwned(ds.Model());
  old->SetName("old");
  for (const char* name : {"A", "B", "C"})
    TObject3D::CreateOwned(old)->SetName(name);
  // The identifier is taken beforehand, because the replacement does not inherit it and nothing
  // answers to it afterwards.
  const int32_t oldID = old->UID();

  TObject3D* replacement = old->Replace(&TLayer3D::ClassInfo);
  EXPECT_EQ(ds.GetObjectByID(oldID), nullptr);
  EXPECT_EQ(replacement->ClassType(), &TLayer3D::ClassInfo);
  EXPECT_EQ(replacement->Name(), "old");
  // The objects created before and after old make position 1 of 3 a real check: a replacement
  // appended at the end would have index 2.
  EXPECT_EQ(ds.Model()->IndexOf(replacement), 1);
  EXPECT_EQ(ds.Model()->Count(), 3);
  T3DObjectList* list = replacement->AsList();
  ASSERT_EQ(list->Count(), 3);
  // Code that depends on child order cannot carry indexes across a replacement: A moves from 0 to
  // 2.
  EXPECT_EQ(list->Objects(0)->Name(), "C");
  EXPECT_EQ(list->Objects(2)->Name(), "A");
}
