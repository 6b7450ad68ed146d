/*
 * Tests how a child window registers with its main form, prompts when closed, and stores its
 * placement. A test child stands in for a real document kind and records its saves and interface
 * steps, while a recording host logs the calls it gets. Children are made through
 * TCustomChild::Create and end through Free or Close, so anything a test wants to know afterwards
 * must be copied out of the child first. Taking the host's log also empties it, which lets a test
 * look at one phase of the life at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../base/BaseTestSupport.h"
#include "ChildTestHost.h"
#include "base/MessageDialogs.h"
#include "formats/NativeXml.h"
#include "view3d/ChildForm.h"

using namespace orv;

namespace {

// A document kind of the base recording its saves.
class TTestChild : public TCustomChild {
public:
  explicit TTestChild(IMainForm* form) : TCustomChild(form) {}
  bool GetContentChanged() const override { return Changed; }
  void MakeAutosave() override {}
  // Logs the mode followed by the file name, so a plain save with an empty name leaves just
  // "plain". Changed is cleared only when the save is answered with true, so a refused save leaves
  // the child as changed as before.
  bool SaveToFile(bool saveAs, const std::string& newFile) override {
    Saves.push_back(std::string(saveAs ? "as" : "plain") + newFile);
    if (SaveAnswer) Changed = false;
    return SaveAnswer;
  }
  void InsertFragment() override {}
  void UpdateSettings() override { Steps.push_back("UpdateSettings"); }
  void MakePopupItems() override { Steps.push_back("MakePopupItems"); }
  void UpdateHint() override { Steps.push_back("UpdateHint"); }
  // Counts through a pointer because the deactivation happens while the child is being freed, when
  // its own counter can no longer be read afterwards.
  void DoDeactivate() override { ++*Deactivations; }

  bool Changed = false;
  bool SaveAnswer = true;
  std::vector<std::string> Saves;
  std::vector<std::string> Steps;
  int* Deactivations = &FOwnDeactivations;

private:
  int FOwnDeactivations = 0;
};

// Another kind, to show the identifiers are shared by all kinds.
class TOtherChild : public TTestChild {
public:
  using TTestChild::TTestChild;
};

} // namespace

TEST(ChildForm, IdentifiersCountUpOverAllKinds) {
  test::TRecordingHost host;
  // The counter belongs to the process and earlier tests have already moved it, so the
  // expectations are relative to this reading.
  const int32_t before = TCustomChild::LastUID();
  auto* a = TCustomChild::Create<TTestChild>(&host);
  auto* b = TCustomChild::Create<TOtherChild>(&host);
  auto* c = TCustomChild::Create<TTestChild>(&host);
  EXPECT_EQ(a->UID(), before + 1);
  EXPECT_EQ(b->UID(), before + 2);
  EXPECT_EQ(c->UID(), before + 3);
  EXPECT_EQ(TCustomChild::LastUID(), before + 3);
  // Two children go before the next is made: with before = 5 the fourth child still gets 9, not 6
  // or 7.
  a->Free();
  b->Free();
  auto* d = TCustomChild::Create<TOtherChild>(&host);
  EXPECT_EQ(d->UID(), before + 4); // freed windows give no identifier back
  c->Free();
  d->Free();
}

TEST(ChildForm, HostHearsOfTheWholeLifecycleInOrder) {
  test::TRecordingHost host;
  auto* child = TCustomChild::Create<TTestChild>(&host);
  // Kept as text now, since the unregister call is compared after the child is gone.
  const std::string uid = std::to_string(child->UID());
  EXPECT_EQ(host.Take(), (std::vector<std::string>{"GetParams", "GetDataStorage", "RegisterChild " + uid,
                                                   "UpdateChildInterface", "Refresh"}));
  EXPECT_EQ(child->Steps, (std::vector<std::string>{"UpdateSettings", "MakePopupItems", "UpdateHint"}));
  EXPECT_EQ(child->Params(), &host.Params);
  EXPECT_EQ(child->DataStorage(), &host.DataStorage);
  EXPECT_EQ(child->DrawingInfo().Name(), "DrawingInfo");

  child->SetCaption("Модель1");
  child->MdiActivated();
  EXPECT_EQ(host.Take(), (std::vector<std::string>{"ChildCaptionChanged Модель1", "ChildActivated " + uid}));

  int deactivations = 0;
  // Redirects the count to a local that outlives the child.
  child->Deactivations = &deactivations;
  child->Free();
  EXPECT_EQ(host.Take(), (std::vector<std::string>{"UnregisterChild " + uid, "UpdateChildInterface"}));
  EXPECT_EQ(deactivations, 1);
  EXPECT_TRUE(host.Children.empty());
}

TEST(ChildForm, WithoutPanelTheWindowWorksAndUpdateContentGoesToTheProcessHost) {
  // The false argument gives a host without parameters: the child then holds a null Params() and
  // no "Refresh" is sent.
  test::TRecordingHost host(false);
  test::TRecordingHost process;
  auto* child = TCustomChild::Create<TTestChild>(&host);
  EXPECT_EQ(child->Params(), nullptr);
  EXPECT_FALSE(host.Called("Refresh"));
  child->UpdateContent(); // no process host yet: nothing happens
  SetMainFormIntf(&process);
  child->UpdateContent();
  // The process host is a global pointer to a local object, so it is cleared before that object
  // leaves scope.
  SetMainFormIntf(nullptr);
  EXPECT_EQ(process.Calls, std::vector<std::string>{"StateChanged"});
  child->Free();
}

// Runs the closing question over a table. Press is the caption of the button the scripted dialog
// chooses, SaveAnswer is what the save returns, Closed is whether the window may go, and Saves
// lists the saves expected on the way. "Нет" closes without any save, while a save answered with
// false keeps the window open.
TEST(ChildForm, ClosingPrompt) {
  struct TCase {
    bool Changed;
    std::string FileName;
    std::string Press;
    bool SaveAnswer;
    bool Closed;
    std::vector<std::string> Saves;
  };
  // In the literal each pair of backslashes is one character, so two of them part the library file
  // from the member path and one parts the folders inside it. The prompt names the library by the
  // part before the double separator.
  const std::string lib = "/lib/Кухни.bln\\\\Шкафы\\Шкаф.b3d";
  const TCase cases[] = {
      {false, "/a/Шкаф.b3d", "", true, true, {}},
      {true, "/a/Шкаф.b3d", "Отмена", true, false, {}},
      {true, "/a/Шкаф.b3d", "Нет", true, true, {}},
      {true, "/a/Шкаф.b3d", "Сохранить", true, true, {"plain"}},
      {true, "/a/Шкаф.b3d", "Сохранить", false, false, {"plain"}},
      {true, lib, "Сохранить как...", true, true, {"as"}},
      {true, lib, "Сохранить как...", false, false, {"as"}},
      {true, lib, "Отмена", true, false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.FileName + " " + c.Press);
    test::TRecordingHost host;
    test::TScriptedPresenter dialogs;
    dialogs.Press = c.Press;
    auto* child = TCustomChild::Create<TTestChild>(&host);
    child->SetCaption("Шкаф");
    child->SetFileName(c.FileName);
    child->Changed = c.Changed;
    child->SaveAnswer = c.SaveAnswer;
    // Drops the calls made by creation and by the new caption, so that the first logged call later
    // on is one made by closing.
    host.Take();
    std::vector<std::string> saves;
    const int32_t uid = child->UID();
    const bool closed = [&] {
      const bool query = child->CloseQuery();
      // Copied between the query and Free, because the list dies with the child.
      saves = child->Saves;
      if (query) child->Free();
      return query;
    }();
    EXPECT_EQ(closed, c.Closed);
    EXPECT_EQ(saves, c.Saves);
    if (!c.Changed) {
      EXPECT_TRUE(dialogs.Shown.empty());
    } else {
      // Stops the test here if no dialog came, as the checks below read the first one.
      ASSERT_EQ(dialogs.Shown.size(), 1u);
      std::vector<std::string> buttons;
      for (const TTaskDialogButton& b : dialogs.Shown[0].pButtons)
        buttons.push_back(b.pszButtonText);
      // A member of a library gets its own text and a fourth button, placed after the three usual
      // ones.
      if (c.FileName == lib) {
        EXPECT_EQ(dialogs.Shown[0].pszContent, "Файл \"Шкаф\" открыт из библиотеки /lib/Кухни.bln \r\nСохранить?");
        EXPECT_EQ(buttons, (std::vector<std::string>{"Сохранить", "Нет", "Отмена", "Сохранить как..."}));
      } else {
        EXPECT_EQ(dialogs.Shown[0].pszContent, "Сохранить изменения в файле \"Шкаф\"?");
        EXPECT_EQ(buttons, (std::vector<std::string>{"Сохранить", "Нет", "Отмена"}));
      }
    }
    if (closed) {
      EXPECT_EQ(host.Calls.front(), "UnregisterChild " + std::to_string(uid));
    } else {
      EXPECT_TRUE(child->ContentChanged()); // still open and still changed
      EXPECT_TRUE(host.Calls.empty());
      // Without changes Close has nothing to ask, so the child left open by the refused query can
      // now go.
      child->Changed = false;
      EXPECT_TRUE(child->Close());
    }
  }
}

TEST(ChildForm, WindowSizeRoundTripsThroughXml) {
  test::TRecordingHost host;
  auto* child = TCustomChild::Create<TTestChild>(&host);
  child->Placement() = {TWindowState::wsNormal, 10, 20, 300, 200};
  TNativeXml doc;
  // The placement passes through the document's root node in memory, and a second child with its
  // own placement reads it back.
  child->SaveWindowSize(doc.Root());
  auto* other = TCustomChild::Create<TTestChild>(&host);
  other->LoadWindowSize(doc.Root());
  EXPECT_EQ(other->Placement().Left, 10);
  EXPECT_EQ(other->Placement().Top, 20);
  EXPECT_EQ(other->Placement().Width, 300);
  EXPECT_EQ(other->Placement().Height, 200);
  child->Free();
  other->Free();
}
