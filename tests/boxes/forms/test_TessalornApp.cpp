#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

#include "../../base/BaseTestSupport.h"
#include "TessalornFormsSupport.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/FormTessalorn.h"
#include "boxes/forms/TessalornApp.h"
#include "kernel/Kernel3D.Registry.h"
#include "platform/qt/QtSingleInstance.h"

namespace orv {
namespace {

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
    ASSERT_TRUE(FDir.isValid());
  }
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
    TTessalornOptions o = Options();
    o.Trace = [&trace](const std::string& l) { trace.push_back(l); };
    TTessalornApp app(std::move(o));
    EXPECT_EQ(app.Start(), -1);
    EXPECT_EQ(MainWindows(), 1);
    EXPECT_EQ(app.MainForm()->windowTitle().toStdString(), "Тесселорн 8");
    EXPECT_GT(RegisteredClasses().Count(), 0) << "step 17 registered the classes";
    app.Finish();
  }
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
  EXPECT_TRUE(Calls.empty());
}

TEST_F(TessalornAppTest, SecondStartHandsOverAndTheFirstOpensTheFileInTheSendersFolder) {
  TTessalornApp first(Options());
  ASSERT_EQ(first.Start(), -1);
  std::vector<std::string> opened;
  first.MainForm()->OnLibraryOpened = [&opened](const std::string& f) { opened.push_back(f); };
  QTemporaryDir other;
  std::ofstream(other.filePath("Кухня 2.bbb").toStdString()) << "x";
  TSingleInstance second("Tessalorn8App", FDir.path().toStdString());
  ASSERT_FALSE(second.CheckSingleInstance());
  // What the second instance sends reaches the first's main window.
  THandover h;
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
  EXPECT_FALSE(form.OpenLibrary(FDir.path().toStdString()));
  EXPECT_FALSE(form.OpenLibrary(FDir.filePath("missing.bbb").toStdString()));
  EXPECT_EQ(p.Shown.size(), 2u);
  EXPECT_EQ(form.LibraryFileName(), "");
  EXPECT_TRUE(form.OpenLibrary(FDir.filePath("a.bbb").toStdString()));
  EXPECT_EQ(form.LibraryFileName(), FDir.filePath("a.bbb").toStdString());
  EXPECT_FALSE(form.OpenLibrary(FDir.filePath("missing.bbb").toStdString()));
  EXPECT_EQ(form.LibraryFileName(), FDir.filePath("a.bbb").toStdString()) << "a failed open keeps what is open";
}

} // namespace
} // namespace orv
