/*
 * Checks the defaults, the saving and loading, and the copying of four drawer classes:
 * TBoxParamsStandart, TBoxParamsSys, TBoxParamsKorob and TBoxParamsBoard. The XBS tests save a
 * drawer to a named node, or build a node by hand, and read it with CreateBoxFromNode; the XML
 * tests parse a text and use CreateBoxFromNodeXML. In both forms the name of the node selects the
 * class. The readers differ in what a missing plain value means: the XBS one takes the default,
 * the XML one zero, false or a fallback enumeration value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"

namespace orv {
namespace {

// Keeps the order of the nodes, because the tests compare the sequence and not just the set of
// names.
std::vector<std::string> ChildNames(const TXBSNode* node) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < node->Count(); ++i)
    names.push_back(node->Nodes(i)->Name());
  return names;
}

// A drawer of the wrong class is recorded as a failure and gives null. ASSERT_NE cannot be used
// here, because it returns without a value. The pointer still belongs to box, which has to outlive
// it.
template <class T> T* As(const std::unique_ptr<TBoxParamsCustom>& box) {
  T* t = dynamic_cast<T*>(box.get());
  EXPECT_NE(t, nullptr);
  return t;
}

// Two drawers with the same image agree in what SaveTo writes, so one comparison covers the saved
// values together. A field that SaveTo leaves out cannot show a difference here.
std::string Image(const TBoxParamsCustom& box, const char* name) {
  TXBSDoc doc;
  box.SaveTo(doc.NodeNew(name));
  return doc.DataString();
}

// Reading again replaces the content of doc, so one document can serve several texts in a row.
std::unique_ptr<TBoxParamsCustom> FromXml(TNativeXml& doc, const std::string& text) {
  doc.ReadFromString(text);
  return TBoxParamsCustom::CreateBoxFromNodeXML(doc.Root());
}

TEST(BoxParamsKinds, SetDefaultsOfEachKind) {
  TBoxParamsStandart standart;
  standart.SetDefaults();
  EXPECT_EQ(standart.FName, "Новый ящик");
  EXPECT_EQ(standart.FOffsetTop, 16);
  EXPECT_EQ(standart.FOffsetBottomFast, 16);
  EXPECT_EQ(standart.FBoxConstruction, bctFPFrontVert);
  EXPECT_EQ(standart.FBoxBottomType, bbtCutsAllPanels);
  EXPECT_EQ(standart.FBoxGuideRailsType, bgrtBottom);
  EXPECT_EQ(standart.FMaxSideThickness, 16);
  EXPECT_EQ(standart.FCutInFacadeType, ciftSaw);
  // The drawer's SetDefaults leaves its four setups at zero and switched off. The SetDefaults of a
  // setup itself gives other values, and those are what an XBS load uses when the node is missing.
  for (const TBoxSetupFastener* setup : {standart.FFastSetupBox.get(), standart.FFastSetupFacadeHor.get(),
                                         standart.FFastSetupFacadeVert.get(), standart.FFastSetupBottom.get()}) {
    EXPECT_FALSE(setup->FSetupFastener);
    EXPECT_EQ(setup->FOffsetSide, 0);
    EXPECT_EQ(setup->FSizeInter, 0);
    EXPECT_EQ(setup->FFastMainCountAfter, 0);
    EXPECT_EQ(setup->FStep, 0);
  }

  TBoxParamsSys sys;
  sys.SetDefaults();
  EXPECT_EQ(sys.FFacadeType, bsftFacade);
  EXPECT_EQ(sys.FSideHeight, 100);
  // A new drawer builds: its panels have a height and its bottom leaves the
  // strips of the rails and the metal sides.
  for (double v : {sys.FFalsityWidthMinus, sys.FBackWidthMinus, sys.FBottomWidthMinus})
    EXPECT_EQ(v, 75);
  EXPECT_EQ(sys.FFalsityHeight, 84);
  EXPECT_EQ(sys.FBackHeight, 84);
  for (double v : {sys.FMinusFalsityDSPBackDSP, sys.FMinusFalsityDSPBackNotDSP, sys.FMinusFalsityNotDSPBackDSP,
                   sys.FMinusFalsityNotDSPBackNotDSP, sys.FBottomInsertFrontPanel, sys.FBottomInsertBackPanel,
                   sys.FKorpPlus, sys.FOffsetFastSideBottom, sys.FOffsetFastHole2})
    EXPECT_EQ(v, 0);

  TBoxParamsKorob korob;
  korob.SetDefaults();
  EXPECT_EQ(korob.FSideHeight, 100);
  EXPECT_EQ(korob.FSideThickness, 16);
  EXPECT_TRUE(korob.FBottomExist);
  EXPECT_TRUE(korob.FFacadeExist);
  // The bottom lies inside the frame of sides and back.
  EXPECT_EQ(korob.FBottomOffsWidth, 32);
  // The back takes one thickness of 16 from the depth; the two sides take 2 * 16 = 32 from the
  // width.
  EXPECT_EQ(korob.FBottomOffsDepth, 16);
  ASSERT_EQ(korob.HoleListFacade().Count(), 2);
  ASSERT_EQ(korob.HoleListFacadeCenter().Count(), 1);
  const THoleFastener* h2 = korob.HoleListFacade().Items(1).Hole();
  EXPECT_EQ(h2->d, 6);
  EXPECT_EQ(h2->h, 10);
  EXPECT_EQ(h2->x, 8);
  EXPECT_EQ(h2->y, 25);
  EXPECT_EQ(korob.HoleListFacadeCenter().Items(0).Hole()->y, 10);

  TBoxParamsBoard board;
  board.SetDefaults();
  EXPECT_EQ(board.FName, "Новый ящик");
  EXPECT_EQ(board.FOffsetTop, 16);
  EXPECT_EQ(board.FOffsetSide, 0);
}

// Compares the complete list, so a value added to SaveTo, dropped from it or moved within it fails
// here. The two values of the shelf come first, then those it shares with the other drawers. No
// fastener template is set, and none leaves a node.
TEST(BoxParamsXbs, ShelfNodeHoldsExactlyItsValuesInOrder) {
  TBoxParamsBoard board;
  board.SetDefaults();
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("BoardBox");
  board.SaveTo(node);
  EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"OffsetSide", "BoxDepthMinus", "Name", "PictureFile",
                                                        "OffsetTop", "OffsetBottomFast", "OffsetFastSideBottom",
                                                        "OffsetFastHole2", "KorpPlus", "BoxWidthList", "Validate"}));
  EXPECT_TRUE(node->FindNode("Validate")->AsBool());
}

TEST(BoxParamsXbs, TemplatesFollowValidateAndPrecedeTheHoleLists) {
  TBoxParamsStandart box;
  box.SetDefaults();
  box.Fasts().SetFacade(TParamFastener::CreateNew(pftMiniFix));
  box.Fasts().SetGuideRails(TParamFastener::CreateNew(pftScrew));
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("StandartBox");
  box.SaveTo(node);
  std::vector<std::string> names = ChildNames(node);
  // Counts back from the end, so values added further up do not disturb the check. The two
  // templates that were set have nodes and the others have none, whereas the empty HolesBack list
  // is still written.
  std::vector<std::string> tail(names.end() - 5, names.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"BoxWidthList", "Validate", "FastFacade", "FastGuideRails", "HolesBack"}));
  EXPECT_EQ(names.front(), "BoxConstruction");
  // An enumeration is stored by name, while the class of a template is stored as a number, as the
  // last check of this test shows.
  EXPECT_EQ(node->FindNode("BoxConstruction")->AsString(), "bctFPFrontVert");
  EXPECT_EQ(ChildNames(node->FindNode("CutForBottom")),
            (std::vector<std::string>{"CutType", "Name", "Sign", "Depth", "Width", "Offset", "Offset2", "Angle",
                                      "Radius", "Fragment"}));
  EXPECT_EQ(node->FindNode("FastFacade")->ReadInteger("Class", 0), int32_t(pftMiniFix));
}

TEST(BoxParamsXbs, ZerosAndEmptyTextsReadBackAndMissingValuesTakeDefaults) {
  TBoxParamsBoard board;
  board.SetDefaults();
  // The empty name and the 0 differ from the defaults, which are a text and 16. They have to come
  // back as stored, so the writer must not skip them and the reader must not take them for
  // missing.
  board.FName.clear();
  board.FOffsetTop = 0;
  TXBSDoc doc;
  board.SaveTo(doc.NodeNew("BoardBox"));
  std::unique_ptr<TBoxParamsCustom> back = TBoxParamsCustom::CreateBoxFromNode(doc.FindNode("BoardBox"));
  ASSERT_NE(As<TBoxParamsBoard>(back), nullptr);
  EXPECT_EQ(back->FName, "");
  EXPECT_EQ(back->FOffsetTop, 0);

  TXBSDoc sysDoc;
  TXBSNode* sysNode = sysDoc.NodeNew("SysBox");
  // The only node of this drawer: 80 replaces the default back height of 84, while the side height
  // and the name come from the defaults.
  sysNode->NodeNew("BackHeight")->SetAsFloat(80);
  std::unique_ptr<TBoxParamsCustom> sys = TBoxParamsCustom::CreateBoxFromNode(sysNode);
  ASSERT_NE(As<TBoxParamsSys>(sys), nullptr);
  EXPECT_EQ(As<TBoxParamsSys>(sys)->FSideHeight, 100);
  EXPECT_EQ(As<TBoxParamsSys>(sys)->FBackHeight, 80);
  EXPECT_EQ(sys->FName, "Новый ящик");
  // A loaded drawer always has its rail.
  EXPECT_EQ(sys->BoxWidthList().Count(), 1);

  // The setup fasteners of a standard drawer get their own defaults when
  // their nodes are missing.
  TXBSDoc stdDoc;
  std::unique_ptr<TBoxParamsCustom> standart = TBoxParamsCustom::CreateBoxFromNode(stdDoc.NodeNew("StandartBox"));
  ASSERT_NE(As<TBoxParamsStandart>(standart), nullptr);
  // SetDefaults of the drawer would leave this flag false and FSizeInter at 0, so the values
  // checked here show that the load used the setup's own defaults.
  EXPECT_TRUE(As<TBoxParamsStandart>(standart)->FFastSetupBox->FSetupFastener);
  EXPECT_EQ(As<TBoxParamsStandart>(standart)->FFastSetupBox->FSizeInter, 200);

  TXBSDoc otherDoc;
  // A node name that belongs to no drawer class gives null, and so does a null node; neither
  // throws.
  EXPECT_EQ(TBoxParamsCustom::CreateBoxFromNode(otherDoc.NodeNew("Box")), nullptr);
  EXPECT_EQ(TBoxParamsCustom::CreateBoxFromNode(nullptr), nullptr);
}

TEST(BoxParamsXbs, EveryKindSavesAndLoadsToTheSameImage) {
  auto standart = std::make_unique<TBoxParamsStandart>();
  standart->SetDefaults();
  // Values are moved off the defaults, because one that the loader ignored would otherwise come
  // back as its default and still match.
  standart->FBoxConstruction = bctVertFront;
  standart->FBoxGuideRailsType = bgrtUnderBottom;
  standart->FBackPanelYEqalsTopPanelY = true;
  standart->FCutForRails->FDepth = 6;
  standart->FCutForRails->FCutType = ctRectangle;
  standart->FFastSetupBottom->SetDefaults();
  standart->FFastSetupBottom->FStep = 64;
  standart->HolesBack().AddNew().Hole()->x = 30;
  standart->Fasts().SetSides(TParamFastener::CreateNew(pftPin));
  standart->BoxWidthList().AddNew().FWidth = 450;
  standart->BoxWidthList().Items(0).FHolesNiche->FSizes = {32, 96};
  standart->BoxWidthList().SetActiveIndex(0);

  auto sys = std::make_unique<TBoxParamsSys>();
  sys->SetDefaults();
  sys->FFacadeType = bsftFalsity;
  sys->FBackTop = true;
  sys->FMinusFalsityNotDSPBackDSP = 3.5;
  sys->HoleListBottom().AddNew().Hole()->y = 11;

  auto korob = std::make_unique<TBoxParamsKorob>();
  korob->SetDefaults();
  korob->FBottomExist = false;
  korob->FNicheEps = 2;

  auto board = std::make_unique<TBoxParamsBoard>();
  board->SetDefaults();
  board->FBoxDepthMinus = 10;
  board->FPictureFile = "shelf.wmf";

  // Holds plain pointers; the unique_ptrs above own the drawers until the end of the test.
  struct {
    TBoxParamsCustom* box;
    const char* name;
  } cases[] = {
      {standart.get(), "StandartBox"}, {sys.get(), "SysBox"}, {korob.get(), "KorobBox"}, {board.get(), "BoardBox"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A loaded list always has a rail: give each drawer one of its own.
    if (c.box->BoxWidthList().Count() == 0) c.box->BoxWidthList().SetDefaults();
    TXBSDoc doc;
    c.box->SaveTo(doc.NodeNew(c.name));
    std::unique_ptr<TBoxParamsCustom> back = TBoxParamsCustom::CreateBoxFromNode(doc.FindNode(c.name));
    ASSERT_NE(back, nullptr);
    // Applied to the objects and not to the pointers, typeid compares the classes that were really
    // created.
    EXPECT_EQ(typeid(*back), typeid(*c.box));
    EXPECT_EQ(Image(*back, c.name), Image(*c.box, c.name));
  }
  // Equal images do not prove that a value is stored, since one that SaveTo omits is absent from
  // both. Some values are therefore read back one by one, among them nested ones such as the step
  // of 64 and the rail's niche sizes.
  TXBSDoc doc;
  standart->SaveTo(doc.NodeNew("StandartBox"));
  auto back = TBoxParamsCustom::CreateBoxFromNode(doc.FindNode("StandartBox"));
  auto* s = As<TBoxParamsStandart>(back);
  EXPECT_EQ(s->FBoxConstruction, bctVertFront);
  EXPECT_EQ(s->FCutForRails->FDepth, 6);
  EXPECT_EQ(s->FFastSetupBottom->FStep, 64);
  EXPECT_EQ(s->BoxWidthList().Items(0).FHolesNiche->FSizes, (std::vector<double>{32, 96}));
  ASSERT_NE(s->Fasts().Sides(), nullptr);
  EXPECT_EQ(s->Fasts().Sides()->FastType(), pftPin);
}

TEST(BoxParamsXbs, CarcassWithoutFacadeHoleNodeHasNoHolesThere) {
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("KorobBox");
  // An empty hole node is enough to count as one hole. The facade list has no node and must stay
  // empty, although SetDefaults would give it two holes. A plain value such as FBottomExist does
  // take its default when missing.
  node->NodeNew("HoleListFacadeCenter")->NodeNew("BoxPanelHole");
  auto box = TBoxParamsCustom::CreateBoxFromNode(node);
  auto* korob = As<TBoxParamsKorob>(box);
  EXPECT_EQ(korob->HoleListFacade().Count(), 0);
  EXPECT_EQ(korob->HoleListFacadeCenter().Count(), 1);
  EXPECT_TRUE(korob->FBottomExist);
}

TEST(BoxParamsXbs, TemplateOfUnknownKindIsDroppedAndTheRestLoads) {
  TBoxParamsStandart box;
  box.SetDefaults();
  box.FOffsetSide = 3;
  box.Fasts().SetBottom(TParamFastener::CreateNew(pftScrew));
  box.Fasts().SetAdditional(TParamFastener::CreateNew(pftPin));
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("StandartBox");
  box.SaveTo(node);
  // The template is saved properly and then given a class number that has no type. CreateFromNode
  // throws on it, and the loader of the drawer has to turn that into a template left null.
  node->FindNode("FastBottom")->FindNode("Class")->SetAsInteger(99);
  EXPECT_THROW(TParamFastener::CreateFromNode(node->FindNode("FastBottom")), E3DError);
  auto back = TBoxParamsCustom::CreateBoxFromNode(node);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Fasts().Bottom(), nullptr);
  // The other template and the side offset of 3 show that the failure stayed with the one bad
  // node.
  ASSERT_NE(back->Fasts().Additional(), nullptr);
  EXPECT_EQ(As<TBoxParamsStandart>(back)->FOffsetSide, 3);
}

TEST(BoxParamsXml, ValuesWithoutDefaults) {
  TNativeXml doc;
  // SideHeight and OffsetTop are missing from the text and read as 0, where the XBS reader would
  // give 100 and 16. The rail list is an exception: it gets one rail in this form as well.
  auto sys = FromXml(doc, "<SysBox><Name>Metabox</Name><BackHeight>70</BackHeight>"
                          "<FacadeType>bsftFalsity</FacadeType><HolesBackBaseTop>true</HolesBackBaseTop>"
                          "<HoleListBack><BoxPanelHole><Fast Class=\"6\"><x>4</x></Fast></BoxPanelHole></HoleListBack>"
                          "</SysBox>");
  auto* s = As<TBoxParamsSys>(sys);
  EXPECT_EQ(s->FName, "Metabox");
  EXPECT_EQ(s->FSideHeight, 0);
  EXPECT_EQ(s->FBackHeight, 70);
  EXPECT_EQ(s->FOffsetTop, 0);
  EXPECT_EQ(s->FFacadeType, bsftFalsity);
  EXPECT_TRUE(s->FHolesBackBaseTop);
  EXPECT_EQ(s->HoleListBack().GetMaxX(), 4);
  EXPECT_EQ(s->BoxWidthList().Count(), 1);

  auto korob = FromXml(doc, "<KorobBox><SideHeight>120</SideHeight><FacadeExist>true</FacadeExist></KorobBox>");
  auto* k = As<TBoxParamsKorob>(korob);
  // A missing flag is false here, while the XBS reader gives true for the same drawer. The facade
  // flag is true because the text says so.
  EXPECT_FALSE(k->FBottomExist);
  EXPECT_TRUE(k->FFacadeExist);
  EXPECT_EQ(k->FSideHeight, 120);
  EXPECT_EQ(k->FSideThickness, 0);
  EXPECT_EQ(k->HoleListFacade().Count(), 0);

  auto board = FromXml(doc, "<BoardBox><KorpPlus>5</KorpPlus><OffsetSide>9</OffsetSide></BoardBox>");
  auto* b = As<TBoxParamsBoard>(board);
  EXPECT_EQ(b->FKorpPlus, 5);
  // The text holds 9, yet the field keeps 0, while KorpPlus from the same text is taken over.
  EXPECT_EQ(b->FOffsetSide, 0);

  EXPECT_EQ(FromXml(doc, "<Box/>"), nullptr);
}

TEST(BoxParamsXml, EnumerationNamesOfTheStandardDrawer) {
  // An unrecognised name and a missing node end alike, in bgrtUnderBottom. That differs from the
  // value SetDefaults gives, bgrtBottom, so the fallback must not be replaced by the default.
  struct {
    const char* rails;
    TBoxGuideRailsType expected;
  } railCases[] = {{"<BoxGuideRailsType>bgrtBottom</BoxGuideRailsType>", bgrtBottom},
                   {"<BoxGuideRailsType>bgrtSide</BoxGuideRailsType>", bgrtSide},
                   {"<BoxGuideRailsType>Сбоку</BoxGuideRailsType>", bgrtUnderBottom},
                   {"", bgrtUnderBottom}};
  for (const auto& c : railCases) {
    SCOPED_TRACE(c.rails);
    TNativeXml doc;
    auto box = FromXml(doc, std::string("<StandartBox>") + c.rails + "</StandartBox>");
    EXPECT_EQ(As<TBoxParamsStandart>(box)->FBoxGuideRailsType, c.expected);
  }

  TNativeXml doc;
  auto box = FromXml(doc, "<StandartBox><BoxConstruction>bctHorizontal</BoxConstruction>"
                          "<BoxBottomType>bbtUnknown</BoxBottomType><CutInFacadeType>ciftCutter</CutInFacadeType>"
                          "<MaxSideThickness>18</MaxSideThickness><CutInFacade>true</CutInFacade>"
                          "<CutForBottom><Width>4</Width><Depth>8</Depth></CutForBottom>"
                          "<FastSetupBox><SetupFastener>true</SetupFastener><Step>16</Step></FastSetupBox>"
                          "</StandartBox>");
  auto* s = As<TBoxParamsStandart>(box);
  // For the construction and the bottom, an unknown name falls back to the same values that
  // SetDefaults gives, unlike the rails above.
  EXPECT_EQ(s->FBoxConstruction, bctFPFrontVert);
  EXPECT_EQ(s->FBoxBottomType, bbtCutsAllPanels);
  EXPECT_EQ(s->FCutInFacadeType, ciftCutter);
  EXPECT_EQ(s->FMaxSideThickness, 18);
  EXPECT_TRUE(s->FCutInFacade);
  EXPECT_EQ(s->FCutForBottom->FWidth, 4);
  EXPECT_EQ(s->FCutForBottom->FDepth, 8);
  EXPECT_TRUE(s->FFastSetupBox->FSetupFastener);
  EXPECT_EQ(s->FFastSetupBox->FStep, 16);
  // A setup with a node takes just what the node holds: the step is 16 and the absent offset is 0.
  // The bottom setup has no node and stays switched off, whereas the XBS reader would apply the
  // setup's own defaults.
  EXPECT_EQ(s->FFastSetupBox->FOffsetSide, 0);
  EXPECT_FALSE(s->FFastSetupBottom->FSetupFastener);

  // Known names other than the fallback values, to show that the nodes are really read and that
  // the results above were not simply constants.
  auto other = FromXml(doc, "<StandartBox><BoxConstruction>bctAllFacade</BoxConstruction>"
                            "<BoxBottomType>bbtInsertPanel</BoxBottomType></StandartBox>");
  EXPECT_EQ(As<TBoxParamsStandart>(other)->FBoxConstruction, bctAllFacade);
  EXPECT_EQ(As<TBoxParamsStandart>(other)->FBoxBottomType, bbtInsertPanel);
}

TEST(BoxParamsXml, FastenerOfUnknownClassIsDroppedAndTheRestLoads) {
  TNativeXml doc;
  // The class is an attribute in this form and a child node in the XBS one. The number 99 has no
  // type, so FastBottom alone is dropped; the sides and the offset still load.
  auto box = FromXml(doc, "<StandartBox><OffsetSide>7</OffsetSide>"
                          "<FastBottom Class=\"99\"/><FastSides Class=\"1\"><Name>Конфирмат</Name></FastSides>"
                          "</StandartBox>");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Fasts().Bottom(), nullptr);
  ASSERT_NE(box->Fasts().Sides(), nullptr);
  EXPECT_EQ(box->Fasts().Sides()->Name(), "Конфирмат");
  EXPECT_EQ(As<TBoxParamsStandart>(box)->FOffsetSide, 7);
}

TEST(BoxParamsCopy, MakeCopyIsIndependentOfTheOriginal) {
  TBoxParamsStandart box;
  box.SetDefaults();
  box.BoxWidthList().AddNew().FWidth = 400;
  box.BoxWidthList().AddNew().FWidth = 500;
  // The nested values are set on the second rail, so the copy has to reach every level: the list,
  // the rail and the sizes held through a pointer.
  box.BoxWidthList().Items(1).FHolesNiche->FSizes = {32, 64};
  box.FCutForBottom->FWidth = 4;
  auto sides = TParamFastener::CreateNew(pftScrew);
  sides->SetName("Саморез");
  box.Fasts().SetSides(std::move(sides));

  std::unique_ptr<TBoxParamsCustom> copy = box.MakeCopy();
  auto* c = As<TBoxParamsStandart>(copy);
  ASSERT_EQ(c->BoxWidthList().Count(), 2);
  EXPECT_EQ(c->BoxWidthList().Items(1).FHolesNiche->FSizes, (std::vector<double>{32, 64}));
  EXPECT_EQ(c->FCutForBottom->FWidth, 4);
  ASSERT_NE(c->Fasts().Sides(), nullptr);
  EXPECT_EQ(c->Fasts().Sides()->Name(), "Саморез");

  // From here on only the copy is changed. SetName has to come before SetSides(nullptr), which
  // takes the template away. If the template were shared, the source drawer would show the new
  // name.
  c->BoxWidthList().Items(1).FHolesNiche->FSizes = {10};
  c->FCutForBottom->FWidth = 9;
  c->Fasts().Sides()->SetName("Другой");
  c->Fasts().SetSides(nullptr);
  EXPECT_EQ(box.BoxWidthList().Items(1).FHolesNiche->FSizes, (std::vector<double>{32, 64}));
  EXPECT_EQ(box.FCutForBottom->FWidth, 4);
  ASSERT_NE(box.Fasts().Sides(), nullptr);
  EXPECT_EQ(box.Fasts().Sides()->Name(), "Саморез");

  TBoxParamsSys sys;
  sys.SetDefaults();
  for (double x : {1.0, 2.0, 3.0})
    sys.HoleListFront().AddNew().Hole()->x = x;
  auto sysCopy = sys.MakeCopy();
  auto* sc = As<TBoxParamsSys>(sysCopy);
  ASSERT_EQ(sc->HoleListFront().Count(), 3);
  // Item 2 is the hole with x = 3. If the lists or their holes were shared, the source would
  // report 50 as its largest x, or two holes, instead of 3 in both checks below.
  sc->HoleListFront().Items(2).Hole()->x = 50;
  sc->HoleListFront().Delete(0);
  EXPECT_EQ(sys.HoleListFront().Count(), 3);
  EXPECT_EQ(sys.HoleListFront().GetMaxX(), 3);
}

} // namespace
} // namespace orv
