// The viewer's main window on the display of the test run: opening by
// extension, saving by filter, lights, selection of whole objects, the
// view's menu, projections, keys, the material library at close and the
// layout of the toolbars.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "../../base/BaseTestSupport.h"
#include "../QuelvinTestModels.h"
#include "ViewerTestSupport.h"
#include "base/OrvParams.h"
#include "base/forms/SettingsNotice.h"
#include "draw2d/gprdat.h"
#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Materials.h"
#include "quelvin/forms/DynPanelTBX.h"
#include "quelvin/forms/FormModelUnits.h"
#include "quelvin/forms/MtForm.h"
#include "view3d/ImportedMesh.h"
#include "view3d/UndoRedo3D.h"
#include "view3d/forms/FormPrint.h"

namespace orv::quelvin {
namespace {

using test::ViewerWindowTest;
namespace fs = std::filesystem;

std::string Bytes(const std::string& file) {
  // Binary mode keeps the bytes as stored, which the comparison with a damaged file relies on. A
  // file that cannot be opened gives an empty string.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A mesh of two triangles whose box is 3 x 7.5 x 12.5 file units.
void WriteObj(const std::string& file) {
  // The vertices run from 0 to 3, 7.5 and 12.5 along the axes, and the faces count them from 1.
  // The temporary stream is closed at the end of the statement, so the file is complete when the
  // caller opens it.
  std::ofstream(file) << "v 0 0 0\nv 3 0 0\nv 3 7.5 0\nv 0 7.5 12.5\nf 1 2 3\nf 1 3 4\n";
}

class ViewerForm : public ViewerWindowTest {
protected:
  // The base class restores the environment variables and the program folder, so an override has
  // to call it. The hook is cleared here because several tests set it to lambdas that refer to
  // their locals.
  void TearDown() override {
    TFrmModelUnits::SetExecHook({});
    ViewerWindowTest::TearDown();
  }
};

TEST_F(ViewerForm, AMeshChosenInTheOpenDialogIsImportedAndScaledByTheChosenUnits) {
  // The extension is in capitals on purpose: recognising a mesh must not depend on case.
  const std::string obj = Path("docs/kitchen.OBJ");
  WriteObj(obj);
  orv::test::TScriptedPresenter presenter;
  TFrmViewer form;
  ShowReady(form);
  std::string shown;
  int dialogs = 0;
  // The hook takes the place of the modal loop, so the import runs through without a user. It
  // reads the size line before changing the choice, while inches are still selected.
  TFrmModelUnits::SetExecHook([&](TFrmModelUnits& units) {
    ++dialogs;
    shown = units.lbSize->text().toStdString();
    units.Choices[3]->click();
    units.edScale->setValue(4);
    return QDialog::Accepted;
  });
  form.OpenChosenFile(obj);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(shown, "Размер модели: 76 мм x 190 мм x 318 мм");
  ASSERT_EQ(form.Control()->Model()->Count(), 1);
  auto* mesh = dynamic_cast<TImportedMesh*>(form.Control()->Model()->Objects(0));
  ASSERT_NE(mesh, nullptr);
  // Factor 4 applied to 3, 7.5 and 12.5 file units gives 12, 30 and 50.
  const TVector3d size = mesh->GSize();
  EXPECT_NEAR(size.x, 12, 1e-6);
  EXPECT_NEAR(size.y, 30, 1e-6);
  EXPECT_NEAR(size.z, 50, 1e-6);
  EXPECT_EQ(form.LastFileName(), "") << "only a model document becomes the last file";
  EXPECT_EQ(form.SaveStart().Folder, "");
  EXPECT_EQ(form.SaveStart().FileName, "");
  EXPECT_TRUE(presenter.Shown.empty());

  // Cancel leaves the next mesh as loaded.
  TFrmModelUnits::SetExecHook([](TFrmModelUnits&) { return QDialog::Rejected; });
  // The first object is now 12.5 high and not 50, so the second import replaced the first mesh and
  // Cancel left the new one unscaled.
  form.OpenChosenFile(obj);
  EXPECT_NEAR(form.Control()->Model()->Objects(0)->GSize().z, 12.5, 1e-6);
}

// Bytes of a fixed generator, so that a "random" file is the same on every
// run.
std::string NoiseBytes(size_t count) {
  std::string bytes(count, '\0');
  // A fixed seed makes the sequence repeatable. The unsigned product wraps at 32 bits, which is
  // well defined: 2026 * 134775813 + 1 leaves 2472857491.
  uint32_t seed = 2026;
  for (char& c : bytes) {
    seed = seed * 134775813u + 1;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    // The first seed, 2472857491, gives 147.
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

// Model documents a user may give that cannot be read: missing, empty, cut
// short, noise, and a mesh where a model document is read. "whole.b3d" is
// the whole document the cut one was taken from.
struct TBadModelFiles {
  std::string Missing, Empty, Truncated, Random, Obj;
  std::vector<std::string> All() const { return {Missing, Empty, Truncated, Random, Obj}; }
};

// Needs a form whose model already holds something, since the whole document is saved from it.
// That save also makes "whole.b3d" the form's last file, which a caller checking LastFileName has
// to keep in mind.
TBadModelFiles MakeBadModelFiles(TFrmViewer& form, const std::function<std::string(const std::string&)>& path) {
  TBadModelFiles files;
  // Only the name is made; nothing is written under it.
  files.Missing = path("docs/gone.b3d");
  files.Empty = path("docs/empty.b3d");
  // Opening the stream for output is what creates the file, and it stays at zero bytes.
  std::ofstream(files.Empty, std::ios::binary).flush();
  const std::string whole = path("docs/whole.b3d");
  form.SaveChosenFile(whole, 1);
  const std::string bytes = Bytes(whole);
  // Guards the cut below: half of a very short document might hold no content worth testing.
  EXPECT_GT(bytes.size(), 200u);
  files.Truncated = path("docs/cut.b3d");
  // Exactly the first half of the bytes, so the document's start is intact and its end is missing.
  std::ofstream(files.Truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  files.Random = path("docs/noise.b3d");
  std::ofstream(files.Random, std::ios::binary) << NoiseBytes(4096);
  files.Obj = path("docs/kitchen.OBJ");
  WriteObj(files.Obj);
  return files;
}

// "Ошибка чтения файла <name>: <reason>", the reason in the program's own
// words.
void ExpectReadError(const TTaskDialogConfig& box, const std::string& file) {
  const std::string head = "Ошибка чтения файла " + file + ": ";
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. It is an ASSERT because the substr below needs the head to be there.
  ASSERT_EQ(box.pszContent.rfind(head, 0), 0u) << box.pszContent;
  const std::string reason = box.pszContent.substr(head.size());
  // The reason must equal one of these texts exactly. An exception's or a library's own message
  // passed on to the user would fail here.
  const char* ownWords[] = {"файл не найден",     "файл не открывается", "файл пуст", "формат файла не поддерживается",
                            "в файле нет граней", "файл поврежден"};
  EXPECT_NE(std::find(std::begin(ownWords), std::end(ownWords), reason), std::end(ownWords)) << reason;
}

// The reason the box gives.
std::string ReasonOf(const TTaskDialogConfig& box) {
  // The last ": " is searched for, so a colon in the path does no harm. For "Ошибка чтения файла
  // /a/x.b3d: файл пуст" the result is "файл пуст"; with no separator it is empty.
  const size_t at = box.pszContent.rfind(": ");
  return at == std::string::npos ? std::string() : box.pszContent.substr(at + 2);
}

TEST_F(ViewerForm, TheCommandLineReadsOnlyModelDocumentsAndNamesAFileItCannotRead) {
  TBadModelFiles files;
  {
    // The window that writes the files lives only in this block, so it is gone before the windows
    // under test are opened.
    TFrmViewer maker;
    test::AddCabinet(maker.Control()->Model());
    files = MakeBadModelFiles(maker, [this](const std::string& n) { return Path(n); });
  }
  int dialogs = 0;
  // Counts the call and still returns Accepted through the comma operator. The count must stay at
  // zero to the end of the loop.
  TFrmModelUnits::SetExecHook([&](TFrmModelUnits&) { return ++dialogs, QDialog::Accepted; });
  for (const std::string& file : files.All()) {
    SCOPED_TRACE(file);
    // Made anew for each file and before the window, so it catches messages given during
    // construction and its count starts at zero.
    orv::test::TScriptedPresenter presenter;
    TFrmViewer form(file);
    ShowReady(form);
    // The message may come only after the window is up, so the event loop runs until one has
    // arrived.
    orv::test::ProcessUntil([&] { return !presenter.Shown.empty(); });
    EXPECT_EQ(form.Control()->Model()->Count(), 0);
    ASSERT_EQ(presenter.Shown.size(), 1u) << "said once, over the shown window";
    ExpectReadError(presenter.Shown[0], file);
    // Noise and the mesh share the last branch: neither is recognised as a model document, whereas
    // the cut one is recognised and then found damaged.
    const std::string expected = file == files.Missing     ? "файл не найден"
                                 : file == files.Empty     ? "файл пуст"
                                 : file == files.Truncated ? "файл поврежден"
                                                           : "формат файла не поддерживается";
    EXPECT_EQ(ReasonOf(presenter.Shown[0]), expected);
    EXPECT_EQ(form.LastFileName(), "");
  }
  EXPECT_EQ(dialogs, 0) << "a mesh on the command line is no mesh import";
  orv::test::TScriptedPresenter presenter;
  TFrmViewer good(Path("docs/whole.b3d"));
  ShowReady(good);
  // Lets pending events run, so that a late message would be recorded before the list is found
  // empty.
  QCoreApplication::processEvents();
  EXPECT_TRUE(presenter.Shown.empty());
  EXPECT_EQ(good.Control()->Model()->Count(), 1);
}

TEST_F(ViewerForm, AFileThatCannotBeReadLeavesTheShownModelWhereItWas) {
  TFrmViewer form;
  ShowReady(form);
  test::AddCabinet(form.Control()->Model());
  const TBadModelFiles files = MakeBadModelFiles(form, [this](const std::string& n) { return Path(n); });
  const std::string good = Path("docs/whole.b3d");
  // Puts the saved document in place of the cabinet added above and makes it the last file, the
  // name that every failed read below must leave alone.
  form.OpenChosenFile(good);
  ASSERT_EQ(form.Control()->Model()->Count(), 1);
  // The user has moved the cabinet.
  TObject3D* cabinet = form.Control()->Model()->Objects(0);
  // The move makes the shown model differ from the stored one. Without it, a model silently read
  // again from "whole.b3d" would stand in the same place and pass.
  cabinet->SetPosition(cabinet->Position() + TVector3d{250, -40, 75});
  // The box has to be computed again after the move, before its corner is taken as the reference.
  form.Control()->Model()->Build();
  const TVector3d moved = cabinet->GMin();

  const std::string lines = Path("docs/lines.obj");
  // Well-formed, with vertices and line elements but not a single face, so there is nothing to
  // build a mesh from.
  std::ofstream(lines) << "v 0 0 0\nv 10 0 0\nv 10 10 0\nl 1 2\nl 2 3\n";
  const std::string junkMesh = Path("docs/junk.3ds");
  std::ofstream(junkMesh, std::ios::binary) << NoiseBytes(700);
  const std::string junkExchange = Path("docs/junk.falvis");
  std::ofstream(junkExchange, std::ios::binary) << NoiseBytes(900);
  const std::string junkSheet = Path("docs/junk.ldw");
  std::ofstream(junkSheet, std::ios::binary) << "not a sheet";
  // One failing file for each reader: four model documents, two mesh formats, an exchange document
  // and a sheet. They go through the same window in turn, so a failure that left damage behind
  // would show in the next round.
  const std::vector<std::string> bad{files.Missing, files.Empty, files.Truncated, files.Random,
                                     lines,         junkMesh,    junkExchange,    junkSheet};
  for (const std::string& file : bad) {
    SCOPED_TRACE(file);
    orv::test::TScriptedPresenter presenter;
    form.OpenChosenFile(file);
    ASSERT_EQ(presenter.Shown.size(), 1u);
    // The drawing reader's message is the bare sentence, with neither file name nor reason, so the
    // common check does not fit it.
    if (file == junkSheet)
      EXPECT_EQ(presenter.Shown[0].pszContent, "Ошибка чтения файла");
    else
      ExpectReadError(presenter.Shown[0], file);
    ASSERT_EQ(form.Control()->Model()->Count(), 1);
    // Compares the pointer, not the content: an equal copy put in place of the cabinet would not
    // do.
    EXPECT_EQ(form.Control()->Model()->Objects(0), cabinet) << "the very objects shown";
    const TVector3d at = cabinet->GMin();
    EXPECT_NEAR(at.x, moved.x, 1e-6);
    EXPECT_NEAR(at.y, moved.y, 1e-6);
    EXPECT_NEAR(at.z, moved.z, 1e-6);
    EXPECT_EQ(form.LastFileName(), good) << "a failed read is not the last file";
  }
}

TEST_F(ViewerForm, AnUnknownFileGoesToTheModelReaderAndADrawingErrorKeepsTheModel) {
  orv::test::TScriptedPresenter presenter;
  TFrmViewer form;
  ShowReady(form);
  test::AddCabinet(form.Control()->Model());
  const std::string notes = Path("docs/notes.dat");
  std::ofstream(notes) << "not a model";
  // The extension ".dat" belongs to no known format. Such a file is still tried as a model
  // document, and the error names it.
  form.OpenChosenFile(notes);
  EXPECT_EQ(form.LastFileName(), "") << "a file that is no model is not the last file";
  ASSERT_EQ(presenter.Shown.size(), 1u) << "the model reader names the file it cannot read";
  ExpectReadError(presenter.Shown[0], notes);
  EXPECT_EQ(form.Control()->Model()->Count(), 1);

  // Any other name the model reader reads becomes the last file.
  const std::string saved = Path("docs/kitchen.dat");
  // The name already has an extension, so the filter's "b3d" is not added and the file stays
  // "kitchen.dat".
  form.SaveChosenFile(saved, 1);
  form.OpenChosenFile(saved);
  EXPECT_EQ(form.LastFileName(), saved);
  EXPECT_EQ(form.SaveStart().FileName, "kitchen.dat");

  // A drawing in capitals is a drawing: it fails with the error box and the
  // model stays as it was.
  presenter.Shown.clear();
  const std::string sheet = Path("docs/A.LDW");
  std::ofstream(sheet) << "not a sheet";
  form.OpenChosenFile(sheet);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].pszContent, "Ошибка чтения файла");
  EXPECT_EQ(form.Control()->Model()->Count(), 1);
  EXPECT_EQ(form.LastFileName(), saved);
}

TEST_F(ViewerForm, SavesAModelDocumentAndAJpegUnderTheChosenFiltersExtension) {
  TFrmViewer form;
  ShowReady(form);
  test::AddCabinet(form.Control()->Model());
  // Before any filter is chosen a bare name gets the shown filter's "b3d".
  form.SaveChosenFile(Path("docs/first"), 1);
  EXPECT_TRUE(fs::exists(Path("docs/first.b3d")));
  EXPECT_FALSE(fs::exists(Path("docs/first.wrl")));

  // Follows the dialog's order: the filter is chosen first, then the file name is accepted.
  // "docs/m" therefore becomes "docs/m.b3d".
  form.SaveChoice().FilterChosen(1);
  form.SaveChosenFile(Path("docs/m"), 1);
  ASSERT_TRUE(fs::exists(Path("docs/m.b3d")));
  EXPECT_EQ(form.LastFileName(), Path("docs/m.b3d"));
  // The folder is kept with its closing slash, apart from the file name, ready for the next
  // dialog.
  EXPECT_EQ(form.SaveStart().Folder, Path("docs") + "/");
  EXPECT_EQ(form.SaveStart().FileName, "m.b3d");

  form.SaveChoice().FilterChosen(3);
  form.SaveChosenFile(Path("docs/v"), 3);
  ASSERT_TRUE(fs::exists(Path("docs/v.jpg")));
  QImageReader reader(QString::fromStdString(Path("docs/v.jpg")));
  EXPECT_EQ(reader.format().toStdString(), "jpeg");
  // Decoding the whole picture shows more than a correct header would: the data can be read to the
  // end.
  EXPECT_FALSE(reader.read().isNull());

  // Completes the round trip: the document written above is read back with the cabinet's name and
  // its two parts.
  form.OpenChosenFile(Path("docs/m.b3d"));
  ASSERT_EQ(form.Control()->Model()->Count(), 1);
  auto* cabinet = dynamic_cast<TFurnBlock*>(form.Control()->Model()->Objects(0));
  ASSERT_NE(cabinet, nullptr);
  EXPECT_EQ(cabinet->Name(), "Шкаф");
  EXPECT_EQ(cabinet->Count(), 2);
}

TEST_F(ViewerForm, SavesAndOpensExchangeDocumentsAndVrmlScenes) {
  orv::test::TScriptedPresenter presenter;
  TFrmViewer form;
  ShowReady(form);
  test::AddCabinet(form.Control()->Model());
  form.SaveChoice().FilterChosen(5);
  form.SaveChosenFile(Path("docs/ex"), 5);
  ASSERT_TRUE(fs::exists(Path("docs/ex.falvis")));
  form.SaveChoice().FilterChosen(4);
  form.SaveChosenFile(Path("docs/scene"), 4);
  ASSERT_TRUE(fs::exists(Path("docs/scene.wrl")));
  // The scene's textures go into a folder named after the file, "scene" giving "scene_Textures",
  // and it is expected beside the scene.
  EXPECT_TRUE(fs::is_directory(Path("docs/scene_Textures")));

  // Emptied first, so that the one cabinet found afterwards can come only from the exchange
  // document.
  form.Control()->ClearModel();
  form.OpenChosenFile(Path("docs/ex.falvis"));
  ASSERT_EQ(form.Control()->Model()->Count(), 1);
  auto* cabinet = dynamic_cast<TFurnBlock*>(form.Control()->Model()->Objects(0));
  ASSERT_NE(cabinet, nullptr);
  EXPECT_EQ(cabinet->Name(), "Шкаф");
  EXPECT_EQ(cabinet->Count(), 2);
  EXPECT_NE(form.LastFileName(), Path("docs/ex.falvis")) << "opening an exchange document keeps the last file";

  // The material editor is made once and shown again.
  form.aMtEditor->trigger();
  ASSERT_NE(form.MtForm(), nullptr);
  TMtForm* editor = form.MtForm();
  EXPECT_TRUE(editor->isVisible());
  // Closing only hides the editor. The same pointer is expected after the second trigger, so the
  // window must outlive its closing.
  editor->close();
  form.aMtEditor->trigger();
  EXPECT_EQ(form.MtForm(), editor);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(ViewerForm, AFailedModelSaveIsReportedAndStillBecomesTheLastFile) {
  orv::test::TScriptedPresenter presenter;
  TFrmViewer form;
  ShowReady(form);
  // The folder "docs/missing" is never created, so the stream cannot be opened and the save has to
  // fail.
  const std::string target = Path("docs/missing/m.b3d");
  form.SaveChosenFile(target, 1);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].pszContent.rfind("Ошибка сохранения файла: ", 0), 0u) << presenter.Shown[0].pszContent;
  EXPECT_EQ(form.LastFileName(), target);
}

// The suite writes blocks and panels under the identifiers of its older
// streams too; the viewer reads them all.
TEST_F(ViewerForm, OpensADocumentWithEveryStoredClassOfTheSuite) {
  const std::string file = Path("docs/suite.b3d");
  // Four objects with different type identifiers, each with a name and an ID. The last also has a
  // contour, a single line from 0,0 to 600,0. The test expects a block for the first and a panel
  // for the last.
  std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document><Model>"
                         "<Obj><Type>SM</Type><Name>M</Name><ID>3</ID></Obj>"
                         "<Obj><Type>SR</Type><Name>R</Name><ID>4</ID></Obj>"
                         "<Obj><Type>SG</Type><Name>G</Name><ID>5</ID></Obj>"
                         "<Obj><Type>SW</Type><Name>W</Name><ID>6</ID><Contour><L><x1>0</x1><y1>0</y1><x2>600</x2>"
                         "<y2>0</y2></L></Contour></Obj></Model></Document>";
  TFrmViewer form;
  ShowReady(form);
  form.OpenChosenFile(file);
  ASSERT_EQ(form.Control()->Model()->Count(), 4);
  EXPECT_NE(dynamic_cast<TFurnBlock*>(form.Control()->Model()->Objects(0)), nullptr);
  EXPECT_NE(dynamic_cast<TFurnPanel*>(form.Control()->Model()->Objects(3)), nullptr);
}

TEST_F(ViewerForm, LightsAreNumberedSelectedAndListedInTheirMenu) {
  TFrmViewer form;
  ShowReady(form);
  test::AddCabinet(form.Control()->Model());
  // The menu is built by hand here, before any light exists, to show that the lighting switch is
  // hidden then.
  form.RebuildLightMenu();
  EXPECT_FALSE(form.miEnableLighting->isVisible()) << "no light yet";
  form.miCreateLight->trigger();
  form.miCreateLight->trigger();
  TModel3D* model = form.Control()->Model();
  // Two lights were created but only one is selected, and it is "Лампа2": a new light takes the
  // selection over from the one before.
  ASSERT_EQ(model->SelectionCount(), 1);
  auto* light = dynamic_cast<TLightSource*>(model->SelectedObj());
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->Name(), "Лампа2");
  EXPECT_NEAR(light->GPosition().x, 300, 1e-9);
  EXPECT_NEAR(light->GPosition().y, 360, 1e-9);
  EXPECT_NEAR(light->GPosition().z, 280, 1e-9);
  EXPECT_DOUBLE_EQ(light->Brightness(), 1.1);
  EXPECT_DOUBLE_EQ(light->LightDistance(), 7000);

  // Emitting the signal fills the menu as opening it would, without a popup that would have to be
  // closed again.
  emit form.LightMenu->aboutToShow();
  std::vector<std::string> items;
  std::vector<bool> checked;
  for (QAction* a : form.LightMenu->actions())
    if (a->isCheckable() && a != form.miEnableLighting) {
      items.push_back(a->text().toStdString());
      checked.push_back(a->isChecked());
    }
  EXPECT_EQ(items, (std::vector<std::string>{"Лампа1", "Лампа2"}));
  // The check marks mirror the selection in the model, so only the second light is marked.
  EXPECT_EQ(checked, (std::vector<bool>{false, true}));
  EXPECT_TRUE(form.miEnableLighting->isVisible());
  EXPECT_TRUE(form.miEnableLighting->isChecked());
  // Opening the menu again does not pile the items up.
  emit form.LightMenu->aboutToShow();
  int lights = 0;
  for (QAction* a : form.LightMenu->actions())
    lights += a->data().isValid() ? 1 : 0;
  EXPECT_EQ(lights, 2);
}

TEST_F(ViewerForm, AClickInsideACabinetSelectsTheCabinetAndEnablesMoveAndRotate) {
  TFrmViewer form;
  ShowReady(form);
  TFurnBlock* cabinet = test::AddCabinet(form.Control()->Model());
  form.aViewFront->trigger();
  // Fits the cabinet into the front view, so that the centre of the control lies on it. The wait
  // that follows lets the view draw before the click is aimed.
  form.Control()->ViewAll();
  orv::test::ProcessFor(50);
  // The actions' state is refreshed explicitly here and after each change of selection, so the
  // checks do not depend on when the window would do it itself.
  form.UpdateActions();
  EXPECT_FALSE(form.aMove->isEnabled());
  EXPECT_FALSE(form.aRotate->isEnabled());
  const QPoint centre(form.Control()->width() / 2, form.Control()->height() / 2);
  Click(form, centre);
  orv::test::ProcessFor(50);
  // The click lands on a part of the cabinet, but the selection must hold the whole block, since
  // that is what Move and Rotate work on.
  EXPECT_EQ(form.Control()->Model()->SelectedObj(), cabinet);
  EXPECT_TRUE(cabinet->Selected());
  form.UpdateActions();
  EXPECT_TRUE(form.aMove->isEnabled());
  EXPECT_TRUE(form.aRotate->isEnabled());

  // The view's menu during the default action, opened by a right click.
  Click(form, centre, Qt::RightButton);
  QMenu* menu = form.ParamIntf()->Menu();
  orv::test::ProcessUntil([menu] { return menu->isVisible(); }, 2000);
  EXPECT_TRUE(menu->isVisible());
  const QList<QAction*> actions = menu->actions();
  // An ASSERT, because the two items are read by index below.
  ASSERT_GE(actions.size(), 2);
  EXPECT_EQ(actions[0]->text().toStdString(), "Снять выделение");
  EXPECT_TRUE(actions[0]->isEnabled());
  EXPECT_EQ(actions[1]->text().toStdString(), "Отменить");
  // Selecting is not an undoable step, so there is nothing to take back yet.
  EXPECT_FALSE(actions[1]->isEnabled());
  menu->close();
  // The item is triggered after the menu has closed. It must clear the selection, which disables
  // Move again.
  actions[0]->trigger();
  EXPECT_EQ(form.Control()->Model()->SelectionCount(), 0);
  form.UpdateActions();
  EXPECT_FALSE(form.aMove->isEnabled());
}

TEST_F(ViewerForm, TheViewActionsSwitchTheProjectionAndAreCheckedByIt) {
  TFrmViewer form;
  ShowReady(form);
  test::AddCabinet(form.Control()->Model());
  form.Control()->ViewAll();
  TCamera3D* camera = form.Control()->DS()->Camera();
  // Two angles that no fixed view uses, so that their return at the end can be recognised.
  camera->SetAngleX(30);
  camera->SetAngleY(-40);
  form.UpdateActions();
  // Either free projection is accepted as the starting point; the test does not depend on which
  // one the window begins with.
  EXPECT_TRUE(form.aViewPerspective->isChecked() || form.aViewIsometric->isChecked());
  form.aViewTop->trigger();
  EXPECT_TRUE(form.aViewTop->isChecked());
  EXPECT_FALSE(form.aViewPerspective->isChecked());
  EXPECT_NEAR(camera->AngleY(), 0, 1e-9);
  // Seen from above, the camera is tilted by 90 degrees with no turn. The user's 30 and -40 have
  // to be remembered elsewhere meanwhile.
  EXPECT_NEAR(camera->AngleX(), 90, 1e-9);
  EXPECT_TRUE(camera->FixedProjection());
  form.aViewPerspective->trigger();
  EXPECT_TRUE(form.aViewPerspective->isChecked());
  EXPECT_FALSE(form.aViewTop->isChecked());
  EXPECT_TRUE(camera->Perspective());
  // Leaving the fixed view brings back 30 and -40 instead of keeping the angles of the top view.
  EXPECT_NEAR(camera->AngleX(), 30, 1e-9);
  EXPECT_NEAR(camera->AngleY(), -40, 1e-9);

  form.aRenderLines->trigger();
  EXPECT_TRUE(form.aRenderLines->isChecked());
  EXPECT_FALSE(form.aRenderTextureLines->isChecked());
}

TEST_F(ViewerForm, TheStartUpDrawsShadedWithLinesAndAKeyOfTheWindowReachesTheAction) {
  TFrmViewer form;
  ShowReady(form);
  EXPECT_EQ(form.windowTitle().toStdString(), "Орвел-Квельвин 3D");
  EXPECT_TRUE(form.aRenderTextureLines->isChecked());
  // Compares addresses: each action class is described by one object, so the same address means
  // the same class.
  EXPECT_EQ(&form.Control()->CurAction()->ActionClass(), &TDefaultAction::Class());
  EXPECT_TRUE(form.Control()->ViewerOptions()->CapturePoints());
  EXPECT_EQ(form.Control()->CurAction()->Options(), form.Control()->ViewerOptions());
  // Escape pressed while the window itself has the focus goes to the
  // running action, which ends the frozen picture.
  form.Control()->SetDrawFromBitmap(true);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent to the form and not to the view, so the form itself has to pass the key on to the running
  // action.
  QCoreApplication::sendEvent(&form, &escape);
  EXPECT_FALSE(form.Control()->DrawFromBitmap());
}

TEST_F(ViewerForm, ADamagedMaterialLibraryIsNotOverwrittenAtCloseAndAGoodOneIsKept) {
  const std::string file = SettingsPath("Materials.xml");
  // The text breaks off inside a name, with none of its elements closed, so it cannot be read as
  // XML.
  const std::string damaged = "<?xml version=\"1.0\"?><Materials><List><Material><Name>Ду";
  std::ofstream(file, std::ios::binary) << damaged;
  {
    orv::test::TScriptedPresenter presenter;
    {
      TFrmViewer form;
      // Gives the library something new to store. When the inner block ends, the window is
      // destroyed and the damaged file must still be the same byte for byte.
      form.Control()->DS()->MtList()->AddMaterial("Новый");
    }
    EXPECT_EQ(Bytes(file), damaged);
    // One message in all, from start to close, and it names the file.
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_NE(presenter.Shown[0].pszContent.find("Materials.xml"), std::string::npos);
  }
  // With the damaged file gone, the next window may write a library, which the third window then
  // reads.
  fs::remove(file);
  {
    TFrmViewer form;
    form.Control()->DS()->MtList()->AddMaterial("Дуб")->SetDiffuseColor(0x336699);
  }
  {
    TFrmViewer form;
    EXPECT_TRUE(form.Control()->DS()->MtList()->MaterialExists("Дуб"));
  }
}

// The toolbars at the window's default size: every shown item whole and
// none over another.
TEST_F(ViewerForm, TheToolbarsShowTheirItemsWholeAndApart) {
  TFrmViewer form;
  ShowReady(form);
  for (QToolBar* bar : {form.MainToolBar, form.ParamToolBar}) {
    std::vector<QWidget*> items;
    // The bar's children include more than its items, so only visible buttons, labels and edits
    // are collected.
    for (QObject* o : bar->children())
      if (auto* w = qobject_cast<QWidget*>(o);
          w && w->isVisible() &&
          (qobject_cast<QToolButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w)))
        items.push_back(w);
    EXPECT_FALSE(items.empty());
    for (size_t i = 0; i < items.size(); ++i) {
      QWidget* w = items[i];
      EXPECT_TRUE(bar->rect().contains(w->geometry())) << w->objectName().toStdString();
      // Line edits are left out: they scroll their text, so a width below the hint cuts nothing
      // for good.
      if (!qobject_cast<QLineEdit*>(w))
        EXPECT_LE(w->sizeHint().width(), w->width()) << bar->objectName().toStdString() << " item " << i;
      for (size_t j = i + 1; j < items.size(); ++j)
        EXPECT_FALSE(w->geometry().intersects(items[j]->geometry())) << i << " and " << j;
    }
  }
  EXPECT_EQ(form.edX->toolTip().toStdString(), "X (Alt+X)");
  // At the default size the main toolbar shows all its items (no overflow).
  for (QAction* a : form.MainToolBar->actions())
    if (!a->isSeparator()) {
      // The bar makes a widget for each action. One that does not fit is hidden behind the
      // overflow button, so visibility is the test for enough room.
      QWidget* w = form.MainToolBar->widgetForAction(a);
      ASSERT_NE(w, nullptr) << a->text().toStdString();
      EXPECT_TRUE(w->isVisible()) << a->text().toStdString();
      EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    }
  EXPECT_FALSE(form.MainToolBar->geometry().intersects(form.ParamToolBar->geometry()));
  EXPECT_FALSE(form.ParamToolBar->geometry().intersects(form.Control()->geometry()));
}

TEST_F(ViewerForm, TheWindowSizeIsStoredAndRestored) {
  // Declared outside the blocks because it carries the size from the first window to the second.
  TNativeXml doc("Form");
  {
    TFrmViewer form;
    ShowReady(form);
    form.setGeometry(40, 50, 900, 640);
    // The window system may apply the new geometry with a delay, so events are processed before it
    // is stored.
    orv::test::ProcessFor(50);
    form.SaveWindowSize(doc.Root());
  }
  // The defaults -1 and 0 differ from the expected values, so a missing entry fails instead of
  // passing by chance.
  EXPECT_EQ(doc.Root().ReadInteger("WindowState", -1), 0);
  EXPECT_EQ(doc.Root().ReadInteger("Width", 0), 900);
  EXPECT_EQ(doc.Root().ReadInteger("Height", 0), 640);
  TFrmViewer form;
  // The second window is never shown; the size must come from loading alone.
  form.LoadWindowSize(doc.Root());
  EXPECT_EQ(form.width(), 900);
  EXPECT_EQ(form.height(), 640);
}

} // namespace
} // namespace orv::quelvin

namespace orv::quelvin {
namespace {

class ViewerFormCommands : public test::ViewerWindowTest {};

TEST_F(ViewerFormCommands, PrintHandsAPictureOfTheViewToThePrintDialog) {
  const std::string pdf = Path("docs/print.pdf");
  // Puts one named test printer and an output file in place of the system's printers. The setting
  // is static, so it is switched off again below.
  TFormPrint::SetTestPrinters(true, {"Принтер"}, pdf);
  orv::test::TScriptedPresenter presenter;
  TFrmViewer form;
  ShowReady(form);
  test::AddCabinet(form.Control()->Model());
  form.Control()->ViewAll();
  bool dialogShown = false;
  QTimer poll;
  // Triggering the print action does not return while the dialog is open, so the button is pressed
  // from a timer that fires inside the dialog's own event loop.
  QObject::connect(&poll, &QTimer::timeout, &form, [&dialogShown, &poll] {
    if (TFormPrint* dialog = TFormPrint::Current()) {
      // Stopped before the click, so that a tick during printing cannot press the button a second
      // time.
      poll.stop();
      dialogShown = true;
      dialog->btnPrintClick();
    }
  });
  poll.start(50);
  form.aPrint->trigger();
  // If the dialog never appeared, the timer is still running at this point.
  poll.stop();
  TFormPrint::SetTestPrinters(false);
  EXPECT_TRUE(dialogShown);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  for (const auto& shown : presenter.Shown)
    ADD_FAILURE() << shown.pszContent;
}

TEST_F(ViewerFormCommands, LayoutsAndEdgeColoursReachTheView) {
  TFrmViewer form;
  ShowReady(form);
  // Each count differs from the one before it (4, 2, 4, 1), so a layout action that was missing or
  // did nothing would be noticed.
  const std::pair<const char*, int> layouts[] = {{"Four", 4}, {"VSplit", 2}, {"1+3", 4}, {"Single", 1}};
  for (const auto& [caption, count] : layouts) {
    for (QAction* a : form.ViewportMenu->actions())
      if (a->text() == caption) a->trigger();
    EXPECT_EQ(form.Control()->DS()->ViewportCount(), count) << caption;
  }
  TRenderer* render = form.Control()->Render();
  QAction* red = nullptr;
  for (QAction* a : form.EdgesMenu->actions())
    if (a->text().toStdString() == "Красный") red = a;
  ASSERT_NE(red, nullptr);
  red->trigger();
  EXPECT_FALSE(render->DrawNullMaterialAsDefault());
  // The lowest byte is red, so 0x0000FF is pure red. The edges take it from the null material,
  // which must then no longer be drawn as the default one.
  EXPECT_EQ(render->NullMaterial()->DiffuseColor(), 0x0000FFu);
  form.miMaterialEdges->trigger();
  EXPECT_TRUE(render->DrawNullMaterialAsDefault());
}

// A sheet is read into a document of its own and turned into the model
// (its layers here); the extension counts in any case.
TEST_F(ViewerFormCommands, ASheetReplacesTheModelByItsFurnitureLayers) {
  // The name has Cyrillic letters and the extension is in capitals, so both have to get through to
  // the sheet reader.
  const std::string file = Path("docs/Лист.LDW");
  std::filesystem::copy_file(std::string(ORV_FIXTURES_DIR) + "/ldw/sheet81.ldw", file);
  orv::test::TScriptedPresenter presenter;
  TFrmViewer form;
  ShowReady(form);
  test::AddCabinet(form.Control()->Model());
  form.OpenChosenFile(file);
  EXPECT_TRUE(presenter.Shown.empty());
  TModel3D* model = form.Control()->Model();
  // Three layers come from the sheet. With the cabinet kept there would be four objects.
  ASSERT_EQ(model->Count(), 3) << "the cabinet before went";
  for (int32_t i = 0; i < model->Count(); ++i)
    EXPECT_NE(dynamic_cast<TLayer3D*>(model->Objects(i)), nullptr) << i;
  EXPECT_EQ(form.LastFileName(), "") << "a sheet is no model document";
  // Reading the sheet uses a global current document, and it must not be left pointing at one that
  // no longer exists.
  EXPECT_EQ(Gpr().TekOkn, nullptr) << "the sheet's document is gone";
}

// The settings of the main program's document windows that the viewer
// does not take: the draw mode stays shaded with lines, the undo depth,
// the object boundary and the animation stay the control's own.
TEST_F(ViewerFormCommands, TheViewerLeavesTheDocumentWindowSettingsAlone) {
  {
    // Written to the file before the window is made, because the window reads its settings during
    // construction.
    TOvParams settings(SettingsPath("Settings.xml"), false);
    settings.Reload();
    settings.GLPar().DrawMode = dmLines;
    settings.GLPar().UndoCount = 3;
    settings.GLPar().RenderObjBoundary = true;
    settings.GLPar().AnimateEnabled = true;
    settings.GLPar().AnimateTime = 4321;
    // The counterpart to the five above: the viewer does take this colour. Without it, the test
    // would also pass if the file had not been read at all.
    settings.GLPar().HideLineColor = 0x0000AB;
    ASSERT_TRUE(settings.SaveToIni());
  }
  TFrmViewer form;
  EXPECT_EQ(form.Control()->DS()->GreyLinesColor(), 0x0000ABu) << "the settings were read";
  EXPECT_EQ(form.Control()->DS()->DrawMode(), dmShadeAndLines);
  // The file says 3, but the control keeps its own depth of 100.
  EXPECT_EQ(form.Control()->Undo()->MaxUndo(), 100);
  EXPECT_FALSE(form.Control()->RenderObjectBoundary());
  EXPECT_NE(form.Control()->DS()->AnimateTime(), 4321);
}

// Another program's notice makes the window read the settings file again
// and apply it.
TEST_F(ViewerFormCommands, TheSettingsNoticeReloadsAndAppliesTheSettings) {
  TFrmViewer form;
  ShowReady(form);
  TOvParams* settings = OvParams();
  ASSERT_NE(settings, nullptr);
  settings->GLPar().HideLineColor = 0x0000AB;
  settings->GLPar().ActiveColor = 0x00CD00;
  ASSERT_TRUE(settings->SaveToIni());
  // Wiped in memory after saving, so the colours can come back only from the file.
  settings->GLPar().HideLineColor = 0;
  settings->GLPar().ActiveColor = 0;
  // Returns how many windows were reached, and at least this one has to be.
  EXPECT_GE(TSettingsNotice::Broadcast(settings->SettingsNotificationMessage(), true), 1);
  // The notice is handled in the event loop, so the loop must run until the colour arrives in the
  // view.
  EXPECT_TRUE(orv::test::ProcessUntil([&form] { return form.Control()->DS()->GreyLinesColor() == 0x0000ABu; }));
  EXPECT_EQ(form.Control()->ViewerOptions()->ActiveColor(), 0x00CD00u);
  EXPECT_EQ(settings->GLPar().HideLineColor, 0x0000ABu) << "read again from the file";
}

} // namespace
} // namespace orv::quelvin

namespace orv::quelvin {
namespace {

// The keys the parameter panel's hints announce reach its items: the
// window's Alt and Shift digit shortcuts.
TEST_F(ViewerForm, AltAndShiftDigitsReachTheParameterPanel) {
  TFrmViewer form;
  ShowReady(form);
  TDynTBXParameters* panel = form.ParamIntf();
  IDynButton* button = panel->AddButton("Кнопка");
  IDynFloat* field = panel->AddFloat("Длина");
  int clicks = 0;
  button->SetOnChange([&](IDynControl*) { ++clicks; });
  // Buttons and fields are numbered separately, each from 1: the first button gets Shift+1 and the
  // first field Alt+1.
  EXPECT_EQ(panel->ItemAction(button)->toolTip().toStdString(), "Кнопка (Shift+1)");
  EXPECT_EQ(panel->ItemEdit(field)->toolTip().toStdString(), "Длина (Alt+1)");
  // Finds the enabled shortcut for the key and emits its signal, which avoids depending on how the
  // display delivers key combinations. False means that no such shortcut exists.
  auto fire = [&](const QKeySequence& key) {
    for (QShortcut* s : form.findChildren<QShortcut*>())
      if (s->key() == key && s->isEnabled()) {
        emit s->activated();
        return true;
      }
    return false;
  };
  // A widget reports the focus only while its window is active, so the window is activated before
  // the field is checked.
  form.activateWindow();
  QCoreApplication::processEvents();
  ASSERT_TRUE(fire(QKeySequence(Qt::ALT | Qt::Key_1)));
  EXPECT_TRUE(panel->ItemEdit(field)->hasFocus());
  ASSERT_TRUE(fire(QKeySequence(Qt::SHIFT | Qt::Key_1)));
  EXPECT_EQ(clicks, 1);
  // The shortcut exists even without a second button; using it must simply do nothing.
  ASSERT_TRUE(fire(QKeySequence(Qt::SHIFT | Qt::Key_2)));
  EXPECT_EQ(clicks, 1); // no second button
  panel->RemoveItem(button);
  panel->RemoveItem(field);
}

} // namespace
} // namespace orv::quelvin

namespace orv::quelvin {
namespace {

// Runs check on the file dialog the click opens, then closes it with the
// key the user gives.
void WithFileDialog(QWidget* button, const std::function<void(QFileDialog&)>& check) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(20);
  // The click below does not return while the dialog is open, so the check has to run from a timer
  // inside the dialog's event loop.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || seen || !dialog->isVisible()) return;
    // Set before the check, because the check may process events itself. The timer would then fire
    // again and start a second check on the same dialog.
    seen = true;
    check(*dialog);
    // A check that leaves early, for example through an ASSERT, leaves the dialog open. Without
    // this the click would never return.
    if (dialog->isVisible()) dialog->reject();
  });
  poll.start();
  const QPoint at = button->rect().center();
  QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(button, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(button, &release);
  // Fails when no file dialog appeared, in which case the check never ran and would otherwise
  // count as passed.
  EXPECT_TRUE(seen);
}

QToolButton* ToolButtonOf(QToolBar* bar, QAction* action) {
  // Null when the action has no widget in the bar or the widget is no tool button, so callers
  // check before clicking.
  return qobject_cast<QToolButton*>(bar->widgetForAction(action));
}

TEST_F(ViewerForm, FileDialogsNameEachPatternOnceAndTakeTheirCompletionListAlong) {
  // Two names that begin with "kit", so that the typed text has something to complete.
  std::ofstream(Path("docs/kitchen.b3d")) << "x";
  std::ofstream(Path("docs/kitchen2.b3d")) << "x";
  TFrmViewer form;
  ShowReady(form);
  QToolButton* save = ToolButtonOf(form.MainToolBar, form.aSave);
  ASSERT_NE(save, nullptr);
  WithFileDialog(save, [](QFileDialog& dialog) {
    // The list starts at 0, one below the filter numbers used when saving: entry 2 is filter 3,
    // JPEG.
    const QStringList filters = dialog.nameFilters();
    ASSERT_EQ(filters.size(), 5);
    EXPECT_EQ(filters[0].toStdString(), "Модели (*.b3d)");
    EXPECT_EQ(filters[2].toStdString(), "Изображения JPEG (*.jpg *.jpeg)");
    EXPECT_EQ(filters[4].toStdString(), "Модели Орвел-Фалвис (*.falvis)");
  });
  QToolButton* open = ToolButtonOf(form.MainToolBar, form.aOpen);
  ASSERT_NE(open, nullptr);
  QWidget* popup = nullptr;
  WithFileDialog(open, [&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.nameFilters().front().count("*.b3d"), 1);
    dialog.setDirectory(QString::fromStdString(Path("docs")));
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    // The dialog lists a folder on a thread of its own: a name typed before
    // the list is there finds nothing to complete (seen on a loaded machine).
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    const QModelIndex docs = files->index(QString::fromStdString(Path("docs")));
    orv::test::ProcessUntil([&] { return files->rowCount(docs) >= 2; }, 15000);
    name->setFocus();
    for (char c : std::string("kit")) {
      // Qt's letter keys follow one another like the letters: 'k' is 10 after 'a', so Key_A + 10
      // is Key_K. Each key is sent singly, with its text, as typing would do it.
      QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
      QCoreApplication::sendEvent(name, &key);
      QKeyEvent up(QEvent::KeyRelease, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
      QCoreApplication::sendEvent(name, &up);
      QCoreApplication::processEvents();
    }
    orv::test::ProcessUntil(
        [&] {
          // The dialog may own several completers, so the one whose list is showing is taken and
          // kept for the check after closing.
          for (QCompleter* completer : dialog.findChildren<QCompleter*>())
            if (completer->popup() && completer->popup()->isVisible()) popup = completer->popup();
          return popup != nullptr;
        },
        15000);
    ASSERT_NE(popup, nullptr) << "the completion list shows";
    // Closes the dialog while the completion list is still open, which is the very situation under
    // test.
    dialog.reject();
  });
  QCoreApplication::processEvents();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->isVisible()) << "no completion list over the view";
}

} // namespace
} // namespace orv::quelvin
