// The rules of the Tessalorn8 main window: recent files, the state file,
// where the windows stand, the close question and the library steps of the
// drawer commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/Boxes.Params.h"
#include "boxes/FormTessalorn.h"
#include "formats/XBSFormat.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A folder of its own for a test, removed after it.
class TTestFolder {
public:
  // Must be constructed while a test is running, since current_test_info returns null otherwise.
  // The folder is named after the test alone, without its suite, so tests that may run at the same
  // time need different names. Clearing it first removes what an interrupted run left behind.
  TTestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FDir = fs::temp_directory_path() / ("orv_tessalorn_" + std::string(info->name()));
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  ~TTestFolder() { fs::remove_all(FDir); }
  // Only joins the path and creates nothing, which lets tests ask for the name of a file that must
  // be missing.
  std::string filePath(const char* name) const { return (FDir / name).string(); }

private:
  fs::path FDir;
};

// Returns a factory, not a box: the library calls it when it needs a new object and then owns the
// result.
TBoxesLibrary::TBoxClass Shelf() {
  return [] { return std::make_unique<TBoxParamsBoard>(); };
}

TEST(TessalornRecentFiles, MostRecentFirstOnceInAnyCaseAtMostTen) {
  std::vector<std::string> list;
  for (const char* f : {"A", "B", "C", "A"})
    AddRecentFile(list, f);
  // Adding A again moves it to the front instead of listing it twice, so A, B, C, A becomes A, C,
  // B.
  EXPECT_EQ(JoinRecentFiles(list), "A\r\nC\r\nB");
  // The match ignores case, but the newest spelling wins: "c" replaces "C".
  AddRecentFile(list, "c");
  EXPECT_EQ(list, (std::vector<std::string>{"c", "A", "B"}));
  for (int i = 0; i < 12; ++i)
    AddRecentFile(list, "/lib/" + std::to_string(i) + ".bbb");
  // Twelve additions to three entries push out the oldest from the back: first A, B and c, then
  // files 0 and 1. Files 11 down to 2 remain.
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list.front(), "/lib/11.bbb");
  EXPECT_EQ(list.back(), "/lib/2.bbb");
  // Splitting accepts CRLF, LF or CR as a separator and drops empty lines, so it reads more than
  // the joining function writes.
  EXPECT_EQ(SplitRecentFiles("A\r\nC\n\nB\r"), (std::vector<std::string>{"A", "C", "B"}));
}

class TessalornStateFile : public ::testing::Test {
protected:
  std::string File(const char* name = "Tessalorn.xml") const { return FDir.filePath(name); }
  // GoogleTest builds a new fixture object for each test, so state files never carry over from one
  // test to the next.
  TTestFolder FDir;
};

TEST_F(TessalornStateFile, MissingOrNotXbsGivesTheDefaultsSilently) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load below.
  std::ofstream(File("bad.xml")) << "<?xml version=\"1.0\"?><Tessalorn/>";
  for (const std::string& f : {File("missing.xml"), File("bad.xml")}) {
    TTessalornState state;
    // The fields start away from their defaults, so the checks prove that a failed load resets the
    // state rather than leaving it untouched.
    state.RecentFiles = {"x"};
    state.NeedShowPreview = false;
    EXPECT_NO_THROW(state.LoadStateFile(f));
    EXPECT_TRUE(state.RecentFiles.empty());
    EXPECT_TRUE(state.NeedShowPreview);
    EXPECT_EQ(state.CurrentSkinName, "Default");
  }
}

TEST_F(TessalornStateFile, AValueOfAnotherKindGivesTheDefaults) {
  // A readable state file whose flag holds a text (found by fuzzing).
  TXBSDoc doc("Tessalorn");
  doc.SetCompress(false);
  // This value is valid by itself, yet the list is expected to be empty afterwards: one unreadable
  // value discards the whole file, not just its own field.
  doc.WriteString("RecentFiles", "/lib/a.bbb");
  doc.WriteString("NeedShowPreview", "abc");
  doc.SaveToFile(File());
  TTessalornState state;
  EXPECT_NO_THROW(state.LoadStateFile(File()));
  EXPECT_TRUE(state.RecentFiles.empty());
  EXPECT_TRUE(state.NeedShowPreview);
  EXPECT_EQ(state.CurrentSkinName, "Default");
}

TEST_F(TessalornStateFile, AClosedPreviewIsStoredAndItsLastParametersKept) {
  TTessalornState state;
  state.RecentFiles = {"/a/A.bbb", "/a/C.bbb"};
  state.CurrentSkinName = "Fusion";
  // The preview was open: it writes its parameters.
  state.SaveStateFile(File(), true, [](TXBSNode* node) { node->WriteFloat("Width", 812); });
  // Closed through its action later: its parameters go into the document.
  state.PreviewParams()->NodesClear();
  state.PreviewParams()->WriteFloat("Width", 640);
  state.PreviewParams()->WriteInteger("ViewStyle", 4);
  state.SaveStateFile(File(), false);

  TXBSDoc doc;
  doc.LoadFromFile(File());
  EXPECT_EQ(doc.Name(), "Tessalorn");
  EXPECT_FALSE(doc.Compress());
  EXPECT_EQ(doc.ReadString("RecentFiles"), "/a/A.bbb\r\n/a/C.bbb");
  ASSERT_TRUE(doc.FindNode("NeedShowPreview")) << "false is stored";
  // The default passed is true, so a node left out of the file would read as true and fail here.
  EXPECT_FALSE(doc.ReadBool("NeedShowPreview", true));
  EXPECT_EQ(doc.ReadString("CurrentSkinName"), "Fusion");
  ASSERT_TRUE(doc.FindNode("PreviewParams"));
  EXPECT_EQ(doc.FindNode("PreviewParams")->ReadFloat("Width"), 640);
  EXPECT_EQ(doc.FindNode("PreviewParams")->ReadInteger("ViewStyle"), 4);

  TTessalornState next;
  next.LoadStateFile(File());
  EXPECT_EQ(next.RecentFiles, state.RecentFiles);
  EXPECT_FALSE(next.NeedShowPreview);
  EXPECT_EQ(next.CurrentSkinName, "Fusion");
  EXPECT_EQ(next.PreviewParams()->ReadFloat("Width"), 640);
  // Saved again without a preview, the parameters still stay.
  next.SaveStateFile(File(), false);
  // Covers a full load and save cycle in which no preview was ever open: the parameters must pass
  // through the second state object unchanged.
  TTessalornState third;
  third.LoadStateFile(File());
  EXPECT_EQ(third.PreviewParams()->ReadInteger("ViewStyle"), 4);

  // A file without the node opens the preview.
  TXBSDoc bare("Tessalorn");
  bare.SaveToFile(File("bare.xml"));
  TTessalornState fresh;
  fresh.LoadStateFile(File("bare.xml"));
  EXPECT_TRUE(fresh.NeedShowPreview);
}

// On one monitor the window leaves room for the preview: at the left edge and centred vertically
// when it is shown, otherwise at the top and centred horizontally. With two monitors it is centred
// both ways, whatever the preview does.
TEST(TessalornPlacement, MainWindowPositionByMonitorsAndPreview) {
  struct {
    int32_t Monitors;
    bool Preview;
    int32_t Left, Top;
  } table[] = {
      // desktop 1921 x 1081 at (0, 0), window 752 x 724: halves go to even
      {1, true, 0, 178},   // (1081 - 724) / 2 = 178.5
      {1, false, 584, 0},  // (1921 - 752) / 2 = 584.5
      {2, true, 584, 178}, // centred on the screen
      {2, false, 584, 178},
  };
  for (const auto& row : table) {
    // Starting from -1 shows that the function really writes the expected zeros.
    int32_t left = -1, top = -1;
    MainWindowPosition(row.Monitors, {0, 0, 1921, 1081}, 752, 724, row.Preview, left, top);
    EXPECT_EQ(left, row.Left) << row.Monitors << row.Preview;
    EXPECT_EQ(top, row.Top) << row.Monitors << row.Preview;
  }
  int32_t left = 0, top = 0;
  // (1083 - 724) / 2 = 179.5 gives 180, while 178.5 in the table gives 178. Together they rule out
  // both truncation and always rounding halves up.
  MainWindowPosition(1, {0, 0, 1920, 1083}, 752, 724, true, left, top); // 179.5 goes to 180
  EXPECT_EQ(top, 180);
}

TEST(TessalornPlacement, PreviewFillsTheRestOfTheDesktopOrTheSecondMonitor) {
  const TWindowRect desktop{0, 0, 1920, 1040};
  const TWindowRect main{0, 158, 760, 754};
  // The preview starts at the main window's right edge, 760, and takes the remaining 1920 - 760 =
  // 1160, with the same top and height. The second monitor's rectangle is empty because it is not
  // used here.
  EXPECT_EQ(PreviewPlacement(1, desktop, main, {}), (TWindowRect{760, 158, 1160, 754}));
  const TWindowRect second{1920, 0, 1280, 1024};
  // With two monitors the preview takes the second one whole, and the main window's position has
  // no effect.
  EXPECT_EQ(PreviewPlacement(2, desktop, main, second), second);
}

// The width is the desktop's less the main window's, but at least 320, and the left edge is pulled
// back until the preview fits. On the 1024 wide screen 1024 - 760 = 264 is raised to 320, so left
// is 40 + 1024 - 320 = 744. Height is cut only at the bottom: a top of 600 leaves 1040 - 600 =
// 440, whereas a top moved from -30 to 0 keeps the full 754.
TEST(TessalornRules, ThePreviewStaysBesideTheMainWindowAndInsideTheScreen) {
  const TWindowRect desktop{0, 0, 1920, 1040};
  const struct {
    TWindowRect Desktop, Main, Preview;
  } table[] = {
      // A moved main window: as wide as the desktop less the main window,
      // over its right part where there is no room beside it.
      {desktop, {300, 100, 760, 754}, {760, 100, 1160, 754}},
      {desktop, {816, 100, 760, 754}, {760, 100, 1160, 754}},
      // Its title bar above the screen: the preview starts at the top.
      {desktop, {0, -30, 760, 754}, {760, 0, 1160, 754}},
      // Reaching past the bottom: cut at the screen's bottom.
      {desktop, {0, 600, 760, 754}, {760, 600, 1160, 440}},
      // No room beside it: over the main window, inside the screen.
      {desktop, {1500, 100, 760, 754}, {760, 100, 1160, 754}},
      // A main window nearly as wide as the screen: the narrowest preview.
      {desktop, {0, 0, 1800, 754}, {1600, 0, 320, 754}},
      // A small screen (with a panel at the left).
      {{40, 0, 1024, 600}, {40, 0, 760, 754}, {744, 0, 320, 600}},
      {{0, 0, 1280, 720}, {0, 0, 760, 754}, {760, 0, 520, 720}},
  };
  for (const auto& row : table) {
    const TWindowRect r = PreviewPlacement(1, row.Desktop, row.Main, {});
    EXPECT_EQ(r, row.Preview) << row.Main.Left << "," << row.Main.Top;
    // These bounds are checked apart from the table, so a new row with a wrong expected rectangle
    // outside the screen fails as well.
    EXPECT_GE(r.Left, row.Desktop.Left);
    EXPECT_GE(r.Top, row.Desktop.Top);
    EXPECT_LE(r.Left + r.Width, row.Desktop.Left + row.Desktop.Width);
    EXPECT_LE(r.Top + r.Height, row.Desktop.Top + row.Desktop.Height);
  }
}

TEST(TessalornRules, CaptionSaveNameAndCloseQuestion) {
  EXPECT_EQ(TessalornCaption(""), "Тесселорн 8");
  // Only the file name is shown, without its folder. The second argument adds the trailing star,
  // with or without a file name.
  EXPECT_EQ(TessalornCaption("/home/u/Кухня.bbb"), "Тесселорн 8 - [Кухня.bbb]");
  EXPECT_EQ(TessalornCaption("/home/u/Кухня.bbb", true), "Тесселорн 8 - [Кухня.bbb] *");
  EXPECT_EQ(TessalornCaption("", true), "Тесселорн 8 *");
  EXPECT_TRUE(SaveNeedsNewName(""));
  // A name can be reused only if its extension is .bbb in any letter case; an empty name or
  // another extension such as .bb asks for a new one.
  EXPECT_TRUE(SaveNeedsNewName("/a/old.bb"));
  EXPECT_FALSE(SaveNeedsNewName("/a/new.BbB"));
  EXPECT_FALSE(CloseQuestionGoesOn(TCloseAnswer::Cancel, false));
  // No goes on even though nothing was saved; for Yes the second argument, whether the save
  // happened, decides.
  EXPECT_TRUE(CloseQuestionGoesOn(TCloseAnswer::No, false));
  EXPECT_TRUE(CloseQuestionGoesOn(TCloseAnswer::Yes, true));
  EXPECT_FALSE(CloseQuestionGoesOn(TCloseAnswer::Yes, false)) << "a save that did not happen acts as Cancel";
}

TEST(TessalornLibraryEdits, AddCopyDeleteAndCancelKeepTheRightPosition) {
  TBoxesLibrary lib;
  EXPECT_EQ(TBoxLibraryEdits::AddBox(lib, Shelf()), 0);
  EXPECT_EQ(lib.Items(0).FName, "Новый ящик");
  lib.InsertBox(1, Shelf()).FName = "Полка";
  lib.SetActiveIndex(0);
  // The new box goes in right after the active one, so "Полка" moves from 1 to 2. The default name
  // is already taken, so a number is appended.
  EXPECT_EQ(TBoxLibraryEdits::AddBox(lib, Shelf()), 1);
  EXPECT_EQ(lib.Items(1).FName, "Новый ящик1");
  // Cancelling the addition removes the box at 1 and returns the position to go back to, 0,
  // leaving the two earlier boxes.
  EXPECT_EQ(TBoxLibraryEdits::RemoveNewBox(lib, 1), 0);
  ASSERT_EQ(lib.Count(), 2);

  lib.SetActiveIndex(1);
  lib.Items(1).FOffsetTop = 33;
  // The copy lands after its source and carries over the fields, with only the name changed.
  EXPECT_EQ(TBoxLibraryEdits::CopyBox(lib), 2);
  EXPECT_EQ(lib.Items(2).FName, "Полка копия");
  EXPECT_EQ(lib.Items(2).FOffsetTop, 33);
  // The index names the box being renamed, which is left out of the comparison. At 1 the name
  // clashes with box 2 despite the different case; at 2 it is the box's own name and is allowed.
  EXPECT_FALSE(TBoxLibraryEdits::IsNameUnique(lib, "полка КОПИЯ", 1));
  EXPECT_TRUE(TBoxLibraryEdits::IsNameUnique(lib, "Полка копия", 2));

  lib.SetActiveIndex(2);
  EXPECT_EQ(TBoxLibraryEdits::DeleteBox(lib), 0) << "past the end: the first";
  lib.SetActiveIndex(0);
  EXPECT_EQ(TBoxLibraryEdits::DeleteBox(lib), 0);
  // Removing the last box also returns 0, so the result alone does not prove that a box exists at
  // that position.
  EXPECT_EQ(TBoxLibraryEdits::DeleteBox(lib), 0);
  EXPECT_EQ(lib.Count(), 0);
}

TEST(TessalornLibraryEdits, ADrawerFileAddsUnderAUniqueNameOrSaysItHasNone) {
  TTestFolder dir;
  const std::string withBox = dir.filePath("s.boxx");
  const std::string without = dir.filePath("n.boxx");
  TBoxesSetupParams setup;
  TBoxParamsSys sys;
  sys.SetDefaults();
  sys.FName = "Box";
  sys.FOffsetTop = 21;
  setup.SaveToFile(withBox, &sys);
  // A null box writes a file that holds the setup alone, which is the case AddBoxFromFile has to
  // reject.
  setup.SaveToFile(without, nullptr);
  TBoxesLibrary lib;
  // The existing name differs from "Box" only in case and still counts as taken, so the two
  // additions become Box1 and Box2.
  lib.InsertBox(0, Shelf()).FName = "box";
  EXPECT_EQ(TBoxLibraryEdits::AddBoxFromFile(lib, withBox), 1);
  EXPECT_EQ(TBoxLibraryEdits::AddBoxFromFile(lib, withBox), 2);
  EXPECT_EQ(lib.Items(1).FName, "Box1");
  EXPECT_EQ(lib.Items(2).FName, "Box2");
  // The class comes from the file, not from the library's existing shelf, and the added box
  // becomes the active one.
  EXPECT_TRUE(dynamic_cast<TBoxParamsSys*>(&lib.Items(2)));
  EXPECT_EQ(lib.Items(2).FOffsetTop, 21);
  EXPECT_EQ(lib.ActiveIndexValue(), 2);
  // A file without a box and a file that does not exist raise the same exception with the same
  // text, so a caller needs only one handler.
  for (const std::string& f : {without, dir.filePath("missing.boxx")}) {
    try {
      TBoxLibraryEdits::AddBoxFromFile(lib, f);
      ADD_FAILURE() << f;
    } catch (const EBoxFileEmpty& e) {
      EXPECT_EQ(std::string(e.what()), "Файл " + f + " не содержит ящика");
    }
  }
  // The failed additions left no half-made box behind.
  EXPECT_EQ(lib.Count(), 3);
}

} // namespace
} // namespace orv
