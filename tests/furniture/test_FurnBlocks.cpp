/*
 * Tests furniture blocks that open and close, such as doors and drawers, and how they and
 * parametric blocks are stored. Blocks are built in one designer, written to XBS or XML and read
 * into a second one, so nothing read back can come from the source. Animation runs on a fake
 * clock: a test sets the current tick, starts a movement with AnimateTo and then passes later
 * ticks to Animate. Opening changes the block's own placement, so expected points are taken while
 * the block is still closed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../kernel/KernelTestObjects.h"
#include "formats/NativeXml.Objects.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnBlocks.h"
#include "kernel/Kernel3D.Registry.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "kernel/Xml3D.h"
#include "platform/Classes.h"
#include "platform/TickCount.h"

namespace orv {
namespace {

using test::TTestBox;

// The time every fixture test sees. It keeps its value from one test to the next, so a test whose
// result depends on the start time sets it before calling AnimateTo.
uint32_t FakeNow = 0;
uint32_t FakeTick() {
  return FakeNow;
}

void ExpectNear(const TVector3d& actual, const TVector3d& expected, double tolerance = 1e-6) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Holds the source designer, the reading designer and the fake clock, all made anew for each test.
class FurnBlocksTest : public ::testing::Test {
protected:
  // A block of class T whose box is min..max, filled by one solid box.
  template <class T> T* AddBlock(const TVector3d& min, const TVector3d& max, T3DObjectList* owner = nullptr) {
    T* block = T::CreateOwned(owner ? owner : ds.Model());
    test::AddBoxBody(block, min, max);
    return block;
  }

  // The model through an XBS document of the given version and back into
  // the second designer.
  void XbsRoundTrip(int32_t version = 8) {
    TXBS3D doc(&ds);
    doc.SaveModel(ds.Model());
    const std::string bytes = doc.DataString();
    TXBS3D reader(&ds2);
    // Only the reader is told the version. The bytes are the same for each version, so any
    // difference in the result comes from how the reader treats missing keys.
    reader.SetVersion(version);
    reader.SetDataString(bytes);
    // Loading replaces what the second model held, so tests call Read again after each trip and
    // find the new objects from index 0.
    reader.LoadModel(ds2.Model());
  }
  void XmlRoundTrip() {
    TXml3D doc(&ds);
    doc.SaveModel(ds.Model());
    TMemoryStream out;
    doc.SaveToStream(out);
    LoadXml(std::string(out.Bytes().begin(), out.Bytes().end()));
  }
  void LoadXml(const std::string& bytes) {
    TXml3D reader(&ds2);
    TReadOnlyMemoryStream in(bytes.data(), bytes.size());
    reader.LoadFromStream(in);
    reader.LoadModel(ds2.Model());
  }
  template <class T> T* Read(int index = 0) {
    TObject3D* obj = ds2.Model()->Objects(index);
    // A non-fatal check, because the fatal assertions of the test library work only in functions
    // that return void.
    EXPECT_EQ(obj->ClassType(), &T::ClassInfo);
    return static_cast<T*>(obj);
  }

  // Declared before the designers, so it is installed first and removed last, and the blocks never
  // see the system clock during their lifetime.
  TTickSourceScope clock{&FakeTick};
  TDesigner3D ds;
  TDesigner3D ds2;
};

// Runs without the fixture, so the system clock is in force before the inner scope begins and has
// to be back after it.
TEST(TickCount, InstalledSourceIsReadUntilItsScopeEnds) {
  FakeNow = 123;
  const uint32_t before = GetTickCount();
  {
    TTickSourceScope scope(&FakeTick);
    EXPECT_EQ(GetTickCount(), 123u);
    FakeNow = 0xFFFFFFFFu;
    // From the highest 32-bit value to 5 takes one tick to reach 0 and five more, so 6. The later
    // time is the first argument.
    EXPECT_EQ(TickDifference(5, GetTickCount()), 6u) << "across the wrap";
  }
  EXPECT_LT(TickDifference(GetTickCount(), before), 60000u) << "the system clock again";
  // SetTickSource returns the source it replaces, which shows that the scope had put the system
  // clock back.
  EXPECT_EQ(SetTickSource(nullptr), &SystemTickCount);
}

TEST_F(FurnBlocksTest, RegistryWritesBlocksAs1005AndReadsEveryBlockTag) {
  EXPECT_EQ(GetRegisteredID(&TFurnBlock::ClassInfo), 1005);
  EXPECT_EQ(GetRegisteredXml(&TFurnBlock::ClassInfo), "Block");
  // Several numbers and names lead to the same class when reading, while writing uses a single
  // number per class: plain blocks always go out as 1005, whichever tag they were read from.
  struct {
    int32_t id;
    const char* xml;
    T3DObjectClass cls;
  } rows[] = {
      {1005, "Block", &TFurnBlock::ClassInfo}, {4003, "Block", &TFurnBlock::ClassInfo},
      {20000, "SM", &TFurnBlock::ClassInfo},   {20001, "SR", &TFurnBlock::ClassInfo},
      {20003, "SG", &TFurnBlock::ClassInfo},   {4001, "Assembly", &TFurnAsm::ClassInfo},
      {4004, "AsmKit", &TAsmKit::ClassInfo},   {7004, "ParamBlock", &TParamBlock3D::ClassInfo},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Find3DClass(row.id), row.cls) << row.id;
    EXPECT_EQ(Find3DClass(std::string(row.xml)), row.cls) << row.xml;
    // A stored object of each tag reads as its class.
    TXBS3D doc(&ds2);
    TXBSNode* node = doc.NodeNew("Obj");
    node->WriteInteger("Type", row.id);
    EXPECT_EQ(doc.LoadObj(node, ds2.Model())->ClassType(), row.cls) << row.id;
  }
  EXPECT_EQ(GetRegisteredID(&TFurnAsm::ClassInfo), 4001);
  EXPECT_EQ(GetRegisteredID(&TAsmKit::ClassInfo), 4004);
  EXPECT_EQ(GetRegisteredID(&TParamBlock3D::ClassInfo), 7004);
  // The common base has no tag of its own and is stored only through its derived classes.
  EXPECT_FALSE(ClassRegistered(&TAnimBlock3D::ClassInfo));
}

TEST_F(FurnBlocksTest, DrawerSlidesOutAlongItsOwnAxisInElapsedTicks) {
  TFurnBlock* drawer = AddBlock<TFurnBlock>({0, 0, 0}, {400, 200, 500});
  drawer->RotateY(std::numbers::pi / 2); // its own Z is not the model's
  drawer->SetPosition({10, 20, 30});
  drawer->SetAnimType(fatBox);
  TFurnAnimation* anim = drawer->Animation();
  ExpectNear(anim->AxisStart(), {200, 100, 500});
  // A drawer travels three quarters of its depth: 0.75 * 500 = 375, so the axis runs from Z = 500
  // to 875 through the middle of the front's width and height.
  ExpectNear(anim->AxisEnd(), {200, 100, 875});
  // The point that the block's origin should reach at 0.4 of the way, 0.4 * 375 = 150. It must be
  // computed now, since moving the block changes what ObjectToGlobal returns.
  const TVector3d origin = drawer->ObjectToGlobal({0, 0, 150});

  // AnimateTo takes its starting time from the clock, so the tick has to be set first.
  FakeNow = 5000;
  drawer->AnimateTo(0.4);
  EXPECT_TRUE(drawer->Animated());
  EXPECT_EQ(anim->LastAnimTime(), 5000u);
  // 400 ticks at one full opening per 1000 give 0.4, which is exactly the target, so the movement
  // ends here.
  drawer->Animate(5400);
  EXPECT_NEAR(anim->AnimPos(), 0.4, 1e-9);
  EXPECT_FALSE(drawer->Animated());
  ExpectNear(drawer->ObjectToGlobal({0, 0, 0}), origin); // moved by (0, 0, 150) of its own

  // Only 0.0005 away from the target, which is too little to start a movement. The target is still
  // noted, but the position is not pulled onto it.
  anim->SetAnimPos(0.4005);
  drawer->AnimateTo(0.4);
  EXPECT_FALSE(drawer->Animated());
  EXPECT_NEAR(anim->DestAnimPos(), 0.4, 1e-9);
  EXPECT_NEAR(anim->AnimPos(), 0.4005, 1e-9);
}

TEST_F(FurnBlocksTest, FullOpeningTakesOneSecondAcrossTheWrapOfTheTick) {
  TFurnBlock* drawer = AddBlock<TFurnBlock>({0, 0, 0}, {400, 200, 500});
  drawer->SetAnimType(fatBox);
  TFurnAnimation* anim = drawer->Animation();
  FakeNow = 0xFFFFFF00u; // 256 ms before the counter wraps
  drawer->AnimateTo(1);
  // The sum wraps past zero to 494, yet the elapsed time is still 750 ticks and the position 0.75.
  // The cast is there because the tick is passed as a signed number.
  drawer->Animate(static_cast<int32_t>(0xFFFFFF00u + 750u));
  EXPECT_NEAR(anim->AnimPos(), 0.75, 1e-9);
  EXPECT_TRUE(drawer->Animated());
  // 1500 ticks after the start would carry the position to 1.5; it stops at 1 and the movement
  // ends.
  drawer->Animate(static_cast<int32_t>(0xFFFFFF00u + 1500u)); // capped at the target
  EXPECT_DOUBLE_EQ(anim->AnimPos(), 1);
  EXPECT_FALSE(drawer->Animated());
  ExpectNear(drawer->Position(), {0, 0, 375});

  // Back down, floored at the target.
  FakeNow = 100;
  drawer->AnimateTo(0);
  // 4900 ticks are far more than the one second needed, so the position would fall well below 0
  // without the floor.
  drawer->Animate(5000);
  EXPECT_DOUBLE_EQ(anim->AnimPos(), 0);
  ExpectNear(drawer->Position(), {0, 0, 0});
  EXPECT_FALSE(anim->OrigTransformAssigned()) << "closed again: nothing saved";

  // The same small tolerance applies at the open end.
  anim->SetAnimPos(0.9995);
  drawer->AnimateTo(1);
  EXPECT_FALSE(drawer->Animated());
}

TEST_F(FurnBlocksTest, ToggleClosesFromHalfOpenAndOpensBelow) {
  TFurnBlock* door = AddBlock<TFurnBlock>({0, 0, 0}, {600, 400, 20});
  door->SetAnimType(fatDoorLeft);
  struct {
    double pos;
    // From 0.5 upwards a toggle closes and below that it opens; 0.5 and 0.49 mark the border.
    double target;
  } cases[] = {{0.7, 0}, {0.5, 0}, {0.49, 1}, {0.2, 1}, {0, 1}, {1, 0}};
  for (const auto& c : cases) {
    // Sets the position directly before each toggle, so the movement started by the previous case
    // has no influence.
    door->Animation()->SetAnimPos(c.pos);
    door->ToggleAnimatePos();
    EXPECT_EQ(door->Animation()->DestAnimPos(), c.target) << c.pos;
    EXPECT_TRUE(door->Animated()) << c.pos;
  }
}

TEST_F(FurnBlocksTest, DoorsTurnSeventyFiveDegreesAboutTheirHingeLine) {
  // The cabinet is turned, so the hinge line's direction in the block
  // differs from the one in the model.
  TFurnAsm* cabinet = TFurnAsm::CreateOwned(ds.Model());
  cabinet->RotateZ(std::numbers::pi / 2);
  cabinet->SetPosition({100, 0, 0});
  TFurnBlock* door = AddBlock<TFurnBlock>({0, 0, 0}, {600, 400, 20}, cabinet);
  door->SetPosition({0, 50, 0});
  door->RotateX(0.3); // and so is the door in the cabinet
  door->SetAnimType(fatDoorLeft);
  TFurnAnimation* anim = door->Animation();
  // The hinge ends and a far corner are noted in model coordinates while the door is closed. Once
  // it is open, the hinge ends must not have moved.
  const TVector3d hingeTop = door->ObjectToGlobal(anim->AxisStart());
  const TVector3d hingeBottom = door->ObjectToGlobal(anim->AxisEnd());
  const TVector3d corner = door->ObjectToGlobal({600, 0, 0});
  anim->SetAnimPos(1);

  ExpectNear(door->ObjectToGlobal(anim->AxisStart()), hingeTop);
  ExpectNear(door->ObjectToGlobal(anim->AxisEnd()), hingeBottom);
  // The expected corner is found independently of the animation: take it relative to the hinge,
  // turn it by 75 degrees about the direction from axis start to axis end, and add the hinge back.
  TVector3d expected = corner - hingeBottom;
  RotateVector(expected, VectorNormalize(hingeBottom - hingeTop), 75 * std::numbers::pi / 180);
  ExpectNear(door->ObjectToGlobal({600, 0, 0}), hingeBottom + expected);

  // A door axis of zero length turns about (0, 1, 0) of the block.
  anim->SetAnimPos(0);
  anim->SetAxisStart({5, 0, 0});
  anim->SetAxisEnd({5, 0, 0});
  const TVector3d pivot = door->ObjectToGlobal({5, 0, 0});
  const TVector3d up = door->NObjectToGlobal({0, 1, 0});
  // Half open is half of 75 degrees, hence 37.5.
  anim->SetAnimPos(0.5);
  expected = corner - pivot;
  RotateVector(expected, up, 37.5 * std::numbers::pi / 180);
  ExpectNear(door->ObjectToGlobal({600, 0, 0}), pivot + expected);
}

TEST_F(FurnBlocksTest, DefaultAxesFollowTheBoxWithTheFrontAtMinimumZ) {
  TFurnBlock* block = AddBlock<TFurnBlock>({0, 0, 0}, {600, 400, 20});
  // Expected axes for a box of 600 by 400 by 20. Sliding doors move three quarters of the width,
  // so the left one runs from 0 to 450 and the right one from 600 to 150. The drawer type moves
  // three quarters of the depth, from 20 to 35.
  struct {
    TFalvisAnimType type;
    TVector3d start, end;
  } cases[] = {
      {fatDoorLeft, {0, 400, 0}, {0, 0, 0}},        {fatDoorRight, {600, 0, 0}, {600, 400, 0}},
      {fatDoorFlap, {0, 0, 0}, {600, 0, 0}},        {fatDoorLift, {600, 400, 0}, {0, 400, 0}},
      {fatSDoorLeft, {0, 200, 10}, {450, 200, 10}}, {fatSDoorRight, {600, 200, 10}, {150, 200, 10}},
      {fatBox, {300, 200, 20}, {300, 200, 35}},
  };
  for (const auto& c : cases) {
    // One block passes through all the types, so each change of type must compute the axis anew
    // and not keep the last one.
    block->SetAnimType(c.type);
    SCOPED_TRACE(c.type);
    ExpectNear(block->Animation()->AxisStart(), c.start);
    ExpectNear(block->Animation()->AxisEnd(), c.end);
    EXPECT_TRUE(block->HasAnimation());
  }
  // Invert swaps the ends; Transform takes both through a matrix.
  TFurnAnimation* anim = block->Animation();
  anim->Invert();
  ExpectNear(anim->AxisStart(), {300, 200, 35});
  ExpectNear(anim->AxisEnd(), {300, 200, 20});
  anim->Transform(CreateTranslationMatrix(1, 2, 3));
  ExpectNear(anim->AxisStart(), {301, 202, 38});
  ExpectNear(anim->AxisEnd(), {301, 202, 23});
  // Undoes the swap and the shift, which brings the start back to (300, 200, 20), the value the
  // next check expects to be kept.
  anim->Invert();
  anim->Transform(CreateTranslationMatrix(-1, -2, -3));

  // Types that only mark the block keep the axis and do not move it.
  block->SetAnimType(fatFurnHandle);
  ExpectNear(block->Animation()->AxisStart(), {300, 200, 20});
  EXPECT_FALSE(block->HasAnimation());
  // Even fully open, a block of such a type stays where it is, because there is no movement to
  // apply.
  block->Animation()->SetAnimPos(1);
  ExpectNear(block->Position(), {0, 0, 0});
}

TEST_F(FurnBlocksTest, SavingWritesTheClosedPlacementAndLeavesTheDoorClosed) {
  TFurnBlock* door = AddBlock<TFurnBlock>({0, 0, 0}, {600, 400, 20});
  door->SetPosition({7, 8, 9});
  door->SetAnimType(fatDoorRight);
  door->Animation()->SetAnimPos(0.6);
  // Makes sure the door has really left its place; otherwise the checks after saving would pass
  // without proving anything.
  ASSERT_GT(VectorDistance(door->Position(), {7, 8, 9}), 1);

  XbsRoundTrip();
  // Saving closes the door in the source model as well. Code that saves while a door is open will
  // find it closed afterwards.
  EXPECT_EQ(door->Animation()->AnimPos(), 0);
  EXPECT_EQ(door->Animation()->DestAnimPos(), 0);
  ExpectNear(door->Position(), {7, 8, 9});
  EXPECT_TRUE(door->Animation()->OrigTransformAssigned()) << "the closed placement stays remembered";
  TFurnBlock* read = Read<TFurnBlock>();
  ExpectNear(read->Position(), {7, 8, 9});
  // A real part of 1 means a quaternion without rotation, so the stored placement has none of the
  // door's opening turn.
  EXPECT_NEAR(read->Rotation().RealPart, 1, 1e-12);
  EXPECT_EQ(read->AnimType(), fatDoorRight);
  ExpectNear(read->Animation()->AxisStart(), {600, 0, 0});
  ExpectNear(read->Animation()->AxisEnd(), {600, 400, 0});
  EXPECT_EQ(read->Animation()->AnimPos(), 0);

  // The same through the XML form.
  door->Animation()->SetAnimPos(0.6);
  XmlRoundTrip();
  EXPECT_EQ(door->Animation()->AnimPos(), 0);
  TFurnBlock* xmlRead = Read<TFurnBlock>();
  ExpectNear(xmlRead->Position(), {7, 8, 9});
  EXPECT_EQ(xmlRead->AnimType(), fatDoorRight);
  ExpectNear(xmlRead->Animation()->AxisEnd(), {600, 400, 0});
}

TEST_F(FurnBlocksTest, MovingAndChangingTheTypeCloseTheBlock) {
  TFurnBlock* door = AddBlock<TFurnBlock>({0, 0, 0}, {600, 400, 20});
  door->SetAnimType(fatDoorLeft);
  door->Animation()->SetAnimPos(0.6);
  // Announcing a move closes the block first, so the move works on the closed placement and not on
  // a half-open one.
  door->Transforming();
  EXPECT_EQ(door->Animation()->AnimPos(), 0);
  ExpectNear(door->Position(), {0, 0, 0});
  EXPECT_NEAR(door->Rotation().RealPart, 1, 1e-12);

  // The type it already has: nothing changes, not even a custom axis.
  door->Animation()->SetAxisEnd({1, 2, 3});
  door->Animation()->SetAnimPos(0.6);
  // Kept for comparison: choosing the same type again must leave the door exactly where it stands
  // open.
  const TTransformation open = door->Transformation();
  door->SetAnimType(fatDoorLeft);
  ExpectNear(door->Animation()->AxisEnd(), {1, 2, 3});
  EXPECT_DOUBLE_EQ(door->Animation()->AnimPos(), 0.6);
  ExpectNear(door->Position(), open.Position);

  // fatNone frees the animation and puts the door back.
  FakeNow = 0;
  // Starts a movement that is still running when the type is removed, so the block must also stop
  // being animated.
  door->AnimateTo(1);
  door->SetAnimType(fatNone);
  EXPECT_EQ(door->ExistingAnimation(), nullptr);
  EXPECT_EQ(door->AnimType(), fatNone);
  EXPECT_FALSE(door->Animated());
  ExpectNear(door->Position(), {0, 0, 0});
  EXPECT_NEAR(door->Rotation().RealPart, 1, 1e-12);
  EXPECT_TRUE(door->HasDefaultTransform());
}

TEST_F(FurnBlocksTest, FindAnimationAnswersTheOutermostAnimatedBlock) {
  TFurnAsm* outer = TFurnAsm::CreateOwned(ds.Model());
  TFurnBlock* middle = TFurnBlock::CreateOwned(outer);
  TFurnBlock* inner = TFurnBlock::CreateOwned(middle);
  TTestBox* box = TTestBox::CreateOwned(inner);
  EXPECT_EQ(TAnimBlock3D::FindAnimation(box), nullptr);
  inner->SetAnimType(fatDoorLeft);
  // The search climbs from the object through its owners. With only the inner block animated, that
  // one is the answer; once the outermost has an animation too, it wins.
  EXPECT_EQ(TAnimBlock3D::FindAnimation(box), inner);
  outer->SetAnimType(fatBox);
  EXPECT_EQ(TAnimBlock3D::FindAnimation(box), outer);
  EXPECT_EQ(TAnimBlock3D::FindAnimation(inner), outer);

  inner->Animation()->SetAnimPos(0.5);
  outer->Animation()->SetAnimPos(0.5);
  TAnimBlock3D::ResetAnimationRecursive(outer);
  EXPECT_EQ(inner->Animation()->AnimPos(), 0);
  EXPECT_EQ(outer->Animation()->AnimPos(), 0);
  // ExistingAnimation only looks, while Animation creates the object on demand. The recursion
  // passes through this block and must not create one on the way.
  EXPECT_EQ(middle->ExistingAnimation(), nullptr) << "a block without animation gets none";
  ExpectNear(outer->Position(), {0, 0, 0});
}

TEST_F(FurnBlocksTest, BlocksWithoutAnimReadAsCustomOnlyFromOlderDocuments) {
  TFurnBlock* plain = AddBlock<TFurnBlock>({0, 0, 0}, {10, 10, 10});
  TFurnBlock* door = AddBlock<TFurnBlock>({0, 0, 0}, {10, 10, 10});
  door->SetAnimType(fatDoorFlap);
  {
    // Read as version 7, a block without the key gets the custom type. The block that does have
    // the key keeps its type in both versions.
    XbsRoundTrip(7);
    EXPECT_EQ(Read<TFurnBlock>(0)->AnimType(), fatCustom);
    // The custom type alone gives the block an animation object but no movement.
    EXPECT_FALSE(Read<TFurnBlock>(0)->HasAnimation());
    EXPECT_EQ(Read<TFurnBlock>(1)->AnimType(), fatDoorFlap);
  }
  XbsRoundTrip(8);
  EXPECT_EQ(Read<TFurnBlock>(0)->ExistingAnimation(), nullptr);
  EXPECT_EQ(Read<TFurnBlock>(1)->AnimType(), fatDoorFlap);
  EXPECT_EQ(plain->ExistingAnimation(), nullptr);

  // An XML block without "Anim" has no animation, as XML files always had.
  LoadXml("<root><Model><Obj><Type>Block</Type><Name>old</Name></Obj></Model></root>");
  TFurnBlock* old = Read<TFurnBlock>();
  EXPECT_EQ(old->Name(), "old");
  EXPECT_EQ(old->ExistingAnimation(), nullptr);
  EXPECT_EQ(old->DatumMode(), fdmNone);
}

TEST_F(FurnBlocksTest, XbsKeysAreWrittenOnlyWhenTheyDifferFromTheirDefaults) {
  TFurnBlock* block = AddBlock<TFurnBlock>({0, 0, 0}, {10, 10, 10});
  TXBSDoc doc;
  // A block that never had an animation writes no key for it, which is how the reader can tell it
  // from a block with an animation of type none.
  block->SaveToXBS(doc.NodeNew("Obj"));
  EXPECT_EQ(doc.Nodes(0)->FindNode("Anim"), nullptr);
  EXPECT_EQ(doc.Nodes(0)->FindNode("DatumMode"), nullptr);

  block->SetDatumMode(fdmFaceEdge);
  // The call creates the animation object, so the node is written. Its type is left out as the
  // default, but the axis is still stored.
  block->Animation(); // fatNone, but there
  block->SaveToXBS(doc.NodeNew("Obj"));
  const TXBSNode* anim = doc.Nodes(1)->FindNode("Anim");
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->FindNode("AnimType"), nullptr);
  ASSERT_NE(anim->FindNode("AxisStart"), nullptr);
  EXPECT_EQ(doc.Nodes(1)->ReadInteger("DatumMode"), fdmFaceEdge);

  // A stored value outside the enumerations reads as its first value.
  TXBSNode* bad = doc.NodeNew("Obj");
  // Neither 77 nor -3 names a value of its enumeration, so both fall back to the first one instead
  // of being cast blindly.
  bad->WriteInteger("DatumMode", 77);
  bad->NodeNew("Anim")->WriteInteger("AnimType", -3);
  TFurnBlock* read = TFurnBlock::CreateOwned(ds2.Model());
  read->LoadFromXBS(bad);
  EXPECT_EQ(read->DatumMode(), fdmNone);
  EXPECT_FALSE(read->IsFastener());
  EXPECT_EQ(read->AnimType(), fatNone);
  // The node was present, so the animation object exists even though its type fell back to none.
  ASSERT_NE(read->ExistingAnimation(), nullptr);
}

// The parameters of a generator: values of every kind, binary data and a
// nested node.
void FillParams(TXBSNode* params) {
  params->WriteString("Name", "Шкаф");
  params->WriteInteger("Count", -7);
  // One third has no exact finite form in decimal or binary, so any rounding on the way through
  // text would show.
  params->WriteFloat("Width", 1.0 / 3);
  params->WriteBool("Flag", true);
  params->WriteDateTime("When", 46000.25);
  // Zero, 255 and 128 are bytes that text handling tends to cut off or change.
  const uint8_t data[] = {0, 1, 2, 255, 128};
  params->WriteData("Blob", data, sizeof data);
  // A nested node with an unnamed child holding an empty text, so structure has to be kept where
  // there is hardly any content.
  params->NodeNew("Nested")->NodeNew()->SetAsString("");
}

TEST_F(FurnBlocksTest, ParametricBlockKeepsItsParametersBitForBit) {
  TParamBlock3D* block = AddBlock<TParamBlock3D>({0, 0, 0}, {10, 10, 10});
  block->SetModelMaker("Generator");
  block->SetBlockKind(pbkDoor);
  block->SetDatumMode(fdmFace);
  block->SetAnimType(fatDoorRight);
  FillParams(block->Params());
  EXPECT_EQ(block->Params()->Name(), "Params");
  // The node as a document of its own, with a name table of its names only.
  auto bytes = [](const TXBSNode* node) { return node->TXBSNode::DataString(); };
  // Taken before the trip and compared as bytes afterwards, which covers names, types, order and
  // values in one check.
  const std::string params = bytes(block->Params());

  XbsRoundTrip();
  TParamBlock3D* read = Read<TParamBlock3D>();
  EXPECT_EQ(bytes(read->Params()), params);
  EXPECT_EQ(read->Params()->Name(), "Params");
  EXPECT_EQ(read->ModelMaker(), "Generator");
  EXPECT_EQ(read->BlockKind(), pbkDoor);
  EXPECT_EQ(read->DatumMode(), fdmFace);
  EXPECT_TRUE(read->IsFastener());
  EXPECT_EQ(read->AnimType(), fatDoorRight);

  // The XML form now keeps all of it as well.
  XmlRoundTrip();
  TParamBlock3D* xml = Read<TParamBlock3D>();
  EXPECT_EQ(bytes(xml->Params()), params);
  EXPECT_EQ(xml->ModelMaker(), "Generator");
  EXPECT_EQ(xml->BlockKind(), pbkDoor);
  EXPECT_EQ(xml->DatumMode(), fdmFace);
  EXPECT_EQ(xml->AnimType(), fatDoorRight);
  ExpectNear(xml->Animation()->AxisEnd(), {10, 10, 0});
}

TEST_F(FurnBlocksTest, XmlFormWritesTheMendedKeysWithTheirXbsDefaults) {
  TParamBlock3D* block = AddBlock<TParamBlock3D>({0, 0, 0}, {10, 10, 10});
  TXml3D doc(&ds);
  // With this off, values equal to their defaults are left out, so a plain block must show none of
  // the five keys.
  doc.Doc().SetWriteOnDefault(false);
  block->SaveToXml(doc.Root().NodeNew("Obj"));
  // Fetched while there is only one such node; the second block node is added later and kept by
  // its own handle.
  TXmlNode plain = doc.Root().NodeByName("Obj");
  for (const char* key : {"Anim", "DatumMode", "Kind", "Params", "ModelMaker"})
    EXPECT_TRUE(plain.NodeByName(key).IsNull()) << key;

  block->SetBlockKind(pbkBox);
  block->SetDatumMode(fdmFaceButt);
  block->SetModelMaker("G");
  block->SetAnimType(fatBox);
  block->Params()->WriteInteger("A", 1);
  TXmlNode full = doc.Root().NodeNew("Obj");
  block->SaveToXml(full);
  EXPECT_EQ(full.ReadInteger("Kind"), pbkBox);
  EXPECT_EQ(full.ReadInteger("DatumMode"), fdmFaceButt);
  EXPECT_EQ(full.ReadString("ModelMaker"), "G");
  EXPECT_EQ(full.NodeByName("Anim").ReadInteger("AnimType"), fatBox);
  EXPECT_FALSE(full.NodeByName("Anim").NodeByName("AxisStart").IsNull());
  std::vector<uint8_t> bytes;
  // The parameters travel as a Base64 text of the whole XBS document, so decoding it must give the
  // node's own bytes.
  ASSERT_TRUE(DecodeBase64(full.ReadString("Params"), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), block->Params()->TXBSNode::DataString());

  // Parameters that are not Base64 of a document are refused.
  TParamBlock3D* read = TParamBlock3D::CreateOwned(ds2.Model());
  // The first text uses characters outside the Base64 alphabet. The second decodes without
  // trouble, to three zero bytes, but those are no document, so both stages of reading have to
  // reject bad input with the same error.
  for (const char* text : {"@@@@", "AAAA"}) {
    full.NodeByName("Params").SetValueAsString(text);
    EXPECT_THROW(read->LoadFromXml(full), EReadError) << text;
  }
}

} // namespace
} // namespace orv
