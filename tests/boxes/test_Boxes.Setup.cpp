/*
 * Checks how a drawer setup gets its defaults, is copied, and is written to and read back from
 * drawer files. The parameter tests work on TXBSDoc trees in memory, while the tests on the
 * fixture go through real files in a temporary directory of their own. Setups are compared by
 * saving them into fresh documents and comparing DataString, so such a comparison covers what
 * SaveTo writes. LoadFromFile fills the setup and hands the drawer back through a unique_ptr,
 * which stays null when the file yields no drawer; dynamic_cast then tells which kind was read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Params.h"
#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Keeps the order of the nodes, so a comparison with this list pins the order of the children as
// well as their names. The node must not be null.
std::vector<std::string> ChildNames(const TXBSNode* node) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < node->Count(); ++i)
    names.push_back(node->Nodes(i)->Name());
  return names;
}

// Gives a test a directory named after it, so tests of this fixture do not see each other's files.
class SetupFiles : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() /
           ("orv_setup_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was killed before TearDown leaves its files behind. They would upset the test for
    // a missing file and the one that counts directory entries.
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  std::string Path(const std::string& name) const { return (FDir / name).string(); }
  // Binary mode keeps the bytes exactly as given. The stream is a temporary, so it is closed and
  // the file complete when this returns.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  fs::path FDir;
};

// SetDefaults reaches the setup's own values but not its parts: FSizeTopValue stays 0 here, while
// loading a document gives 40.
TEST(BoxesSetupParams, SetDefaultsOfTheSetupLeavesItsPartsUndefaulted) {
  TBoxesSetupParams setup;
  setup.SetDefaults();
  EXPECT_EQ(setup.FWriteBoxesToBlock, btBlocks);
  EXPECT_EQ(setup.FBoxCount, 1);
  EXPECT_DOUBLE_EQ(setup.FCalcAccuracy, 0.5);
  EXPECT_DOUBLE_EQ(setup.FBox->FSizeTopValue, 0);
  EXPECT_DOUBLE_EQ(setup.FHandles->FSizeX, 0);
}

// The document holds a single value, AddLeft = 5, and the other parts have no node at all, yet
// they get their defaults too. Were the defaults applied after the values, the 5 would be lost.
TEST(BoxesSetupParams, LoadingAppliesEachPartsDefaultsBeforeItsValues) {
  TXBSDoc doc("BoxesSetupParams");
  doc.NodeNew("Facade")->NodeNew("AddLeft")->SetAsFloat(5);
  TBoxesSetupParams setup;
  setup.LoadFrom(&doc);
  EXPECT_DOUBLE_EQ(setup.FFacade->FAddLeft, 5);
  EXPECT_DOUBLE_EQ(setup.FFacade->FAddRight, 2);
  EXPECT_DOUBLE_EQ(setup.FFacade->FInsBack, 2);
  EXPECT_DOUBLE_EQ(setup.FFacade->FInsSide, 2);
  EXPECT_EQ(setup.FFacade->FFacadeHeights->GetHeightsCount(), 0);
  EXPECT_DOUBLE_EQ(setup.FBox->FSizeTopValue, 40);
  EXPECT_DOUBLE_EQ(setup.FBox->FHeight, 20);
  EXPECT_DOUBLE_EQ(setup.FBox->FOffsetsSys->FZ5, 24);
  const TBoxesSetupParamsHandles& h = *setup.FHandles;
  EXPECT_DOUBLE_EQ(h.FSizeX, 100);
  EXPECT_DOUBLE_EQ(h.FSizeX1, 150);
  EXPECT_DOUBLE_EQ(h.FSizeY, 20);
  EXPECT_DOUBLE_EQ(h.FSizeR, 20);
  EXPECT_DOUBLE_EQ(h.FPosX, 100);
  EXPECT_DOUBLE_EQ(h.FPosY, 50);
  EXPECT_EQ(h.FHandleType, bhtFast);
  EXPECT_EQ(h.Fastener(), nullptr);
  EXPECT_EQ(setup.FMaterials->FPanelButtType, bpbtOnlyOpen);
  // Materials and Box carry a flag of the same name with opposite defaults, so one must not be
  // read for the other.
  EXPECT_TRUE(setup.FMaterials->FSysBoxFrontPanelDSP);
  EXPECT_FALSE(setup.FBox->FSysBoxFrontPanelDSP);
  // No "Materials": four panels of 16 and one facade material of 22.
  EXPECT_EQ(setup.FMaterials->FPanelSide->FMaterialName, "ДСП бук");
  EXPECT_DOUBLE_EQ(setup.FMaterials->FPanelBottom->FThickness, 16);
  ASSERT_EQ(setup.FMaterials->FPanelsFacade->FMatList.GetItemsCount(), 1);
  EXPECT_DOUBLE_EQ(setup.FMaterials->FPanelsFacade->FMatList.Item(0).FThickness, 22);
  EXPECT_EQ(setup.FNamesStand->PanelBottomName(true), "Выдвижная полка");
  EXPECT_EQ(setup.FNamesStand->PanelBottomName(false), "Дно ящика");
}

// In the first case the text before the first slash is the drawer's name and the rest, with its
// second slash, the shelf's; the blanks around the dividing slash go. Without a slash both calls
// return the stored text unchanged, outer blanks included.
TEST(BoxesSetupParams, PanelBottomNameSplitsAtTheFirstSlash) {
  struct Case {
    std::string stored, shelf, drawer;
  } cases[] = {
      {"Дно / Полка выдвижная / запас", "Полка выдвижная / запас", "Дно"},
      {" Поддон ", " Поддон ", " Поддон "},
  };
  for (const Case& c : cases) {
    TBoxPanelsNamesStandart names;
    names.FPanelBottom = c.stored;
    EXPECT_EQ(names.PanelBottomName(true), c.shelf) << c.stored;
    EXPECT_EQ(names.PanelBottomName(false), c.drawer) << c.stored;
  }
}

// Two values share the text for the automatic choice, so a value cannot be found again from its
// text.
TEST(BoxesSetupParams, SetupSelectTypeTexts) {
  EXPECT_EQ(TBoxesSetupParamsBox::SetupSelectTypeStr(bsstLinePan), "От линии до горизонтальной панели");
  EXPECT_EQ(TBoxesSetupParamsBox::SetupSelectTypeStr(bsstPanPan), "Между горизонтальными панелями");
  EXPECT_EQ(TBoxesSetupParamsBox::SetupSelectTypeStr(bsstLineBott), "Автоматический");
  EXPECT_EQ(TBoxesSetupParamsBox::SetupSelectTypeStr(bsstAuto), "Автоматический");
}

// The position of a node decides, not the number in its name: Value2 stands first, so its 300
// becomes height 0. Saving numbers the nodes anew from Value1, so the 300 comes out as Value1.
TEST(BoxesSetupParams, HeightsAreReadInNodeOrderAndWrittenAsValues) {
  TXBSDoc doc;
  TXBSNode* heights = doc.NodeNew("Heights");
  heights->NodeNew("Value2")->SetAsFloat(300);
  heights->NodeNew("Value1")->SetAsFloat(150);
  TBoxesSetupParamsFacadeHeights h;
  h.LoadFrom(&doc);
  ASSERT_EQ(h.GetHeightsCount(), 2);
  EXPECT_DOUBLE_EQ(h.FHeights[0], 300);
  EXPECT_DOUBLE_EQ(h.FHeights[1], 150);
  // The nodes hold heights alone, but FSizes must grow along with them.
  EXPECT_EQ(h.FSizes.size(), 2u);
  TXBSDoc out;
  h.SaveTo(&out);
  EXPECT_EQ(ChildNames(out.FindNode("Heights")), (std::vector<std::string>{"Value1", "Value2"}));
}

TEST(BoxesSetupParams, MakeCopyKeepsEveryStoredValue) {
  TXBSDoc empty;
  TBoxesSetupParams setup;
  setup.LoadFrom(&empty);
  setup.FBoxCount = 4;
  // The count is set first and the assigned list has the same two entries, so count and list
  // agree.
  setup.FFacade->FFacadeHeights->SetHeightsCount(2);
  setup.FFacade->FFacadeHeights->FHeights = {100, 200};
  setup.FHandles->FHandleType = bhtCut;
  setup.Fasts().SetValidate(true);
  auto copy = setup.MakeCopy();
  TXBSDoc a, b;
  setup.SaveTo(&a);
  copy->SaveTo(&b);
  EXPECT_EQ(a.DataString(), b.DataString());
  EXPECT_EQ(copy->FFacade->FFacadeHeights->FHeights, (std::vector<double>{100, 200}));
}

// The drawer goes into the setup's own document as a last node, BoxParams, whose one child is
// named after the kind of drawer. That name lets the reader create the right class.
TEST_F(SetupFiles, DrawerFileHoldsTheSetupAndOneDrawer) {
  TXBSDoc empty;
  TBoxesSetupParams setup;
  setup.LoadFrom(&empty);
  setup.FBoxCount = 3;
  setup.FFacade->FAddLeft = 7;
  TBoxParamsKorob korob;
  korob.SetDefaults();
  korob.FName = "Короб";
  korob.FSideHeight = 123;
  setup.SaveToFile(Path("d.boxx"), &korob);

  TXBSDoc doc;
  doc.LoadFromFile(Path("d.boxx"));
  EXPECT_FALSE(doc.Compress());
  EXPECT_EQ(doc.Name(), "BoxesSetupParams");
  EXPECT_EQ(ChildNames(&doc),
            (std::vector<std::string>{"NamesStand", "NamesSys", "WriteBoxesToBlock", "BoxCount", "CalcAccuracy",
                                      "CalcSystem32", "Box", "Facade", "Materials", "Handles", "ForPreView",
                                      "RailMaterial", "Validate", "BoxParams"}));
  EXPECT_EQ(ChildNames(doc.FindNode("BoxParams")), (std::vector<std::string>{"KorobBox"}));

  TBoxesSetupParams read;
  std::unique_ptr<TBoxParamsCustom> box;
  read.LoadFromFile(Path("d.boxx"), box);
  TXBSDoc a, b;
  setup.SaveTo(&a);
  read.SaveTo(&b);
  EXPECT_EQ(a.DataString(), b.DataString());
  auto* k = dynamic_cast<TBoxParamsKorob*>(box.get());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->FName, "Короб");
  EXPECT_DOUBLE_EQ(k->FSideHeight, 123);

  // Without a drawer the BoxParams node is left out altogether, and reading such a file leaves the
  // pointer null.
  setup.SaveToFile(Path("e.boxx"), nullptr);
  TXBSDoc noBox;
  noBox.LoadFromFile(Path("e.boxx"));
  EXPECT_EQ(noBox.FindNode("BoxParams"), nullptr);
  std::unique_ptr<TBoxParamsCustom> none;
  read.LoadFromFile(Path("e.boxx"), none);
  EXPECT_EQ(none, nullptr);
}

// The first child of BoxParams is a CornerBox, which yields no drawer, and the valid SysBox after
// it is not tried instead. The setup's own values are read all the same.
TEST_F(SetupFiles, OnlyTheFirstDrawerCountsAndExtensionsDecideTheReading) {
  TXBSDoc doc("BoxesSetupParams");
  doc.NodeNew("BoxCount")->SetAsInteger(6);
  TXBSNode* params = doc.NodeNew("BoxParams");
  params->NodeNew("CornerBox");
  TBoxParamsSys sys;
  sys.SetDefaults();
  sys.SaveTo(params->NodeNew("SysBox"));
  for (const std::string name : {"d.boxx", "d.xml", "d.BOXX", "d.txt"})
    doc.SaveToFile(Path(name));

  for (const std::string name : {"d.boxx", "d.xml", "d.BOXX"}) {
    TBoxesSetupParams setup;
    std::unique_ptr<TBoxParamsCustom> box;
    setup.LoadFromFile(Path(name), box);
    EXPECT_EQ(setup.FBoxCount, 6) << name;
    EXPECT_EQ(box, nullptr) << name;
  }
  // An extension that is not recognised leaves the setup as it was, so the 42 must survive. The
  // upper-case BOXX above is recognised.
  TBoxesSetupParams untouched;
  untouched.FBoxCount = 42;
  std::unique_ptr<TBoxParamsCustom> box;
  untouched.LoadFromFile(Path("d.txt"), box);
  EXPECT_EQ(untouched.FBoxCount, 42);
  EXPECT_EQ(box, nullptr);

  // A missing file gives the defaults.
  untouched.LoadFromFile(Path("missing.boxx"), box);
  // Here the 42 is overwritten, unlike after the unknown extension.
  EXPECT_EQ(untouched.FBoxCount, 1);
  EXPECT_DOUBLE_EQ(untouched.FBox->FSizeTopValue, 40);
  EXPECT_EQ(box, nullptr);
}

// The extension is the usual one, so the content must decide that this is XML. Enumerations may
// come as names or, like PanelButtType, as numbers. Heights again follow node order, giving 300
// before 100, and BoardBox wins over the later SysBox.
TEST_F(SetupFiles, AnXmlDrawerFileIsReadAsXml) {
  Write("x.boxx", "<?xml version=\"1.0\"?><BoxesSetupParams><BoxCount>3</BoxCount>"
                  "<WriteBoxesToBlock>btGroupBlocks</WriteBoxesToBlock>"
                  "<Facade><SetupType>bfstInsertFacade</SetupType><AddLeft>9</AddLeft>"
                  "<FacadeHeights><Heights><Value2>300</Value2><Value1>100</Value1></Heights></FacadeHeights>"
                  "</Facade><NamesSys><FixBackLeft>Ф</FixBackLeft></NamesSys>"
                  "<Materials><PanelButtType>1</PanelButtType></Materials>"
                  "<BoxParams><BoardBox><Name>Полка</Name></BoardBox><SysBox/></BoxParams>"
                  "</BoxesSetupParams>");
  TBoxesSetupParams setup;
  std::unique_ptr<TBoxParamsCustom> box;
  setup.LoadFromFile(Path("x.boxx"), box);
  EXPECT_EQ(setup.FBoxCount, 3);
  EXPECT_EQ(setup.FWriteBoxesToBlock, btGroupBlocks);
  EXPECT_EQ(setup.FFacade->FSetupType, bfstInsertFacade);
  EXPECT_DOUBLE_EQ(setup.FFacade->FAddLeft, 9);
  EXPECT_DOUBLE_EQ(setup.FFacade->FAddRight, 0); // no defaults in the XML form
  EXPECT_EQ(setup.FFacade->FFacadeHeights->FHeights, (std::vector<double>{300, 100}));
  EXPECT_EQ(setup.FNamesSys->FFixBackLeft, "Ф");
  EXPECT_EQ(setup.FMaterials->FPanelButtType, bpbtAll);
  auto* board = dynamic_cast<TBoxParamsBoard*>(box.get());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->FName, "Полка");
}

// The text breaks off inside an element, so both readings fail. What the setup holds afterwards is
// left open; the test asks for no exception and no drawer.
TEST_F(SetupFiles, NeitherXbsNorXmlReadsNothingAndRaisesNothing) {
  Write("bad.boxx", "<BoxesSetupParams><BoxCount>3");
  TBoxesSetupParams setup;
  std::unique_ptr<TBoxParamsCustom> box;
  EXPECT_NO_THROW(setup.LoadFromFile(Path("bad.boxx"), box));
  EXPECT_EQ(box, nullptr);
}

// Files with the extension box are handed to a function registered from outside. Before one is
// registered, loading raises EStreamError.
TEST_F(SetupFiles, AnOlderDrawerFileNeedsTheImporter) {
  Write("old.box", "x");
  TBoxesSetupParams setup;
  std::unique_ptr<TBoxParamsCustom> box;
  EXPECT_THROW(setup.LoadFromFile(Path("old.box"), box), EStreamError);
  SetBoxFileImporter([](const std::string&, TBoxesSetupParams& s) {
    s.FBoxCount = 9;
    return std::unique_ptr<TBoxParamsCustom>(std::make_unique<TBoxParamsBoard>());
  });
  setup.LoadFromFile(Path("old.box"), box);
  // The importer is shared by the whole process, so it is taken out again before other tests run.
  SetBoxFileImporter(nullptr);
  EXPECT_EQ(setup.FBoxCount, 9);
  EXPECT_NE(dynamic_cast<TBoxParamsBoard*>(box.get()), nullptr);
}

// A drawer whose writing fails half-way.
class TFailingBox : public TXBSClass<TFailingBox, TBoxParamsBoard> {
public:
  // The base class writes first, so the exception arrives when the node is already filled.
  void SaveTo(TXBSNode* node) const override {
    TBoxParamsBoard::SaveTo(node);
    throw EWriteError();
  }
};

TEST_F(SetupFiles, AFailedSaveLeavesTheOldDrawerFile) {
  TXBSDoc empty;
  TBoxesSetupParams setup;
  setup.LoadFrom(&empty);
  setup.SaveToFile(Path("d.boxx"), nullptr);
  auto bytes = [&] {
    std::ifstream in(Path("d.boxx"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();
  // Changes the setup, so that a file written in spite of the failure would differ from the bytes
  // kept above.
  setup.FBoxCount = 5;
  TFailingBox failing;
  EXPECT_THROW(setup.SaveToFile(Path("d.boxx"), &failing), EWriteError);
  EXPECT_EQ(bytes(), before);
  // One entry means that no temporary or partly written file stays beside the old one.
  EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);
}

} // namespace
} // namespace orv
