/*
 * Checks TParamAnchor, which names a point by object, edge index and point index, adds an offset
 * and can look through a clone. The fixture supplies a built pyramid as the target and a holder
 * object that owns the anchor. Setting the object enters the holder in the target's notification
 * list, and deleting the target empties the anchor. The persistence tests store the anchor alone
 * and inside a whole model, where the reference must follow the identifiers given out on reading.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "PersistTestSupport.h"
#include "kernel/GeomObjects3D.h"
#include "kernel/Kernel3D.Anchors.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.LoadContext.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"

namespace orv {
namespace {

// A dependent object holding one anchor, stored in a child node.
class TAnchorHolder : public TObject3D, public I3DReferenceHolder {
  ORV_OBJECT3D_CLASS(TAnchorHolder)

public:
  // The anchor gets its holder here, and it is this holder that appears in the target's
  // Notifications().
  TParamAnchor Anchor{this};
  void SaveToXBS(TXBSNode* node) const override {
    TObject3D::SaveToXBS(node);
    Anchor.SaveToXBS(node->NodeNew("Anchor"));
  }
  void LoadFromXBS(TXBSNode* node) override {
    TObject3D::LoadFromXBS(node);
    // Without the child node the anchor keeps the state it had before loading.
    if (TXBSNode* a = node->FindNode("Anchor")) Anchor.LoadFromXBS(a);
  }
  // The holder only passes the call on; the anchor itself knows which references it has to
  // translate after a load.
  void RemapReferences(const T3DLoadContext& context) override { Anchor.RemapReferences(context); }

protected:
  explicit TAnchorHolder(const TObject3DInit& init) : TObject3D(init) {}
};
const TObject3DClass TAnchorHolder::ClassInfo{"TAnchorHolder", &TObject3D::ClassInfo,
                                              &TObject3DClass::New<TAnchorHolder>};

void RegisterAnchorClasses() {
  test::RegisterKernelClassesForTests();
  // Being static, the flag lasts for the whole process, so a repeated call does not register the
  // classes twice.
  static std::once_flag once;
  std::call_once(once, [] {
    // Other code in the same test program may have registered the pyramid already, hence the
    // check.
    if (!ClassRegistered(&TPyramid3D::ClassInfo)) TPyramid3D::RegisterClass(2005, "Pyramid");
    TAnchorHolder::RegisterClass(9915, "AnchorHolder");
  });
}

class AnchorTest : public ::testing::Test {
protected:
  void SetUp() override {
    target = TPyramid3D::CreateOwned(ds.Model());
    target->SetWidth(20);
    target->SetHeight(10);
    target->SetDepth(5);
    // Building creates the edges that an anchor refers to by index. The shift of 100 in z that
    // follows separates values in model space from the pyramid's own coordinates.
    target->Build();
    target->Translate(0, 0, 100);
    holder = TAnchorHolder::CreateOwned(ds.Model());
  }
  TDesigner3D ds;
  TPyramid3D* target = nullptr;
  TAnchorHolder* holder = nullptr;
};

TEST_F(AnchorTest, MiddleOfAnEdgePlusTheOffset) {
  TParamAnchor& a = holder->Anchor;
  EXPECT_FALSE(a.Valid());
  EXPECT_EQ(a.Edge(), nullptr);
  a.SetObj(target);
  a.SetEdgeIndex(0);
  a.SetPointIndex(TParamAnchor::MiddlePoint);
  a.SetMove({1, 2, 3});
  // Edge 0 runs from (-10, -5, 0) to (10, -5, 0).
  EXPECT_TRUE(a.Valid());
  EXPECT_EQ(a.Edge(), nullptr) << "the middle is no point of the edge";
  // The middle (0, -5, 0) is moved by the target's placement to (0, -5, 100), and the offset (1,
  // 2, 3) gives (1, -3, 103).
  EXPECT_TRUE(SameVector(a.Value(), {1, -3, 103}));
  a.SetPointIndex(1);
  EXPECT_EQ(a.Edge(), target->EdgeList()->Edges(0));
  EXPECT_TRUE(SameVector(a.Value(), {11, -3, 103}));
  // Out of range on both sides.
  for (auto [edge, point] : {std::pair{8, 0}, {-1, 0}, {0, 2}, {0, -1}, {0, -3}}) {
    // The pyramid has edges 0 to 7 and a line has points 0 and 1. MiddlePoint is -2, so -1 and -3
    // test both of its neighbours.
    a.SetEdgeIndex(edge);
    a.SetPointIndex(point);
    EXPECT_FALSE(a.Valid()) << edge << " " << point;
    EXPECT_EQ(a.Edge(), nullptr);
  }
  a.SetEdgeIndex(7);
  a.SetPointIndex(1);
  EXPECT_TRUE(a.Valid());
}

TEST_F(AnchorTest, ThroughACloneAtTheClonesPlacement) {
  T3DObjectClone* clone = T3DObjectClone::CreateOwned(ds.Model());
  clone->SetOriginal(target);
  clone->Translate(50, 0, 0);
  TParamAnchor& a = holder->Anchor;
  a.SetObj(target);
  a.SetClone(clone);
  a.SetEdgeIndex(0);
  a.SetPointIndex(0);
  EXPECT_EQ(a.Clone(), clone);
  // The clone's placement replaces that of the original: (-10, -5, 0) shifted by 50 in x gives
  // (40, -5, 0), without the target's 100 in z.
  EXPECT_TRUE(SameVector(a.Value(), {40, -5, 0}));
}

TEST_F(AnchorTest, NotificationsFollowTheObjectAndDeletionInvalidates) {
  TParamAnchor& a = holder->Anchor;
  a.SetObj(target);
  a.SetEdgeIndex(0);
  a.SetPointIndex(0);
  ASSERT_NE(target->Notifications(), nullptr);
  EXPECT_TRUE(target->Notifications()->Contains(holder));

  TPyramid3D* other = TPyramid3D::CreateOwned(ds.Model());
  a.SetObj(other);
  // Once its last holder has gone the list may be null or just lack the holder; both pass.
  EXPECT_FALSE(target->Notifications() && target->Notifications()->Contains(holder));
  EXPECT_TRUE(other->Notifications()->Contains(holder));
  a.Clear();
  EXPECT_FALSE(other->Notifications()->Contains(holder));
  EXPECT_EQ(a.EdgeIndex(), -1);

  other->Build();
  a.SetObj(other);
  a.SetEdgeIndex(0);
  a.SetPointIndex(0);
  // The anchor must be valid first, or the check after the deletion would prove nothing.
  EXPECT_TRUE(a.Valid());
  delete other;
  EXPECT_FALSE(a.Valid());
  EXPECT_EQ(a.Obj(), nullptr);
}

TEST_F(AnchorTest, AssignKeepsTheOwnCloneAndPlacesTheValue) {
  TAnchorHolder* second = TAnchorHolder::CreateOwned(ds.Model());
  TParamAnchor& src = holder->Anchor;
  src.SetObj(target);
  src.SetEdgeIndex(0);
  src.SetPointIndex(0);
  src.SetMove({1, 0, 0});
  T3DObjectClone* clone = T3DObjectClone::CreateOwned(ds.Model());
  clone->SetOriginal(target);
  second->Anchor.SetClone(clone);
  const TVector3d pos{7, 8, 9};
  second->Anchor.Assign(src, pos);
  EXPECT_EQ(second->Anchor.Obj(), target);
  EXPECT_EQ(second->Anchor.Clone(), clone);
  EXPECT_TRUE(target->Notifications()->Contains(second));
  // The result is (7, 8, 9) - (1, 0, 0) = (6, 8, 9). The source itself yields (-9, -5, 100), so
  // the value comes from the position passed in and not from the edge.
  EXPECT_TRUE(SameVector(second->Anchor.Value(), pos - TVector3d{1, 0, 0}));
}

TEST_F(AnchorTest, KeysAndDefaults) {
  TParamAnchor& a = holder->Anchor;
  a.SetObj(target);
  a.SetEdgeIndex(0);
  a.SetPointIndex(0);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Anchor");
  a.SaveToXBS(node);
  // Zero indexes and an absent clone are left out of XBS, while Dx is written even when it is 0.
  EXPECT_EQ(node->FindNode("Edge"), nullptr);
  EXPECT_EQ(node->FindNode("Point"), nullptr);
  EXPECT_EQ(node->FindNode("Clone"), nullptr);
  EXPECT_EQ(node->ReadInteger("Obj", 0), target->UID());
  EXPECT_NE(node->FindNode("Dx"), nullptr);
  TAnchorHolder* other = TAnchorHolder::CreateOwned(ds.Model());
  // The 5s show that missing keys are read as 0 and do not keep the earlier indexes.
  other->Anchor.SetEdgeIndex(5);
  other->Anchor.SetPointIndex(5);
  other->Anchor.LoadFromXBS(node);
  EXPECT_EQ(other->Anchor.EdgeIndex(), 0);
  EXPECT_EQ(other->Anchor.PointIndex(), 0);
  EXPECT_EQ(other->Anchor.Obj(), target) << "the owner's generator resolves it";
  EXPECT_FALSE(target->Notifications()->Contains(other)) << "reading registers nothing";

  TNativeXml xml;
  xml.SetWriteOnDefault(false);
  a.SetPointIndex(TParamAnchor::MiddlePoint);
  a.SetMove({0, 2.5, 0});
  a.SaveToXml(xml.Root());
  EXPECT_FALSE(xml.Root().NodeByName("Edge"));
  // With default writing switched off, a zero offset is left out of the XML, unlike in XBS.
  EXPECT_FALSE(xml.Root().NodeByName("Dx"));
  EXPECT_EQ(xml.Root().ReadInteger("Point", 0), -2);
  other->Anchor.LoadFromXml(xml.Root());
  EXPECT_EQ(other->Anchor.PointIndex(), -2);
  EXPECT_TRUE(SameVector(other->Anchor.Move(), {0, 2.5, 0}));
}

TEST(AnchorPersistence, ARereadAnchorFollowsFreshIdentifiers) {
  RegisterAnchorClasses();
  TDesigner3D source;
  TPyramid3D* target = TPyramid3D::CreateOwned(source.Model());
  target->SetWidth(2);
  target->SetHeight(2);
  target->SetDepth(2);
  TAnchorHolder* holder = TAnchorHolder::CreateOwned(source.Model());
  holder->Anchor.SetObj(target);
  holder->Anchor.SetEdgeIndex(4);
  holder->Anchor.SetPointIndex(1);
  TXBS3D doc(&source);
  doc.SaveModel(source.Model());

  TDesigner3D dest;
  // Objects that take the stored identifiers in the reading designer.
  for (int i = 0; i < 5; ++i)
    TPyramid3D::CreateOwned(dest.Model());
  TXBS3D reader(&dest);
  reader.SetDataString(doc.DataString());
  reader.LoadModel(dest.Model());
  // Loading replaces the five pyramids already there, leaving the stored target and holder in the
  // order they were created.
  ASSERT_EQ(dest.Model()->Count(), 2);
  auto* readTarget = dynamic_cast<TPyramid3D*>(dest.Model()->Objects(0));
  auto* readHolder = dynamic_cast<TAnchorHolder*>(dest.Model()->Objects(1));
  ASSERT_NE(readTarget, nullptr);
  ASSERT_NE(readHolder, nullptr);
  EXPECT_EQ(readHolder->Anchor.Obj(), readTarget);
  // A loaded pyramid has no edges until it is built, and the anchor needs edge 4.
  readTarget->Build();
  EXPECT_TRUE(readHolder->Anchor.Valid());
  // Edge 4 runs from the base to the apex, so its point 1 is (0, 0, 2) for a depth of 2.
  EXPECT_TRUE(SameVector(readHolder->Anchor.Value(), {0, 0, 2}));
}

} // namespace
} // namespace orv
