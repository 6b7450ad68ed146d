/*
 * Tests that need a working OpenGL context: the editor for the holes of a fastener file, and the
 * preview of the template grid editor. Files are produced with a 3D control, loaded into the
 * window, edited through its editor object and written by accepting. What was saved is checked by
 * loading the file into a second window, so the values come from disk and not from memory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QLabel>

#include "../../view3d/gl/GLControlTestSupport.h"
#include "base/MessageDialogs.h"
#include "furniture/Fasteners.h"
#include "furniture/ParamFastenerEditors.h"
#include "furniture/forms/FormFastenerEditor.h"
#include "furniture/forms/FormParamFastenerEditor.h"
#include "furniture/forms/ParamGridWidget.h"
#include "kernel/Kernel3D.h"
#include "platform/FileUtils.h"
#include "view3d/qt/Control3D.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::GLWindowTest;

class FastenerEditorGL : public GLWindowTest {
protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself.
    if (IsSkipped()) return;
    // The process id keeps test programs that run at the same time out of each other's folder.
    Dir = fs::temp_directory_path() / ("orv_fast_editor_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  // A fastener file with one hole of diameter 5 and depth 12 (or none).
  std::string MakeFile(const std::string& name, bool withHole) {
    std::string file = (Dir / name).string();
    TControl3D control;
    if (withHole) {
      // The hole is created as owned by the model, so it is not deleted here.
      TFastenerHole* hole = TFastenerHole::CreateOwned(control.DS()->Model());
      hole->Hole().SetDiameter(5);
      hole->Hole().SetDepth(12);
      // Build comes after both sizes are set, so that the geometry is made from them.
      hole->Build();
    }
    control.SaveFile(file);
    return file;
  }

  fs::path Dir;
};

TEST_F(FastenerEditorGL, OkSavesTheEditedSizesAndCancelWritesNothing) {
  std::string file = MakeFile("holes.f3d", true);
  {
    TFastenerEditorWindow window;
    ASSERT_TRUE(window.LoadFile(file));
    ASSERT_EQ(window.Editor().Holes().size(), 1u);
    EXPECT_EQ(window.Grid()->item(1, 0)->text().toStdString(), "5");
    // Column 0 is the diameter and column 1 the depth, both in row 1. A decimal comma is accepted,
    // and the reloaded file shows the value as "4.5".
    window.Editor().EditCell(0, 1, "4,5");
    window.Editor().EditCell(1, 1, "10");
    window.accept();
    EXPECT_TRUE(window.Saved());
  }
  {
    TFastenerEditorWindow window;
    ASSERT_TRUE(window.LoadFile(file));
    EXPECT_EQ(window.Grid()->item(1, 0)->text().toStdString(), "4.5");
    EXPECT_EQ(window.Grid()->item(1, 1)->text().toStdString(), "10");
    // Taken after loading, so the comparison also covers the case of a file changed between
    // opening and cancelling.
    auto before = ReadFileBytes(file);
    window.Editor().EditCell(0, 1, "8");
    window.reject();
    EXPECT_EQ(ReadFileBytes(file), before) << "cancel writes nothing";
  }
}

// The two rows are the header and an empty one offered for typing. Accepting with that row still
// empty must save no hole, which the second window confirms.
TEST_F(FastenerEditorGL, AFileWithoutHolesOpensWithOneEmptyRow) {
  std::string file = MakeFile("empty.f3d", false);
  TFastenerEditorWindow window;
  ASSERT_TRUE(window.LoadFile(file));
  EXPECT_EQ(window.Grid()->rowCount(), 2);
  EXPECT_TRUE(window.Editor().Grid().IsRowEmpty(1));
  window.accept();
  EXPECT_TRUE(window.Saved());
  TFastenerEditorWindow again;
  ASSERT_TRUE(again.LoadFile(file));
  EXPECT_TRUE(again.Editor().Holes().empty());
}

// Closes the error message at once with mrOk, as nobody is there to press the button.
class TQuiet : public TDialogPresenter {
public:
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig&, int32_t& button, int32_t&, bool&) override {
    button = mrOk;
    return 0;
  }
};

TEST_F(FastenerEditorGL, ASaveErrorIsReportedAndTheWindowAnswersFalse) {
  TQuiet quiet;
  IDialogPresenter* old = TDialogs::SetPresenter(&quiet);
  std::string file = MakeFile("taken.f3d", true);
  TFastenerEditorWindow window;
  ASSERT_TRUE(window.LoadFile(file));
  window.Editor().EditCell(0, 1, "9");
  // The file's place is taken by a folder with something in it: the
  // finished document cannot replace it.
  fs::remove(file);
  fs::create_directories(fs::path(file) / "inside");
  window.accept();
  TDialogs::SetPresenter(old);
  EXPECT_FALSE(window.Saved());
  // A failed save still closes the window, but with Rejected, so the caller does not take the file
  // as written.
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_TRUE(fs::is_directory(fs::path(file) / "inside"));
  // The folder now standing at the file's path must be the only entry. A leftover from the
  // interrupted save would appear beside it.
  for (const auto& e : fs::directory_iterator(Dir))
    EXPECT_TRUE(e.path() == fs::path(file)) << "no temporary file left: " << e.path();
}

TEST_F(FastenerEditorGL, ThePreviewFollowsTheCurrentRow) {
  TParamFastGroup group(pftScrew, "Конфирматы");
  auto* s = static_cast<TScrewFastener*>(group.AddNew());
  s->SetName("Конфирмат");
  s->d1 = 7, s->d2 = 5, s->h = 50;
  TScrewParamEditor editor;
  editor.Open(group);
  // The second argument asks for the preview.
  TParamFastEditorWindow window(editor, true);
  ASSERT_NE(window.Preview(), nullptr);
  window.show();
  // The rendering context becomes available only some time after the window is shown, so events
  // are processed until it is there.
  test::ProcessUntil([&] { return window.Preview()->RCAvailable(); });
  EXPECT_TRUE(editor.PreviewVisible());
  EXPECT_GT(window.Preview()->DS()->Model()->Count(), 0);
  // Sets d1 of the only template from 7 to 0. Without a usable size nothing can be drawn, and
  // UpdateView swaps the preview for the message.
  editor.EditCell(1, 1, "0");
  window.UpdateView();
  EXPECT_FALSE(window.Preview()->isVisible());
  EXPECT_TRUE(window.PreviewMessage()->isVisible());
  EXPECT_EQ(window.PreviewMessage()->text().toStdString(), "Не заданы параметры");
}

} // namespace
} // namespace orv
