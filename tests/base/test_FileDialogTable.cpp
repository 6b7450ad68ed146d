/*
 * Checks the table that turns a dialog kind into a caption, filter and start folder, and the open
 * and save calls that hand these to a replaceable runner. The fixture installs its own settings
 * object, with the BOXES folder inside a sandbox, and TFakeDialogs installs a runner that stores
 * its arguments and gives a prepared answer. Settings, runner and kind hook are global, so
 * whatever a test replaces is put back at its end.
 */
#include "base/FileDialogTable.h"

#include <gtest/gtest.h>

#include "OrvParamsTestSupport.h"
#include "base/OrvParams.h"

namespace orv {
namespace {

// Records what a dialog was asked to show and answers as told.
struct TFakeDialogs {
  std::string Title, Filter, Dir, Proposed;
  int32_t FilterIndex = 0;
  bool Confirm = true;
  std::string Answer;
  TFileDialogRunner Previous;

  TFakeDialogs() {
    TFileDialogRunner runner;
    // The handlers capture this, so the object has to stay where it is until its destructor
    // reinstalls the previous runner. Open receives no filter index, hence the fixed 1.
    runner.Open = [this](const std::string& t, const std::string& f, const std::string& d, std::string& name, bool) {
      return Run(t, f, d, name, 1);
    };
    runner.Save = [this](const std::string& t, const std::string& f, const std::string& d, std::string& name,
                         int32_t i) { return Run(t, f, d, name, i); };
    Previous = TFileDialogTable::SetRunner(runner);
  }
  ~TFakeDialogs() { TFileDialogTable::SetRunner(Previous); }
  bool Run(const std::string& t, const std::string& f, const std::string& d, std::string& name, int32_t i) {
    Title = t;
    Filter = f;
    Dir = d;
    // The name is both input and output, so the proposal must be stored before the answer
    // overwrites it.
    Proposed = name;
    FilterIndex = i;
    // A cancel leaves the name as it was; the empty name that the tests expect afterwards has to
    // come from the table's own code.
    if (Confirm) name = Answer;
    return Confirm;
  }
};

class FileDialogTableTest : public ::testing::Test {
protected:
  test::TSettingsSandbox Box;
  TOvParams Params{"", false};
  TOvParams* Old = nullptr;
  void SetUp() override {
    // The global slot points at a member of this fixture, so TearDown must put the old pointer
    // back before the member is destroyed.
    Old = SetOvParams(&Params);
    Params.Paths().BOXES.SetPath(Box.Root + "boxes/");
  }
  void TearDown() override { SetOvParams(Old); }
};

TEST_F(FileDialogTableTest, KindsOfTheDrawerWizardAndTheContourEditor) {
  struct {
    int32_t Kind;
    const char* Caption;
    const char* FilterStart;
  } cases[] = {
      {OPictureIE, "Открыть изображение", "Изображения (*.bmp,*.jpg)|*.bmp;*.jpg|"},
      {OFRW, "Чтение фрагмента", "Фрагменты (*.frw)|*.frw"},
      {OBBB, "Открыть библиотеку ящиков", "Библиотеки ящиков (*.bb,*.bbb)|*.bb;*.bbb|Библиотеки ящиков (*.bb)|*.bb|"},
      {OBOX, "Открыть параметры установки ящиков", "Параметры установки ящиков (*.box,*.boxx)|*.box;*.boxx|"},
      {SBBB, "Сохранить библиотеку ящиков", "Библиотеки ящиков (*.bbb)|*.bbb"},
  };
  for (const auto& c : cases) {
    TFileDialogKind k = TFileDialogTable::GetDialogProperty(c.Kind);
    EXPECT_EQ(k.Caption, c.Caption);
    // rfind with position 0 can match only at the very start, which makes this a prefix test; the
    // rest of a longer filter is not compared here.
    EXPECT_EQ(k.Filter.rfind(c.FilterStart, 0), 0U) << k.Filter;
    EXPECT_NE(k.Path, nullptr);
  }
  EXPECT_EQ(TFileDialogTable::GetDialogProperty(OBBB).Path, &Params.Paths().BOXES);
  EXPECT_EQ(TFileDialogTable::GetDialogProperty(OFRW).Path, &Params.Paths().FRW);
}

TEST_F(FileDialogTableTest, OtherKindsComeThroughTheHookOrAreRefused) {
  EXPECT_THROW(TFileDialogTable::GetDialogProperty(75), EDialogKindError);
  auto old = TFileDialogTable::SetKindHook([](int32_t kind, TFileDialogKind& k) {
    // Returning false leaves the kind unknown, so kind 0 is still refused below while the hook is
    // installed.
    if (kind != 75) return false;
    k.Caption = "Сохранение файла";
    k.Filter = "Трехмерные модели (*.b3d)|*.b3d";
    k.InitialDir = "/models/";
    return true;
  });
  TFakeDialogs dialogs;
  dialogs.Answer = "/models/a.b3d";
  std::string name = "a";
  EXPECT_TRUE(TFileDialogTable::ExecuteSaveDialog(75, name, 1));
  EXPECT_EQ(name, "/models/a.b3d");
  // The hook gave "/models/", and the dialog receives it without the closing slash.
  EXPECT_EQ(dialogs.Dir, "/models");
  EXPECT_THROW(TFileDialogTable::GetDialogProperty(0), EDialogKindError);
  TFileDialogTable::SetKindHook(old);
}

TEST_F(FileDialogTableTest, SaveStartsInTheSettingAndACancelEmptiesTheName) {
  TFakeDialogs dialogs;
  dialogs.Confirm = false;
  // The folder is dropped from the proposal, and the colon and question mark become underscores.
  // The dialog starts in the BOXES setting, not in /elsewhere.
  std::string name = "/elsewhere/Мои: ящики?.bbb";
  EXPECT_FALSE(TFileDialogTable::ExecuteSaveDialog(SBBB, name, 1));
  EXPECT_EQ(name, "");
  EXPECT_EQ(dialogs.Proposed, "Мои_ ящики_.bbb");
  EXPECT_EQ(dialogs.Dir, Box.Root + "boxes");
  EXPECT_EQ(dialogs.Title, "Сохранить библиотеку ящиков");
}

TEST_F(FileDialogTableTest, TheChosenFolderIsRememberedWhenTheSettingsAskForIt) {
  TFakeDialogs dialogs;
  dialogs.Answer = "/chosen/lib.bbb";
  std::string name;
  ASSERT_TRUE(TFileDialogTable::ExecuteOpenDialog(OBBB, name, false));
  EXPECT_EQ(name, "/chosen/lib.bbb");
  EXPECT_EQ(dialogs.Dir, Box.Root + "boxes");
  // The remembered folder wins over the setting and over a given name's.
  std::string next = "/given/x.box";
  // OBOX shares the BOXES setting with OBBB, so a folder chosen in one dialog is where the other
  // starts.
  ASSERT_TRUE(TFileDialogTable::ExecuteOpenDialog(OBOX, next, false));
  EXPECT_EQ(dialogs.Dir, "/chosen");
  // With remembering switched off and the remembered folder cleared, the given name's folder is
  // used, and /third is not stored after the choice.
  Params.Paths().SetSavePath(false);
  Params.Paths().BOXES.SavePath.clear();
  dialogs.Answer = "/third/y.box";
  next = "/given/x.box";
  ASSERT_TRUE(TFileDialogTable::ExecuteOpenDialog(OBOX, next, false));
  EXPECT_EQ(dialogs.Dir, "/given");
  EXPECT_EQ(Params.Paths().BOXES.SavePath, "");
}

TEST(FileDialogTable, WithoutARunnerEveryDialogIsCancelled) {
  TFileDialogRunner old = TFileDialogTable::SetRunner({});
  std::string name = "x.frw";
  EXPECT_FALSE(TFileDialogTable::ExecuteOpenDialog(OFRW, name, false));
  EXPECT_EQ(name, "");
  TFileDialogTable::SetRunner(old);
}

TEST(FileDialogTable, DefaultExtensionFollowsTheFilter) {
  // The index counts pairs of caption and mask from 1, and the first mask of the pair decides:
  // pair 1 holds *.b3d;*.f3d and gives b3d.
  EXPECT_EQ(DefaultExtOfFilter("A (*.b3d)|*.b3d;*.f3d|B|*.bbb", 1), "b3d");
  EXPECT_EQ(DefaultExtOfFilter("A (*.b3d)|*.b3d;*.f3d|B|*.bbb", 2), "bbb");
  // This filter has only one pair, so index 3 points past its end and gives an empty text.
  EXPECT_EQ(DefaultExtOfFilter("A|*.b3d", 3), "");
}

} // namespace
} // namespace orv
