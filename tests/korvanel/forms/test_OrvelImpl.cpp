/*
 * Drives the settings, conversion, preview and dialog calls of the library's main interface
 * against a sandboxed settings folder. The fixture starts the library, resets its settings and
 * only then creates the interface; the tests put files on disk or swap in their own dialog
 * functions and look at what comes back. Those dialog functions are shared by the whole process,
 * so each test that replaces one puts the old one back. The last test does without the fixture and
 * reaches the interface through the binder.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../base/OrvParamsTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "base/FileDialogTable.h"
#include "base/OrvParams.h"
#include "base/OrvUtils.h"
#include "contour/forms/FormCutParams.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Smeta.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "korvanel/forms/OrvelImpl.h"
#include "platform/Classes.h"
#include "pricebase/gprdatCena.h"

namespace orv {
namespace {

using test::TSettingsSandbox;

class OrvelImplTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::WidgetApp();
    StartUpOrvelLibrary();
    ResetOrvelSettings();
    Folder = SettingsFolder();
    Intf = TIntf<IOrvelInterface>(NewOrvelInterface());
  }
  void TearDown() override {
    // The interface is let go before the settings are reset, the reverse of the order in SetUp.
    Intf.Reset();
    ResetOrvelSettings();
  }
  // Settings.xml with the textures folder.
  // Folders that do not exist are replaced when read, so they are made here.
  void WriteSettings(const std::string& textures) {
    std::filesystem::create_directories(textures);
    // The path goes to disk through a separate TOvParams object and not through the interface, so
    // what Textures() returns later has to come from the file.
    TOvParams p(Folder + "Settings.xml", false);
    p.Paths().TEXTUR.SetPath(textures);
    ASSERT_TRUE(p.SaveToIni());
  }
  std::string Textures() {
    std::string path;
    IPathInterface* paths = Intf->GetPaths();
    // Without a paths object the result stays empty, and the caller's comparison fails instead of
    // the test crashing here.
    if (paths) paths->GetPathTEXTUR(path);
    return path;
  }

  TSettingsSandbox Box; // before anything asks for the settings folder
  std::string Folder;
  TIntf<IOrvelInterface> Intf;
};

// The library's start-up connects the price base: a sheet whose estimate
// holds entries converts with it.
TEST_F(OrvelImplTest, SheetWithEstimateConvertsAfterStartUp) {
  // Both hooks are checked first, so that a failed conversion further down cannot be put down to
  // an unconnected price base.
  ASSERT_TRUE(EstimateEntriesHook().Load);
  ASSERT_TRUE(EstimateEntriesHook().Save);
  // The buffers are global to the process; they are set up only when one of them is absent, so
  // those made by an earlier test stay in use.
  if (!Gpr().WydBufer || !Gpr().SpisMarkerov) InitTypebuf();
  const std::filesystem::path dir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "korvanel_forms" / "estimate";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string sheet = (dir / "s.ldw").string();
  {
    std::unique_ptr<TOblOkn> doc = NewOknObl();
    ASSERT_TRUE(TRWFiles::ReadLDWFromFile(std::string(ORV_FIXTURES_DIR) + "/ldw/sheet80.ldw", doc.get()));
    auto s = std::make_unique<TSmeta>();
    auto m = std::make_unique<TZapisMaterial>();
    m->imj = "МДФ";
    s->Material.push_back(std::move(m));
    // The estimate goes to the second child of the document's first item, so the fixture sheet
    // must have both. The document takes over its ownership.
    doc->Items(0)->Items(1)->Add(std::move(s));
    TRWFiles::WriteOblToFile(doc.get(), sheet, false);
  }
  EXPECT_EQ(Intf->ConvertDrawingFile(sheet, (dir / "s.b3d").string()), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "s.b3d"));
}

TEST_F(OrvelImplTest, EveryCallSeesTheSettingsOnDisk) {
  WriteSettings(Box.Root + "t/a/");
  EXPECT_EQ(Textures(), Box.Root + "t/a/");
  // A second, different folder follows the first: a path remembered from the first read would
  // still give t/a/ and fail the next comparison.
  WriteSettings(Box.Root + "t/b/");
  EXPECT_EQ(Textures(), Box.Root + "t/b/");
  EXPECT_EQ(Intf->GetPathInterface(), Intf->GetPaths());
  // The library never writes the settings file.
  const std::string before = TSettingsSandbox::Read(Folder + "Settings.xml");
  // The steps of TearDown are run early, to compare the file's text across them; TearDown then
  // repeats them with the pointer already empty.
  Intf.Reset();
  ResetOrvelSettings();
  EXPECT_EQ(TSettingsSandbox::Read(Folder + "Settings.xml"), before);
}

TEST_F(OrvelImplTest, PreviewOfMissingFileAndOfAFragment) {
  EXPECT_EQ(Intf->GetFilePreview(Folder + "missing.frw", 200, 100), nullptr);
  const std::string frw = std::string(ORV_FIXTURES_DIR) + "/ldw/fragment81.frw";
  // The file exists, yet a size of 0 by 0 gives null. With 200 by 100 the image has one element
  // per pixel, 20000 in all.
  EXPECT_EQ(Intf->GetFilePreview(frw, 0, 0), nullptr);
  auto image = Intf->GetFilePreview(frw, 200, 100);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width, 200);
  EXPECT_EQ(image->Height, 100);
  EXPECT_EQ(image->Pixels.size(), 200u * 100u);
}

TEST_F(OrvelImplTest, EdgeCutCancelledStillRewritesTheCutDocument) {
  WriteSettings(Box.Root + "t/a/");
  const std::string cutEdge = Folder + "CutEdge.xml";
  TSettingsSandbox::Write(cutEdge, "<?xml version=\"1.0\"?>\n<CutEdge><Cuts/><Edges/><Stale/></CutEdge>\n");
  auto old = TFrmCutParams::Execute;
  bool shown = false;
  // The replacement answers in place of the modal dialog, which would otherwise wait for a user.
  // The flag proves that the dialog was reached, since an empty name alone could also come from an
  // early return.
  TFrmCutParams::Execute = [&](TFrmCutParams&) {
    shown = true;
    return int(QDialog::Rejected);
  };
  const std::string name = Intf->ChooseEdgeCut();
  // Put back before the expectations, because the replacement refers to a local variable of this
  // test.
  TFrmCutParams::Execute = old;
  EXPECT_TRUE(shown);
  EXPECT_EQ(name, "");
  const std::string text = TSettingsSandbox::Read(cutEdge);
  EXPECT_EQ(text.find("Stale"), std::string::npos) << text; // written anew
  const std::string cmd =
      "python3 -c \"import sys,xml.etree.ElementTree as E;print(E.parse(sys.argv[1]).getroot().tag)\" " + cutEdge;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char out[32] = {};
  // One byte of the buffer is kept back for the terminating zero. The newline in the expected text
  // is the one Python's print adds.
  const size_t n = fread(out, 1, sizeof(out) - 1, p);
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(std::string(out, n), "CutEdge\n");
}

TEST_F(OrvelImplTest, FragmentDialog) {
  WriteSettings(Box.Root + "t/a/");
  std::string title, filter;
  TFileDialogRunner runner;
  // The incoming file name steers the answer: "cancel" refuses, while another name is replaced by
  // the chosen file.
  auto open = [&](const std::string& t, const std::string& f, const std::string&, std::string& fileName, bool multi) {
    title = t;
    filter = f;
    EXPECT_FALSE(multi);
    if (fileName == "cancel") return false;
    fileName = "/x/chosen.frw";
    return true;
  };
  // One function stands behind all three entries, so the test does not depend on which of them the
  // library calls.
  runner.Open = open;
  runner.OpenPreview = open;
  runner.OpenPicture = open;
  // SetRunner hands back the previous runner. It must be restored at the end, as the lambda holds
  // references to locals of this test.
  const TFileDialogRunner old = TFileDialogTable::SetRunner(runner);
  std::string name = "start.frw";
  EXPECT_TRUE(Intf->SelectFileFRW(name));
  EXPECT_EQ(name, "/x/chosen.frw");
  EXPECT_EQ(title, "Чтение фрагмента");
  EXPECT_EQ(filter, "Фрагменты (*.frw)|*.frw");
  name = "cancel";
  EXPECT_FALSE(Intf->SelectFileFRW(name));
  // A cancelled dialog empties the name it was given; the caller does not keep its old value.
  EXPECT_EQ(name, "");
  TFileDialogTable::SetRunner(old);
}

// The binder of the sibling libraries loads the built library from the
// program folder; its settings are those of the caller's settings folder.
TEST(OrvelBinding, BinderLoadsTheLibraryAndItsSettings) {
  TSettingsSandbox box;
  const std::string settings = box.AppData() + "Orvel8/Settings.xml";
  {
    std::filesystem::create_directories(box.AppData() + "Orvel8");
    std::filesystem::create_directories(box.Root + "bound/textures");
    TOvParams p(settings, false);
    p.Paths().TEXTUR.SetPath(box.Root + "bound/textures/");
    ASSERT_TRUE(p.SaveToIni());
  }
  // The folder is set before the binder is called, since that is where it finds the library.
  TOvFolders::SetProgramFolder(std::string(ORV_TEST_OUTPUT_DIR) + "/../apps/tessalorn8/");
  TIntf<IOrvelInterface> intf;
  GetOrvelInterface(intf);
  ASSERT_TRUE(intf);
  IPathInterface* paths = intf->GetPaths();
  ASSERT_NE(paths, nullptr);
  std::string textures;
  paths->GetPathTEXTUR(textures);
  EXPECT_EQ(textures, box.Root + "bound/textures/");
  // The object came from the library, not from the copy linked here.
  Dl_info info{};
  // The first word of an object with virtual functions points to its table of functions, and
  // dladdr tells which loaded module holds that address.
  ASSERT_NE(dladdr(*reinterpret_cast<void**>(intf.Get()), &info), 0);
  EXPECT_NE(std::string(info.dli_fname).find("libKorvanel.so"), std::string::npos) << info.dli_fname;
}

} // namespace
} // namespace orv
