/*
 * Drives the material card without a screen: each test opens it through ShowMaterialCard, a lambda
 * plays the user, and the test then checks the material, the messages shown and the rows in the
 * card transaction. The kernel library, the file dialogs and the picture loader are replaced by
 * fakes that the fixture installs and later puts back. The return value of a run carries much of
 * the meaning: true when the card changed the material, false when it was cancelled, refused or
 * closed with nothing altered. Edits stay uncommitted in the card's own transaction, so a second
 * look through the plain connection shows what the caller has yet to commit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "../support/FileTestSupport.h"
#include "StoverkTestSupport.h"
#include "base/OrvUtils.h"
#include "base/OrvelConnection.h"
#include "stoverk/Un_BaseErrors.h"
#include "stoverk/Un_CardMat.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using R = TFrmCardMat::TCloseResult;

// The kernel library as the card sees it: the two folders, the fragment
// dialog, fragment pictures and the edge-groove chooser.
struct TFakePaths : orv::IPathInterface {
  // Folders end in a slash because the card joins them directly with relative names: "/data/frw/"
  // and "old.frw" give "/data/frw/old.frw". Textures stays empty until SetUp points it into the
  // test folder.
  std::string Frw = "/data/frw/", Textures;
  void GetPathB3D(std::string& p) override { p = ""; }
  void GetPathBLF(std::string& p) override { p = ""; }
  void GetPathPRK(std::string& p) override { p = ""; }
  void GetPathRaskr(std::string& p) override { p = ""; }
  void GetPathOrders(std::string& p) override { p = ""; }
  void GetPathCMT(std::string& p) override { p = ""; }
  void GetPathFRW(std::string& p) override { p = Frw; }
  void GetPathTEXTUR(std::string& p) override { p = Textures; }
  void GetPathObrAndZag(std::string& p) override { p = ""; }
};

// The test writes ChosenFrw and EdgeCut as the user's next choices and reads Previewed to see
// which files the card asked to draw, in order.
struct TFakeKernel {
  TFakePaths Paths;
  std::string ChosenFrw, EdgeCut;
  std::vector<std::string> Previewed;
};
// The library entry point is a plain C function and cannot capture a fixture, so the fake kernel
// reaches the running test through this pointer. It is set only between SetUp and TearDown.
TFakeKernel* gKernel = nullptr;

// Holds no state of its own; every answer that a test can vary is read from gKernel at the moment
// of the call, so a test may change it while the card is open.
class TFakeOrvel : public orv::TRefCountedImpl<orv::IOrvelInterface> {
public:
  orv::IPathInterface* GetPathInterface() override { return &gKernel->Paths; }
  orv::IPathInterface* GetPaths() override { return &gKernel->Paths; }
  bool SelectFileFRW(std::string& fileName) override {
    // An empty choice plays a cancelled dialog.
    if (gKernel->ChosenFrw.empty()) {
      fileName.clear();
      return false;
    }
    fileName = gKernel->ChosenFrw;
    return true;
  }
  std::unique_ptr<orv::TBmpImage> GetFilePreview(const std::string& fileName, int32_t w, int32_t h) override {
    // The full path is recorded before the picture is made, which lets tests check how the card
    // built it. The picture itself is plain white in the size asked for.
    gKernel->Previewed.push_back(fileName);
    auto b = std::make_unique<orv::TBmpImage>();
    b->Width = w;
    b->Height = h;
    b->Pixels.assign(static_cast<size_t>(w * h), 0xFFFFFF);
    return b;
  }
  std::string ChooseEdgeCut() override { return gKernel->EdgeCut; }
  int32_t ConvertDrawingFile(const std::string&, const std::string&) override { return 2; }
  int32_t ConvertDrawingStream(orv::TStream&, orv::TStream&) override { return 2; }
};

extern "C" void FakeCardInitOrvel(orv::IOrvelInterface** intf) {
  auto* o = new TFakeOrvel;
  // The reference is taken before the pointer is handed out, so the receiver starts with one of
  // its own.
  o->AddRef();
  *intf = o;
}

// The user of the card's own dialogs: the colour and the picture choosers.
class TCardUser : public test::TModalTurns {
public:
  bool ChooseColor(uint32_t& color) override {
    // Without a colour the dialog counts as cancelled and the caller's value is left as it was.
    if (!Color) return false;
    color = *Color;
    return true;
  }
  bool ExecuteOpenDialog(orv::TOpenDialogRequest& r) override {
    // The copy is taken before FileName is overwritten, so it keeps the title, folder and name the
    // card proposed, even when the dialog is then cancelled.
    Requests.push_back(r);
    if (Picked.empty()) return false;
    r.FileName = Picked;
    return true;
  }
  std::optional<uint32_t> Color;
  std::string Picked;
  std::vector<orv::TOpenDialogRequest> Requests;
};

// Gives each test a fresh base with two materials, a connection, a card transaction and a call
// record filled in for the card. Existing is the in-memory twin of material 1; tests adjust it
// before opening the card, so that whatever they set counts as the starting state and not as a
// change.
class CardMat : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = orv::test::FreshTestDir("stoverk/card-mat");
    // The texture folder is fixed before gKernel is published and before any card can ask for it.
    Kernel.Paths.Textures = Dir + "/Textures/";
    std::filesystem::create_directories(Kernel.Paths.Textures + "wood");
    gKernel = &Kernel;
    // Only the one kernel function is found; any other library or procedure resolves to null. The
    // former resolver is kept for TearDown.
    OldResolver = orv::SetLibraryResolver([](const std::string& lib, const std::string& proc) -> void* {
      return lib == "Korvanel" && proc == "InitOrvel" ? reinterpret_cast<void*>(&FakeCardInitOrvel) : nullptr;
    });
    // Pictures are looked up by full path and never decoded from disk. A file that exists but was
    // not registered in Pictures fails to load, which is how a damaged picture is played.
    OldLoader = SetPictureLoader([this](const std::string& file, orv::TBmpImage& pic) {
      auto it = Pictures.find(file);
      if (it == Pictures.end()) return false;
      pic = it->second;
      return true;
    });
    // Material 2 is the one that names and articles can clash with. The two parameter groups
    // differ in ENTRY so that the groove search can be shown to accept 500 and pass over 501.
    test::Exec(Base,
               {"INSERT INTO MATERIAL (ID_M, ID_GRM, ID_MS, NAME_MAT, ARTICLE) VALUES (1, 1, 1, 'Плита', 'A-7')",
                "INSERT INTO MATERIAL (ID_M, ID_GRM, ID_MS, NAME_MAT, ARTICLE) VALUES (2, 1, 1, 'ЛДСП', 'B-1')",
                "INSERT INTO GROUP_PARAM_MODEL (ID_GRPM, NAME_GROUP, ENTRY, USER_GROUP) VALUES (500, 'Паз 4x8', 14, 1)",
                "INSERT INTO GROUP_PARAM_MODEL (ID_GRPM, NAME_GROUP, ENTRY, USER_GROUP) VALUES (501, 'Чужой', 3, 1)"});
    Mdm = test::ConnectTo(Base.FileName());
    // A transaction apart from the ones used for checks through db1, so tests can tell written
    // rows from committed ones.
    Card = std::make_unique<orv::TFbTransaction>(Mdm->db1);
    Call.Transaction = Card.get();
    Call.Mdm = Mdm.get();
    Call.Options = &Options;
    Call.ClassIds = &Ids;
    // These values repeat row 1 of MATERIAL; the uniqueness tests rely on the card starting from
    // the same name and article as the base holds.
    Existing.SetName("Плита");
    Existing.SetArticle("A-7");
    Existing.SetID_MS(1);
    Existing.SetTypeMaterial(2);
  }
  void TearDown() override {
    TModalForm<TFrmCardMat>::SetRunner(nullptr);
    // Whatever the card wrote is undone here if the test left the transaction open, and this
    // happens while the connection still exists.
    if (Card->Active()) Card->Rollback();
    Options.NullInterface();
    SetPictureLoader(OldLoader);
    orv::SetLibraryResolver(OldResolver);
    // Cleared last, since the fake kernel's methods dereference it.
    gKernel = nullptr;
  }
  // The card of m, answered by step; true when it changed m.
  bool Run(TBaseMaterial& m, bool edit, std::function<bool(TFrmCardMat&)> step) {
    // The step's result stands for the way the window closed: true for OK, false for cancel.
    TModalForm<TFrmCardMat>::SetRunner([step](TFrmCardMat& c) { return step(c); });
    // The second argument is the group mode, which is off here; the group mode test sets its own
    // call.
    Call.SetVar(edit, false);
    return ShowMaterialCard(*Mdm, Options, m, Ids, Call);
  }
  // A card closed with OK after the step.
  bool RunOk(TBaseMaterial& m, bool edit, std::function<void(TFrmCardMat&)> step) {
    return Run(m, edit, [step](TFrmCardMat& c) {
      step(c);
      // A refused close also ends the run with false, so an expected false from RunOk can mean
      // either "nothing changed" or "not accepted". Tests that need to tell them apart check the
      // messages too.
      return c.CloseQuery() == R::Ok;
    });
  }
  // A new material's row, made in the card transaction as the window does.
  int32_t Placeholder(int32_t id) {
    // The insert needs an active transaction, and the first call in a test may come before
    // anything has started one.
    EnsureStarted(*Card);
    Card->ExecuteImmediate("INSERT INTO MATERIAL (ID_M, ID_GRM) VALUES (" + std::to_string(id) + ", 1)");
    return id;
  }
  static int32_t IndexOf(const TFrmCardMat& c, const std::string& unit) {
    // A unit that is not in the list gives the list's size, one past the last valid index, not -1.
    const auto& items = c.MeasureItems();
    return static_cast<int32_t>(std::find(items.begin(), items.end(), unit) - items.begin());
  }
  // Makes a texture the card can both find on disk and load: the file is empty, and its pixels
  // come from the Pictures entry under the same full path. The folder must exist already; SetUp
  // creates "wood". Returns the full path, as a file dialog would.
  std::string Picture(const std::string& relative, int32_t w, int32_t h) {
    const std::string file = Kernel.Paths.Textures + relative;
    orv::test::WriteText(file, "");
    orv::TBmpImage pic;
    pic.Width = w;
    pic.Height = h;
    pic.Pixels.assign(static_cast<size_t>(w * h), 0x806040);
    Pictures[file] = pic;
    return file;
  }

  std::string Dir;
  TFakeKernel Kernel;
  orv::TLibraryResolver OldResolver;
  TPictureLoader OldLoader;
  std::map<std::string, orv::TBmpImage> Pictures;
  // Members are destroyed in reverse order, so the transaction goes before its connection and the
  // connection before the base. Keep Base, Mdm and Card in this order.
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  std::unique_ptr<orv::TFbTransaction> Card;
  TBaseOption Options;
  TListIDClass Ids;
  TVarCallCardMaterial Call;
  TBaseMaterial Existing{1, 1};
  TCardUser User;
};

// One card is asked to close three times, which shows that a refused or cancelled close leaves it
// usable and that each attempt tests the fields afresh.
TEST_F(CardMat, ANewMaterialNeedsANameAndAUnitAndLosesItsApostrophes) {
  TBaseMaterial m(Placeholder(10), 1);
  EXPECT_TRUE(Run(m, false, [this](TFrmCardMat& c) {
    EXPECT_TRUE(c.FocusOnName());
    // The empty first entry means that no unit is chosen; a new material starts there.
    EXPECT_EQ(c.MeasureItems().front(), "");
    EXPECT_EQ(c.MeasureIndex(), 0);
    // A blank name cancels the card.
    c.SetName("   ");
    EXPECT_EQ(c.CloseQuery(), R::Cancel);
    c.SetName(" Плита 'Дуб' ");
    EXPECT_EQ(c.CloseQuery(), R::StayOpen);
    EXPECT_EQ(User.Shown.back(), NoMeasureText);
    // The cleaned text is back in the field although the close was refused: outer spaces and both
    // apostrophes are gone before the unit is tested.
    EXPECT_EQ(c.Name(), "Плита Дуб");
    c.SetMeasureIndex(IndexOf(c, "шт"));
    return c.CloseQuery() == R::Ok;
  }));
  EXPECT_EQ(m.Name(), "Плита Дуб");
  EXPECT_EQ(m.ID_MS(), 1);
  EXPECT_EQ(m.Measure(), "шт");

  // OK without a change: nothing for the caller to write.
  EXPECT_FALSE(RunOk(Existing, true, [](TFrmCardMat& c) { EXPECT_EQ(c.MeasureItems()[c.MeasureIndex()], "шт"); }));
  // Closed by cancel: no change either, whatever was typed.
  EXPECT_FALSE(Run(Existing, true, [](TFrmCardMat& c) {
    c.SetName("Другое");
    return false;
  }));
  // The typed name lived only in the card, so the material keeps its own.
  EXPECT_EQ(Existing.Name(), "Плита");
}

// A name that is too long is not answered with StayOpen; it leaves CloseQuery as an exception,
// which BaseErrorText turns into the message with the field and its limit.
TEST_F(CardMat, ANameLongerThanItsColumnIsRefusedInTheProgramsWords) {
  TBaseMaterial m(Placeholder(11), 1);
  std::string shown;
  Run(m, false, [&shown](TFrmCardMat& c) {
    c.SetName(std::string(10240, 'x'));
    // The unit is chosen so that the missing-unit test does not stop the close before the length
    // matters.
    c.SetMeasureIndex(IndexOf(c, "шт"));
    try {
      c.CloseQuery();
    } catch (const std::exception& e) {
      shown = BaseErrorText(e);
    }
    return false;
  });
  EXPECT_EQ(shown, "Значение поля NAME_MAT длиннее допустимого: не более 250 символов");
}

// The type decides the caption, which parameter blocks are visible and how the width is named.
// Opening and accepting the card must not count as a change for any of the four types.
TEST_F(CardMat, TheLayoutFollowsTheMaterialType) {
  const struct {
    int32_t Type;
    const char* Caption;
    bool Visible, Extra;
    const char* Width;
  } cases[] = {{1, "Параметры", false, false, "Ширина"},
               {2, "Параметры листового и погонного материалов", true, false, "Макс. ширина"},
               {3, "Параметры кромочного материала", true, true, "Ширина"},
               {4, "Параметры", false, false, "Ширина"}};
  for (const auto& k : cases) {
    // Set before the card opens, because the type is part of the starting state here and not an
    // edit.
    Existing.SetTypeMaterial(k.Type);
    EXPECT_FALSE(RunOk(Existing, true, [&k](TFrmCardMat& c) {
      EXPECT_EQ(c.ParamsCaption(), k.Caption);
      EXPECT_EQ(c.ParamsVisible(), k.Visible);
      EXPECT_EQ(c.ExtraVisible(), k.Extra);
      EXPECT_EQ(c.WidthCaption(), k.Width);
    })) << k.Type;
  }
}

// One stored number carries both kind and value: positive is the multiple to round up to, 0 is no
// rounding, negative is up to a whole. The value box shows "1" when there is no multiple. A
// difference of 5e-9 (0.500000005 against 0.5) is ignored, while 1e-8 counts. A stored -2 survives
// choosing "up to whole" again, because the kind did not change.
TEST_F(CardMat, RoundingByItsKind) {
  const struct {
    double Stored;
    TFrmCardMat::TRoundChoice Shown;
    const char* ShownValue;
    int Choice; // -1: untouched
    const char* Value;
    double Expected;
    bool Changed;
  } cases[] = {
      {0.5, TFrmCardMat::rcUpToMultiple, "0.5", -1, nullptr, 0.5, false},
      {0.5, TFrmCardMat::rcUpToMultiple, "0.5", TFrmCardMat::rcUpToWhole, nullptr, -1, true},
      {0.5, TFrmCardMat::rcUpToMultiple, "0.5", TFrmCardMat::rcNone, nullptr, 0, true},
      {0.5, TFrmCardMat::rcUpToMultiple, "0.5", -1, "0.500000005", 0.5, false},
      {0.5, TFrmCardMat::rcUpToMultiple, "0.5", -1, "0.50000001", 0.50000001, true},
      {0, TFrmCardMat::rcNone, "1", TFrmCardMat::rcUpToMultiple, nullptr, 1, true},
      {-1, TFrmCardMat::rcUpToWhole, "1", -1, nullptr, -1, false},
      {-2, TFrmCardMat::rcUpToWhole, "1", TFrmCardMat::rcUpToWhole, nullptr, -2, false},
      {-1, TFrmCardMat::rcUpToWhole, "1", TFrmCardMat::rcUpToMultiple, "2.5", 2.5, true},
  };
  for (const auto& k : cases) {
    Existing.SetModeRound(k.Stored);
    EXPECT_EQ(RunOk(Existing, true,
                    [&k](TFrmCardMat& c) {
                      EXPECT_EQ(c.RoundChoice(), k.Shown);
                      EXPECT_EQ(c.Text(TFrmCardMat::nfRoundValue), k.ShownValue);
                      EXPECT_EQ(c.RoundValueEnabled(), k.Shown == TFrmCardMat::rcUpToMultiple);
                      // The kind is chosen before the value, as the value box is enabled only for
                      // a multiple. From -1, choosing the multiple and typing "2.5" stores 2.5.
                      if (k.Choice >= 0) c.SetRoundChoice(static_cast<TFrmCardMat::TRoundChoice>(k.Choice));
                      if (k.Value) c.SetText(TFrmCardMat::nfRoundValue, k.Value);
                    }),
              k.Changed)
        << k.Stored << " " << k.Choice;
    EXPECT_DOUBLE_EQ(Existing.ModeRound(), k.Expected) << k.Stored << " " << k.Choice;
  }
}

// Rule 0 compares articles, 1 names, 2 both together and 3 either one, all without regard to case.
// An empty article is not compared: under rule 0 "плита" with no article passes, and under rule 2
// the name alone then decides, so it is refused.
TEST_F(CardMat, UniquenessRulesLeaveTheMaterialItselfOut) {
  const struct {
    bool Edit; // material 1 ("Плита", "A-7") itself, else a new one
    const char *Name, *Article;
    int32_t Rule;
    bool Refused;
  } cases[] = {
      // Renamed with its own article: accepted under every rule.
      {true, "Плита новая", "A-7", 0, false},
      {true, "Плита новая", "A-7", 1, false},
      {true, "Плита новая", "A-7", 2, false},
      {true, "Плита новая", "A-7", 3, false},
      // ... but not with another material's article or name.
      {true, "Плита новая", "b-1", 0, true},
      {true, "лдсп", "A-7", 1, true},
      {true, "лдсп", "b-1", 2, true},
      {true, "лдсп", "A-7", 2, false},
      // A new material.
      {false, "Новый", "a-7", 0, true},
      {false, "Новый", "a-7", 1, false},
      {false, "Новый", "a-7", 2, false},
      {false, "Новый", "a-7", 3, true},
      {false, "плита", "", 0, false},
      {false, "плита", "", 2, true},
      {false, "плита", "Z-9", 2, false},
      {false, "плита", "Z-9", 3, true},
  };
  // Every case takes a new id, the edit cases included, since all the rows pile up in one
  // transaction: 16 cases use 10 to 25. The rows have no name or article and so cannot clash with
  // what is typed.
  int32_t next = 10;
  for (const auto& k : cases) {
    TBaseMaterial fresh(Placeholder(next++), 1);
    fresh.SetID_MS(1);
    TBaseMaterial& m = k.Edit ? Existing : fresh;
    Call.CheckByArtName = k.Rule;
    // The whole message list is compared below, so messages of earlier cases must go first.
    User.Shown.clear();
    const bool changed = Run(m, k.Edit, [&k](TFrmCardMat& c) {
      EXPECT_EQ(c.CheckRule(), k.Rule);
      c.SetName(k.Name);
      c.SetArticle(k.Article);
      return c.CloseQuery() == R::Ok;
    });
    EXPECT_EQ(changed, !k.Refused) << k.Name << " " << k.Article << " rule " << k.Rule;
    EXPECT_EQ(User.Shown, k.Refused ? std::vector<std::string>{MaterialExistsText} : std::vector<std::string>{})
        << k.Name << " " << k.Article << " rule " << k.Rule;
    // An accepted edit leaves the new name in Existing; the next case must start from the stored
    // one again.
    Existing.SetName("Плита");
    Existing.SetArticle("A-7");
  }

  // Only the case of the stored name changed: no test, stored as typed;
  // the rule chosen in the card goes back to the caller.
  Call.CheckByArtName = 2;
  EXPECT_TRUE(Run(Existing, true, [](TFrmCardMat& c) {
    c.SetName("ПЛИТА");
    // Article "B-1" belongs to material 2 and would be refused under the rule chosen on the next
    // line. The close passes only because a name that differs in case alone skips the test.
    c.SetArticle("B-1");
    c.SetCheckRule(TFrmCardMat::crArticleOrName);
    return c.CloseQuery() == R::Ok;
  }));
  EXPECT_EQ(Existing.Name(), "ПЛИТА");
  EXPECT_EQ(Call.CheckByArtName, 3);
}

// The card stores fragment names relative to the fragments folder and puts the folder back in
// front when it draws them.
TEST_F(CardMat, FragmentsMustLieInTheFragmentsFolder) {
  Existing.SetTypeMaterial(3);
  Existing.SetProfile_Edge("old.frw");
  EXPECT_TRUE(RunOk(Existing, true, [this](TFrmCardMat& c) {
    ASSERT_NE(c.ProfilePicture(), nullptr);
    EXPECT_EQ(Kernel.Previewed.back(), "/data/frw/old.frw");
    // The first path shares the folder's letters but not its slash; the second begins with the
    // whole folder name yet climbs out of it to "/data/k.frw". A bare comparison of beginnings
    // would let the second through.
    for (const char* outside : {"/data/frw2/k.frw", "/data/frw/../k.frw"}) {
      Kernel.ChosenFrw = outside;
      EXPECT_FALSE(c.AssignProfile());
      EXPECT_EQ(c.ProfileName(), "old.frw");
      EXPECT_EQ(User.Shown.back(), "Файл должен находиться в директории(поддиректории) \"/data/frw/\"");
    }
    Kernel.ChosenFrw = "/data/frw/kant/k1.frw";
    EXPECT_TRUE(c.AssignProfile());
    EXPECT_EQ(c.ProfileName(), "kant/k1.frw");
    EXPECT_EQ(Kernel.Previewed.back(), "/data/frw/kant/k1.frw");
    // A cancelled dialog changes nothing.
    Kernel.ChosenFrw.clear();
    EXPECT_FALSE(c.AssignProfile());
    EXPECT_EQ(c.ProfileName(), "kant/k1.frw");
  }));
  EXPECT_EQ(Existing.Profile_Edge(), "kant/k1.frw");
  EXPECT_TRUE(RunOk(Existing, true, [](TFrmCardMat& c) {
    c.DeleteProfile();
    EXPECT_EQ(c.ProfilePicture(), nullptr);
  }));
  EXPECT_EQ(Existing.Profile_Edge(), "");
}

// The chooser returns a name, and the card looks it up to store the group's id; the second card
// goes the other way, from id 500 to the name.
TEST_F(CardMat, GroovesAreFoundByNameInTheEdgeGrooveGroups) {
  Existing.SetTypeMaterial(3);
  EXPECT_TRUE(RunOk(Existing, true, [this](TFrmCardMat& c) {
    EXPECT_EQ(c.GrooveName(), "");
    Kernel.EdgeCut.clear();
    EXPECT_FALSE(c.AddGroove()); // nothing chosen
    Kernel.EdgeCut = "Чужой";    // a model-parameter group of another kind
    EXPECT_FALSE(c.AddGroove());
    EXPECT_EQ(User.Shown.back(), GrooveMissingText);
    // The match ignores case, and the card shows the name as the base spells it.
    Kernel.EdgeCut = "паз 4X8";
    EXPECT_TRUE(c.AddGroove());
    EXPECT_EQ(c.GrooveName(), "Паз 4x8");
  }));
  EXPECT_EQ(Existing.Groove_Edge(), 500);
  EXPECT_TRUE(RunOk(Existing, true, [](TFrmCardMat& c) {
    EXPECT_EQ(c.GrooveName(), "Паз 4x8");
    c.DeleteGroove();
  }));
  EXPECT_EQ(Existing.Groove_Edge(), 0);
}

TEST_F(CardMat, AClassIsTakenOnlyOnceItsLinkIsWritten) {
  // Queues the answer to one class window. It has to run before each AddClass, since the window
  // opens inside that call.
  auto chooseM0 = [this]() {
    User.Then<TFrmClasses>([](TFrmClasses& w) {
      EXPECT_TRUE(w.Groups().Locate("ID_GR", int64_t(2)));
      return w.HasClasses();
    });
  };
  EXPECT_TRUE(RunOk(Existing, true, [&](TFrmCardMat& c) {
    chooseM0();
    EXPECT_TRUE(c.AddClass());
    chooseM0();
    EXPECT_FALSE(c.AddClass()); // already there
    EXPECT_EQ(c.ClassText(), "M0");
  }));
  EXPECT_EQ(Existing.Classes(), "M0");
  EXPECT_EQ(Ids.size(), 1u);
  // Read through the card transaction, which sees its own uncommitted link; the check through db1
  // below must not see it.
  orv::TFbQuery q(*Card, "SELECT COUNT(*) AS N FROM LINK_MATERIAL_CLASS WHERE ID_M = 1");
  q.Execute();
  ASSERT_TRUE(q.Next());
  EXPECT_EQ(q.AsInteger("N"), 1);
  EXPECT_EQ(test::One(Mdm->db1, "SELECT COUNT(*) FROM LINK_MATERIAL_CLASS"), "0"); // the caller commits

  // The link of a material the base does not have fails: the class is not
  // taken.
  Ids.clear();
  TBaseMaterial ghost(999, 1);
  ghost.SetName("Призрак");
  ghost.SetID_MS(1);
  EXPECT_FALSE(RunOk(ghost, true, [&](TFrmCardMat& c) {
    chooseM0();
    EXPECT_FALSE(c.AddClass());
    EXPECT_EQ(c.ClassText(), "");
    ASSERT_FALSE(User.Shown.empty());
    // Only the beginning is compared, as the database's own error text follows it.
    EXPECT_EQ(User.Shown.back().rfind("Ошибка при обновлении класса:\n", 0), 0u) << User.Shown.back();
  }));
  EXPECT_TRUE(Ids.empty());
}

// A material has one such parameter at a time: adding a new one must drop link 19 as well as write
// the new link, both in the list in memory and in the table.
TEST_F(CardMat, AHardwareParameterReplacesTheLinksInTheCardTransaction) {
  // The row and the in-memory entry on the next line describe the same link; the card needs both
  // to start from a consistent state.
  test::Exec(Base, {"INSERT INTO LINK_MATERIAL_PARAM_MODEL (ID_M, ID_PM) VALUES (1, 19)"});
  Existing.ParamModel().Add(19, "Периметр панели");
  EXPECT_TRUE(RunOk(Existing, true, [this](TFrmCardMat& c) {
    User.Then<TFrmPMMat>([this](TFrmPMMat& f) {
      User.Input("Петля накладная");
      return f.AddParam();
    });
    EXPECT_TRUE(c.AddParam());
    EXPECT_EQ(c.ParamText(), "Количество материала Петля накладная");
  }));
  ASSERT_EQ(Existing.ParamModel().Count(), 1);
  const int32_t id = Existing.ParamModel().Key(0);
  EXPECT_GT(id, 1000);
  orv::TFbQuery q(*Card, "SELECT LIST(ID_PM) AS L FROM LINK_MATERIAL_PARAM_MODEL WHERE ID_M = 1");
  q.Execute();
  ASSERT_TRUE(q.Next());
  // LIST joins all the ids with commas, so equality with a single id proves that the new link
  // exists and that 19 is gone.
  EXPECT_EQ(q.AsString("L"), std::to_string(id));
}

TEST_F(CardMat, TheHardwareParameterLinkIsRemovedInTheCardTransaction) {
  test::Exec(Base, {"INSERT INTO LINK_MATERIAL_PARAM_MODEL (ID_M, ID_PM) VALUES (1, 19)"});
  Existing.ParamModel().Add(19, "Периметр панели");
  EXPECT_TRUE(RunOk(Existing, true, [](TFrmCardMat& c) {
    EXPECT_EQ(c.ParamText(), "Периметр панели");
    EXPECT_TRUE(c.DeleteParam());
    EXPECT_EQ(c.ParamText(), "");
    // With no parameter left, a second removal reports that nothing was done.
    EXPECT_FALSE(c.DeleteParam());
  }));
  EXPECT_EQ(Existing.ParamModel().Count(), 0);
  orv::TFbQuery q(*Card, "SELECT COUNT(*) AS N FROM LINK_MATERIAL_PARAM_MODEL WHERE ID_M = 1");
  q.Execute();
  ASSERT_TRUE(q.Next());
  EXPECT_EQ(q.AsInteger("N"), 0);
}

TEST_F(CardMat, NumbersTextsAndTheFieldsThatChangeNothing) {
  Existing.SetPrice(12.5);
  Existing.SetThickness(16);
  // Ends with a line break, the form in which the card gives comments back, so an untouched
  // comment compares equal.
  Existing.SetComment("Первая строка\nВторая\n");
  Existing.SetLabelMaterial("ЛД");
  EXPECT_FALSE(RunOk(Existing, true, [](TFrmCardMat& c) {
    EXPECT_EQ(c.Text(TFrmCardMat::nfPrice), "12.5");
    EXPECT_EQ(c.Text(TFrmCardMat::nfThickness), "16");
    EXPECT_EQ(c.Text(TFrmCardMat::nfCoef), "1");
    // Within 1e-8 a number is the same.
    c.SetText(TFrmCardMat::nfPrice, "12.500000005");
    c.SetLabelText(" ЛД ");
  }));
  // A result of 0 swallows the key. The comma is turned into a dot, so both decimal signs can be
  // typed.
  EXPECT_EQ(TFrmCardMat::NumericKey(U'a'), 0u);
  EXPECT_EQ(TFrmCardMat::NumericKey(U'-'), 0u); // no minus
  EXPECT_EQ(TFrmCardMat::NumericKey(U','), U'.');
  EXPECT_TRUE(RunOk(Existing, true, [](TFrmCardMat& c) {
    c.SetText(TFrmCardMat::nfWeight, "abc");
    // Leaving the box replaces text that is no number with the field's default: 0 for the weight,
    // but 1 for the rounding value.
    c.LeaveNumber(TFrmCardMat::nfWeight);
    EXPECT_EQ(c.Text(TFrmCardMat::nfWeight), "0");
    c.SetText(TFrmCardMat::nfRoundValue, "x");
    c.LeaveNumber(TFrmCardMat::nfRoundValue);
    EXPECT_EQ(c.Text(TFrmCardMat::nfRoundValue), "1");
    // Differs from 12.5 by 1e-8, the smallest step that counts as a change, whereas 12.500000005
    // above did not.
    c.SetText(TFrmCardMat::nfPrice, "12.50000001");
    c.SetText(TFrmCardMat::nfThickness, "18.25");
    // Comes back with plain line feeds and a closing one: "Одна\nДве\n".
    c.SetComment("Одна\r\nДве");
    c.SetNoAvailable(true);
  }));
  EXPECT_DOUBLE_EQ(Existing.Price(), 12.50000001);
  EXPECT_DOUBLE_EQ(Existing.Thickness(), 18.25);
  EXPECT_EQ(Existing.Comment(), "Одна\nДве\n");
  EXPECT_TRUE(Existing.NoAvailable());
}

TEST_F(CardMat, TheTextureTabCarriesItsParametersBack) {
  Picture("wood/oak.jpg", 40, 20);
  Existing.SetHasTexture(true);
  // A reference into Existing, so the checks after each card read what that card wrote back.
  TBaseTexture& t = Existing.ParamTexture();
  t.SetNameTexture("wood/oak.jpg");
  t.SetTransparentValue(0.25);
  t.SetShinessValue(40);
  t.SetBrightValue(0.5);
  t.SetAmbientLight(0.5);
  t.SetDimensX(1000);
  t.SetDimensY(1000);
  t.SetColor(0x0000FF);
  EXPECT_FALSE(RunOk(Existing, true, [](TFrmCardMat& c) {
    EXPECT_TRUE(c.TextureTabVisible());
    EXPECT_EQ(c.TextureFileText(), "wood/oak.jpg");
    EXPECT_EQ(c.OverlayIndex(), 1);
    EXPECT_TRUE(c.TexturePicturesVisible());
    EXPECT_EQ(c.TexturePicture().Width, 40);
    // Transparency and brightness are shown in hundredths, 0.25 as 25 and 0.5 as 50; shininess is
    // shown as stored.
    EXPECT_EQ(c.SliderValue(TFrmCardMat::slTransparency), 25);
    EXPECT_EQ(c.SliderValue(TFrmCardMat::slShininess), 40);
    EXPECT_EQ(c.SliderValue(TFrmCardMat::slBrightness), 50);
    EXPECT_FALSE(c.Stretched());
    EXPECT_TRUE(c.StepEnabled());
    EXPECT_EQ(c.Preview().Width, 136);
    EXPECT_EQ(c.Preview().Height, 126);
    EXPECT_FALSE(c.EditParam());
  }));
  EXPECT_TRUE(RunOk(Existing, true, [this](TFrmCardMat& c) {
    c.SetSliderValue(TFrmCardMat::slTransparency, 60);
    c.SetSliderValue(TFrmCardMat::slShininess, 500); // at most 128
    c.SetStretched(true);
    EXPECT_FALSE(c.StepEnabled());
    // Pictures outside the texture folder are refused.
    User.Picked = Dir + "/elsewhere.jpg";
    EXPECT_FALSE(c.AssignTexture());
    EXPECT_EQ(User.Shown.back(),
              "Файл должен находиться в директории(поддиректории) \"" + Kernel.Paths.Textures + "\"");
    EXPECT_EQ(User.Requests.back().Title, "Загрузить");
    // The dialog starts from the current texture: "wood/oak.jpg" is split into its folder and file
    // name.
    EXPECT_EQ(User.Requests.back().InitialDir, Kernel.Paths.Textures + "wood");
    EXPECT_EQ(User.Requests.back().FileName, "oak.jpg");
    User.Picked = Picture("wood/ash.png", 8, 8);
    EXPECT_TRUE(c.AssignTexture());
    EXPECT_EQ(c.TextureFileText(), "wood/ash.png");
    EXPECT_EQ(c.TexturePicture().Width, 8);
  }));
  EXPECT_EQ(t.NameTexture(), "wood/ash.png");
  // The slider's 60 is stored with float precision; compared with the double 0.6 it would be off
  // by about 2.4e-8 and fail.
  EXPECT_DOUBLE_EQ(t.TransparentValue(), 0.6f);
  EXPECT_DOUBLE_EQ(t.ShinessValue(), 128);
  EXPECT_TRUE(t.Stretch());
  EXPECT_FALSE(t.HasColor());

  // The colour instead of the texture.
  EXPECT_TRUE(RunOk(Existing, true, [this](TFrmCardMat& c) {
    User.Color = 0x00FF00;
    EXPECT_TRUE(c.ChooseColor());
    EXPECT_EQ(c.OverlayIndex(), 0);
    EXPECT_TRUE(c.SwatchShown());
    EXPECT_FALSE(c.TexturePicturesVisible());
    const uint32_t centre = c.Preview().Pixel(68, 63); // a green sphere
    // The preview is shaded, so the exact colour is not known; green only has to exceed red and
    // blue by more than 100 at the centre of the 136 by 126 picture.
    EXPECT_GT((centre >> 8) & 0xFF, (centre >> 16) + 100);
    EXPECT_GT((centre >> 8) & 0xFF, (centre & 0xFF) + 100);
  }));
  EXPECT_TRUE(t.HasColor());
  EXPECT_EQ(t.Color(), 0x00FF00);
  // Choosing a colour switches the overlay but keeps the texture's name.
  EXPECT_EQ(t.NameTexture(), "wood/ash.png");
}

TEST_F(CardMat, APictureThatDoesNotLoadIsDroppedAndATextureCanBeRemoved) {
  const std::string broken = Kernel.Paths.Textures + "wood/broken.jpg";
  // The file exists but has no entry in Pictures, so it is the loading that fails and not the
  // search for the file.
  orv::test::WriteText(broken, "no picture");
  Existing.SetHasTexture(true);
  Existing.ParamTexture().SetNameTexture("wood/broken.jpg");
  EXPECT_TRUE(RunOk(Existing, true, [&](TFrmCardMat& c) {
    // The message is already there when the step begins: the picture is loaded while the card
    // opens.
    EXPECT_EQ(User.Shown, (std::vector<std::string>{"Невозможно загрузить файл \"" + broken + "\""}));
    EXPECT_EQ(c.TextureFileText(), "");
    EXPECT_EQ(c.ActiveMt().Path(), "");
    EXPECT_EQ(c.TexturePicture().Width, 0);
    c.SetOverlayIndex(0); // a change to store: the colour
  }));
  EXPECT_EQ(Existing.ParamTexture().NameTexture(), "");
  EXPECT_TRUE(Existing.ParamTexture().HasColor());

  Picture("wood/oak.jpg", 4, 4);
  Existing.ParamTexture().SetNameTexture("wood/oak.jpg");
  EXPECT_TRUE(RunOk(Existing, true, [this](TFrmCardMat& c) {
    // The queued answer serves the first question only; the second finds the queue empty and is
    // taken as Yes.
    User.Answers.push_back(orv::mrNo);
    EXPECT_FALSE(c.CancelTexture());
    EXPECT_EQ(c.TextureFileText(), "wood/oak.jpg");
    EXPECT_TRUE(c.CancelTexture()); // Yes
    EXPECT_EQ(User.Shown.back(), DeleteTextureText);
    EXPECT_EQ(c.TextureFileText(), "");
    EXPECT_FALSE(c.CancelTexture()); // nothing left to remove
  }));
  EXPECT_EQ(Existing.ParamTexture().NameTexture(), "");

  // Unticking "Текстура" is a change; the texture parameters stay.
  EXPECT_TRUE(RunOk(Existing, true, [](TFrmCardMat& c) { c.SetHasTexture(false); }));
  EXPECT_FALSE(Existing.HasTexture());
}

TEST_F(CardMat, GroupModeTestsNeitherNamesNorTheUnit) {
  TBaseMaterial tmpl(Placeholder(20), 1);
  // Run would switch the group mode off, so the runner and the call are set up by hand.
  TModalForm<TFrmCardMat>::SetRunner([](TFrmCardMat& c) {
    EXPECT_FALSE(c.NameVisible());
    c.SetText(TFrmCardMat::nfPrice, "7");
    // The close is accepted although the template has neither a name nor a unit, both of which a
    // single material needs.
    return c.CloseQuery() == R::Ok;
  });
  Call.SetVar(false, true);
  EXPECT_TRUE(ShowMaterialCard(*Mdm, Options, tmpl, Ids, Call));
  EXPECT_EQ(tmpl.ID_MS(), 0); // the materials keep their units
  EXPECT_DOUBLE_EQ(tmpl.Price(), 7);
  EXPECT_TRUE(User.Shown.empty());
}

// Two runners work in turn: the registered one receives the window's call record and opens the
// card, and the card's own runner then plays the user.
TEST_F(CardMat, TheRegisteredRunnerShowsTheCardForTheWindowsCall) {
  // The runner belongs to the whole program, so the former one is kept and put back at the end for
  // other tests.
  auto old = TModalForm<TVarCallCardMaterial>::SetRunner(nullptr);
  RegisterMaterialCard();
  TModalForm<TFrmCardMat>::SetRunner([](TFrmCardMat& c) {
    c.SetName("Плита Дуб");
    c.SetCheckRule(TFrmCardMat::crName);
    return c.CloseQuery() == R::Ok;
  });
  // Execute receives nothing but the call, so the material has to travel inside it.
  Call.Material = &Existing;
  Call.SetVar(true, false);
  EXPECT_TRUE(TModalForm<TVarCallCardMaterial>::Execute(Call));
  EXPECT_EQ(Existing.Name(), "Плита Дуб");
  EXPECT_EQ(Call.CheckByArtName, 1);
  Call.Mdm = nullptr; // a call without the connection shows nothing
  EXPECT_FALSE(TModalForm<TVarCallCardMaterial>::Execute(Call));
  TModalForm<TVarCallCardMaterial>::SetRunner(old);
}

} // namespace
} // namespace stoverk
