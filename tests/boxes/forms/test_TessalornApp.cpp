/*
 * Drives the application's start and finish, its single-instance hand-over and its opening of
 * libraries, with fake library entries and scripted answers in place of real ones. The fixture
 * gives each test a temporary folder and options whose errors land in a list. The last test sends
 * hand-overs through the real socket from other threads, while a modal dialog keeps a nested event
 * loop running, and checks that they queue until the question is answered.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <thread>
#include <utility>

#include "../../base/BaseTestSupport.h"
#include "TessalornFormsSupport.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/FormTessalorn.h"
#include "boxes/forms/TessalornApp.h"
#include "kernel/Kernel3D.Registry.h"
#include "platform/qt/QtSingleInstance.h"

namespace orv {
namespace {

// Shared by the four fake entries below, which are plain functions and cannot capture a test's own
// list. SetUp empties it, or calls from an earlier test would show up in the next.
std::vector<std::string> Calls;
void FurnInit() {
  Calls.push_back("dxInitializeFurn");
}
void FurnFinal() {
  Calls.push_back("dxFinalizeFurn");
}
void BaseInit() {
  Calls.push_back("dxInitializeBase");
}
void BaseFinal() {
  Calls.push_back("dxFinalizeBase");
}

// Stands in for loading the sibling libraries: it maps an entry name to a fake function. Without
// Mebrin it throws for that library alone, whichever entry is asked for. The flag is captured by
// value because the resolver outlives this call.
TInitDXResolver Libraries(bool withMebrin) {
  return [withMebrin](const std::string& lib, const std::string& proc) -> void* {
    if (lib == "Mebrin" && !withMebrin) throw ELibraryLoadError("Can not load library /prog/libMebrin.so");
    if (proc == "dxInitializeFurn") return reinterpret_cast<void*>(&FurnInit);
    if (proc == "dxFinalizeFurn") return reinterpret_cast<void*>(&FurnFinal);
    if (proc == "dxInitializeBase") return reinterpret_cast<void*>(&BaseInit);
    if (proc == "dxFinalizeBase") return reinterpret_cast<void*>(&BaseFinal);
    return nullptr;
  };
}

class TessalornAppTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::TestApp();
    Calls.clear();
    // A fatal failure here keeps the test body from running without its folder.
    ASSERT_TRUE(FDir.isValid());
  }
  // The error callback holds the fixture's this, so the application must not outlive the test. The
  // instance folder is the test's own, and a second instance must use the same one to find the
  // first.
  TTessalornOptions Options(bool withMebrin = true) {
    TTessalornOptions o;
    o.Params = {"/nologo"};
    o.WorkingFolder = FDir.path().toStdString();
    o.InstanceFolder = FDir.path().toStdString();
    o.Resolver = Libraries(withMebrin);
    o.ConnectWindows = false;
    o.ShowError = [this](const std::string& m) { FErrors.push_back(m); };
    return o;
  }
  // Counts live main windows among the top-level widgets, so a window left behind is noticed even
  // when no pointer to it is at hand.
  static int MainWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<TFrmTessalorn*>(w)) ++n;
    return n;
  }
  QTemporaryDir FDir;
  std::vector<std::string> FErrors;
};

TEST_F(TessalornAppTest, StepsRunInTheProgramsOrderAndFinishInReverse) {
  std::vector<std::string> trace;
  {
    // The trace list lies outside this block, since the callback refers to it until the
    // application is gone.
    TTessalornOptions o = Options();
    o.Trace = [&trace](const std::string& l) { trace.push_back(l); };
    TTessalornApp app(std::move(o));
    // -1 stands for a start that succeeded and has its main window; the missing library below
    // gives 1.
    EXPECT_EQ(app.Start(), -1);
    EXPECT_EQ(MainWindows(), 1);
    EXPECT_EQ(app.MainForm()->windowTitle().toStdString(), "Тесселорн 8");
    EXPECT_GT(RegisteredClasses().Count(), 0) << "step 17 registered the classes";
    app.Finish();
  }
  // The steps finish as 33, 29, 17, 7, 1, the reverse of their start. Inside step 29 the order is
  // not reversed: Furn comes before Base both when initializing and when finalizing.
  const std::vector<std::string> expected = {
      "init 1 MessageDialogs",   "init 7 ProgramFolders",   "init 17 FileFormatX3D",  "init 29 InitDX",
      "call dxInitializeFurn",   "call dxInitializeBase",   "init 33 multinst",       "first instance",
      "finish 33 multinst",      "finish 29 InitDX",        "call dxFinalizeFurn",    "call dxFinalizeBase",
      "finish 17 FileFormatX3D", "finish 7 ProgramFolders", "finish 1 MessageDialogs"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(Calls,
            (std::vector<std::string>{"dxInitializeFurn", "dxInitializeBase", "dxFinalizeFurn", "dxFinalizeBase"}));
  EXPECT_TRUE(FErrors.empty());
  EXPECT_EQ(MainWindows(), 0);
}

TEST_F(TessalornAppTest, MissingSiblingLibraryStopsTheStartWithOneMessageAndNoWindow) {
  TTessalornApp app(Options(false));
  EXPECT_EQ(app.Start(), 1);
  ASSERT_EQ(FErrors.size(), 1u);
  EXPECT_EQ(FErrors[0], "Can not load library /prog/libMebrin.so");
  EXPECT_EQ(MainWindows(), 0);
  EXPECT_EQ(app.MainForm(), nullptr);
  // Base would resolve, yet its entry is not called either: the failure over Mebrin ends the start
  // before any initialization.
  EXPECT_TRUE(Calls.empty());
}

TEST_F(TessalornAppTest, SecondStartHandsOverAndTheFirstOpensTheFileInTheSendersFolder) {
  TTessalornApp first(Options());
  ASSERT_EQ(first.Start(), -1);
  std::vector<std::string> opened;
  first.MainForm()->OnLibraryOpened = [&opened](const std::string& f) { opened.push_back(f); };
  QTemporaryDir other;
  // The temporary stream is destroyed at the end of the statement, so the file is written and
  // closed before it is opened.
  std::ofstream(other.filePath("Кухня 2.bbb").toStdString()) << "x";
  TSingleInstance second("Tessalorn8App", FDir.path().toStdString());
  // The same name and folder as the first, which still runs, so this one must learn that it is not
  // alone.
  ASSERT_FALSE(second.CheckSingleInstance());
  // What the second instance sends reaches the first's main window.
  THandover h;
  // The message carries a bare file name and the sender's folder. The result must be the file in
  // that folder, not one in the first instance's, and "/nologo" must not count as a file to open.
  const std::vector<uint8_t> m = EncodeHandover({"Кухня 2.bbb", "/nologo"}, other.path().toStdString());
  h = DecodeHandover(m.data(), m.size());
  first.MainForm()->HandleHandover(h);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], other.filePath("Кухня 2.bbb").toStdString());

  const std::vector<uint8_t> none = EncodeHandover({}, other.path().toStdString());
  first.MainForm()->HandleHandover(DecodeHandover(none.data(), none.size()));
  EXPECT_EQ(opened.size(), 1u) << "no parameters: nothing opened";
  EXPECT_TRUE(first.MainForm()->isVisible());
}

TEST_F(TessalornAppTest, OpenAcceptsOnlyAnExistingRegularFile) {
  TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES); // the pictures of the drawer pages
  test::TScriptedPresenter p;
  TFrmTessalorn form;
  // A readable library: the window loads what it opens.
  TBoxesLibrary().SaveToFile(FDir.filePath("a.bbb").toStdString());
  // An existing folder is refused just like a missing file, and each refusal shows one message,
  // hence two in all.
  EXPECT_FALSE(form.OpenLibrary(FDir.path().toStdString()));
  EXPECT_FALSE(form.OpenLibrary(FDir.filePath("missing.bbb").toStdString()));
  EXPECT_EQ(p.Shown.size(), 2u);
  EXPECT_EQ(form.LibraryFileName(), "");
  EXPECT_TRUE(form.OpenLibrary(FDir.filePath("a.bbb").toStdString()));
  EXPECT_EQ(form.LibraryFileName(), FDir.filePath("a.bbb").toStdString());
  EXPECT_FALSE(form.OpenLibrary(FDir.filePath("missing.bbb").toStdString()));
  EXPECT_EQ(form.LibraryFileName(), FDir.filePath("a.bbb").toStdString()) << "a failed open keeps what is open";
}

// A modal window stands for every question: while it is open the script
// runs inside its event loop, as a user's hand-overs would arrive.
class TModalPresenter : public test::TScriptedPresenter {
public:
  // Runs inside the first dialog only; it is emptied before it is called, so a later question
  // closes by itself.
  std::function<void()> WhileOpen;
  int Depth = 0, MaxDepth = 0;
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
    ++Depth;
    // A dialog opened from within another's event loop would raise this to 2.
    MaxDepth = std::max(MaxDepth, Depth);
    QDialog modal;
    modal.setModal(true);
    // A timer of zero delay fires only once exec() is processing events, so the script really runs
    // inside the modal loop.
    QTimer::singleShot(0, &modal, [this, &modal] {
      if (WhileOpen) std::exchange(WhileOpen, {})();
      modal.done(0);
    });
    modal.exec();
    --Depth;
    // The dialog above only supplies the event loop; the answer comes from the scripted base
    // class.
    return TScriptedPresenter::ExecuteTaskDialog(c, button, radio, checked);
  }
};

// A second start's hand-over through the socket of the first, sent from a
// thread of its own as another process would.
std::thread SendInThread(const std::string& folder, std::vector<std::string> params, const std::string& from) {
  return std::thread([folder, params = std::move(params), from] {
    TSingleInstance second("Tessalorn8App", folder);
    // If no first instance is found there is nobody to send to, and the waiting test runs into its
    // timeout.
    if (second.CheckSingleInstance()) return;
    second.SendHandover(EncodeHandover(params, from));
  });
}

// Runs the event loop until done() holds, at most timeoutMs.
template <class F> bool ProcessUntil(F done, int timeoutMs = 15000) {
  QElapsedTimer t;
  t.start();
  // The short sleep keeps the loop from spinning when no events are pending. The condition is
  // tested once more on return, so one met in the last round still counts.
  while (!done() && t.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return done();
}

// Each row leaves a.bbb changed in memory and lets one hand-over raise a question, while two more
// arrive. With missing.bbb the first window is the error box; c.bbb then raises the save question
// and d.bbb opens without one, giving two questions and two opened files.
TEST_F(TessalornAppTest, HandOversDuringAnOpenQuestionWaitAndTheQuestionSavesTheLibraryItNames) {
  TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES);
  auto write = [this](const char* file, const char* drawer) {
    TBoxesLibrary lib;
    lib.InsertBox(0, [] { return std::make_unique<TBoxParamsBoard>(); }).FName = drawer;
    lib.SaveToFile(FDir.filePath(file).toStdString());
    return FDir.filePath(file).toStdString();
  };
  // Reads the name back from disk. A file that fails to load or has no drawers gives "?", which
  // matches no expected name.
  auto firstName = [](const std::string& file) {
    TBoxesLibrary lib;
    return lib.LoadFromFile(file) && lib.Count() ? lib.Items(0).FName : std::string("?");
  };
  struct {
    const char* First; // what the hand-over that raises the question names
    const char* Press;
    const char* SavedA; // the first drawer of a.bbb afterwards
    std::vector<std::string> Opened;
    size_t Questions;
  } table[] = {
      {"b.bbb", "Да", "A changed", {"b.bbb", "c.bbb", "d.bbb"}, 1},
      {"b.bbb", "Нет", "A", {"b.bbb", "c.bbb", "d.bbb"}, 1},
      // The error box of a missing file is a modal window too; the save
      // question comes after it, for c.bbb.
      {"missing.bbb", "Да", "A changed", {"c.bbb", "d.bbb"}, 2},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.First) + " " + row.Press);
    // Written anew for every row, because a "Да" leaves "A changed" in a.bbb.
    const std::string a = write("a.bbb", "A");
    for (const char* f : {"b.bbb", "c.bbb", "d.bbb"})
      write(f, f);
    int received = 0;
    TTessalornOptions o = Options();
    // rfind with position 0 tests the beginning only, so this adds 1 for each line with that
    // prefix.
    o.Trace = [&received](const std::string& l) { received += l.rfind("handover received", 0) == 0; };
    TTessalornApp first(std::move(o));
    ASSERT_EQ(first.Start(), -1);
    TFrmTessalorn* form = first.MainForm();
    form->aPreview->setChecked(false); // no OpenGL preview on this platform
    ASSERT_TRUE(form->LoadLibrary(a));
    form->Library().Items(0).FName = "A changed";
    // On disk the drawer is still "A", so the file shows afterwards whether the answer was
    // followed.
    form->Library().SetIsChanged(true);
    std::vector<std::string> opened;
    form->OnLibraryOpened = [&opened](const std::string& f) {
      opened.push_back(QFileInfo(QString::fromStdString(f)).fileName().toStdString());
    };
    TModalPresenter p;
    p.Press = row.Press;
    const std::string folder = FDir.path().toStdString();
    // Stays -1 if no question ever opened.
    int waiting = -1;
    std::vector<std::string> openedMeanwhile;
    p.WhileOpen = [&] {
      // Two more starts while the first question is open, one after the
      // other.
      std::thread c = SendInThread(folder, {"c.bbb"}, folder);
      // The hand-over that raised the question was the first, so c.bbb makes two. Waiting for it
      // before starting the next sender fixes the order of arrival.
      ProcessUntil([&] { return received == 2; });
      std::thread d = SendInThread(folder, {"d.bbb"}, folder);
      ProcessUntil([&] { return received == 3; });
      // Joined only after both were received, since joining blocks the event loop that has to
      // receive them.
      c.join();
      d.join();
      waiting = form->PendingHandovers();
      openedMeanwhile = opened;
    };
    std::thread b = SendInThread(folder, {row.First}, folder);
    // A failed check must not leave the test here: destroying a thread that was not joined ends
    // the whole program.
    EXPECT_TRUE(ProcessUntil([&] { return opened.size() == row.Opened.size() && form->PendingHandovers() == 0; }));
    b.join();
    EXPECT_EQ(received, 3);
    EXPECT_EQ(waiting, 2) << "both waited while the window was open";
    EXPECT_TRUE(openedMeanwhile.empty()) << "nothing opened inside the question";
    EXPECT_EQ(p.MaxDepth, 1) << "never a question on top of a question";
    EXPECT_EQ(p.Shown.size(), row.Questions);
    EXPECT_EQ(opened, row.Opened);
    EXPECT_EQ(firstName(a), row.SavedA);
    EXPECT_EQ(form->LibraryFileName(), FDir.filePath("d.bbb").toStdString());
    // Each file's drawer bears the file's own name, so a save that went to the wrong library would
    // show.
    for (const char* f : {"b.bbb", "c.bbb", "d.bbb"})
      EXPECT_EQ(firstName(FDir.filePath(f).toStdString()), f) << "no other library was written";
    // Ends the window while the list its callback refers to still exists; that list was declared
    // later and would otherwise be destroyed first.
    first.Finish();
  }
}

} // namespace
} // namespace orv
