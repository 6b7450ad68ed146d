// The 3D document window without a screen: construction, documents,
// opening, saving, autosave, the hardware of the model, estimate data,
// dropped files and rendering, under the recording host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../base/BaseTestSupport.h"
#include "../base/OrvParamsTestSupport.h"
#include "ChildTestHost.h"
#include "base/Localization.h"
#include "base/OrvParams.h"
#include "base/OrvUtils.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileUtils.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/ChildForm.h"
#include "view3d/FileDialogHooks.h"
#include "view3d/FrameActionMng.h"
#include "view3d/ThreadTimer.h"
#include "view3d/UndoRedo3D.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

// Another document kind of the base.
class TPlainDocChild : public TCustomChild {
public:
  explicit TPlainDocChild(IMainForm* form) : TCustomChild(form) {}
  void MakeAutosave() override {}
  bool SaveToFile(bool, const std::string&) override { return true; }
  void InsertFragment() override {}
};

// A window whose own part of the document cannot be written once Fail is
// set (after the model was).
class TFailingSaveChild : public TCustomChild3D {
public:
  explicit TFailingSaveChild(IMainForm* form) : TCustomChild3D(form) {}
  void SaveToXBSData(TXBS3DFile*) override {
    // While Fail is false nothing is thrown, so one window can first save properly and then fail
    // on the same file.
    if (Fail) throw EWriteError("Диск заполнен");
  }
  bool Fail = false;
};

// A tool with unfinished work; Locked tools cannot be cancelled.
class TBusyAction : public TBaseAction {
  ORV_ACTION_CLASS(TBusyAction)
public:
  using TBaseAction::TBaseAction;
  bool CanCancel() override { return !Locked; }
  // Shared by all instances, because the tests name only the class and the window creates the
  // tool. A test that sets it must reset it, or the value carries over to later tests.
  static inline bool Locked = false;
};

// A window whose tests start tools.
class TToolChild : public TCustomChild3D {
public:
  explicit TToolChild(IMainForm* form) : TCustomChild3D(form) {}
  using TCustomChild3D::SetActionClass;
};

// A box of 12 triangles min..max with the material.
TSolidBody* AddBox(T3DObjectList* owner, const TVector3d& min, const TVector3d& max, TMaterial* material = nullptr) {
  // Builds the body from six faces of two triangles each. The body belongs to the owner's list, so
  // callers keep only a plain pointer. It is not entered in the undo history; callers that need a
  // recorded change do that themselves.
  TSolidBody* body = TSolidBody::CreateOwned(owner);
  // The bits of the index choose the corner: bit 0 takes max.x, bit 1 max.y and bit 2 max.z.
  // Corner 5, binary 101, is therefore max.x, min.y, max.z.
  auto corner = [&](int i) { return TVector3d{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z}; };
  // Each row walks round one face counter-clockwise as seen from outside, so with min below max
  // the normals point outwards. Row {0, 2, 3, 1} is split into the triangles 0, 2, 3 and 0, 3, 1.
  // Reordering a row would turn its normals round or break the split.
  static constexpr int Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                      {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : Faces) {
    T3DTriangle* a = body->AddTriangle();
    a->Vertex1 = corner(f[0]);
    a->Vertex2 = corner(f[1]);
    a->Vertex3 = corner(f[2]);
    // The normal is derived from the three corners, so it can be computed only after they are set.
    a->CalcNormal();
    a->ApplyNormal(a->Normal);
    T3DTriangle* b = body->AddTriangle();
    b->Vertex1 = corner(f[0]);
    b->Vertex2 = corner(f[2]);
    b->Vertex3 = corner(f[3]);
    b->CalcNormal();
    b->ApplyNormal(b->Normal);
  }
  if (material) body->SetMaterial(material);
  body->SizeChanged();
  return body;
}

// Reads in binary mode, so that files can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error, which is why a test that compares contents first checks
// that it got some.
std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream is a temporary, so it is closed at the end of the
// statement and the data can be read back at once.
void WriteAll(const std::string& file, const std::string& data) {
  std::ofstream(file, std::ios::binary) << data;
}

// Gives each test its own folders, settings, host, dialog answers and main thread queue. The
// member initialisers already install the settings and the dispatcher and keep the former ones for
// TearDown. The order of declaration matters: Sandbox comes before the paths built from its root,
// and Settings and Queue come before the calls that install them.
class Child3D : public ::testing::Test {
protected:
  test::TSettingsSandbox Sandbox;
  std::unique_ptr<TOvParams> Settings = std::make_unique<TOvParams>("", false);
  TOvParams* OldSettings = SetOvParams(Settings.get());
  test::TRecordingHost Host;
  test::TScriptedPresenter Dialogs;
  TMainThreadQueue Queue;
  IMainThreadDispatcher* OldDispatcher = SetMainThreadDispatcher(&Queue);
  std::string Dir = Sandbox.Root + "files/";
  std::string AutoSaveDir = Sandbox.Root + "autosave/";
  std::vector<std::string> SaveDialogs;
  std::string SaveDialogAnswer; // empty: the dialog is cancelled
  TSaveDialogRunner OldRunner;
  // The windows that TearDown has to free. A window that a test closes or frees itself must be
  // taken out first with Forget.
  std::vector<TCustomChild*> Windows;

  void SetUp() override {
    fs::create_directories(Dir);
    fs::create_directories(AutoSaveDir);
    // Autosave files go to the TEMP path, which is kept apart from the folder for documents, so a
    // test can list either folder without meeting files of the other.
    Settings->Paths().TEMP.SetPath(AutoSaveDir);
    Settings->Paths().B3D.SetPath(Dir);
    Settings->Main().ListFilesMaxCount = 10;
    OldRunner = SetSaveDialogRunner([this](const TSaveDialogKind& kind, std::string& name, int32_t& index) {
      // Title, filter, proposed name and filter index are joined into one string, so a test can
      // compare the whole question at once. The question is recorded before the answer is looked
      // at, so cancelled dialogs count too.
      SaveDialogs.push_back(kind.Title + "|" + kind.Filter + "|" + name + "|" + std::to_string(index));
      if (SaveDialogAnswer.empty()) return false;
      name = SaveDialogAnswer;
      return true;
    });
  }
  // The windows go first, while the settings, host and dispatcher of the test are still installed:
  // freeing a window can delete its autosave file, depending on the settings. Only then are the
  // former objects put back.
  void TearDown() override {
    for (TCustomChild* w : Windows)
      w->Free();
    SetSaveDialogRunner(std::move(OldRunner));
    SetMainThreadDispatcher(OldDispatcher);
    SetOvParams(OldSettings);
  }

  // The window is entered in the list for TearDown, so the caller does not own the returned
  // pointer.
  TCustomChild3D* NewWindow() {
    auto* w = TCustomChild::Create<TCustomChild3D>(&Host);
    Windows.push_back(w);
    return w;
  }
  // To be called before the window is closed or freed by the test, otherwise TearDown would free
  // it a second time.
  void Forget(TCustomChild* w) { Windows.erase(std::remove(Windows.begin(), Windows.end(), w), Windows.end()); }

  // A change through the history (what the tools make).
  static void Change(TCustomChild3D* w) {
    TSolidBody* body = AddBox(w->Model(), {0, 0, 0}, {100, 100, 100});
    // Recording the body in the history is what the tests rely on to get a changed document:
    // afterwards ContentChanged and NeedAutoSave are both true. Each call adds one more box to the
    // model.
    w->Undo()->Added(body, "Добавление");
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const TTaskDialogConfig& c : Dialogs.Shown)
      texts.push_back(c.pszContent);
    return texts;
  }
  // Returns a copy of the list of opened files, with the latest one at the front.
  std::vector<std::string> Recent() const { return Settings->Main().ListOpenFiles; }
};

} // namespace

// ---------------------------------------------------------------------------
// Construction

TEST_F(Child3D, WindowsAreNumberedAndNamedInCreationOrder) {
  // Both counters run on through the whole program, so the test measures from their present
  // values. The plain window takes an identifier but no 3D number: with uid 10 and n 4, the
  // windows get the identifiers 11, 12 and 13, while the 3D windows are named with 5 and 6.
  const int32_t uid = TCustomChild::LastUID();
  const int32_t n = TCustomChild3D::WindowCount();
  TCustomChild3D* first = NewWindow();
  auto* plain = TCustomChild::Create<TPlainDocChild>(&Host);
  Windows.push_back(plain);
  TCustomChild3D* w = NewWindow();

  EXPECT_EQ(first->UID(), uid + 1);
  EXPECT_EQ(plain->UID(), uid + 2);
  EXPECT_EQ(w->UID(), uid + 3);
  EXPECT_EQ(first->Name(), "Window3D_" + std::to_string(n + 1));
  EXPECT_EQ(w->Name(), "Window3D_" + std::to_string(n + 2));
  EXPECT_EQ(w->Caption(), "Модель" + std::to_string(n + 2));
  EXPECT_EQ(w->Article()->Name(), w->Caption());
  EXPECT_EQ(w->Undo()->StartName(), "Новая модель");
  EXPECT_EQ(w->GL()->Name(), "Viewer3D");
  EXPECT_EQ(w->GetDefaultExt(), ".b3d");
  EXPECT_FALSE(w->ContentChanged());
  EXPECT_FALSE(w->FileName().size());

  // A new document in the same window keeps the window's number; only the word before it changes
  // with the kind of document.
  w->NewFile(true);
  EXPECT_EQ(w->Caption(), "Фурнитура" + std::to_string(n + 2));
  EXPECT_EQ(w->Undo()->StartName(), "Новая фурнитура");
  EXPECT_TRUE(w->FurnitureModel());
  EXPECT_EQ(w->GetDefaultExt(), ".f3d"); // a new hardware document stands face to face
  // The extension follows the state of the document, not a stored name: hardware with a datum mode
  // gives ".f3d", hardware without one ".fr3d", and an ordinary model ".b3d".
  w->Article()->SetDatumMode(fdmNone);
  EXPECT_EQ(w->GetDefaultExt(), ".fr3d");
  w->NewFile(false);
  EXPECT_EQ(w->GetDefaultExt(), ".b3d");
}

TEST_F(Child3D, EveryWindowHoldsItsArticleAndTheInternalMaterials) {
  TCustomChild3D* w = NewWindow();
  EXPECT_EQ(w->Article()->UID(), ArticleObjectID);
  EXPECT_EQ(w->DS()->AngleX(), 20);
  EXPECT_EQ(w->DS()->AngleY(), -20);

  // The internal materials are looked up by name and must exist in a window that has not loaded
  // anything.
  TMaterial* plane = w->DS()->MtList()->Find("~$$$SelectedPlane$$$");
  ASSERT_NE(plane, nullptr);
  EXPECT_TRUE(plane->ColorUse());
  EXPECT_EQ(plane->DiffuseColor(), 0xFF0000u);
  EXPECT_FLOAT_EQ(plane->TransparentValue(), 0.5f);
  TMaterial* fasteners = w->DS()->MtList()->Find("~$$$Fasteners$$$");
  ASSERT_NE(fasteners, nullptr);
  EXPECT_TRUE(fasteners->ColorUse());
  EXPECT_EQ(fasteners->DiffuseColor(), 0x808080u);
  EXPECT_FLOAT_EQ(fasteners->ShinessValue(), 15);
  EXPECT_FLOAT_EQ(fasteners->BrightValue(), 1);

  // The objects of a new document get identifiers well past the article's.
  TSolidBody* body = AddBox(w->Model(), {0, 0, 0}, {1, 1, 1});
  EXPECT_GT(body->UID(), 99);
}

TEST_F(Child3D, ActivationTakesTheCommonMaterialsAndDeactivationGivesThemBack) {
  // The material has to be in the host's list before the window is made, since construction
  // already copies the common materials into the window.
  Host.Materials.AddMaterial("Дуб")->SetDiffuseColor(0x00336699);
  TCustomChild3D* w = NewWindow(); // construction activates the window
  ASSERT_NE(w->DS()->MtList()->Find("Дуб"), nullptr);
  EXPECT_EQ(w->DS()->MtList()->Find("Дуб")->DiffuseColor(), 0x00336699u);
  EXPECT_TRUE(Host.Called("StateChanged"));

  w->DS()->MtList()->AddMaterial("Бук")->SetDiffuseColor(0x000000FF);
  w->DS()->MtList()->Find("Дуб")->SetDiffuseColor(0x00FFFFFF);
  // Deactivation carries over both the material added in the window and the changed colour of the
  // existing one, and the internal materials go along with them.
  w->DoDeactivate();
  ASSERT_NE(Host.Materials.Find("Бук"), nullptr);
  EXPECT_EQ(Host.Materials.Find("Дуб")->DiffuseColor(), 0x00FFFFFFu); // overwritten by name
  EXPECT_NE(Host.Materials.Find("~$$$Fasteners$$$"), nullptr);

  // Now the copy goes the other way: the host's 0x0000FF00 replaces the 0x000000FF that the window
  // had given the same material.
  Host.Materials.Find("Бук")->SetDiffuseColor(0x0000FF00);
  w->DoActivate();
  EXPECT_EQ(w->DS()->MtList()->Find("Бук")->DiffuseColor(), 0x0000FF00u);
}

// ---------------------------------------------------------------------------
// Closing

TEST_F(Child3D, ClosingAsksOnlyAboutChangesAndCancelKeepsTheWindow) {
  TCustomChild3D* w = NewWindow();
  // Kept as text because the identifier is still needed after the window has been closed, when it
  // may no longer be asked.
  const std::string uid = std::to_string(w->UID());
  EXPECT_TRUE(Host.Called("RegisterChild " + uid));
  EXPECT_TRUE(w->CloseQuery());
  EXPECT_TRUE(Dialogs.Shown.empty());

  Change(w);
  EXPECT_TRUE(w->ContentChanged());
  // Press holds the caption of the button with which the scripted dialog answers the next
  // question.
  Dialogs.Press = "Отмена";
  EXPECT_FALSE(w->Close());
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0].pszContent, "Сохранить изменения в файле \"" + w->Caption() + "\"?");
  std::vector<std::string> buttons;
  for (const TTaskDialogButton& b : Dialogs.Shown[0].pButtons)
    buttons.push_back(b.pszButtonText);
  EXPECT_EQ(buttons, (std::vector<std::string>{"Сохранить", "Нет", "Отмена"}));
  // Cancelling must leave everything as it was: the changes are still pending and the host still
  // has the window registered.
  EXPECT_TRUE(w->ContentChanged());
  EXPECT_FALSE(Host.Called("UnregisterChild " + uid));

  Dialogs.Press = "Нет";
  Host.Take();
  // The window leaves the list before Close, because a close that succeeds also ends the window.
  // From here on w must not be used.
  Forget(w);
  EXPECT_TRUE(w->Close());
  const std::vector<std::string> calls = Host.Take();
  ASSERT_FALSE(calls.empty());
  // Unregistering is the first thing the host hears, before any other call that closing causes.
  EXPECT_EQ(calls.front(), "UnregisterChild " + uid);
}

// ---------------------------------------------------------------------------
// Opening and saving

TEST_F(Child3D, SavingAndOpeningNameTheWindowAfterTheFile) {
  TCustomChild3D* w = NewWindow();
  Change(w);
  const std::string file = Dir + "Тумба.b3dt";
  ASSERT_TRUE(w->SaveToFile(false, file));
  // Saving names the window without the extension, while opening the same file below keeps it in
  // the caption.
  EXPECT_EQ(w->Caption(), "Тумба");
  EXPECT_EQ(w->FileName(), file);
  EXPECT_FALSE(w->ContentChanged());
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(SaveDialogs.empty()); // a given name needs no dialog

  // Emptied so that the entry found afterwards must come from opening the file, not from saving
  // it.
  Settings->Main().ListOpenFiles.clear();
  TCustomChild3D* other = NewWindow();
  ASSERT_TRUE(other->LoadFromFile(file));
  EXPECT_EQ(other->Caption(), "Тумба.b3dt");
  EXPECT_EQ(other->FileName(), file);
  ASSERT_FALSE(Recent().empty());
  EXPECT_EQ(Recent().front(), file);
  EXPECT_FALSE(other->ContentChanged());
  EXPECT_FALSE(other->NeedAutoSave());
  EXPECT_FALSE(other->FurnitureModel());
  EXPECT_EQ(other->Model()->Count(), 1);
}

TEST_F(Child3D, HardwareDocumentsOpenAsHardware) {
  // A template of hardware by its extension.
  TCustomChild3D* w = NewWindow();
  w->NewFile(false);
  Change(w);
  // The document itself is an ordinary model, so only the extension can make the reopened one
  // hardware.
  ASSERT_TRUE(w->SaveToFile(false, Dir + "Петля.f3dt"));
  TCustomChild3D* byExt = NewWindow();
  ASSERT_TRUE(byExt->LoadFromFile(Dir + "Петля.f3dt"));
  EXPECT_TRUE(byExt->FurnitureModel());

  // A ".b3d" whose article has a datum mode.
  w->Article()->SetDatumMode(fdmFaceFace);
  ASSERT_TRUE(w->SaveToFile(false, Dir + "Петля.b3d"));
  TCustomChild3D* byArticle = NewWindow();
  ASSERT_TRUE(byArticle->LoadFromFile(Dir + "Петля.b3d"));
  EXPECT_TRUE(byArticle->FurnitureModel());
  EXPECT_EQ(byArticle->GetDefaultExt(), ".f3d");
}

TEST_F(Child3D, FilesThatAreNoDocumentFailWithTheOpeningMessages) {
  struct TCase {
    const char* Name;
    std::string Data;
  };
  const TCase cases[] = {
      {"ovfl.b3d", std::string("OVFL") + std::string(64, '\x7f')},
      {"text.b3d", "<Document><Model>"},
      {"empty.b3d", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs.Shown.clear();
    const std::string file = Dir + c.Name;
    WriteAll(file, c.Data);
    TCustomChild3D* w = NewWindow();
    const std::string caption = w->Caption();
    EXPECT_FALSE(w->LoadFromFile(file));
    // One failure gives exactly one message. Either of the two openings is accepted, as the cases
    // differ in how they are broken.
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    const std::string text = Dialogs.Shown[0].pszContent;
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    const bool structure = text.rfind("Ошибка в структуре файла ", 0) == 0;
    const bool reading = text.rfind("Ошибка чтения файла " + file + ": ", 0) == 0;
    EXPECT_TRUE(structure || reading) << text;
    // A failed opening must not tie the window to the file, or a later save would write over it,
    // and the file must not enter the list of opened files.
    EXPECT_TRUE(w->FileName().empty());
    EXPECT_TRUE(std::find(Recent().begin(), Recent().end(), file) == Recent().end());
  }
  EXPECT_FALSE(NewWindow()->LoadFromFile(Dir + "missing.b3d"));
}

TEST_F(Child3D, XmlDocumentsOpenLikeBinaryOnes) {
  TCustomChild3D* w = NewWindow();
  Change(w);
  w->Article()->SetCode("X-1");
  w->SetEstimateData("<Estimate><Order ProductName=\"Стол\"/></Estimate>");
  // The XML is written under the same extension as a binary document, so opening has to tell the
  // two apart by their content.
  const std::string file = Dir + "Стол.b3d";
  w->SaveToXML(file, false, false, false);
  TCustomChild3D* other = NewWindow();
  ASSERT_TRUE(other->LoadFromFile(file)) << (Messages().empty() ? "" : Messages().front());
  EXPECT_EQ(other->Model()->Count(), 1);
  EXPECT_EQ(other->Article()->Code(), "X-1");
  EXPECT_NE(other->EstimateData().find("Стол"), std::string::npos);
  EXPECT_NE(other->EstimateData().find("<Estimate"), std::string::npos);
}

TEST_F(Child3D, SavingHardwareWritesItsDefinitionButAutosavingDoesNot) {
  TCustomChild3D* w = NewWindow();
  w->NewFile(true);
  Change(w);
  const std::string file = Dir + "Ручка.f3d";
  ASSERT_TRUE(w->SaveToFile(false, file));
  {
    // The saved file is read back on its own, without a window, to see the nodes as they were
    // written.
    TXBS3DFile doc(w->DS());
    doc.LoadFromFile(file);
    EXPECT_GT(doc.FurnListNode()->Count(), 0);
    EXPECT_EQ(doc.FindNode("temp"), nullptr);
  }
  // The file must also serve as a fastener for another model, which needs the definition checked
  // above.
  EXPECT_NO_THROW(TXBS3DFile::LoadFastener(file, w->DS()));

  // Saving has cleared the autosave flag, and MakeAutosave writes nothing while it is clear, so
  // another change is needed first.
  Change(w);
  ASSERT_TRUE(w->NeedAutoSave());
  w->MakeAutosave();
  ASSERT_FALSE(w->AutoSaveFile().empty());
  TXBS3DFile autosave(w->DS());
  autosave.LoadFromFile(w->AutoSaveFile());
  EXPECT_EQ(autosave.FurnListNode()->Count(), 0);
}

TEST_F(Child3D, TheSaveDialogAsksForANameAndCancelAnswersFalseSilently) {
  TCustomChild3D* w = NewWindow();
  Change(w);
  EXPECT_FALSE(w->SaveToFile(false, ""));
  ASSERT_EQ(SaveDialogs.size(), 1u);
  // A document without a file is proposed under its caption, and the last field is the index of
  // the chosen filter.
  EXPECT_EQ(SaveDialogs[0], "Сохранение файла|Трехмерные модели (*.b3d)|*.b3d|Трехмерные шаблоны (*.b3dt)|*.b3dt|" +
                                w->Caption() + "|1");
  EXPECT_TRUE(Dialogs.Shown.empty());
  EXPECT_TRUE(w->ContentChanged());

  SaveDialogAnswer = Dir + "Шкаф.b3d";
  ASSERT_TRUE(w->SaveToFile(false, ""));
  EXPECT_EQ(w->FileName(), Dir + "Шкаф.b3d");
  EXPECT_TRUE(fs::exists(fs::u8path(Dir + "Шкаф.b3d")));

  // Save as asks again, with the current file as the proposal; hardware
  // has a dialog of its own.
  w->NewFile(true);
  // An empty answer cancels again, but the question is still recorded as the third, after the
  // cancelled and the successful one. The proposed name shows that NewFile has left the former
  // path in place.
  SaveDialogAnswer.clear();
  EXPECT_FALSE(w->SaveToFile(true, ""));
  ASSERT_EQ(SaveDialogs.size(), 3u);
  EXPECT_EQ(SaveDialogs[2], "Сохранение файла|Модели фурнитуры (*.f3d)|*.f3d|" + Dir + "Шкаф.b3d|1");
}

TEST_F(Child3D, AStreamErrorWhileSavingKeepsThePreviousFile) {
  auto* w = TCustomChild::Create<TFailingSaveChild>(&Host);
  Windows.push_back(w);
  Change(w);
  const std::string file = Dir + "Комод.b3d";
  // The first save succeeds and gives the window a file name as well as the bytes to compare with
  // later.
  ASSERT_TRUE(w->SaveToFile(false, file));
  const std::string before = ReadAll(file);
  ASSERT_FALSE(before.empty());

  Change(w);
  w->Fail = true;
  // With an empty name the save goes to the window's current file, so the failure hits the
  // document that must survive. The error is reported once and answered with false; the exception
  // does not reach the caller.
  EXPECT_FALSE(w->SaveToFile(false, ""));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Ошибка записи в файл Диск заполнен"}));
  EXPECT_EQ(ReadAll(file), before);
  EXPECT_TRUE(w->ContentChanged()); // a failed save leaves the flags
  EXPECT_TRUE(w->NeedAutoSave());
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(fs::u8path(Dir)))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, (std::vector<std::string>{"Комод.b3d"})); // no temporary file stays
}

TEST_F(Child3D, SavingDropsTheRunningToolsWorkButAutosaveLeavesIt) {
  auto* w = TCustomChild::Create<TToolChild>(&Host);
  Windows.push_back(w);
  Change(w);
  w->SetActionClass(&TBusyAction::Class());
  TBaseAction* busy = w->CurAction();
  EXPECT_TRUE(w->CanBeSaved());
  // Autosave runs in the middle of the user's work, so the very same tool object must still be
  // active afterwards.
  w->MakeAutosave();
  EXPECT_EQ(w->CurAction(), busy);
  ASSERT_TRUE(w->SaveToFile(false, Dir + "Работа.b3d"));
  ASSERT_NE(w->CurAction(), nullptr);
  // The class is compared instead of the pointer, because the saved window may have freed the old
  // tool and a new one could lie at the same address.
  EXPECT_NE(&w->CurAction()->ActionClass(), &TBusyAction::Class());

  TBusyAction::Locked = true;
  w->SetActionClass(&TBusyAction::Class());
  EXPECT_FALSE(w->CanBeSaved());
  // Locked is reset before the fixture frees the window, so neither that nor a later test meets a
  // tool that refuses to be cancelled.
  TBusyAction::Locked = false;
}

TEST_F(Child3D, ADamagedDocumentOpensAsRecoveredAndSavingAsksForAName) {
  TCustomChild3D* w = NewWindow();
  // Forty bodies make the model large enough for the cut to fall among them. Only the first three
  // quarters of the bytes are written back, so 8000 bytes would shrink to 6000.
  for (int i = 0; i < 40; ++i) {
    TSolidBody* body = AddBox(w->Model(), {i * 10.0, 0, 0}, {i * 10.0 + 5, 5, 5});
    w->Undo()->Added(body);
  }
  const std::string file = Dir + "Сломан.b3d";
  ASSERT_TRUE(w->SaveToFile(false, file));
  const std::string whole = ReadAll(file);
  const std::string damaged = whole.substr(0, whole.size() * 3 / 4);
  WriteAll(file, damaged);

  TCustomChild3D* other = NewWindow();
  ASSERT_TRUE(other->LoadFromFile(file));
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(std::string(Dialogs.Shown[0].pszContent).rfind("Файл " + file + " поврежден. ", 0), 0u)
      << Dialogs.Shown[0].pszContent;
  // Part of the content is lost, and the user learns of it by one message although opening answers
  // true.
  EXPECT_LT(other->Model()->Count(), 40);
  // The recovered document has no file name but counts as changed. A plain save therefore has to
  // ask, and cannot silently replace the damaged file with the incomplete model.
  EXPECT_TRUE(other->FileName().empty());
  EXPECT_TRUE(other->ContentChanged());
  EXPECT_EQ(other->Caption(), "Сломан.b3d");

  // A plain save asks for a name; cancelling it leaves the damaged file.
  EXPECT_FALSE(other->SaveToFile(false, ""));
  EXPECT_EQ(SaveDialogs.size(), 1u);
  EXPECT_EQ(ReadAll(file), damaged);
}

// ---------------------------------------------------------------------------
// Autosave

TEST_F(Child3D, AutosaveFilesAreNamedAfterTheWindowAndReplacedOnRename) {
  TCustomChild3D* w = NewWindow();
  w->MakeAutosave();
  EXPECT_TRUE(w->AutoSaveFile().empty()); // nothing due yet

  w->SetCaption("Шкаф");
  Change(w);
  w->MakeAutosave();
  const std::string first = AutoSaveDir + "AutoSave" + std::to_string(w->UID()) + "_Шкаф.b3d";
  EXPECT_EQ(w->AutoSaveFile(), first);
  ASSERT_TRUE(fs::exists(fs::u8path(first)));
  EXPECT_FALSE(w->NeedAutoSave());
  EXPECT_TRUE(w->ContentChanged()); // an autosave is no save
  {
    TXBS3DFile doc(w->DS());
    doc.LoadFromFile(first);
    // An autosave carries the undo history, while its thumbnail stays empty.
    EXPECT_NE(doc.FindNode("Undo"), nullptr);
    EXPECT_TRUE(doc.ThumbnailNode()->Data().empty());
  }

  // The new caption already ends in the extension, which must not be added twice. The change after
  // it is needed because the first autosave has cleared the flag.
  w->SetCaption("Стол.b3d");
  Change(w);
  w->MakeAutosave();
  const std::string second = AutoSaveDir + "AutoSave" + std::to_string(w->UID()) + "_Стол.b3d";
  EXPECT_EQ(w->AutoSaveFile(), second);
  EXPECT_TRUE(fs::exists(fs::u8path(second)));
  // The former file goes once the window has a new one, so a renamed window does not leave a trail
  // of old autosaves.
  EXPECT_FALSE(fs::exists(fs::u8path(first)));
}

TEST_F(Child3D, AutosaveNeverLeavesItsFolder) {
  const std::string outside = Sandbox.Root + "victim.b3d";
  WriteAll(outside, "keep");
  TCustomChild3D* w = NewWindow();
  // The captions try to climb out of the folder with and without an extension, and from within a
  // subfolder. The file named in the first two kinds really exists outside, so an escape would
  // change its content.
  for (const std::string caption : {"../victim", "../../victim.b3d", "a/../../victim.b3d", ".."}) {
    SCOPED_TRACE(caption);
    w->SetCaption(caption);
    Change(w);
    w->MakeAutosave();
    // A caption such as ".." gives no autosave name at all, so the path is checked only where
    // there is one.
    if (!w->AutoSaveFile().empty()) EXPECT_TRUE(PathInsideFolder(AutoSaveDir, w->AutoSaveFile()));
  }
  EXPECT_EQ(ReadAll(outside), "keep");
  // Looks for stray files next to the folders; the folders themselves are skipped.
  for (const auto& e : fs::directory_iterator(fs::u8path(Sandbox.Root)))
    if (e.is_regular_file()) EXPECT_EQ(e.path().filename().string(), "victim.b3d");
}

TEST_F(Child3D, DeleteAutoSaveFilesRemovesThemOnSavingAndClosing) {
  Settings->Main().DeleteAutoSaveFiles = true;
  TCustomChild3D* w = NewWindow();
  w->SetCaption("Полка");
  Change(w);
  w->MakeAutosave();
  const std::string autosave = w->AutoSaveFile();
  ASSERT_TRUE(fs::exists(fs::u8path(autosave)));
  // A proper save makes the autosave superfluous, so the file is deleted and the window forgets
  // its name.
  ASSERT_TRUE(w->SaveToFile(false, Dir + "Полка.b3d"));
  EXPECT_FALSE(fs::exists(fs::u8path(autosave)));
  EXPECT_TRUE(w->AutoSaveFile().empty());

  Change(w);
  w->MakeAutosave();
  const std::string again = w->AutoSaveFile();
  ASSERT_TRUE(fs::exists(fs::u8path(again)));
  // The second autosave is removed by freeing the window, without a save in between.
  Forget(w);
  w->Free();
  EXPECT_FALSE(fs::exists(fs::u8path(again)));

  // Without the setting the file stays.
  Settings->Main().DeleteAutoSaveFiles = false;
  TCustomChild3D* kept = NewWindow();
  Change(kept);
  kept->MakeAutosave();
  const std::string keptFile = kept->AutoSaveFile();
  Forget(kept);
  kept->Free();
  EXPECT_TRUE(fs::exists(fs::u8path(keptFile)));
}

// ---------------------------------------------------------------------------
// Legacy drawings

namespace {

class TFakeDrawing : public IDrawingDocument {
public:
  bool Furniture = false;
  std::string ProductName() const override { return "Шкаф-купе"; }
  std::string ProductCode() const override { return "ШК-1"; }
  std::string OrderName() const override { return "Заказ 7"; }
  // Each index gives a different value, 1000, 1001, 1002 and 1003, so a mix-up of width, height,
  // depth and grid size would show in the test.
  double OverallSize(int32_t index) const override { return 1000.0 + index; }
  bool FrameVisible() const override { return true; }
  bool IsModel() const override { return Furniture; }
  // Fills the model it is handed with one box and returns the estimate text, which the window is
  // expected to store unchanged.
  std::string ConvertFurniture(TDesigner3D* ds, TModel3D* model) override {
    AddBox(model, {0, 0, 0}, {10, 10, 10});
    return "<Estimate/>";
  }
};

// Stands in for the drawing reader without reading anything: Furniture decides what kind of
// drawing a new document is, and Readable whether reading succeeds. Both must be set before the
// window opens the file.
class TFakeImporter : public IDrawingImporter {
public:
  bool Furniture = false;
  bool Readable = true;
  IDrawingDocument* Current = nullptr;
  IDrawingDocument* DuringRead = nullptr;
  std::unique_ptr<IDrawingDocument> NewDocument() override {
    auto doc = std::make_unique<TFakeDrawing>();
    doc->Furniture = Furniture;
    return doc;
  }
  // Hands back the previous document, so that the caller can restore it after reading. The
  // importer does not own either of them.
  IDrawingDocument* SetCurrentDocument(IDrawingDocument* doc) override {
    IDrawingDocument* old = Current;
    Current = doc;
    return old;
  }
  bool ReadLDWFromFile(const std::string&, IDrawingDocument* doc) override {
    // Remembers which document was current while reading. The window may drop that document after
    // the import, so the tests compare this pointer with null and do not follow it.
    DuringRead = Current;
    EXPECT_EQ(Current, doc);
    return Readable;
  }
};

} // namespace

TEST_F(Child3D, LegacyDrawingsNeedTheImporter) {
  const std::string file = Dir + "Кухня.ldw";
  WriteAll(file, "drawing");
  TCustomChild3D* w = NewWindow();
  EXPECT_FALSE(w->LoadFromFile(file));
  // Without an installed importer the opening fails with a message of its own, whatever the file
  // contains.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Ошибка чтения файла " + file + ": Импорт чертежей недоступен"}));
}

TEST_F(Child3D, LegacyDrawingsImportThroughTheHook) {
  TFakeImporter importer;
  IDrawingImporter* old = SetDrawingImporter(&importer);
  // The extension is in capitals to show that its case does not matter.
  const std::string file = Dir + "Кухня.LDW";
  WriteAll(file, "drawing");

  // Without furniture: an empty model named after the drawing.
  TCustomChild3D* empty = NewWindow();
  ASSERT_TRUE(empty->LoadFromFile(file));
  EXPECT_EQ(empty->Caption(), "Кухня");
  EXPECT_TRUE(empty->FileName().empty());
  EXPECT_EQ(empty->Model()->Count(), 0);
  EXPECT_EQ(Recent().front(), file);
  EXPECT_EQ(importer.Current, nullptr); // the previous current document is back
  EXPECT_NE(importer.DuringRead, nullptr);

  importer.Furniture = true;
  TCustomChild3D* w = NewWindow();
  ASSERT_TRUE(w->LoadFromFile(file));
  EXPECT_EQ(w->Caption(), "Кухня");
  EXPECT_EQ(w->Article()->Name(), "Шкаф-купе");
  EXPECT_EQ(w->Article()->Code(), "ШК-1");
  EXPECT_EQ(w->Article()->OrderName(), "Заказ 7");
  EXPECT_EQ(w->EstimateData(), "<Estimate/>");
  auto* limits = dynamic_cast<TModelLimits*>(w->Model()->FindChild(&TModelLimits::ClassInfo, false));
  ASSERT_NE(limits, nullptr);
  EXPECT_EQ(limits->Name(), "Габаритная рамка");
  EXPECT_EQ(limits->Width(), 1000);
  EXPECT_EQ(limits->Height(), 1001);
  EXPECT_EQ(limits->Depth(), 1002);
  EXPECT_EQ(limits->GridSize(), 1003);
  EXPECT_TRUE(limits->Visible());
  // The two children are the box from ConvertFurniture and the limits made from the overall sizes.
  EXPECT_EQ(w->Model()->Count(), 2);
  EXPECT_TRUE(w->ContentChanged());
  EXPECT_TRUE(w->NeedAutoSave());
  // The imported model has no file of its own, so a save has to ask for a name and does not write
  // over the drawing.
  EXPECT_TRUE(w->FileName().empty());

  importer.Readable = false;
  EXPECT_FALSE(NewWindow()->LoadFromFile(file));
  // The previous current document must be put back after a failed reading too.
  EXPECT_EQ(importer.Current, nullptr);
  // The hook holds a pointer to the local importer, so it has to be taken out before the test
  // returns.
  SetDrawingImporter(old);
}

// ---------------------------------------------------------------------------
// The hardware of the model, estimate data

TEST_F(Child3D, TheHardwareIsMadeFromTheModelAndTheModelIsRestored) {
  TCustomChild3D* w = NewWindow();
  w->NewFile(true);
  TModelLimits* limits = TModelLimits::CreateOwned(w->Model());
  limits->SetVisible(true);
  TSolidBody* body = AddBox(w->Model(), {0, 0, 0}, {10, 10, 10});
  w->Article()->RotationList().Add(body->UID());
  w->Article()->SetBuildAccuracy(0.3);
  // Differs from the article's build accuracy of 0.3, so it would be noticed if that value stayed
  // in the model after the hardware was made.
  w->DS()->SetModelAccuracy(0.1);
  w->Article()->SetName("Петля");

  // The caller owns the returned fastener. Making it must leave no trace in the window: the limits
  // are visible again and the accuracy is back at 0.1.
  std::unique_ptr<TFastener> fastener = w->CreateModelFastener();
  ASSERT_NE(fastener, nullptr);
  EXPECT_TRUE(limits->Visible());
  EXPECT_DOUBLE_EQ(w->DS()->ModelAccuracy(), 0.1);
  EXPECT_EQ(fastener->Name(), "Петля");
}

TEST_F(Child3D, EstimateDataMarksChangesAndNamesTheArticle) {
  TCustomChild3D* w = NewWindow();
  // The window has no estimate data yet, so setting an empty text changes nothing and must not
  // mark the document.
  w->SetEstimateData("");
  EXPECT_FALSE(w->ContentChanged());
  const std::string estimate =
      "<Estimate><Order ProductName=\"Кухня\" ProductArticle=\"К-2\" OrderName=\"Иванов\"/></Estimate>";
  w->SetEstimateData(estimate);
  EXPECT_TRUE(w->ContentChanged());
  // Estimate data alone make the document changed, but do not make an autosave due.
  EXPECT_FALSE(w->NeedAutoSave());

  const int32_t steps = w->Undo()->UCount();
  w->AssignArticleNameFromEstimate();
  EXPECT_EQ(w->Article()->Name(), "Кухня");
  EXPECT_EQ(w->Article()->Code(), "К-2");
  EXPECT_EQ(w->Article()->OrderName(), "Иванов");
  ASSERT_EQ(w->Undo()->UCount(), steps + 1);
  // Steps are counted from zero, so the former count is the index of the new step. Name, code and
  // order name are changed together in that single step.
  EXPECT_EQ(w->Undo()->GetUndoOp(steps)->Name(), "Редактирование имени изделия");
  w->AssignArticleNameFromEstimate(); // nothing differs: no step
  EXPECT_EQ(w->Undo()->UCount(), steps + 1);

  // An estimate that cannot be parsed is ignored: no exception comes out, and the article keeps
  // its name.
  w->SetEstimateData("<Estimate><Order");
  EXPECT_NO_THROW(w->AssignArticleNameFromEstimate());
  EXPECT_EQ(w->Article()->Name(), "Кухня");
}

// ---------------------------------------------------------------------------
// Dropped files

TEST_F(Child3D, DroppedFilesGoToTheHostOrOntoTheModel) {
  TCustomChild3D* w = NewWindow();
  auto* view = dynamic_cast<TPlainChild3DView*>(w->GL());
  ASSERT_NE(view, nullptr);

  // Drops the calls made while the window was created, so the next Take returns only those of the
  // dropped files.
  Host.Take();
  // Files dropped together each go to the host, even the picture, which on its own would be used
  // as a texture or background.
  view->DropFiles({Dir + "a.b3d", Dir + "b.png"}, {0, 0});
  view->DropFiles({Dir + "c.B3D"}, {0, 0});
  view->DropFiles({Dir + "d.ldw"}, {0, 0});
  EXPECT_EQ(Host.Take(), (std::vector<std::string>{"OpenFile " + Dir + "a.b3d 1", "OpenFile " + Dir + "b.png 1",
                                                   "OpenFile " + Dir + "c.B3D 1", "OpenFile " + Dir + "d.ldw 1"}));

  // Over a panel: its material takes the picture as texture.
  TMaterial* oak = w->DS()->MtList()->AddMaterial("Дуб");
  oak->SetColorUse(true);
  AddBox(w->Model(), {-500, -500, -500}, {500, 500, 500}, oak);
  w->Model()->Build();
  // The box is 1000 wide and centred on the origin. Fitted into the view it covers the middle of
  // the window but not the point {1, 1}, which serves below as empty space.
  w->DS()->ViewAll(-1, false);
  const TPoint centre{w->DS()->Width() / 2, w->DS()->Height() / 2};
  view->DropFiles({Dir + "oak.png"}, centre);
  EXPECT_EQ(oak->Path(), Dir + "oak.png");
  // The plain colour is switched off, since the material would otherwise go on showing it instead
  // of the picture.
  EXPECT_FALSE(oak->ColorUse());
  EXPECT_TRUE(Host.Take().empty());

  // Over empty space: the background picture.
  view->DropFiles({Dir + "sky.JPG"}, {1, 1});
  EXPECT_EQ(Settings->GLPar().BackGrImage, Dir + "sky.JPG");
  EXPECT_EQ(Settings->GLPar().BackGrType, 2);
  EXPECT_EQ(Host.Take(), (std::vector<std::string>{"ApplyOptions"}));

  // Anything else is inserted (nothing happens in this window), also a
  // name whose extension is only part of a picture extension.
  view->DropFiles({Dir + "notes.txt"}, centre);
  view->DropFiles({Dir + "part.jp"}, {1, 1});
  EXPECT_EQ(Settings->GLPar().BackGrImage, Dir + "sky.JPG");
  EXPECT_TRUE(Host.Take().empty());
}

// ---------------------------------------------------------------------------
// Pictures, streams and rendering

TEST_F(Child3D, PicturesAndStreams) {
  TCustomChild3D* w = NewWindow();
  Change(w);
  const std::string bmp = Dir + "view.BMP";
  ASSERT_TRUE(w->SaveToPicture(bmp));
  // BMP files begin with these two letters, so the kind of picture was chosen from the extension
  // despite the capitals.
  EXPECT_EQ(ReadAll(bmp).substr(0, 2), "BM");

  // The stream of an embedding host: the document as of now, the tool
  // left running, the window's state untouched.
  TMemoryStream stream;
  w->SaveToIStream(stream);
  EXPECT_TRUE(w->ContentChanged());
  // Writing leaves the position behind the data, so the stream is rewound before the header is
  // checked.
  stream.SetPosition(0);
  EXPECT_TRUE(TXBS3DFile::CheckHeader(stream));
  TXBS3DFile doc(w->DS());
  doc.LoadFromStream(stream);
  // Unlike an autosave, the stream does not carry the undo history.
  EXPECT_EQ(doc.FindNode("Undo"), nullptr);
  EXPECT_GT(doc.ModelNode()->Count(), 0);
}

TEST_F(Child3D, RenderingReportsToTheHostAndCanBeCancelled) {
  TCustomChild3D* w = NewWindow();
  Change(w);
  w->DS()->ViewAll(-1, false);
  Host.Take();
  w->Render();
  EXPECT_TRUE(w->GL()->Rendering());
  std::vector<std::string> calls;
  // The progress calls arrive while the queue is being processed, so the test has to do that
  // itself. It stops as soon as "Progress 101" has been recorded; the limit of 400 rounds keeps a
  // rendering that never finishes from hanging the test.
  for (int i = 0; i < 400 && std::find(calls.begin(), calls.end(), "Progress 101") == calls.end(); ++i) {
    Queue.ProcessPending(20);
    for (const std::string& c : Host.Take())
      calls.push_back(c);
  }
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "ShowProgress Тонирование изображения");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Progress 101"), calls.end());

  // Cancelling after the end must also drop the finished picture, so the view no longer draws from
  // the bitmap.
  w->CancelRender();
  EXPECT_FALSE(w->GL()->Rendering());
  EXPECT_FALSE(w->GL()->View()->DrawFromBitmap());
  EXPECT_FALSE(w->GL()->AbortRendering()); // nothing left to stop
}

// ---------------------------------------------------------------------------
// The materials module

TEST_F(Child3D, TheSheetMaterialsComeFromTheMaterialsModule) {
  // The stand-in of the module lies beside the test program.
  TOvFolders::SetProgramFolder("");
  TDynamicLibrary module;
  module.Load(ProgramFolder() + LibraryFileName("Mebrin"));
  using TAdd = void (*)(const char*, double, double);
  // The function is found by name and called through a cast, so nothing checks its signature: TAdd
  // has to match the module exactly.
  reinterpret_cast<TAdd>(module.Procedure("StandInAddMaterial"))("ЛДСП Белый", 16, 0);
  reinterpret_cast<TAdd>(module.Procedure("StandInAddMaterial"))("ДВП", 3.2, 0);

  TCustomChild3D* w = NewWindow();
  TIntf<IMebrinerialBase> base;
  w->GetMaterialBase(base);
  ASSERT_TRUE(base);
  // At least two, since the module may already hold materials besides those added here.
  EXPECT_GE(base->MtCount(), 2);
  TIntf<IMebrinerial> white = base->GetMebrinerialByName("ЛДСП Белый");
  ASSERT_TRUE(white);
  EXPECT_DOUBLE_EQ(white->GetThickness(), 16);
  EXPECT_FALSE(base->SelectMaterial(false)); // the temporary lists choose nothing
  // Empties the module's list, so no material is left for other tests. The base obtained earlier
  // reports 0 at once, which shows that it asks the module and does not keep a copy.
  reinterpret_cast<void (*)()>(module.Procedure("StandInClear"))();
  EXPECT_EQ(base->MtCount(), 0);
}
