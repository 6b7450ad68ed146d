/*
 * Drives the host-facing model interfaces, IModel3D and the wrappers it hands out, and checks them
 * against the kernel objects underneath. The ModelIntf tests wrap a designer owned by the test, so
 * a change made on one side can be read from the other. The ModelFiles tests let NewModel3D supply
 * its own designer and work through files on disk, while the pick filter test calls
 * FilterPickObject on bare kernel objects. StartUp runs before any model is made. Item indexes
 * follow the order in which objects were created directly under the model, so reordering the
 * creation calls breaks the lookups that follow.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "base/LibManager.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.h"
#include "korvanel/Intf3D.h"
#include "korvanel/ModelImpl.h"
#include "platform/Classes.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/Plane3DObjects.h"
#include "view3d/Startup.h"

namespace orv {
namespace {

constexpr const char* PanelIID = "{DAC13921-C177-46E6-B212-E463A05562AB}";
constexpr const char* ObjectIID = "{E2BD4FD7-647A-4531-857F-0C6724C2E571}";
constexpr const char* ListIID = "{8ABF256F-7DE0-49D1-87B7-BF4A0620233F}";
constexpr const char* BlockIID = "{59C37DB3-3DB0-43D5-B974-A4934C434683}";
constexpr const char* ModelIID = "{3B796D00-5786-4E3A-BA56-D7A21B2C31B1}";

// Binary mode keeps the bytes exactly as stored, which the byte order mark and "old bytes" checks
// rely on. A file that cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Empties the folder first, so that output left by an earlier run cannot satisfy a test. The name
// must be unique to one test, or tests would delete each other's files. The returned path ends in
// a slash and callers append a file name directly.
std::string Folder(const std::string& name) {
  auto folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "korvanel" / "model" / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

// Compares with a tolerance because rotated directions are not exact: a turn by pi leaves tiny
// remainders where the ideal component is zero.
void ExpectVector(const TVector3d& v, const TVector3d& expected) {
  EXPECT_NEAR(v.x, expected.x, 1e-6);
  EXPECT_NEAR(v.y, expected.y, 1e-6);
  EXPECT_NEAR(v.z, expected.z, 1e-6);
}

// The host's view of a model over a designer of the test's, so that the
// test can build the kernel objects directly.
class ModelIntf : public ::testing::Test {
protected:
  void SetUp() override {
    StartUp();
    Model = NewModel3D(&Ds);
  }
  TIntf<IObject3D> Item(int32_t index) { return TIntf<IObject3D>(Model->GetItem(index)); }
  // Asks a wrapper for another of its interfaces. The tests call methods on the result without
  // checking it, so use it only on an object known to support T.
  template <class T> static TIntf<T> As(const TIntf<IObject3D>& obj) { return Supports<T>(obj); }
  // The panel belongs to the owner it is created in; the returned pointer is only for access. The
  // thickness of 16 is relied on elsewhere: the drilling test puts its fastener at z = 16, on the
  // panel's upper face, and the texture test reads 16 back.
  TFurnPanel* AddPanel(T3DObjectList* owner, double w = 100, double h = 100) {
    TFurnPanel* panel = TFurnPanel::CreateOwned(owner);
    panel->MakeRectangleContour(w, h);
    panel->SetThickness(16);
    panel->Build();
    return panel;
  }

  // Ds must stay declared before Model. Members are destroyed in reverse order, so the model
  // interface is released while the designer it points to still exists.
  TDesigner3D Ds;
  TIntf<IModel3D> Model;
};

TEST_F(ModelIntf, WrappersAnswerForTheirIdentities) {
  // The creation order fixes the indexes used below: panel 0, block 1, assembly 2, plain group 3.
  AddPanel(Ds.Model());
  TFurnBlock::CreateOwned(Ds.Model());
  TFurnAsm::CreateOwned(Ds.Model());
  T3DObjectList::CreateOwned(Ds.Model());
  TIntf<IObject3D> panel = Item(0), block = Item(1), assembly = Item(2), group = Item(3);

  for (const char* iid : {IUnknownIID, ObjectIID, PanelIID})
    EXPECT_TRUE(panel->IsType(iid)) << iid;
  EXPECT_FALSE(panel->IsType(ListIID));
  EXPECT_TRUE(Supports<IPanel3D>(panel));
  EXPECT_THROW(TIntf<IList3D>(panel->AsList()), E3DError);
  // This block records no failure when nothing is thrown; the EXPECT_THROW before it covers that
  // case, and here only the message is checked.
  try {
    panel->AsList();
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "The object is not list");
  }
  // Blocks and assemblies answer to both the block and the list identity. For an identity they
  // lack, IsType and AsType have to agree: false from one, an empty interface from the other. The
  // plain group below is a list but not a block.
  for (const TIntf<IObject3D>* list : {&block, &assembly}) {
    EXPECT_TRUE((*list)->IsType(BlockIID));
    EXPECT_TRUE((*list)->IsType(ListIID));
    EXPECT_FALSE((*list)->IsType(ModelIID));
    EXPECT_FALSE((*list)->AsType(ModelIID));
    EXPECT_TRUE((*list)->AsType(BlockIID));
    EXPECT_FALSE((*list)->IsType(PanelIID));
  }
  EXPECT_FALSE(group->IsType(BlockIID));
  EXPECT_TRUE(group->IsType(ListIID));
  EXPECT_TRUE(Model->IsType(ModelIID));
  EXPECT_EQ(Model->GetCount(), 4);
  // A new wrapper for every request; the UID tells they are the same.
  TIntf<IObject3D> again = Item(0);
  EXPECT_NE(again.Get(), panel.Get());
  EXPECT_EQ(again->GetUID(), panel->GetUID());
  // An empty block still hands out a list, with a count of zero; only objects that are not lists
  // raise.
  TIntf<IList3D> asList(block->AsList());
  ASSERT_TRUE(asList);
  EXPECT_EQ(asList->GetCount(), 0);
  // Lower case identities are the same identities.
  EXPECT_TRUE(panel->IsType("{dac13921-c177-46e6-b212-e463a05562ab}"));
}

TEST_F(ModelIntf, SelectionSkipsLimitsLinesAndClosedLayers) {
  // The tree is p, limits, line, layer a holding b and layer c, which holds d, and block k holding
  // q. SelectAll goes into the open layer for b, stops at the unselectable c, and takes the block
  // as a whole. That leaves p, b and k, hence a count of 3 with q not counted.
  TFurnPanel* p = AddPanel(Ds.Model());
  TModelLimits::CreateOwned(Ds.Model());
  TAuxLine3D::CreateOwned(Ds.Model());
  TLayer3D* a = TLayer3D::CreateOwned(Ds.Model());
  TObject3D* b = TSphere3D::CreateOwned(a);
  TLayer3D* c = TLayer3D::CreateOwned(a);
  c->SetSelectable(false);
  TObject3D* d = TSphere3D::CreateOwned(c);
  TFurnBlock* k = TFurnBlock::CreateOwned(Ds.Model());
  TFurnPanel* q = AddPanel(k);

  Model->SelectAll();
  ASSERT_EQ(Model->GetSelectionCount(), 3);
  EXPECT_TRUE(p->Selected());
  EXPECT_TRUE(b->Selected());
  EXPECT_TRUE(k->Selected());
  EXPECT_FALSE(d->Selected());
  TIntf<IObject3D> first(Model->GetSelected());
  ASSERT_TRUE(first);

  TIntf<IObject3D> block = Item(4);
  ASSERT_EQ(block->GetUID(), k->UID());
  // Selecting one object replaces the earlier selection of three instead of adding to it, and a
  // null argument clears the selection.
  Model->SetSelected(block.Get());
  ASSERT_EQ(Model->GetSelectionCount(), 1);
  EXPECT_EQ(TIntf<IObject3D>(Model->GetSelection(0))->GetUID(), k->UID());
  EXPECT_THROW(Model->GetSelection(1), EListError);
  Model->SetSelected(nullptr);
  EXPECT_EQ(Model->GetSelectionCount(), 0);
  EXPECT_FALSE(TIntf<IObject3D>(Model->GetSelected()));

  // Hiding reaches every depth, including d in the layer that cannot be selected and q inside the
  // block, so visibility does not follow the selection rules.
  Model->SetFurnitureVisibility(false);
  // The casts give the braced list a single element type. Pointers to different derived classes
  // would leave the loop's initializer list without a type to deduce.
  for (TObject3D* obj : {static_cast<TObject3D*>(p), b, d, static_cast<TObject3D*>(k), static_cast<TObject3D*>(q)})
    EXPECT_FALSE(obj->Visible()) << obj->ClassType()->ClassName();
  Model->SetFurnitureVisibility(true);
  EXPECT_TRUE(q->Visible());
}

// An interface the library did not make, or a wrapper of another model,
// is refused; so is every index outside its list.
TEST_F(ModelIntf, ForeignInterfacesAndBadIndexesAreRefused) {
  AddPanel(Ds.Model());
  // This wrapper does come from the library, but its object lives in another designer's model. The
  // designer is declared before the interface over it, so it is destroyed after it.
  TDesigner3D other;
  TSphere3D::CreateOwned(other.Model());
  TIntf<IModel3D> otherModel = NewModel3D(&other);
  TIntf<IObject3D> foreign(otherModel->GetItem(0));
  EXPECT_THROW(Model->SetSelected(foreign.Get()), E3DError);

  // A complete IObject3D whose QueryInterface always fails and clears the out pointer, so nothing
  // of the library can be reached through it. It still answers GetUID with a number, and the model
  // has to refuse it all the same.
  class THostObject : public TRefCountedImpl<IObject3D> {
  public:
    bool QueryInterface(const char*, void** out) override {
      *out = nullptr;
      return false;
    }
    int32_t GetUID() override { return 1; }
    std::string GetName() override { return {}; }
    std::string GetArtPos() override { return {}; }
    void SetArtPos(const std::string&) override {}
    bool IsList() override { return false; }
    IList3D* AsList() override { return nullptr; }
    bool Supports(const char*, void** out) override { return QueryInterface(nullptr, out); }
    bool IsType(const char*) override { return false; }
    TIntf<IOrvUnknown> AsType(const char*) override { return {}; }
    TVector3d GlobalToObject(const TVector3d& p) override { return p; }
    TVector3d ObjectToGlobal(const TVector3d& p) override { return p; }
    TVector3d DirGlobalToObject(const TVector3d& d) override { return d; }
    TVector3d DirObjectToGlobal(const TVector3d& d) override { return d; }
  };
  TIntf<IObject3D> host = MakeIntf<THostObject, IObject3D>();
  EXPECT_THROW(Model->SetSelected(host.Get()), E3DError);

  // The model holds one object, so the valid range is 0 to 0 and these are the nearest indexes on
  // either side. The message has to carry the offending index, for example "List index out of
  // bounds (-1)".
  for (int32_t index : {-1, 1}) {
    try {
      Model->GetItem(index);
      ADD_FAILURE() << index;
    } catch (const EListError& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(index) + ")");
    }
  }
}

// Wrappers kept past their objects raise instead of reading freed memory.
TEST_F(ModelIntf, WrappersOfDeletedObjectsRaise) {
  TFurnPanel* panel = AddPanel(Ds.Model());
  TSphere3D::CreateOwned(Ds.Model());
  TIntf<IObject3D> sphere = Item(1);
  TIntf<IPanel3D> p = As<IPanel3D>(Item(0));
  // Taken while the panel is alive, so that the deletion below tests a list derived from the panel
  // as well as the panel's own wrapper.
  TIntf<IPanel3DCutList> cuts(p->GetCutList());
  EXPECT_EQ(cuts->GetCount(), 0);
  // Deleted on the kernel side, without going through any wrapper. Wrappers do not keep their
  // object alive, so p and cuts have to notice the loss on their next call, while the sphere's
  // wrapper goes on working.
  delete panel;
  try {
    p->GetThickness();
    ADD_FAILURE();
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "The object does not exist any more");
  }
  EXPECT_THROW(cuts->GetCount(), E3DError);
  EXPECT_NO_THROW(sphere->GetName());

  // After a clear the UIDs start again, and an old wrapper must not find
  // the new object that took its number.
  Model->Clear();
  TSphere3D::CreateOwned(Ds.Model());
  EXPECT_THROW(sphere->GetName(), E3DError);
  EXPECT_EQ(Model->GetCount(), 1);

  // The model's own wrapper lasts across clears; wrappers outlive an owning
  // model object safely.
  TIntf<IModel3D> owning = NewModel3D();
  // A file that cannot be opened gives false, not an exception, and the model stays usable for the
  // GetCount call further down.
  ASSERT_TRUE(owning->OpenFile("/nonexistent/file.b3d") == false);
  TIntf<IModel3D> model(owning.Get());
  // The extra reference has to be taken before owning is reset. After that the model is reached
  // only through the second pointer, which must still find its kernel side.
  owning->AddRef();
  owning.Reset();
  EXPECT_NO_THROW(model->GetCount());
}

TEST_F(ModelIntf, HolesInBodyCoordinatesAndStaleAfterTheNextDrilling) {
  TFurnPanel* panel = AddPanel(Ds.Model(), 200, 200);
  // Moving the panel off the origin makes global and body coordinates differ, so a missing
  // conversion would show. The fastener at (110, 70, 16) minus the panel's (10, 20, 0) gives the
  // expected hole position (100, 50, 16).
  panel->Translate(10, 20, 0);
  // Placed far from the hole so that drilling leaves it untouched. Such a body gives a null list,
  // not an empty one.
  TSphere3D* far = TSphere3D::CreateOwned(Ds.Model());
  far->Translate(1000, 1000, 1000);
  TFastener* f = TFastener::CreateOwned(Ds.Model());
  f->Translate(110, 70, 16);
  THole* hole = f->AddHole();
  // The hole starts on the upper face at z = 16 and runs down into the panel. A depth of 10 leaves
  // 6 of the 16 uncut, which is why the mode is expected to be blind.
  hole->SetDirection({0, 0, -1});
  hole->SetDiameter(8);
  hole->SetDepth(10);
  f->ReCalcGabarits();
  f->SizeChanged();
  Ds.Model()->Build();

  TIntf<IObject3D> p = Item(0), sphere = Item(1);
  EXPECT_FALSE(TIntf<IHole3DList>(Model->GetBodyHoles(p.Get()))); // before any drilling
  Model->DrillHoles();
  TIntf<IHole3DList> holes(Model->GetBodyHoles(p.Get()));
  ASSERT_TRUE(holes);
  ASSERT_EQ(holes->GetCount(), 1);
  TIntf<IHole3D> h(holes->GetHoles(0));
  ExpectVector(h->GetPosition(), {100, 50, 16});
  ExpectVector(h->GetDirection(), {0, 0, -1});
  EXPECT_DOUBLE_EQ(h->GetDiameter(), 8);
  EXPECT_DOUBLE_EQ(h->GetRadius(), 4);
  EXPECT_EQ(h->GetDrillMode(), hdm3Blind);
  EXPECT_THROW(holes->GetHoles(1), EListError);
  EXPECT_FALSE(TIntf<IHole3DList>(Model->GetBodyHoles(sphere.Get())));
  EXPECT_FALSE(TIntf<IHole3DList>(Model->GetBodyHoles(nullptr)));

  // Nothing in the model has moved, yet the second drilling replaces the results of the first. The
  // old list and the hole taken from it both raise, so a host must ask for the holes again after
  // each DrillHoles.
  Model->DrillHoles();
  EXPECT_THROW(holes->GetCount(), E3DError);
  EXPECT_THROW(h->GetDepth(), E3DError);
  TIntf<IHole3DList> fresh(Model->GetBodyHoles(p.Get()));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->GetCount(), 1);

  // A clear frees the bodies, and the drilling that pointed at them goes
  // too: numbering afterwards drills the new model.
  Model->Clear();
  EXPECT_THROW(fresh->GetCount(), E3DError);
  AddPanel(Ds.Model());
  EXPECT_TRUE(Model->ArrangePositions(false));
  // The temporary wrapper from Item(0) lives until the end of the full expression, so the raw
  // pointer stays valid during the call. The new panel has no fastener near it, so even after
  // numbering its hole list is null.
  EXPECT_FALSE(TIntf<IHole3DList>(Model->GetBodyHoles(Item(0).Get())));
}

TEST_F(ModelIntf, ArrangePositionsDrillsFirst) {
  // The panels differ in size, 100 by 100 against 50 by 50, so that they are expected to receive
  // different positions. DrillHoles is deliberately not called before ArrangePositions.
  AddPanel(Ds.Model());
  AddPanel(Ds.Model(), 50, 50);
  Ds.Model()->Build();
  EXPECT_TRUE(Model->ArrangePositions(false));
  EXPECT_FALSE(Item(0)->GetArtPos().empty());
  EXPECT_NE(Item(0)->GetArtPos(), Item(1)->GetArtPos());
  // Written through a wrapper and read from the kernel object, which shows that the setter reaches
  // the object itself and not a copy.
  Item(1)->SetArtPos("77");
  EXPECT_EQ(Ds.Model()->Objects(1)->ArtPos(), "77");
}

TEST_F(ModelIntf, PanelNormalAndTexture) {
  TFurnPanel* turned = AddPanel(Ds.Model());
  // A half turn about X carries the normal (0, 0, 1) to (0, 0, -1), so the reported normal must
  // take the panel's placement into account. The flat panel is the control.
  turned->RotateX(std::numbers::pi);
  TFurnPanel* flat = AddPanel(Ds.Model());
  ExpectVector(As<IPanel3D>(Item(0))->GetPlaneNormal(), {0, 0, -1});
  ExpectVector(As<IPanel3D>(Item(1))->GetPlaneNormal(), {0, 0, 1});
  // Pairs each kernel orientation with the host constant it must map to. The two sets are separate
  // types, so the mapping is checked value by value and not assumed to share numbers.
  struct Case {
    TFurnTextureOrientation kernel;
    uint8_t host;
  } cases[] = {{ftoNone, p3tNone}, {ftoHorizontal, p3tHorizontal}, {ftoVertical, p3tVertical}};
  for (const Case& c : cases) {
    flat->SetTextureOrientation(c.kernel);
    EXPECT_EQ(As<IPanel3D>(Item(1))->GetTextureOrientation(), c.host);
  }
  EXPECT_DOUBLE_EQ(As<IPanel3D>(Item(1))->GetThickness(), 16);
  EXPECT_FALSE(As<IPanel3D>(Item(1))->GetBent());
}

TEST_F(ModelIntf, PanelContourFacingsAreCopies) {
  TFurnPanel* panel = AddPanel(Ds.Model(), 600, 400);
  TFurnButt* butt = panel->Butts()->Add();
  butt->SetMaterial("Кромка 0.4");
  butt->SetThickness(0.4);
  butt->SetWidth(22);
  butt->SetOverhung(2);
  butt->SetSign("K1");
  // Ties the facing to contour element 0, the first of the rectangle's four, so GetElemIndex must
  // report 0.
  butt->SetElemIndex(0);
  panel->Build();
  TIntf<IPanel3D> p = As<IPanel3D>(Item(0));
  TIntf<IPanel3DContour> contour(p->GetContour());
  EXPECT_EQ(contour->GetCount(), 4);
  TIntf<IPanel3DButtList> butts(contour->GetButts());
  ASSERT_EQ(butts->GetCount(), 1);
  TIntf<IPanel3DButtList> same(contour->GetButts());
  // Asking one contour twice gives the very same list object, unlike Model->GetItem, which makes a
  // new wrapper each time.
  EXPECT_EQ(same.Get(), butts.Get());
  TIntf<IPanel3DButt> b(butts->GetButts(0));
  EXPECT_EQ(b->GetElemIndex(), 0);
  EXPECT_TRUE(b->GetIsTape());
  // No cut index was set on the facing above; -1 is what the host then reads.
  EXPECT_EQ(b->GetCutIndex(), -1);
  EXPECT_DOUBLE_EQ(b->GetOverhung(), 2);
  EXPECT_DOUBLE_EQ(b->GetThickness(), 0.4);
  EXPECT_DOUBLE_EQ(b->GetWidth(), 22);
  EXPECT_EQ(b->GetSign(), "K1");
  EXPECT_THROW(butts->GetButts(1), EListError);

  // The edit changes only the object in hand. The next GetButts(0), the kernel facing and a newly
  // fetched contour must all still show the first material.
  b->SetMaterial("X");
  EXPECT_EQ(b->GetMaterial(), "X");
  EXPECT_EQ(TIntf<IPanel3DButt>(butts->GetButts(0))->GetMaterial(), "Кромка 0.4"); // an independent copy
  EXPECT_EQ(butt->Material(), "Кромка 0.4");
  TIntf<IPanel3DContour> second(p->GetContour());
  EXPECT_EQ(TIntf<IPanel3DButt>(TIntf<IPanel3DButtList>(second->GetButts())->GetButts(0))->GetMaterial(), "Кромка 0.4");
  // The copies outlive the model's objects.
  Model->Clear();
  EXPECT_EQ(contour->GetCount(), 4);
  EXPECT_EQ(b->GetSign(), "K1");
}

TEST_F(ModelIntf, PanelCoveringsAndOutlinesOfAPlainPanel) {
  TFurnPanel* panel = AddPanel(Ds.Model(), 300, 200);
  TIntf<IPanel3D> p = As<IPanel3D>(Item(0));
  EXPECT_EQ(TIntf<IPanel3DPlasticList>(p->GetPlasticList())->GetCount(), 0);
  // With no facings or coverings, nothing separates the workpiece from the cropped outline, so the
  // two are compared end point by end point. For the ordered contour only the count is checked, as
  // its starting element is not assumed.
  TIntf<IPanel3DContour> workpiece(p->GetWorkpieceContour()), cropped(p->GetCroppedContour()),
      ordered(p->GetOrderedContour());
  ASSERT_EQ(workpiece->GetCount(), 4);
  ASSERT_EQ(cropped->GetCount(), 4);
  EXPECT_EQ(ordered->GetCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    TIntf<IElem2D> a(workpiece->GetElem(i)), b(cropped->GetElem(i));
    // Guards the AsLine calls below: every side of a rectangle has to be a line, and the test
    // stops here if one is something else.
    ASSERT_EQ(a->GetElemType(), 1);
    TIntf<ILine2D> la(a->AsLine()), lb(b->AsLine());
    EXPECT_NEAR(la->GetPos1().x, lb->GetPos1().x, 1e-9);
    EXPECT_NEAR(la->GetPos1().y, lb->GetPos1().y, 1e-9);
    EXPECT_NEAR(la->GetPos2().x, lb->GetPos2().x, 1e-9);
    EXPECT_NEAR(la->GetPos2().y, lb->GetPos2().y, 1e-9);
  }
  EXPECT_EQ(Ds.Model()->Count(), 1); // the temporary panels are gone

  TFurnPlastic* plastic = panel->Plastics()->Add();
  plastic->SetMaterial("Пластик");
  plastic->SetThickness(0.8);
  plastic->SetSide(fpfBack);
  plastic->SetTextureOrientation(ftoVertical);
  // The list is fetched again after the covering is added; the one read at the top of the test had
  // no entries.
  TIntf<IPanel3DPlasticList> plastics(p->GetPlasticList());
  ASSERT_EQ(plastics->GetCount(), 1);
  TIntf<IPanel3DPlastic> cover(plastics->GetPlastics(0));
  EXPECT_EQ(cover->GetMaterial(), "Пластик");
  EXPECT_DOUBLE_EQ(cover->GetThickness(), 0.8);
  EXPECT_FALSE(cover->GetFrontSide());
  EXPECT_EQ(cover->GetTextureOrientation(), p3tVertical);
  // Changing the kernel covering afterwards must not show in cover, so its values were copied when
  // it was fetched.
  plastic->SetMaterial("changed");
  EXPECT_EQ(cover->GetMaterial(), "Пластик");
}

// ---- Files ----

class ModelFiles : public ::testing::Test {
protected:
  void SetUp() override {
    StartUp();
    Model = NewModel3D();
  }
  // A ".b3d" document with a sphere of UID 40 and a limits box, whose
  // article has a datum mode and whose estimate holds raw bytes.
  static void WriteB3D(const std::string& path, const std::string& estimate) {
    TDesigner3D ds;
    TSphere3D::CreateOwnedID(ds.Model(), 40)->SetName("шар");
    TModelLimits::CreateOwned(ds.Model());
    auto article = TFurnArticle::Create(&ds);
    article->SetName("Тумба");
    article->SetDatumMode(fdmFaceFace);
    // The library manager resolves the path, so the same helper writes either a plain file or a
    // member inside a library.
    GetLibManager().WriteFile(path, [&](TStream& s) {
      TXBS3DFile file(&ds);
      file.WriteHeader();
      article->SaveToXBS(file.ArticleNode());
      // The bytes go in unchecked, so a test can store an estimate that is not XML. An empty
      // string leaves the node without data.
      if (!estimate.empty()) file.EstimateNode()->SetData(estimate.data(), estimate.size());
      file.SaveList(ds.Model(), file.ModelNode());
      file.SaveToStream(s);
    });
  }
  // WriteB3D creates the sphere first and the limits second, hence index 1. The result is null
  // when the model has fewer than two objects or when the second is of another class.
  TModelLimits* Limits() { return dynamic_cast<TModelLimits*>(Model->GetCount() > 1 ? Owned()->Objects(1) : nullptr); }
  // The kernel model behind the host's model (the test looks through it).
  TModel3D* Owned() {
    // The static_cast is valid because Model wraps the kernel model itself; on a wrapper of any
    // other object it would be wrong.
    TIntf<IObject3DOwn> own = Supports<IObject3DOwn>(Model);
    return static_cast<TModel3D*>(own->Object());
  }

  TIntf<IModel3D> Model;
};

TEST_F(ModelFiles, OpensALibraryMemberAndAnXmlFileWithStoredUIDs) {
  const std::string folder = Folder("open");
  const std::string lib = folder + "Кухня.bln";
  // The returned library object is released at once, so it is not held while WriteB3D writes a
  // member into the same file.
  GetLibManager().CreateLibrary(lib).reset();
  // With the C++ escapes resolved, two backslashes separate the library file from the member path,
  // and a single one separates folders inside the library.
  const std::string member = lib + "\\\\Верх\\Тумба.b3d";
  WriteB3D(member, "");
  ASSERT_TRUE(Model->OpenFile(member));
  ASSERT_EQ(Model->GetCount(), 2);
  TIntf<IObject3D> sphere(Model->GetItem(0));
  EXPECT_EQ(sphere->GetUID(), 40);
  EXPECT_EQ(sphere->GetName(), "шар");
  ASSERT_NE(Limits(), nullptr);
  // WriteB3D set this mode on the article, not on the limits, so opening the file must carry it
  // over to the limits object.
  EXPECT_EQ(Limits()->DatumMode(), fdmFaceFace);

  // An uncompressed XML model file.
  {
    TDesigner3D ds;
    TSphere3D::CreateOwnedID(ds.Model(), 12)->SetName("xml");
    FileFormatX3D::TXml3D xml(&ds);
    xml.WriteHeader();
    // Without compression the file is plain text and starts with the UTF-8 byte order mark, which
    // is checked below. The enclosing scope closes the output stream before the file is read.
    xml.SetCompress(false);
    xml.SaveList(ds.Model(), xml.ModelNode());
    TFileStream out(folder + "plain.xml", fmCreate);
    xml.SaveToStream(out);
  }
  ASSERT_EQ(ReadAll(folder + "plain.xml").substr(0, 3), "\xEF\xBB\xBF");
  ASSERT_TRUE(Model->OpenFile(folder + "plain.xml"));
  // Opening a file replaces the former contents: one object, not the two from the library member
  // plus one.
  ASSERT_EQ(Model->GetCount(), 1);
  EXPECT_EQ(TIntf<IObject3D>(Model->GetItem(0))->GetUID(), 12);

  // Neither kind, or no file at all.
  { std::ofstream(folder + "junk.b3d") << "not a model"; }
  EXPECT_FALSE(Model->OpenFile(folder + "junk.b3d"));
  EXPECT_FALSE(Model->OpenFile(folder + "missing.b3d"));
}

TEST_F(ModelFiles, SavedFileIsACompressedXmlDocumentAndRoundTrips) {
  const std::string folder = Folder("save");
  WriteB3D(folder + "in.b3d", "<Estimate><Row>1</Row></Estimate>");
  ASSERT_TRUE(Model->OpenFile(folder + "in.b3d"));
  const std::string saved = folder + "out.xml";
  ASSERT_TRUE(Model->SaveFile(saved));
  // The script expects the four bytes OV80 followed by a zlib stream. Inside, Article, Estimate
  // and Model must come in that order, with other children ignored, and the estimate must be real
  // nested elements, as Estimate/Row is looked up. The model's two children are the sphere and the
  // limits. A failed assert makes Python exit with a non-zero status, which std::system passes on;
  // python3 must be on the path.
  const std::string script = "import sys,zlib,xml.etree.ElementTree as E\n"
                             "d=open(sys.argv[1],'rb').read()\n"
                             "assert d[:4]==b'OV80'\n"
                             "r=E.fromstring(zlib.decompress(d[4:]))\n"
                             "assert r.tag=='Document'\n"
                             "assert [c.tag for c in r if c.tag in ('Article','Estimate','Model')]"
                             "==['Article','Estimate','Model']\n"
                             "assert r.find('Estimate/Row').text=='1'\n"
                             "assert len(r.find('Model'))==2\n";
  { std::ofstream(folder + "check.py") << script; }
  EXPECT_EQ(std::system(("python3 '" + folder + "check.py' '" + saved + "'").c_str()), 0);

  TIntf<IModel3D> back = NewModel3D();
  ASSERT_TRUE(back->OpenFile(saved));
  ASSERT_EQ(back->GetCount(), 2);
  EXPECT_EQ(TIntf<IObject3D>(back->GetItem(0))->GetUID(), 40);
  // Saving the reopened model and running the same check shows that the estimate survives loading
  // as well as saving.
  ASSERT_TRUE(back->SaveFile(folder + "again.xml"));
  EXPECT_EQ(std::system(("python3 '" + folder + "check.py' '" + folder + "again.xml'").c_str()), 0);
}

TEST_F(ModelFiles, EstimateThatIsNotXmlFailsTheSaveAndKeepsTheFile) {
  const std::string folder = Folder("abc");
  // Opening succeeds because the estimate is only carried as bytes at that point. The save has to
  // place it in an XML document, and there "abc" is refused.
  WriteB3D(folder + "in.b3d", "abc");
  ASSERT_TRUE(Model->OpenFile(folder + "in.b3d"));
  const std::string target = folder + "kept.xml";
  { std::ofstream(target, std::ios::binary) << "old bytes"; }
  EXPECT_FALSE(Model->SaveFile(target));
  EXPECT_EQ(ReadAll(target), "old bytes");
  EXPECT_FALSE(Model->SaveFile(folder + "no/such/folder/x.xml"));
}

TEST_F(ModelFiles, ExchangeDocumentWithAndWithoutTheModel) {
  const std::string folder = Folder("falvis");
  WriteB3D(folder + "in.b3d", "");
  ASSERT_TRUE(Model->OpenFile(folder + "in.b3d"));
  // The last argument decides whether the model itself is embedded. Reading back shows the
  // difference: two objects with it, one without.
  ASSERT_TRUE(Model->SaveFalvisFile(folder + "full.falvis", true));
  ASSERT_TRUE(Model->SaveFalvisFile(folder + "scene.falvis", false));
  TMemoryStream stream;
  EXPECT_TRUE(SaveFalvisStream(Model.Get(), stream, false));
  EXPECT_GT(stream.Size(), 4);

  TIntf<IModel3D> full = NewModel3D();
  ASSERT_TRUE(full->OpenFalvisFile(folder + "full.falvis"));
  ASSERT_EQ(full->GetCount(), 2); // the embedded model, limits and all
  EXPECT_EQ(TIntf<IObject3D>(full->GetItem(0))->GetUID(), 40);

  TIntf<IModel3D> scene = NewModel3D();
  ASSERT_TRUE(scene->OpenFalvisFile(folder + "scene.falvis"));
  EXPECT_EQ(scene->GetCount(), 1); // the limits are left out
  { std::ofstream(folder + "junk.falvis") << "OFE2 and nothing else"; }
  // Beginning with OFE2 is not enough for a file to be accepted. A refused or missing file gives
  // false and no exception.
  EXPECT_FALSE(scene->OpenFalvisFile(folder + "junk.falvis"));
  EXPECT_FALSE(scene->OpenFalvisFile(folder + "missing.falvis"));
}

// ---- The pick filter ----

TEST(PickFilter, KindsAdmittedAndObjectsNeverPicked) {
  StartUp();
  TDesigner3D ds;
  TModel3D* model = ds.Model();
  TFurnPanel* panel = TFurnPanel::CreateOwned(model);
  TSphere3D* solid = TSphere3D::CreateOwned(model);
  // A bare TObject3D belongs to none of the filtered kinds, so it is picked even when the filter
  // has no bits set.
  TObject3D* plain = TObject3D::CreateOwned(model);
  TFurnBlock* block = TFurnBlock::CreateOwned(model);
  TObject3D* inBlock = TSphere3D::CreateOwned(block);
  TFurnAsm* assembly = TFurnAsm::CreateOwned(model);
  TFastener* fastener = TFastener::CreateOwned(model);
  TLayer3D* closed = TLayer3D::CreateOwned(model);
  closed->SetSelectable(false);
  TObject3D* hidden = TSphere3D::CreateOwned(closed);
  TLayer3D* open = TLayer3D::CreateOwned(model);
  TObject3D* inOpen = TObject3D::CreateOwned(open);
  TModelLimits* limits = TModelLimits::CreateOwned(model);
  TAuxLine3D* line = TAuxLine3D::CreateOwned(model);
  // Created with a designer but no owner, so it is in no model tree and must not be picked
  // whatever the filter. The smart pointer frees it before ds goes.
  auto loose = TSphere3D::Create(&ds);

  const TSelection3DFilter all = 0x1F, none = 0;
  const TSelection3DFilter panelOnly = SelectionBit(s3dPanel);
  // A panel needs both bits: the panel bit alone or the body bit alone gives null. A plain solid
  // needs only the body bit.
  const TSelection3DFilter panelBody = SelectionBit(s3dPanel) | SelectionBit(s3dBody);
  const TSelection3DFilter bodyOnly = SelectionBit(s3dBody);
  // The picked object need not be the one hit: a sphere inside a block gives the block when blocks
  // are admitted. Null means that nothing is picked, and the text labels a failing case.
  struct Case {
    const char* what;
    TObject3D* hit;
    TSelection3DFilter filter;
    TObject3D* picked;
  } cases[] = {
      {"panel, panels only", panel, panelOnly, nullptr},
      {"panel, panels and bodies", panel, panelBody, panel},
      {"solid, bodies only", solid, bodyOnly, solid},
      {"panel, bodies only", panel, bodyOnly, nullptr},
      {"plain, nothing", plain, none, plain},
      {"block, nothing", block, none, nullptr},
      {"inside block, blocks", inBlock, SelectionBit(s3dBlock), block},
      {"assembly, nothing", assembly, none, nullptr},
      {"assembly, assemblies", assembly, SelectionBit(s3dAssembly), assembly},
      {"fastener, nothing", fastener, none, nullptr},
      {"fastener, furniture", fastener, SelectionBit(s3dFurniture), fastener},
      {"closed layer", hidden, all, nullptr},
      {"open layer", inOpen, all, inOpen},
      {"layer itself", open, all, nullptr},
      {"limits", limits, all, nullptr},
      {"auxiliary line", line, all, nullptr},
      {"outside the model", loose.get(), all, nullptr},
      {"nothing hit", nullptr, all, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilterPickObject(c.hit, c.filter), c.picked) << c.what;
}

} // namespace
} // namespace orv
