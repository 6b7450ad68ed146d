// The fragment save, the fragment and sheet readers of the placing
// commands, and their answers to damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ClipboardTestSupport.h"
#include "commands2d/KomFragment.h"
#include "doc2d/Child2D.h"
#include "doc2d/LdwFile.h"
#include "doc2d/RWFiles.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

class TKomFragmentTest : public TClipboardCommandsTest {
protected:
  void SetUp() override {
    TClipboardCommandsTest::SetUp();
    // The lambda below captures this, so the former hook is kept and put back in TearDown;
    // otherwise the global would go on pointing at a destroyed fixture.
    FOldRescale = ChangeElemsMstbHook();
    // The rescale of the dimensions library as far as texts go: heights
    // follow the scale change when asked to.
    ChangeElemsMstbHook() = [this](TOblBufer* list, double oldScale) {
      RescaleCalls++;
      // Noted during the call, because the tests look at it only after the reader has returned.
      RescaleAskedTexts = RescaleTextHeight2D();
      // With the drawing at scale 1 and a fragment stored at scale 2, a height of 5 becomes 5 * 1
      // / 2 = 2.5.
      for (int32_t i = 0; i < list->Count(); ++i)
        if (auto* t = dynamic_cast<TText*>(list->Items(i)); t && RescaleTextHeight2D())
          t->Tte.hsim *= Gpr().TekMstb / oldScale;
      // A deliberately wrong point: a reader that keeps the base (3, 4) has to set it after this
      // call or restore it.
      FragmentInsertionPoint() = Pnt{-1, -1};
    };
  }
  void TearDown() override {
    ChangeElemsMstbHook() = FOldRescale;
    TClipboardCommandsTest::TearDown();
  }
  // A fragment of the selection written at the scale, with its base point.
  std::string WriteFragment(const std::string& name, double scale, bool withText, Pnt base = {3, 4}) {
    TGprDat& g = Gpr();
    // The current scale is changed only around the write, so the file carries the given scale
    // while the drawing that later reads it keeps its own.
    const double old = g.TekMstb;
    g.TekMstb = scale;
    TOblBufer buffer(0);
    NewLin(&buffer, TPColor{}, 1, 0, 0, 0, LIN{0, 0, 10, 0});
    if (withText) NewTextEl(&buffer, TPColor{}, 0, 90, 5, 0, 0, 0, Pnt{1, 1}, "абв");
    // The base is handed to the writer through this global, so it has to be set before the write.
    FragmentInsertionPoint() = base;
    const std::string file = File(name);
    TRWFiles::WriteFrgToFile(&buffer, file);
    g.TekMstb = old;
    return file;
  }
  // The height of the first text in the selection buffer, or -1 if there is none; the table of
  // scales uses -1 for its fragment without text.
  double TextHeight() {
    for (int32_t i = 0; i < Gpr().WydBufer->Count(); ++i)
      if (auto* t = dynamic_cast<TText*>(Gpr().WydBufer->Items(i))) return t->Tte.hsim;
    return -1;
  }
  // A sheet whose views 1, 2, 3 have the scales, each holding (0,0)-(8,0)
  // in layer 1; the window's document is active again afterwards.
  std::string WriteSheet(const std::string& name, const std::vector<double>& scales) {
    std::unique_ptr<TOblOkn> doc = NewOknObl();
    // A new document already has view 1, so it takes the first scale and the loop adds views for
    // the rest. An empty list throws here.
    doc->Items(1)->MstbW = scales.at(0);
    NewLin(doc->Items(1)->Items(1), TPColor{0, true}, 1, 0, 0, 0, LIN{0, 0, 8, 0});
    for (size_t v = 1; v < scales.size(); ++v) {
      TOblWid* view = doc->AddWid(scales[v]);
      view->MstbW = scales[v];
      NewLin(view->Items(1), TPColor{0, true}, 1, 0, 0, 0, LIN{0, 0, 8, 0});
    }
    const std::string file = File(name);
    TRWFiles::WriteOblToFile(doc.get(), file, true);
    // The sheet is released first and the window's document activated after it, so the current
    // document at the end is the window's own.
    doc.reset();
    Window->OknObl()->Activate();
    return file;
  }

  int32_t RescaleCalls = 0;
  bool RescaleAskedTexts = false;

private:
  std::function<void(TOblBufer*, double)> FOldRescale;
};

TEST_F(TKomFragmentTest, TheNameAFragmentIsSavedUnder) {
  // The ending counts in any letter case but only at the very end of the name: "a.frw.bak" and
  // "c.frwx" still get ".frw" added, and the dot in the folder "x.y" is not taken for an ending.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"шкаф", "шкаф.frw"},     {"Шкаф.FRW", "Шкаф.FRW"}, {"a.frw.bak", "a.frw.bak.frw"},        {"b.Frw", "b.Frw"},
      {"c.frwx", "c.frwx.frw"}, {"d.ldw", "d.ldw.frw"},   {"/tmp/x.y/шкаф", "/tmp/x.y/шкаф.frw"}};
  for (const auto& [in, out] : cases)
    EXPECT_EQ(FragmentFileName(in), out) << in;
}

TEST_F(TKomFragmentTest, TheSavedFileHoldsWhatTheFragmentWriterWrites) {
  for (const std::string name : {"шкаф", "Шкаф.FRW", "a.frw.bak"}) {
    SCOPED_TRACE(name);
    Select(0, 0, 10, 0);
    SaveAnswer = File(name);
    int32_t saved = 0;
    StartCommand(cmFragmentSave);
    ASSERT_EQ(CurrentClass(), cmFragmentSave);
    static_cast<TscmFragmentSave*>(CommandState2D().Current.get())->OnSaveFragment = [&] { saved++; };
    std::string hint;
    CommandState2D().Current->GetCmdHint(hint);
    EXPECT_EQ(hint, FragmentBasePointPrompt);
    PassClick(2, 3);
    EXPECT_EQ(CurrentClass(), cmDefault);
    EXPECT_EQ(saved, 1);
    const std::string file = File(FragmentFileName(name));
    ASSERT_TRUE(FileExists(file));
    TMemoryStream expected;
    // The expected bytes come from the same writer, buffer and base as the command's click, so a
    // wrong base or a lost element shows up as a difference in bytes.
    FragmentInsertionPoint() = Pnt{2, 3};
    TRWFiles::WriteFrgToStream(Gpr().WydBufer, expected);
    EXPECT_EQ(ReadFileBytes(file), expected.Bytes());
    // Buffer and layer are emptied so that the next name saves one fresh selection and not the
    // elements of this round too.
    UnhighlightAll();
    ClearSelectionBuffer();
    Layer()->AllClear();
  }
}

TEST_F(TKomFragmentTest, AFailedSaveShowsTheErrorAndNoNameSavesNothing) {
  Select(0, 0, 10, 0);
  // The folder does not exist, so the write fails: the command must still end, with exactly one
  // dialog and no file left.
  SaveAnswer = File("missing/folder/f");
  StartCommand(cmFragmentSave);
  PassClick(0, 0);
  EXPECT_EQ(CurrentClass(), cmDefault);
  EXPECT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_FALSE(FileExists(File("missing/folder/f.frw")));

  // With an empty answer there is nothing to write, and that is no error: the command ends without
  // a dialog.
  SaveAnswer.clear();
  Dialogs.Shown.clear();
  StartCommand(cmFragmentSave);
  PassClick(0, 0);
  EXPECT_EQ(CurrentClass(), cmDefault);
  EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(TKomFragmentTest, TheReaderTakesFrwInAnyCaseOnly) {
  const std::string good = WriteFragment("Деталь.Frw", 1, false);
  EXPECT_TRUE(OpenFRW(good));
  EXPECT_EQ(Gpr().WydBufer->Count(), 1);
  EXPECT_DOUBLE_EQ(FragmentInsertionPoint().xp, 3);

  ClearSelectionBuffer();
  // The content is a good fragment, so the name alone is the reason for the refusal, and the
  // refusal shows no dialog.
  const std::string other = WriteFragment("a.frg", 1, false);
  EXPECT_FALSE(OpenFRW(other));
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  EXPECT_TRUE(Dialogs.Shown.empty());

  // The command asks for a file once and ends when the reader refuses it; with the good file below
  // it stays active with the fragment in the buffer.
  OpenAnswer = other;
  StartCommand(cmFragmentPaste);
  EXPECT_EQ(OpenCalls, 1);
  EXPECT_EQ(CurrentClass(), cmDefault);

  OpenAnswer = good;
  StartCommand(cmFragmentPaste);
  EXPECT_EQ(CurrentClass(), cmFragmentPaste);
  EXPECT_EQ(Gpr().WydBufer->Count(), 1);
}

TEST_F(TKomFragmentTest, TextHeightsFollowTheScaleOnlyWhenAskedAndTheBaseStays) {
  struct TCase {
    double Stored;
    bool Text;
    int32_t Answer;
    bool Asked;
    double Height;
  };
  // The question comes only when the buffer has a text and the scales differ enough: 1.0005
  // against 1 passes silently, 1.001 asks. Yes gives 5 / 2 = 2.5 for scale 2, and No leaves 5.
  const TCase cases[] = {
      {2, true, mrYes, true, 2.5},           {2, true, mrNo, true, 5},     {1.0005, true, mrYes, false, 5},
      {1.001, true, mrYes, true, 5 / 1.001}, {2, false, mrYes, false, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Stored << " " << c.Text << " " << c.Answer);
    Dialogs.Shown.clear();
    Dialogs.Answers = {c.Answer};
    RescaleCalls = 0;
    const std::string file = WriteFragment("t.frw", c.Stored, c.Text);
    ASSERT_TRUE(OpenFRW(file));
    EXPECT_EQ(!Dialogs.Shown.empty(), c.Asked);
    if (c.Asked) {
      EXPECT_EQ(Dialogs.Shown[0], RescaleTextQuestion);
    }
    EXPECT_NEAR(TextHeight(), c.Height, 1e-9);
    // The hook runs only after a Yes; neither a No nor an unasked question may reach it.
    EXPECT_EQ(RescaleCalls, c.Asked && c.Answer == mrYes ? 1 : 0);
    if (RescaleCalls) EXPECT_TRUE(RescaleAskedTexts);
    // The base is still (3, 4) even when the hook has just set (-1, -1), and TochkiPrm[3] holds it
    // as well.
    EXPECT_DOUBLE_EQ(FragmentInsertionPoint().xp, 3);
    EXPECT_DOUBLE_EQ(FragmentInsertionPoint().yp, 4);
    EXPECT_DOUBLE_EQ(Gpr().TochkiPrm[3].xp, 3);
    Dialogs.Answers.clear();
    ClearSelectionBuffer();
  }
}

TEST_F(TKomFragmentTest, ADamagedFragmentShowsTheReadersMessageAndLeavesTheBufferEmpty) {
  const std::string file = File("bad.frw");
  // The name has the right ending, so these bytes get past the name check and it is the content
  // that fails.
  const std::vector<uint8_t> junk{1, 2, 3, 4, 5, 6, 7};
  WriteFileAtomically(file, junk.data(), junk.size());
  EXPECT_FALSE(OpenFRW(file));
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0], LdwStructureErrorText);
}

TEST_F(TKomFragmentTest, EachViewOfASheetIsBroughtToTheDrawingScaleOnce) {
  const std::string file = WriteSheet("s.ldw", {1, 2, 4});
  TOblOkn* before = Gpr().TekOkn;
  ASSERT_TRUE(OpenLDW(file));
  // Reading a sheet involves a second document, yet the current one must be the same afterwards.
  EXPECT_EQ(Gpr().TekOkn, before);
  const std::vector<LIN> lines = LinesOf(Gpr().WydBufer);
  ASSERT_EQ(lines.size(), 3u);
  // A length of 8 divided by the view scales 1, 2 and 4 gives 8, 4 and 2. Scaling a view twice
  // would give 2 for the second and 0.5 for the third.
  EXPECT_TRUE(Same(lines[0], 0, 0, 8, 0));
  EXPECT_TRUE(Same(lines[1], 0, 0, 4, 0));
  EXPECT_TRUE(Same(lines[2], 0, 0, 2, 0));
  for (int32_t i = 0; i < Gpr().WydBufer->Count(); ++i) {
    // The pasted elements belong to the current layer and take its colour, whichever sheet layer
    // they came from.
    EXPECT_EQ(Gpr().WydBufer->Items(i)->AdresObl, Layer());
    EXPECT_EQ(Gpr().WydBufer->Items(i)->ColorEl.Color, Layer()->Color);
  }
}

TEST_F(TKomFragmentTest, ADamagedSheetShowsTheMessageAndPastesNothing) {
  const std::string good = WriteSheet("g.ldw", {1, 2});
  std::vector<uint8_t> bytes = ReadFileBytes(good);
  // Half of a good sheet starts out valid and breaks off later, so the reader fails after it has
  // begun; nothing read so far may stay in the buffer.
  bytes.resize(bytes.size() / 2);
  const std::string file = File("Лист.LDW");
  WriteFileAtomically(file, bytes.data(), bytes.size());
  TOblOkn* before = Gpr().TekOkn;
  OpenAnswer = file;
  StartCommand(cmSheetPaste);
  EXPECT_EQ(CurrentClass(), cmDefault);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  EXPECT_EQ(Gpr().TekOkn, before);
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0], LdwStructureErrorText);

  Dialogs.Shown.clear();
  // A name ending in ".frw" is turned down by the sheet reader without a message.
  EXPECT_FALSE(OpenLDW(good + ".frw"));
  EXPECT_TRUE(Dialogs.Shown.empty());
  EXPECT_EQ(Gpr().TekOkn, before);
}

TEST_F(TKomFragmentTest, TheWindowsInsertionOfAFileReadsThroughTheFragmentReader) {
  const std::string good = WriteFragment("w.FRW", 1, false);
  EXPECT_TRUE(Window->InsertFile(good));
  // The window has filled the buffer itself, so the placing command starts in its variant that
  // does not ask for a file. A refused name afterwards leaves the default command current.
  EXPECT_EQ(CurrentClass(), cmFragmentPasteNoExec);
  EXPECT_EQ(Gpr().WydBufer->Count(), 1);
  EXPECT_FALSE(Window->InsertFile(File("w.txt")));
  EXPECT_EQ(CurrentClass(), cmDefault);
}

} // namespace
} // namespace orv::test
