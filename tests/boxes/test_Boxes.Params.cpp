/*
 * Checks the parameter objects of a box: the fastener placement rule, the width list with its
 * rails, hole distances, panel holes and materials. Many tests fill an object in code, write it
 * with SaveTo into a TXBSDoc, compare the names of the written nodes in order, and load those
 * nodes into a second object. Others build the node tree or an XML text by hand, so that missing,
 * extra or damaged entries reach LoadFrom and LoadFromXML. Each test makes its own documents and
 * objects, so no state passes from one test to another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Params.h"
#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"

namespace orv {
namespace {

// Keeps order and duplicates, so comparing the result with a full list also catches extra, missing
// or reordered nodes. The node is dereferenced unchecked and must not be null.
std::vector<std::string> ChildNames(const TXBSNode* node) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < node->Count(); ++i)
    names.push_back(node->Nodes(i)->Name());
  return names;
}

// The caller supplies the document so that it outlives the returned root. The same document can be
// passed again to parse another text.
TXmlNode ParseRoot(TNativeXml& doc, const std::string& text) {
  doc.ReadFromString(text);
  return doc.Root();
}

// ---- placement rule ----

TEST(BoxSetupFastener, DefaultsAndCountsEitherSideOfTheJointLength) {
  // A new rule is switched off with a step of 0; the working values appear only after SetDefaults.
  TBoxSetupFastener rule;
  EXPECT_FALSE(rule.FSetupFastener);
  EXPECT_EQ(rule.FStep, 0);
  rule.SetDefaults();
  EXPECT_TRUE(rule.FSetupFastener);
  EXPECT_EQ(rule.FOffsetSide, 25);
  EXPECT_EQ(rule.FSizeInter, 200);
  EXPECT_EQ(rule.FFastMainCountBefore, 1);
  EXPECT_EQ(rule.FFastAdditionalCountBefore, 0);
  EXPECT_EQ(rule.FFastMainCountAfter, 2);
  EXPECT_EQ(rule.FFastAdditionalCountAfter, 0);
  EXPECT_EQ(rule.FStep, 32);
  // The limit FSizeInter is inclusive: with 200, a joint of exactly 200 still takes the "before"
  // count 1, and 201 takes the "after" count 2.
  EXPECT_EQ(rule.FastMainCount(200), 1);
  EXPECT_EQ(rule.FastMainCount(201), 2);

  // At any one length the main and additional counts now differ (2 and 1 up to 300, 3 and 2
  // above), so mixing up the two kinds would show.
  rule.FSizeInter = 300;
  rule.FFastMainCountBefore = 2;
  rule.FFastMainCountAfter = 3;
  rule.FFastAdditionalCountBefore = 1;
  rule.FFastAdditionalCountAfter = 2;
  EXPECT_EQ(rule.FastMainCount(300), 2);
  // The length is compared as a real number; rounded to 300 it would give 2 instead of 3.
  EXPECT_EQ(rule.FastMainCount(300.01), 3);
  EXPECT_EQ(rule.FastAdditionalCount(300), 1);
  EXPECT_EQ(rule.FastAdditionalCount(450), 2);
}

TEST(BoxSetupFastener, XmlReadsMissingValuesAsOffAndZeroNotAsDefaults) {
  TNativeXml doc;
  TBoxSetupFastener rule;
  // Non-zero values go in first, so the zeros checked below prove that loading overwrites fields
  // whose elements are missing.
  rule.SetDefaults();
  rule.LoadFromXML(ParseRoot(doc, "<FastSetupBox><OffsetSide>40</OffsetSide><Step>16</Step></FastSetupBox>"));
  EXPECT_FALSE(rule.FSetupFastener);
  EXPECT_EQ(rule.FOffsetSide, 40);
  EXPECT_EQ(rule.FSizeInter, 0);
  EXPECT_EQ(rule.FFastMainCountBefore, 0);
  EXPECT_EQ(rule.FFastAdditionalCountBefore, 0);
  EXPECT_EQ(rule.FFastMainCountAfter, 0);
  EXPECT_EQ(rule.FFastAdditionalCountAfter, 0);
  EXPECT_EQ(rule.FStep, 16);

  // Puts FFastMainCountAfter back to 2, so the 0 after loading an empty element must come from the
  // load itself.
  rule.SetDefaults();
  rule.LoadFromXML(ParseRoot(doc, "<FastSetupBox/>"));
  EXPECT_FALSE(rule.FSetupFastener);
  EXPECT_EQ(rule.FFastMainCountAfter, 0);
}

TEST(BoxSetupFastener, XbsWritesEveryValueInDeclarationOrder) {
  TBoxSetupFastener rule;
  TXBSDoc doc;
  rule.SaveTo(&doc);
  // The rule is untouched, so this also shows that false and 0 are written and not left out.
  EXPECT_EQ(ChildNames(&doc), (std::vector<std::string>{"SetupFastener", "OffsetSide", "SizeInter",
                                                        "FastMainCountBefore", "FastAdditionalCountBefore",
                                                        "FastMainCountAfter", "FastAdditionalCountAfter", "Step"}));
  EXPECT_FALSE(doc.FindNode("SetupFastener")->AsBool());
  TBoxSetupFastener back;
  back.LoadFrom(&doc);
  EXPECT_FALSE(back.FSetupFastener);
  EXPECT_EQ(back.FStep, 0);
}

// ---- width list ----

TEST(BoxWidthList, ActiveIndexWithoutCurrentWidthTakesTheActiveRailAndFlagsDefaultOn) {
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("BoxWidthList");
  // The index counts from 0, so 1 selects the second rail, the one of width 500.
  node->NodeNew("ActiveIndex")->SetAsInteger(1);
  node->NodeNew("BoxWidth")->NodeNew("Width")->SetAsFloat(400);
  node->NodeNew("BoxWidth")->NodeNew("Width")->SetAsFloat(500);
  TBoxWidthList list;
  list.LoadFrom(node);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ActiveIndex(), 1);
  EXPECT_EQ(list.ActiveItem().FWidth, 500);
  EXPECT_EQ(list.FCurrentWidth, 500);
  // Flags absent from the node read as true here, the opposite of the placement rule, where a
  // missing flag reads as off.
  EXPECT_TRUE(list.FBoxSizesFromFacade);
  EXPECT_TRUE(list.FSizesSideHolesTorecFromFacade);
  EXPECT_TRUE(list.FSizesSideHolesPlastFromFacade);

  TXBSDoc out;
  list.SaveTo(&out);
  // Flags that are on leave no node, which loses nothing because a missing flag loads as true.
  EXPECT_EQ(ChildNames(&out), (std::vector<std::string>{"ActiveIndex", "BoxWidth", "BoxWidth", "CurrentWidth"}));
  EXPECT_EQ(out.FindNode("ActiveIndex")->AsInteger(), 1);
  EXPECT_EQ(out.FindNode("CurrentWidth")->AsFloat(), 500);
}

TEST(BoxWidthList, OnlyFlagsThatAreOffAreWrittenAndReadBack) {
  TBoxWidthList list;
  list.AddNew().FWidth = 450;
  list.FBoxSizesFromFacade = false;
  list.FSizesSideHolesTorecFromFacade = true;
  list.FSizesSideHolesPlastFromFacade = true;
  list.FCurrentWidth = 450;
  TXBSDoc doc;
  list.SaveTo(&doc);
  // ActiveIndex has no node here, although the list with index 1 above writes one. A reader must
  // therefore accept its absence.
  EXPECT_EQ(ChildNames(&doc), (std::vector<std::string>{"BoxWidth", "BoxSizesFromFacade", "CurrentWidth"}));
  EXPECT_FALSE(doc.FindNode("BoxSizesFromFacade")->AsBool());
  TBoxWidthList back;
  back.LoadFrom(&doc);
  EXPECT_FALSE(back.FBoxSizesFromFacade);
  EXPECT_TRUE(back.FSizesSideHolesTorecFromFacade);
  EXPECT_TRUE(back.FSizesSideHolesPlastFromFacade);
}

TEST(BoxWidthList, CurrentWidthAndTheDefaultRail) {
  // No rails: the default rail of 350 becomes active.
  TXBSDoc empty;
  TBoxWidthList list;
  list.LoadFrom(empty.NodeNew("BoxWidthList"));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0).FWidth, 350);
  EXPECT_EQ(list.FCurrentWidth, 350);

  // A stored width is kept; a stored 0 gives the active rail's.
  for (double stored : {480.0, 0.0}) {
    TXBSDoc doc;
    TXBSNode* node = doc.NodeNew("BoxWidthList");
    node->NodeNew("BoxWidth")->NodeNew("Width")->SetAsFloat(450);
    node->NodeNew("CurrentWidth")->SetAsFloat(stored);
    TBoxWidthList l;
    l.LoadFrom(node);
    // The rail is 450 in both passes, so 480 can only come from the stored node and 450 only from
    // the rail.
    EXPECT_EQ(l.FCurrentWidth, stored == 0 ? 450 : 480);
  }

  // An index beyond the end appends the default rail and selects the first.
  TBoxWidthList beyond;
  beyond.AddNew().FWidth = 400;
  // One default rail is added, not as many as index 3 would need: the count goes from 1 to 2, and
  // the width comes from rail 0, not from the new one.
  beyond.SetActiveIndex(3);
  EXPECT_EQ(beyond.Count(), 2);
  EXPECT_EQ(beyond.ActiveIndex(), 0);
  EXPECT_EQ(beyond.FCurrentWidth, 400);
  EXPECT_EQ(beyond.Items(1).FWidth, 350);
  // A negative index of a list with rails becomes 0.
  beyond.SetActiveIndex(-4);
  EXPECT_EQ(beyond.ActiveIndex(), 0);
  EXPECT_EQ(beyond.Count(), 2);
}

TEST(BoxWidthList, XmlFormReadsRailsFlagsAndWidth) {
  TNativeXml doc;
  TBoxWidthList list;
  // There is no CurrentWidth, so index 1 must supply 550. The unknown element Other adds no rail,
  // and the distances are taken in order although their elements are called A and B.
  list.LoadFromXML(ParseRoot(doc, "<BoxWidthList><ActiveIndex>1</ActiveIndex>"
                                  "<BoxWidth><Width>400</Width></BoxWidth>"
                                  "<BoxWidth><Width>550</Width><HolesNiche><Params><A>32</A><B>64</B></Params>"
                                  "</HolesNiche></BoxWidth>"
                                  "<Other/><SizesSideHolesPlastFromFacade>false</SizesSideHolesPlastFromFacade>"
                                  "</BoxWidthList>"));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.FCurrentWidth, 550);
  EXPECT_EQ(list.Items(1).FHolesNiche->FSizes, (std::vector<double>{32, 64}));
  EXPECT_TRUE(list.FBoxSizesFromFacade);
  EXPECT_FALSE(list.FSizesSideHolesPlastFromFacade);
}

// ---- rail distances ----

TEST(BoxGuideRailHoleList, DistancesAreWrittenAsNumberedParams) {
  TBoxGuideRailHoleList list;
  list.FSizes = {16, 48, 96};
  TXBSDoc doc;
  list.SaveTo(&doc);
  EXPECT_EQ(ChildNames(&doc), (std::vector<std::string>{"ItemsCount", "Params"}));
  EXPECT_EQ(doc.FindNode("ItemsCount")->AsInteger(), 3);
  const TXBSNode* params = doc.FindNode("Params");
  // The numbering starts at 1, while FSizes counts from 0.
  EXPECT_EQ(ChildNames(params), (std::vector<std::string>{"Value1", "Value2", "Value3"}));
  EXPECT_EQ(params->FindNode("Value1")->AsFloat(), 16);
  EXPECT_EQ(params->FindNode("Value2")->AsFloat(), 48);
  EXPECT_EQ(params->FindNode("Value3")->AsFloat(), 96);
}

TEST(BoxGuideRailHoleList, TheLengthComesFromTheParamsChildrenNotTheStoredCount) {
  TXBSDoc doc;
  doc.NodeNew("ItemsCount")->SetAsInteger(5);
  TXBSNode* params = doc.NodeNew("Params");
  // The names are deliberately out of step with the positions: Value3 comes first and still
  // becomes element 0, and X is accepted as well. The stored count of 5 adds no elements.
  params->NodeNew("Value3")->SetAsFloat(9);
  params->NodeNew("X")->SetAsFloat(4);
  TBoxGuideRailHoleList list;
  list.LoadFrom(&doc);
  EXPECT_EQ(list.FSizes, (std::vector<double>{9, 4}));

  // A damaged count of two thousand million allocates nothing.
  TXBSDoc damaged;
  damaged.NodeNew("ItemsCount")->SetAsInteger(2147483647);
  // The list still holds 9 and 4 from the load above, so an empty result also shows that loading
  // discards the old distances.
  list.LoadFrom(&damaged);
  EXPECT_TRUE(list.FSizes.empty());
}

// ---- panel holes ----

TEST(BoxPanelHoleList, GetMaxXSkipsHolesWithoutTemplateAndNeverGoesBelowZero) {
  TBoxPanelHoleList list;
  EXPECT_EQ(list.GetMaxX(), 0);
  // AddNew gives the hole a template at once, so Hole() can be used directly. With only -5 and -10
  // the maximum stays at its floor of 0.
  for (double x : {-5.0, -10.0})
    list.AddNew().Hole()->x = x;
  EXPECT_EQ(list.GetMaxX(), 0);
  list.Clear();
  list.AddNew().Hole()->x = 12;
  list.AddNew().Hole()->x = 40;
  // Removes the template, so GetMaxX has no x to read from this hole and must pass over it.
  list.AddNew().SetFast(nullptr);
  EXPECT_EQ(list.GetMaxX(), 40);
  // Each hole points back to the list that holds it.
  EXPECT_EQ(list.Items(0).Owner(), &list);
  // Any address will do, since only the identity of the pointer is checked.
  int grid = 0;
  list.SetGrid(&grid);
  EXPECT_EQ(list.Grid(), &grid);
}

TEST(BoxPanelHoleList, XbsRoundTripAndHolesWithoutOrWithBadTemplate) {
  TBoxPanelHoleList list;
  THoleFastener* hole = list.AddNew().Hole();
  hole->d = 5;
  hole->h = 12;
  hole->x = 9;
  hole->y = 37;
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("HolesBack");
  // SaveTo must clear the node first: a leftover child would be loaded as one more hole.
  node->NodeNew("Stale");
  list.SaveTo(node);
  EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"BoxPanelHole"}));
  // Every child is a hole, whatever its name; without "Fast" it has no
  // template, and a template of an unknown kind is dropped.
  node->NodeNew("Other");
  node->NodeNew("Bad")->NodeNew("Fast")->NodeNew("Class")->SetAsInteger(99);
  TBoxPanelHoleList back;
  back.LoadFrom(node);
  ASSERT_EQ(back.Count(), 3);
  // Stops the test here if the template is missing, before the lines below dereference it.
  ASSERT_NE(back.Items(0).Hole(), nullptr);
  EXPECT_EQ(back.Items(0).Fast()->FastType(), pftBlindHole);
  EXPECT_EQ(back.Items(0).Hole()->d, 5);
  EXPECT_EQ(back.Items(0).Hole()->h, 12);
  EXPECT_EQ(back.Items(0).Hole()->x, 9);
  EXPECT_EQ(back.Items(0).Hole()->y, 37);
  EXPECT_EQ(back.Items(1).Fast(), nullptr);
  EXPECT_EQ(back.Items(2).Fast(), nullptr);
  EXPECT_EQ(back.GetMaxX(), 9);
}

TEST(BoxPanelHoleList, XmlHolesByTheirClassAttribute) {
  TNativeXml doc;
  TBoxPanelHoleList list;
  // In XML the kind is an attribute of Fast, whereas the XBS form keeps it in a child node named
  // Class.
  list.LoadFromXML(ParseRoot(doc, "<HoleListFront>"
                                  "<BoxPanelHole><Fast Class=\"6\"><d>8</d><x>21</x></Fast></BoxPanelHole>"
                                  "<BoxPanelHole/></HoleListFront>"));
  ASSERT_EQ(list.Count(), 2);
  ASSERT_NE(list.Items(0).Hole(), nullptr);
  EXPECT_EQ(list.Items(0).Hole()->d, 8);
  EXPECT_EQ(list.Items(0).Hole()->x, 21);
  EXPECT_EQ(list.Items(1).Fast(), nullptr);
}

// ---- guide rails ----

TEST(BoxGuideRail, AssignWithoutMatCopiesOnlyTheDistances) {
  TBoxGuideRail src;
  src.FWidth = 500;
  src.FHolesNiche->FSizes = {32, 64};
  src.FHolesBox->FSizes = {8};
  src.FMaterial->FMaterialName = "МДФ";
  TBoxGuideRail rail;
  rail.FWidth = 450;
  rail.FMaterial->FThickness = 19;
  // The source has no such hole, so a count of 1 afterwards shows that the hole lists are left
  // alone.
  rail.FHolesSidePlast->AddNew();
  rail.AssignWithoutMat(src);
  EXPECT_EQ(rail.FWidth, 450);
  EXPECT_EQ(rail.FHolesNiche->FSizes, (std::vector<double>{32, 64}));
  EXPECT_EQ(rail.FHolesBox->FSizes, (std::vector<double>{8}));
  // This is the name a rail starts with; the source's name did not come across.
  EXPECT_EQ(rail.FMaterial->FMaterialName, "ДСП бук");
  EXPECT_EQ(rail.FMaterial->FThickness, 19);
  EXPECT_EQ(rail.FHolesSidePlast->Count(), 1);
}

TEST(BoxGuideRail, XbsNodeOrderAndRoundTrip) {
  TBoxGuideRail rail;
  rail.FWidth = 400;
  rail.FHolesBox->FSizes = {32, 224};
  rail.FMaterial->FMaterialName = "ЛДСП";
  rail.FMaterial->ButtMaterial().FName = "Кромка";
  rail.FHolesSideTorec->AddNew().Hole()->x = 7;
  TXBSDoc doc;
  rail.SaveTo(&doc);
  // HolesBox comes before HolesNiche, and the empty HolesSidePlast still gets its node.
  EXPECT_EQ(ChildNames(&doc), (std::vector<std::string>{"Width", "HolesBox", "HolesNiche", "Material", "HolesSidePlast",
                                                        "HolesSideTorec"}));
  EXPECT_EQ(ChildNames(doc.FindNode("Material")),
            (std::vector<std::string>{"MaterialName", "Thickness", "Width", "PogonMat", "ButtMaterial"}));
  TBoxGuideRail back;
  back.LoadFrom(&doc);
  EXPECT_EQ(back.FWidth, 400);
  EXPECT_EQ(back.FHolesBox->FSizes, (std::vector<double>{32, 224}));
  EXPECT_EQ(back.FMaterial->FMaterialName, "ЛДСП");
  EXPECT_EQ(back.FMaterial->ButtMaterial().FName, "Кромка");
  EXPECT_EQ(back.FHolesSidePlast->Count(), 0);
  ASSERT_EQ(back.FHolesSideTorec->Count(), 1);
  EXPECT_EQ(back.FHolesSideTorec->GetMaxX(), 7);
}

// ---- materials ----

TEST(BoxMaterials, DefaultsAndMaterialOfTheBase) {
  TBoxMaterialPanel panel;
  EXPECT_EQ(panel.FMaterialName, "ДСП бук");
  EXPECT_EQ(panel.FThickness, 16);
  EXPECT_EQ(panel.FWidth, 0);
  // MakeMaterialName packs the name and the code into one string; GetFormatCode later extracts
  // "A-17" from the name that AssignMat took over.
  TTempMebrinerial mat(MakeMaterialName("Дуб", "A-17"), 18, 2800);
  panel.AssignMat(&mat);
  EXPECT_EQ(panel.FThickness, 18);
  EXPECT_EQ(panel.FWidth, 2800);
  EXPECT_EQ(panel.GetFormatCode(), "A-17");

  TBoxMaterialFacades facades;
  // A new facade set has no materials; SetDefaults adds the single entry of thickness 22.
  EXPECT_EQ(facades.FMatList.GetItemsCount(), 0);
  facades.SetDefaults();
  ASSERT_EQ(facades.FMatList.GetItemsCount(), 1);
  EXPECT_EQ(facades.FMatList.Item(0).FThickness, 22);
}

TEST(BoxMaterials, FacadeListItemGrowsWithCopiesOfTheFirst) {
  TBoxMaterialFacadeList list;
  list.Item(0).FMaterialName = "Стекло";
  list.Item(0).FThickness = 4;
  list.Item(0).Plastic().FMaterialName = "Пластик";
  // Item is not a plain getter: called only for its side effect, it adds entries 1 to 3 as copies
  // of entry 0, including the nested plastic.
  list.Item(3);
  ASSERT_EQ(list.GetItemsCount(), 4);
  for (int32_t i = 1; i < 4; ++i) {
    EXPECT_EQ(list.Item(i).FMaterialName, "Стекло");
    EXPECT_EQ(list.Item(i).FThickness, 4);
    EXPECT_EQ(list.Item(i).Plastic().FMaterialName, "Пластик");
  }
  // The copies are independent: setting entry 1 to 8 leaves entry 0 at 4.
  list.Item(1).FThickness = 8;
  EXPECT_EQ(list.Item(0).FThickness, 4);
  // Growth works only upwards; a negative index throws.
  EXPECT_THROW(list.Item(-1), EListError);
}

TEST(BoxMaterials, FacadeSetRoundTripReplacesTheDefaultEntry) {
  TBoxMaterialFacades facades;
  // Asking for index 1 of an empty list creates entries 0 and 1, hence the two Material nodes
  // below. They share one name, so their order alone carries the index.
  facades.FMatList.Item(1).FMaterialName = "МДФ";
  facades.FButtTop->FName = "ПВХ";
  TXBSDoc doc;
  facades.SaveTo(&doc);
  EXPECT_EQ(ChildNames(&doc), (std::vector<std::string>{"ButtLeft", "ButtRight", "ButtTop", "ButtBottom", "MatList"}));
  EXPECT_EQ(ChildNames(doc.FindNode("MatList")), (std::vector<std::string>{"Material", "Material"}));
  TBoxMaterialFacades back;
  back.LoadFrom(&doc);
  ASSERT_EQ(back.FMatList.GetItemsCount(), 2);
  EXPECT_EQ(back.FMatList.Item(1).FMaterialName, "МДФ");
  EXPECT_EQ(back.FButtTop->FName, "ПВХ");
}

} // namespace
} // namespace orv
