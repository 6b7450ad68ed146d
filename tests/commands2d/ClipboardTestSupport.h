// The fixture of the clipboard, fragment and block command tests: the
// drafting fixture with the in-process clipboard, scripted dialogs and the
// file dialogs answered from the test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GripsTestSupport.h"
#include "base/FileDialogTable.h"
#include "doc2d/ExtClipboard.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {

// A clipboard that cannot be written.
class TFailingClipboard2D : public TMemoryClipboard2D {
public:
  // Throws without calling the base, so the content held before stays in place.
  void SetData(const std::string&, const std::vector<uint8_t>&) override {
    throw EClipboardError(ClipboardNoAccessText);
  }
};

// The clipboard and the file dialog runner are process-wide, so SetUp swaps in the test's own and
// keeps the old ones, and TearDown puts them back before the fixture and its members go.
class TClipboardCommandsTest : public TGripsTest {
protected:
  void SetUp() override {
    TGripsTest::SetUp();
    FOldClipboard = SetClipboard2D(&Clip);
    TFileDialogRunner runner;
    // An empty OpenAnswer acts as a cancelled dialog; the call is counted either way.
    runner.Open = [this](const std::string&, const std::string&, const std::string&, std::string& name, bool) {
      OpenCalls++;
      name = OpenAnswer;
      return !name.empty();
    };
    runner.Save = [this](const std::string&, const std::string&, const std::string&, std::string& name, int32_t) {
      SaveCalls++;
      name = SaveAnswer;
      return !name.empty();
    };
    // The preview dialog shares the answer and the counter of the plain one.
    runner.OpenPreview = runner.Open;
    FOldRunner = TFileDialogTable::SetRunner(runner);
    Dir = std::filesystem::temp_directory_path() /
          ("clipcmd_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes what an interrupted earlier run of the same test may have left.
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    TFileDialogTable::SetRunner(FOldRunner);
    SetClipboard2D(FOldClipboard);
    std::filesystem::remove_all(Dir);
    TGripsTest::TearDown();
  }
  void Select(double x1, double y1, double x2, double y2) {
    AddLine(x1, y1, x2, y2);
    // The line just added is the last element, hence Count() - 1.
    Layer()->Zaswet(Layer()->Count() - 1, true);
    CollectSelection();
  }
  // A null layer gives an empty list, and elements other than lines are skipped.
  std::vector<LIN> LinesOf(const TOblBufer* layer) {
    std::vector<LIN> out;
    for (int32_t i = 0; layer && i < layer->Count(); ++i)
      if (auto* l = dynamic_cast<TLin*>(layer->Items(i))) out.push_back(l->Tli);
    return out;
  }
  // The ends must come in the same order: a line drawn the other way round does not match.
  static bool Same(const LIN& l, double x1, double y1, double x2, double y2) {
    constexpr double eps = 1e-6;
    return std::fabs(l.xl1 - x1) < eps && std::fabs(l.yl1 - y1) < eps && std::fabs(l.xl2 - x2) < eps &&
           std::fabs(l.yl2 - y2) < eps;
  }
  static std::string CurrentClass() {
    TcmCommand* c = CommandState2D().Current.get();
    return c ? c->ClassName() : std::string();
  }
  // Gives zero when there is no undo buffer.
  static int32_t UndoSteps() {
    TOtkat* undo = GetTekOtkat();
    return undo ? undo->CountOtkat : 0;
  }
  std::string File(const std::string& name) const { return (Dir / name).string(); }

  TMemoryClipboard2D Clip;
  TScriptedDialogs Dialogs;
  std::string OpenAnswer, SaveAnswer;
  int32_t OpenCalls = 0, SaveCalls = 0;
  std::filesystem::path Dir;

private:
  IClipboard2D* FOldClipboard = nullptr;
  TFileDialogRunner FOldRunner;
};

} // namespace orv::test
