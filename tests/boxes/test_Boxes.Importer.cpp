/*
 * Builds old binary drawer files byte by byte and checks what TBoxesImporter makes of them, called
 * directly or through TBoxesLibrary and TBoxesSetupParams. A test fills a TRecord at fixed byte
 * offsets, wraps it with Entry and Library or DrawerFile, writes the bytes to a temporary folder
 * and loads them into fresh or prefilled objects. Entries follow one another in the file, so
 * several tests put a plain drawer after an odd one: a reader that consumed too much or too little
 * of the first would garble the second. Dialogs go to a recording presenter, which lets a test
 * tell a refusal with a message from a silent one and from an EReadError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BoxImporterBytes.h"
#include "base/LibManager.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.Paths.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/Boxes.Importer.h"
#include "boxes/Boxes.Params.h"
#include "furniture/ParamFasteners.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace testbytes;

// Records the messages shown.
class TRecordingPresenter : public TDialogPresenter {
public:
  std::vector<std::string> Shown;
  // Installs itself and keeps the presenter it displaced, so that the destructor can put that one
  // back. Without this, a dialog in a later test would reach a destroyed object.
  TRecordingPresenter() { FOld = TDialogs::SetPresenter(this); }
  ~TRecordingPresenter() override { TDialogs::SetPresenter(FOld); }
  // Answers at once, so a message cannot block the run: the first configured button counts as
  // pressed, or IDOK when there are none. The text kept is the content, or the main instruction if
  // the content is empty.
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
    Shown.push_back(c.pszContent.empty() ? c.pszMainInstruction : c.pszContent);
    button = c.pButtons.empty() ? IDOK : c.pButtons.front().nButtonID;
    radio = 0;
    checked = false;
    return S_OK;
  }

private:
  // Not owned here, only put back by the destructor.
  IDialogPresenter* FOld = nullptr;
};

// gtest constructs a new fixture for each test, so FPresenter is in place before SetUp runs and is
// removed after TearDown.
class OldFiles : public ::testing::Test {
protected:
  // The folder carries the name of the test, so tests of this fixture do not overwrite one
  // another's files. It is removed first because a run stopped before TearDown leaves its files
  // behind.
  void SetUp() override {
    FDir = fs::temp_directory_path() /
           ("orv_boximport_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override {
    // The program folder is set through a static call and would outlast the test that changed it.
    TOvFolders::SetProgramFolder("");
    fs::remove_all(FDir);
  }
  std::string Path(const std::string& name) const { return (FDir / name).string(); }
  // Binary mode keeps a byte 0x0A from becoming two bytes on Windows, which would shift the
  // offsets behind it. The stream is a temporary, closed at the end of its statement, so the file
  // is complete when the path is returned. A file of the same name is replaced, which the loops
  // below rely on.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  fs::path FDir;
  TRecordingPresenter FPresenter;
};

// Gives x, y, d, h, the order in which the tests write their hole values. An item without a hole
// gives an empty vector, so the comparison fails instead of a null pointer being followed.
std::vector<double> HoleOf(TBoxPanelHoleList& list, int32_t i) {
  THoleFastener* h = list.Items(i).Hole();
  if (!h) return {};
  return {h->x, h->y, h->d, h->h};
}

TEST_F(OldFiles, AMetalSystemOfTessalorn70WithHolesAndARail) {
  TRecord r = DrawerRecord(0, "Метабокс");
  // Doubles take 8 bytes and flags 1, with no padding between them: 529 + 8 = 537 is the facade
  // type, and the next double starts at 538.
  r.Dbl(513, 12).Dbl(521, 18).Dbl(529, 4).Byte(537, 1).Dbl(538, 20).Dbl(546, 120).Byte(554, 1);
  r.Dbl(564, 11).Dbl(572, 12).Dbl(580, 13).Dbl(588, 14);
  // The bottom holes are not stored as a list. The count is at 621, then come d at 625, h at 633,
  // two y values at 641 and 649 and a shared x at 657. Hole 0 is therefore {9, 30, 5, 12} and hole
  // 1 is {9, 60, 5, 12}.
  r.Int(621, 2).Dbl(625, 5).Dbl(633, 12).Dbl(641, 30).Dbl(649, 60).Dbl(657, 9);
  TRail rail;
  rail.Width = 500;
  rail.Niche = {37, 128, -1, 96};
  rail.Material = "Направляющая";
  rail.MaterialCode = "N500";
  rail.Box = {32, 64, 96};
  const std::string file =
      Write("old.bb", Library("Tessalorn 70", {Entry(r, {{10, 20, 8, 11}}, {{1, 2, 3, 4}, {5, 6, 7, 8}}, {rail})}));

  TBoxesLibrary lib;
  // An index left from before the load, out of range for the one drawer in the file; loading has
  // to bring it back to 0.
  lib.SetActiveIndex(4);
  ASSERT_TRUE(lib.LoadFromFile(file));
  // A library read from the old format counts as changed although nobody has edited it.
  EXPECT_TRUE(lib.IsChanged());
  EXPECT_EQ(lib.ActiveIndexValue(), 0);
  ASSERT_EQ(lib.Count(), 1);
  auto* sys = dynamic_cast<TBoxParamsSys*>(&lib.Items(0));
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->FName, "Метабокс");
  EXPECT_EQ(sys->FOffsetTop, 12);
  EXPECT_EQ(sys->FOffsetBottomFast, 18);
  EXPECT_EQ(sys->FKorpPlus, 4);
  EXPECT_EQ(sys->FFacadeType, bsftFalsity);
  EXPECT_EQ(sys->FBackWidthMinus, 20);
  EXPECT_EQ(sys->FBackHeight, 120);
  EXPECT_TRUE(sys->FBackTop);
  EXPECT_EQ(sys->FMinusFalsityDSPBackDSP, 11);
  EXPECT_EQ(sys->FMinusFalsityDSPBackNotDSP, 12);
  EXPECT_EQ(sys->FMinusFalsityNotDSPBackDSP, 13);
  EXPECT_EQ(sys->FMinusFalsityNotDSPBackNotDSP, 14);
  ASSERT_EQ(sys->HoleListBottom().Count(), 2);
  EXPECT_EQ(HoleOf(sys->HoleListBottom(), 0), (std::vector<double>{9, 30, 5, 12}));
  EXPECT_EQ(HoleOf(sys->HoleListBottom(), 1), (std::vector<double>{9, 60, 5, 12}));
  ASSERT_EQ(sys->HoleListFront().Count(), 1);
  EXPECT_EQ(HoleOf(sys->HoleListFront(), 0), (std::vector<double>{10, 20, 8, 11}));
  ASSERT_EQ(sys->HoleListBack().Count(), 2);
  EXPECT_EQ(HoleOf(sys->HoleListBack(), 1), (std::vector<double>{5, 6, 7, 8}));

  TBoxWidthList& rails = sys->BoxWidthList();
  ASSERT_EQ(rails.Count(), 1);
  // The rail that was read is made active, and the list reports its width of 500 as the current
  // one.
  EXPECT_EQ(rails.ActiveIndex(), 0);
  EXPECT_EQ(rails.FCurrentWidth, 500);
  TBoxGuideRail& active = rails.ActiveItem();
  EXPECT_EQ(active.FWidth, 500);
  EXPECT_EQ(active.FHolesNiche->FSizes, (std::vector<double>{37, 128})) << "up to the first value not positive";
  EXPECT_EQ(active.FHolesBox->FSizes, (std::vector<double>{32, 64, 96}));
  // Name and code are stored apart and joined by a carriage return into one material name.
  EXPECT_EQ(active.FMaterial->FMaterialName, "Направляющая\rN500");
  EXPECT_TRUE(FPresenter.Shown.empty());
}

// The position of a record decides its role, in the order sides, bottom, facade, additional. The
// integer after its two strings decides the class, here 7, 8, 4 and 12, and the next integer says
// how many values follow.
TEST_F(OldFiles, TheFourFastenerRecordsBecomeTemplates) {
  const std::vector<std::string> fasteners = {
      TWriter().Fastener("Эксцентрик", "E15", 7, {15, 12.5, 8, 24, 10, 6, 11}).Bytes(),
      // A count outside 1..100: no values follow.
      TWriter().Str("Отверстие", 255).Str("", 255).Int(8).Int(150).Bytes(),
      TWriter().Fastener("Шкант", "", 4, {8}).Bytes(),           // fewer values than its type has
      TWriter().Fastener("Рояльная петля", "", 12, {1}).Bytes(), // a type without a kind
  };
  TBoxesLibrary lib;
  ASSERT_TRUE(TBoxesImporter().LoadLibraryFromFile(
      Write("f.bb", Library("Tessalorn 70", {Entry(DrawerRecord(1, "x").Byte(537, 7), {}, {}, {}, fasteners),
                                             Entry(DrawerRecord(1, "next").Byte(537, 7))})),
      lib));
  ASSERT_EQ(lib.Count(), 2);
  // Comes out right only if the records before it were consumed to the byte. Had the reader looked
  // for 150 values in the second fastener, it would have run into this entry.
  EXPECT_EQ(lib.Items(1).FName, "next");
  const TBoxFasteners& fasts = lib.Items(0).Fasts();
  auto* sides = dynamic_cast<TMiniFixFastener*>(fasts.Sides());
  ASSERT_NE(sides, nullptr);
  // Of the seven values 15, 12.5, 8, 24, 10, 6, 11, D takes the first, H the second and Y the
  // fourth.
  EXPECT_EQ(sides->D, 15);
  EXPECT_EQ(sides->H, 12.5);
  EXPECT_EQ(sides->Y, 24);
  EXPECT_EQ(sides->Name(), "Эксцентрик\rE15");
  auto* bottom = dynamic_cast<THoleFastener*>(fasts.Bottom());
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->d, 0) << "the single value 0";
  auto* facade = dynamic_cast<TPinFastener*>(fasts.Facade());
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade->d, 8);
  // The record holds the single value 8, which went to d; the missing one reads as 0.
  EXPECT_EQ(facade->h, 0);
  // Type 12 has no matching class, so this template stays null while the other three are created.
  EXPECT_EQ(fasts.Additional(), nullptr);
}

// The record has room for two y values, at 641 and 649, so the count is limited to the range 0 to
// 2: 7 gives two holes and -1 gives none.
TEST_F(OldFiles, BottomHoleCountsOfAMetalSystem) {
  struct Case {
    int32_t count;
    int32_t holes;
  };
  for (Case c : {Case{0, 0}, Case{-1, 0}, Case{1, 1}, Case{2, 2}, Case{7, 2}}) {
    TRecord r = DrawerRecord(0, "m");
    r.Int(621, c.count).Dbl(641, 30).Dbl(649, 60);
    TBoxesLibrary lib;
    ASSERT_TRUE(TBoxesImporter().LoadLibraryFromFile(Write("m.bb", Library("Tessalorn 70", {Entry(r)})), lib));
    // The reference form of dynamic_cast throws on a drawer of another kind, which fails the test
    // without a null check.
    EXPECT_EQ(dynamic_cast<TBoxParamsSys&>(lib.Items(0)).HoleListBottom().Count(), c.holes) << c.count;
  }
}

TEST_F(OldFiles, ADrawerOnGuideRailsTakesTheCodeTablesAndItsFastenerDefaults) {
  TRecord r = DrawerRecord(1, "Ящик");
  // The bytes at 537, 540 and 541 are codes looked up in tables: 3 gives bctVertFront, 2 gives
  // bbtInsertPanel and 1 gives bgrtSide. The flag at 539 belongs to the bottom setup, which is why
  // that one is expected to be off.
  r.Byte(537, 3).Byte(538, 1).Byte(539, 0).Byte(540, 2).Byte(541, 1);
  r.Dbl(542, 40).Dbl(550, 250).Int(558, 2).Int(562, 3).Int(566, 4).Int(570, 5);
  // The two facade setups are interleaved: the offsets are at 574 (vertical) and 582 (horizontal),
  // the sizes at 590 and 598.
  r.Dbl(574, 30).Dbl(590, 300).Dbl(582, 35).Dbl(598, 350);
  // The vertical setup has four counts, at 606 to 618, the horizontal one just two, at 622 and
  // 626. Its additional counts therefore stay 0.
  r.Int(606, 1).Int(610, 2).Int(614, 3).Int(618, 4).Int(622, 5).Int(626, 6);
  r.Int(631, 7).Int(635, 8).Dbl(639, 45).Dbl(647, 450).Dbl(655, 46);
  r.Dbl(663, 13).Dbl(671, 9).Dbl(679, 6).Dbl(687, 0.5).Dbl(695, 37).Dbl(703, 32).Dbl(711, 4).Dbl(719, 14);
  r.Dbl(735, 10).Byte(743, 1).Byte(744, 1).Dbl(745, 3).Dbl(753, 1.5).Dbl(761, 2.5);
  TBoxesLibrary lib;
  ASSERT_TRUE(TBoxesImporter().LoadLibraryFromFile(Write("s.bb", Library("Tessalorn 70", {Entry(r)})), lib));
  auto* box = dynamic_cast<TBoxParamsStandart*>(&lib.Items(0));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->FBoxConstruction, bctVertFront);
  EXPECT_EQ(box->FBoxBottomType, bbtInsertPanel);
  EXPECT_EQ(box->FBoxGuideRailsType, bgrtSide);
  const TBoxSetupFastener& fbox = *box->FFastSetupBox;
  EXPECT_TRUE(fbox.FSetupFastener);
  EXPECT_EQ(fbox.FOffsetSide, 40);
  EXPECT_EQ(fbox.FSizeInter, 250);
  EXPECT_EQ(fbox.FFastMainCountBefore, 2);
  EXPECT_EQ(fbox.FFastMainCountAfter, 3);
  EXPECT_EQ(fbox.FFastAdditionalCountBefore, 4);
  EXPECT_EQ(fbox.FFastAdditionalCountAfter, 5);
  // The test writes no step. The 32 comes from the defaults of the setup fastener, which are
  // applied before the values of the record.
  EXPECT_EQ(fbox.FStep, 32) << "the fastener's own default first";
  const TBoxSetupFastener& vert = *box->FFastSetupFacadeVert;
  EXPECT_TRUE(vert.FSetupFastener);
  EXPECT_EQ(vert.FOffsetSide, 30);
  EXPECT_EQ(vert.FSizeInter, 300);
  EXPECT_EQ(vert.FFastAdditionalCountAfter, 4);
  const TBoxSetupFastener& hor = *box->FFastSetupFacadeHor;
  EXPECT_EQ(hor.FOffsetSide, 35);
  EXPECT_EQ(hor.FSizeInter, 350);
  EXPECT_EQ(hor.FFastMainCountBefore, 5);
  EXPECT_EQ(hor.FFastMainCountAfter, 6);
  EXPECT_EQ(hor.FFastAdditionalCountBefore, 0);
  EXPECT_EQ(hor.FFastAdditionalCountAfter, 0);
  const TBoxSetupFastener& bottom = *box->FFastSetupBottom;
  EXPECT_FALSE(bottom.FSetupFastener);
  EXPECT_EQ(bottom.FOffsetSide, 46) << "the second offset replaces the first when not 0";
  EXPECT_EQ(bottom.FSizeInter, 450);
  EXPECT_EQ(bottom.FFastMainCountBefore, 7);
  EXPECT_EQ(bottom.FFastMainCountAfter, 8);
  EXPECT_EQ(bottom.FFastAdditionalCountBefore, 0);
  EXPECT_EQ(box->FOffsetSide, 13);
  // One stored depth, the 9 at 671, feeds both the cut and FRailsInCutDepth.
  EXPECT_EQ(box->FCutForRails->FDepth, 9);
  EXPECT_EQ(box->FRailsInCutDepth, 9);
  EXPECT_EQ(box->FCutForBottom->FDepth, 6);
  EXPECT_EQ(box->FCutDepthEps, 0.5);
  EXPECT_EQ(box->FOffsetFastSideBottom, 37);
  EXPECT_EQ(box->FOffsetFastHole2, 32);
  EXPECT_EQ(box->FCutForRails->FWidth, 4);
  EXPECT_EQ(box->FCutForBottom->FOffset, 14);
  EXPECT_EQ(box->FBoxDepthMinus, 10);
  EXPECT_TRUE(box->FCutInFacade);
  EXPECT_TRUE(box->FBokBaza);
  EXPECT_EQ(box->FOffsetBottomPanel, 3);
  EXPECT_EQ(box->FRez1, 1.5);
  EXPECT_EQ(box->FRez2, 2.5);
  EXPECT_EQ(box->FCutFacadeAdd, 0);
  // Set by the import and not by TBoxParamsStandart::SetDefaults, which gives ciftSaw.
  EXPECT_EQ(box->FCutInFacadeType, ciftCutter);
}

TEST_F(OldFiles, ConstructionBottomAndRailCodes) {
  // Indexed by the byte at 537. Code 7 is absent because it makes a shelf, TBoxParamsBoard,
  // instead of a drawer on rails.
  const TBoxConstructionType constructions[] = {bctFPFrontVert, bctFrontVert, bctFPVertFront, bctVertFront,
                                                bctFPAllFront,  bctAllFacade, bctFPFrontAll};
  // Indexed by the byte at 540. There are five codes for seven entries, so entries 5 and 6 use
  // codes 0 and 1 again.
  const TBoxBottomType bottoms[] = {bbtCutsAllPanels, bbtAddOnPanelDVP, bbtInsertPanel, bbtAddOnPanelDSP, bbtCutsSides};
  std::vector<std::string> entries;
  for (uint8_t i = 0; i < 7; ++i)
    entries.push_back(Entry(DrawerRecord(1, "c").Byte(537, i).Byte(540, i % 5).Byte(541, i)));
  TBoxesLibrary lib;
  ASSERT_TRUE(TBoxesImporter().LoadLibraryFromFile(Write("c.bb", Library("Tessalorn 70", entries)), lib));
  ASSERT_EQ(lib.Count(), 7);
  for (int i = 0; i < 7; ++i) {
    auto& box = dynamic_cast<TBoxParamsStandart&>(lib.Items(i));
    EXPECT_EQ(box.FBoxConstruction, constructions[i]) << i;
    EXPECT_EQ(box.FBoxBottomType, bottoms[i % 5]) << i;
    // Code 1 alone means side rails; 0 and 2 to 6 give bgrtBottom.
    EXPECT_EQ(box.FBoxGuideRailsType, i == 1 ? bgrtSide : bgrtBottom) << i;
  }
}

// A Tessalorn 40 record has 745 bytes against 769 in the newer layout, which adds three doubles at
// 745, 753 and 761. The older layout also has fewer values of its own, so some fields of the
// drawer are filled from a shared one.
TEST_F(OldFiles, Tessalorn40RecordsAreWidenedToTheNewLayout) {
  TRecord shelf = DrawerRecord(1, "Полка", 745);
  // The offset at 513 serves as both the top and the bottom offset here, so the 20 is expected in
  // two fields.
  shelf.Byte(537, 7).Dbl(513, 20).Dbl(663, 13).Dbl(735, 10).Dbl(695, 5);
  TRecord rails = DrawerRecord(1, "Ящик", 745);
  rails.Dbl(513, 16).Dbl(542, 40).Dbl(550, 250).Int(558, 2).Int(562, 3).Int(566, 4).Int(570, 5).Byte(539, 1);
  TBoxesLibrary lib;
  ASSERT_TRUE(
      TBoxesImporter().LoadLibraryFromFile(Write("o.bb", Library("Tessalorn 40", {Entry(shelf), Entry(rails)})), lib));
  ASSERT_EQ(lib.Count(), 2);
  auto* board = dynamic_cast<TBoxParamsBoard*>(&lib.Items(0));
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->FName, "Полка");
  EXPECT_EQ(board->FOffsetTop, 20);
  EXPECT_EQ(board->FOffsetBottomFast, 20);
  EXPECT_EQ(board->FOffsetSide, 13);
  EXPECT_EQ(board->FBoxDepthMinus, 10);
  EXPECT_EQ(board->FOffsetFastSideBottom, 5);
  auto* box = dynamic_cast<TBoxParamsStandart*>(&lib.Items(1));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->FOffsetBottomFast, 16);
  // The bottom setup is taken from the values of the box setup: offset 40 from 542, size 250 from
  // 550, counts 2 and 3 from 558 and 562. The additional counts 4 and 5 are not carried over, and
  // the flag comes from 539.
  const TBoxSetupFastener& bottom = *box->FFastSetupBottom;
  EXPECT_TRUE(bottom.FSetupFastener);
  EXPECT_EQ(bottom.FOffsetSide, 40);
  EXPECT_EQ(bottom.FSizeInter, 250);
  EXPECT_EQ(bottom.FFastMainCountBefore, 2);
  EXPECT_EQ(bottom.FFastMainCountAfter, 3);
  EXPECT_EQ(bottom.FFastAdditionalCountBefore, 0);
  EXPECT_EQ(bottom.FFastAdditionalCountAfter, 0);
  EXPECT_EQ(box->FOffsetBottomPanel, 0) << "the old record ends before it";
}

// Kinds 2 and 9 give no drawer, yet their holes, rails and fasteners must be read past in full.
// The dropped entries carry lists of different lengths, so a skip of fixed size would not do.
TEST_F(OldFiles, CarcassDrawersAndUnknownKindsAreDroppedWithTheirWholeEntry) {
  TRail rail;
  rail.Width = 450;
  rail.Box = {1, 2, 3, 4, 5};
  std::vector<std::string> entries = {
      Entry(DrawerRecord(1, "first").Byte(537, 7)),
      Entry(DrawerRecord(2, "carcass"), {{1, 1, 1, 1}}, {}, {rail}),
      Entry(DrawerRecord(9, "unknown"), {{1, 2, 3, 4}, {1, 2, 3, 4}}, {{5, 5, 5, 5}}, {rail, rail}),
      Entry(DrawerRecord(1, "second").Byte(537, 7).Dbl(663, 21)),
  };
  TBoxesLibrary lib;
  ASSERT_TRUE(TBoxesImporter().LoadLibraryFromFile(Write("k.bb", Library("Tessalorn 70", entries)), lib));
  ASSERT_EQ(lib.Count(), 2);
  EXPECT_EQ(lib.Items(0).FName, "first");
  EXPECT_EQ(lib.Items(1).FName, "second");
  // The 21 was written at 663 of the fourth entry, so the reader was still aligned after the two
  // dropped ones.
  EXPECT_EQ(dynamic_cast<TBoxParamsBoard&>(lib.Items(1)).FOffsetSide, 21);
}

// A stored picture path is kept if that file exists. Otherwise a file of the same name in
// BoxesImages under the program folder takes its place, and if there is none the field is left
// empty.
TEST_F(OldFiles, NamesInCodePage1251AndPictureFiles) {
  fs::create_directories(FDir / "prog" / "BoxesImages");
  std::ofstream(FDir / "prog" / "BoxesImages" / "ej.bmp") << "BM";
  TOvFolders::SetProgramFolder((FDir / "prog").string() + "/");
  const std::string existing = Write("here.bmp", "BM");
  // Ё and № lie outside the unbroken block from А to я in code page 1251 (0xA8 and 0xB9 against
  // 0xC0 to 0xFF), so a conversion that just adds a fixed offset would lose them.
  std::vector<std::string> entries = {
      Entry(DrawerRecord(1, "Ёж №5").Byte(537, 7).Str(256, "C:\\Pics\\ej.bmp", 255)),
      Entry(DrawerRecord(1, "b").Byte(537, 7).Str(256, "C:\\Pics\\none.bmp", 255)),
      Entry(DrawerRecord(1, "c").Byte(537, 7).Str(256, existing, 255)),
  };
  TBoxesLibrary lib;
  ASSERT_TRUE(TBoxesImporter().LoadLibraryFromFile(Write("n.bb", Library("Tessalorn 70", entries)), lib));
  ASSERT_EQ(lib.Count(), 3);
  EXPECT_EQ(lib.Items(0).FName, "Ёж №5");
  // Compared as paths, element by element, so a doubled separator makes no difference.
  EXPECT_EQ(fs::path(lib.Items(0).FPictureFile), FDir / "prog" / "BoxesImages" / "ej.bmp");
  EXPECT_EQ(lib.Items(1).FPictureFile, "");
  EXPECT_EQ(lib.Items(2).FPictureFile, existing);
}

// An unknown signature is reported to the user once. A known one with no entries, or a file
// without bytes, gives false in silence. A count of -3 is treated like 0 even though an entry
// follows it.
TEST_F(OldFiles, UnsupportedOrEmptyLibraries) {
  struct Case {
    const char* what;
    std::string bytes;
    size_t messages;
  };
  const std::string entry = Entry(DrawerRecord(1, "x").Byte(537, 7));
  const Case cases[] = {
      {"Tessalorn 60", Library("Tessalorn 60", {entry}), 1},
      {"short signature", Library("Tessalorn 7", {entry}), 1},
      {"count -3", TWriter().Str("Tessalorn 70", 12).Int(-3).Add(entry).Bytes(), 0},
      {"count 0", TWriter().Str("Tessalorn 70", 12).Int(0).Bytes(), 0},
      {"empty file", "", 0},
  };
  for (const Case& c : cases) {
    // The presenter belongs to the fixture, so messages of the previous case would otherwise be
    // counted again.
    FPresenter.Shown.clear();
    TBoxesLibrary lib;
    EXPECT_FALSE(TBoxesImporter().LoadLibraryFromFile(Write("u.bb", c.bytes), lib)) << c.what;
    EXPECT_EQ(lib.Count(), 0) << c.what;
    ASSERT_EQ(FPresenter.Shown.size(), c.messages) << c.what;
    if (c.messages) {
      EXPECT_EQ(FPresenter.Shown[0], "Данная версия файла не поддерживается");
    }
  }
}

// A failed load is not rolled back: a cut at or behind the end of the first entry leaves one
// drawer, an earlier one leaves none. In both cases the library is marked as changed and the text
// of the error contains the path of the file.
TEST_F(OldFiles, AFileCutAnywhereRaisesTheReadErrorAndKeepsTheDrawersReadSoFar) {
  TRail rail;
  rail.Width = 450;
  rail.Box = {1, 2};
  const std::string first = Entry(DrawerRecord(1, "first").Byte(537, 7), {}, {}, {rail});
  const std::string second = Entry(DrawerRecord(0, "second"), {{1, 2, 3, 4}}, {}, {rail});
  const std::string whole = Library("Tessalorn 70", {first, second});
  // The signature takes 13 bytes, a length byte and 12 characters, and the number of entries 4
  // more.
  const size_t secondStart = 13 + 4 + first.size();
  std::vector<size_t> wrong;
  // Every byte of the head, then every 11th (a stride that meets every kind
  // of field), the ends of the entries and the last byte.
  std::vector<size_t> cuts = {secondStart - 1, secondStart, secondStart + 1, whole.size() - 1};
  // Starts at 1 because an empty file gives false and not an error.
  for (size_t cut = 1; cut < whole.size(); cut += cut < 40 ? 1 : 11)
    cuts.push_back(cut);
  for (size_t cut : cuts) {
    TBoxesLibrary lib;
    const std::string file = Write("cut.bb", whole.substr(0, cut));
    bool named = false;
    try {
      lib.LoadFromFile(file);
    } catch (const EReadError& e) {
      named = std::string(e.what()).find(file) != std::string::npos;
    }
    // Failing cuts are gathered instead of asserted in the loop, so that one report gives their
    // number and the first of them.
    if (!named || lib.Count() != (cut >= secondStart ? 1 : 0) || !lib.IsChanged()) wrong.push_back(cut);
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " cuts, the first at " << (wrong.empty() ? 0 : wrong[0]);
  EXPECT_TRUE(FPresenter.Shown.empty()) << "the caller reports it";
}

// A count too large for the rest of the file has to end in EReadError. Other odd counts are
// tolerated: bottom holes are limited to 2, a fastener count outside 1 to 100 means no values, and
// a library count of -3 means no entries.
TEST_F(OldFiles, CountsThatCannotFitAreTheReadError) {
  TRecord r = DrawerRecord(1, "x");
  const std::string entry = Entry(r);
  // The drawer record takes 769 bytes. Four fastener records follow, each with two strings of 256
  // bytes (a length byte and 255 characters) and two integers of 4 bytes, 520 in all. The count of
  // front holes is thus at 769 + 2080 = 2849.
  const size_t holesAt = 769 + 4 * (256 + 256 + 8);
  std::string hugeFront = entry;
  // The largest int32_t, 2147483647. It is positive, so a check for negative counts alone does not
  // catch it.
  int32_t huge = 0x7FFFFFFF;
  hugeFront.replace(holesAt, 4, std::string(reinterpret_cast<char*>(&huge), 4));
  std::string hugeRails = entry;
  // An entry without rails ends with the rail count, so its last 4 bytes are the ones to
  // overwrite.
  hugeRails.replace(hugeRails.size() - 4, 4, std::string(reinterpret_cast<char*>(&huge), 4));
  TRail rail;
  rail.Width = 1;
  // With one rail that has no sizes, the last 4 bytes are a count inside that rail.
  std::string hugeM = Entry(r, {}, {}, {rail});
  hugeM.replace(hugeM.size() - 4, 4, std::string(reinterpret_cast<char*>(&huge), 4));
  const std::string cases[] = {
      Library("Tessalorn 70", {hugeFront}),
      Library("Tessalorn 70", {hugeRails}),
      Library("Tessalorn 70", {hugeM}),
      TWriter().Str("Tessalorn 70", 12).Int(huge).Add(entry).Bytes(),
  };
  for (const std::string& bytes : cases) {
    TBoxesLibrary lib;
    EXPECT_THROW(TBoxesImporter().LoadLibraryFromFile(Write("h.bb", bytes), lib), EReadError);
  }
}

// In the literal, four backslashes stand for two characters, which divide the container file from
// the path inside it. The same string goes to WriteFile and to the importer, so both have to
// resolve it alike; a plain file stream could not create this entry.
TEST_F(OldFiles, ALibraryInsideAFurnitureLibraryIsReadToo) {
  const std::string container = Path("Mebel.bln");
  ILibraryPtr owner = GetLibManager().CreateLibrary(container);
  const std::string bytes = Library("Tessalorn 70", {Entry(DrawerRecord(1, "Полка").Byte(537, 7))});
  GetLibManager().WriteFile(container + "\\\\Ящики\\old.bb",
                            [&](TStream& s) { s.WriteBuffer(bytes.data(), int64_t(bytes.size())); });
  TBoxesLibrary lib;
  ASSERT_TRUE(TBoxesImporter().LoadLibraryFromFile(container + "\\\\Ящики\\old.bb", lib));
  ASSERT_EQ(lib.Count(), 1);
  EXPECT_EQ(lib.Items(0).FName, "Полка");
}

// A TParamBox record with the values of the drawer-file test.
TRecord SampleParamBox() {
  // Fields follow one another without padding, so an offset can be checked from the one before:
  // five gaps of 8 bytes from 426 end at 466, and twelve heights from 467 end at 563, where the
  // materials begin.
  TRecord p(15224);
  p.Byte(0, 1).Dbl(1, 2).Dbl(9, 2.5).Dbl(17, 3).Dbl(25, 1.5);
  p.Byte(362, 0).Byte(363, 1).Dbl(364, 90).Dbl(372, 45).Byte(380, 1);
  p.Byte(390, 1).Dbl(391, 150).Dbl(399, 35).Dbl(407, 0.25).Byte(415, 1).Byte(416, 1).Byte(425, 1);
  const double gaps[] = {1, 3, 8, 12, 20};
  for (int i = 0; i < 5; ++i)
    p.Dbl(size_t(426 + 8 * i), gaps[i]);
  p.Byte(466, 4);
  for (int i = 0; i < 12; ++i)
    p.Dbl(size_t(467 + 8 * i), 100 + i);
  // A material takes 524 bytes: name 256, code 256, thickness 8 and 4 more. The bottom is two
  // places after the side, 563 + 2 * 524 = 1611. The twelve facades start at 2135 and the twelve
  // plastics at 2135 + 12 * 524 = 8423; they end at 14711, where the flags begin.
  p.Str(563, "ЛДСП", 255).Str(563 + 256, "L16", 255).Dbl(563 + 512, 16);
  p.Str(1611, "ДВП", 255).Dbl(1611 + 512, 4);
  p.Str(2135 + 524 * 11, "Фасад 12", 255).Dbl(2135 + 524 * 11 + 512, 19);
  p.Str(8423, "Пластик", 255).Str(8423 + 256, "P1", 255);
  p.Byte(14711, 1).Byte(14712, 1).Byte(14713, 1).Byte(14714, 2).Byte(14716, 1);
  // A name takes 81 bytes, a length byte and 80 characters, so the six run from 14717 to 15122 +
  // 81 = 15203.
  p.Str(14717, "Фасад", 80).Str(14798, "Фальшпанель", 80).Str(14879, "Дно", 80);
  p.Str(14960, "Задняя", 80).Str(15041, "Левая", 80).Str(15122, "Правая", 80);
  p.Byte(15203, 1).Byte(15204, 1).Byte(15206, 1);
  return p;
}

TEST_F(OldFiles, ADrawerFileFillsTheSetupInPlace) {
  const std::string bytes = DrawerFile("orvel_box_8.0", SampleParamBox(), "");
  ASSERT_EQ(bytes.substr(520, 15224), SampleParamBox().Bytes()) << "the parameters at 520, the cut-out at 15744";
  const std::string file = Write("d.box", bytes);
  TBoxesSetupParams setup;
  // The file holds 12 heights. The load overwrites indexes 0 to 11 and must neither shorten the
  // list of 14 nor touch the 77 at index 13.
  setup.FFacade->FFacadeHeights->SetHeightsCount(14);
  setup.FFacade->FFacadeHeights->FHeights[13] = 77;
  setup.FHandles->FSizeX = 123; // not in the table: kept
  // Not null at the start, so that the null afterwards shows that the importer cleared it.
  std::unique_ptr<TBoxParamsCustom> box = std::make_unique<TBoxParamsBoard>();
  ASSERT_TRUE(TBoxesImporter().LoadParamsFromFile(file, setup, box));
  EXPECT_EQ(box, nullptr) << "no trailing drawer";
  EXPECT_EQ(setup.FFacade->FSetupType, bfstAddOnFacade);
  EXPECT_EQ(setup.FFacade->FInsSide, 2);
  EXPECT_EQ(setup.FFacade->FInsBack, 2.5);
  EXPECT_EQ(setup.FFacade->FAddLeft, 3);
  EXPECT_EQ(setup.FFacade->FAddRight, 1.5);
  EXPECT_EQ(setup.FHandles->FHandleCount, bhcTwo);
  EXPECT_TRUE(setup.FHandles->FSizesCenter);
  EXPECT_EQ(setup.FHandles->FPosX, 90);
  EXPECT_EQ(setup.FHandles->FPosY, 45);
  EXPECT_TRUE(setup.FHandles->FVertSymmetry);
  EXPECT_EQ(setup.FHandles->FSizeX, 123);
  auto* handle = dynamic_cast<THoleFastener*>(setup.FHandles->Fastener());
  ASSERT_NE(handle, nullptr) << "the first fastener record is the handle";
  EXPECT_EQ(handle->d, 12);
  EXPECT_EQ(handle->h, 30);
  // The stored flag is inverted: 1 at 390 gives false here, and 0 in the next test gives true.
  EXPECT_FALSE(setup.FBox->FSizeTop);
  EXPECT_EQ(setup.FBox->FHeight, 150);
  EXPECT_EQ(setup.FBox->FSizeTopValue, 35);
  EXPECT_EQ(setup.FCalcAccuracy, 0.25);
  EXPECT_TRUE(setup.FFacade->FTopFacadeUnderCover);
  EXPECT_TRUE(setup.FFacade->FAllFacadeEqualsHeight);
  EXPECT_TRUE(setup.FBox->FMiddleFacade);
  // The file has one set of five gaps, which fills the offsets of both facade types.
  for (const TBoxesSetupParamsBoxOffsets* o :
       {setup.FBox->FOffsetsAddOnFacade.get(), setup.FBox->FOffsetsInsertFacade.get()}) {
    EXPECT_EQ(o->FZ1, 1);
    EXPECT_EQ(o->FZ2, 3);
    EXPECT_EQ(o->FZ3, 8);
    EXPECT_EQ(o->FZ4, 12);
    EXPECT_EQ(o->FZ5, 20);
  }
  EXPECT_EQ(setup.FBoxCount, 4);
  const auto& heights = setup.FFacade->FFacadeHeights->FHeights;
  ASSERT_EQ(heights.size(), 14u);
  EXPECT_EQ(heights[0], 100);
  EXPECT_EQ(heights[11], 111);
  EXPECT_EQ(heights[13], 77);
  TBoxesSetupParamsMaterials& m = *setup.FMaterials;
  EXPECT_EQ(m.FPanelSide->FMaterialName, "ЛДСП\rL16");
  EXPECT_EQ(m.FPanelSide->FThickness, 16);
  EXPECT_EQ(m.FPanelBottom->FMaterialName, "ДВП");
  ASSERT_GE(m.FPanelsFacade->FMatList.GetItemsCount(), 12);
  EXPECT_EQ(m.FPanelsFacade->FMatList.Item(11).FMaterialName, "Фасад 12");
  EXPECT_EQ(m.FPanelsFacade->FMatList.Item(11).FThickness, 19);
  // The first record of the plastics table is attached to the first facade.
  EXPECT_EQ(m.FPanelsFacade->FMatList.Item(0).Plastic().FMaterialName, "Пластик\rP1");
  EXPECT_TRUE(m.FFacadesEqualsMaterials);
  EXPECT_TRUE(m.FFacadesEqualsPlastics);
  EXPECT_TRUE(m.FFacadeAddPlastic);
  EXPECT_EQ(m.FPanelButtType, bpbtNone);
  EXPECT_TRUE(m.FFacadesEqualsButts);
  EXPECT_FALSE(m.FTextureHorizOrient);
  EXPECT_EQ(setup.FWriteBoxesToBlock, btBlocks);
  EXPECT_TRUE(setup.FCalcSystem32);
  EXPECT_EQ(setup.FNamesStand->FPanelFacade, "Фасад");
  EXPECT_EQ(setup.FNamesStand->FPanelFront, "Фальшпанель");
  EXPECT_EQ(setup.FNamesStand->FPanelBottom, "Дно");
  EXPECT_EQ(setup.FNamesStand->FPanelBack, "Задняя");
  EXPECT_EQ(setup.FNamesStand->FPanelLeft, "Левая");
  EXPECT_EQ(setup.FNamesStand->FPanelRight, "Правая");
}

TEST_F(OldFiles, ADrawerFileWithAMetalSystemAndItsVariants) {
  TRecord p = SampleParamBox();
  p.Byte(0, 0).Byte(14714, 5).Byte(15203, 0).Byte(390, 0);
  std::string name(200, 'N'); // stored with the length byte 200 in a field of 80
  // 0xC8 is 200, more than the 80 characters of the field. The reader has to stop at 80: 200
  // characters from 14718 would run to 14918, across the names that start at 14798 and 14879.
  p.Raw(14717, "\xC8", 1).Raw(14718, name.data(), 80);
  TRecord sys = DrawerRecord(0, "Система");
  // One entry directly after the signature, without the count that a library has between them.
  const std::string trailing = TWriter().Str("Tessalorn 70", 12).Add(Entry(sys)).Bytes();
  TBoxesSetupParams setup;
  setup.FMaterials->FPanelButtType = bpbtAll;
  std::unique_ptr<TBoxParamsCustom> box;
  ASSERT_TRUE(
      TBoxesImporter().LoadParamsFromFile(Write("s.box", DrawerFile("orvel_box_7.0", p, trailing)), setup, box));
  ASSERT_NE(dynamic_cast<TBoxParamsSys*>(box.get()), nullptr);
  EXPECT_EQ(box->FName, "Система");
  EXPECT_EQ(setup.FFacade->FSetupType, bfstInsertFacade);
  EXPECT_EQ(setup.FMaterials->FPanelButtType, bpbtAll) << "code 5 leaves it";
  EXPECT_EQ(setup.FWriteBoxesToBlock, btNone);
  EXPECT_TRUE(setup.FBox->FSizeTop);
  // The trailing drawer is a metal system, so the names go to FNamesSys. In the test before, with
  // no trailing drawer, they went to FNamesStand.
  EXPECT_EQ(setup.FNamesSys->FPanelFacade, std::string(80, 'N'));
  EXPECT_EQ(setup.FNamesSys->FPanelBottom, "Дно");
  EXPECT_EQ(setup.FNamesStand->FPanelBottom, "") << "metal-system names only";

  // A carcass drawer gives none; an unknown header gives false, nothing.
  const std::string carcass = TWriter().Str("Tessalorn 70", 12).Add(Entry(DrawerRecord(2, "k"))).Bytes();
  ASSERT_TRUE(TBoxesImporter().LoadParamsFromFile(Write("k.box", DrawerFile("orvel_box_8.0", p, carcass)), setup, box));
  EXPECT_EQ(box, nullptr);
  for (const std::string& bytes :
       {DrawerFile("orvel_box_9.0", p, trailing), DrawerFile("orvel_box_8.0", p, trailing, 1)}) {
    TBoxesSetupParams fresh;
    // A drawer held from before has to be released on a refusal too, while the setup keeps its
    // initial values: the 4 stored as the box count is not applied.
    box = std::make_unique<TBoxParamsBoard>();
    EXPECT_FALSE(TBoxesImporter().LoadParamsFromFile(Write("v.box", bytes), fresh, box));
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(fresh.FBoxCount, 0);
  }
  // Unlike an unsupported library, a refused drawer file shows no message; the caller has only the
  // false result.
  EXPECT_TRUE(FPresenter.Shown.empty());
}

// Goes through TBoxesSetupParams::LoadFromFile, which has to pass the older format on to the
// importer, here for a file with its extension in capitals and a trailing drawer in the shorter
// 745-byte layout.
TEST_F(OldFiles, TheSetupLoadsAnOlderDrawerFileThroughTheImporter) {
  const std::string file =
      Write("old.BOX", DrawerFile("orvel_box_8.0", SampleParamBox(),
                                  TWriter().Str("Tessalorn 40", 12).Add(Entry(DrawerRecord(1, "Ящик", 745))).Bytes()));
  TBoxesSetupParams setup;
  std::unique_ptr<TBoxParamsCustom> box;
  setup.LoadFromFile(file, box);
  ASSERT_NE(dynamic_cast<TBoxParamsStandart*>(box.get()), nullptr);
  EXPECT_EQ(box->FName, "Ящик");
  EXPECT_EQ(setup.FBoxCount, 4);
  EXPECT_EQ(setup.FNamesStand->FPanelFacade, "Фасад");

  // The parameters start at 520, so 9000 bytes end 8480 bytes into them, inside the first
  // plastic's name, which starts at 8423. The error has to reach the caller of the setup.
  const std::string cut = Write("cut.box", DrawerFile("orvel_box_8.0", SampleParamBox(), "").substr(0, 9000));
  EXPECT_THROW(setup.LoadFromFile(cut, box), EReadError);
}

} // namespace
} // namespace orv
