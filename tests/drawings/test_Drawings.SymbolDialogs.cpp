// The groove and hole symbol dialogs without their windows: what they
// show, how the user's edits change the copies, and what OK writes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "base/FileDialogTable.h"
#include "draw2d/gprdat.h"
#include "drawings/Drawings.SymbolDialogs.h"
#include "formats/NativeXml.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// ---- groove symbols ----

struct CutsFixture : ::testing::Test {
  // Row 0 has a fragment and row 1 has none, so one dialog shows both a filled and an empty
  // fragment cell. The tests address the symbols by this order.
  CutsFixture() {
    TOvCutSymbol* a = List.Add();
    a->Name = "Паз 4x8";
    a->Fragment = "paz4.frw";
    List.Add()->Name = "Паз 6x10";
  }
  // A dialog writes here on Accept(), so the tests read List for what was stored and the dialog
  // for what is still pending.
  TOvCutSymbols List;
};

TEST_F(CutsFixture, RowsHoldCopiesAndThePanelShowsOverFragmentCellsWithSymbols) {
  TCutsFRGDialog d(List);
  EXPECT_FALSE(d.NilList());
  ASSERT_EQ(d.RowCount(), 2);
  const std::vector<std::vector<std::string>> rows = {{"1", "Паз 4x8", "paz4.frw"}, {"2", "Паз 6x10", ""}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < TCutsFRGDialog::ColumnCount; ++c)
      EXPECT_EQ(d.Cell(r, c), rows[size_t(r)][size_t(c)]) << r << "," << c;
  EXPECT_STREQ(TCutsFRGDialog::Header(0), "№");
  EXPECT_STREQ(TCutsFRGDialog::Header(2), "Фрагмент");
  EXPECT_NE(d.RowSymbol(0), List.Items(0)); // a copy

  d.SelectCell(0, TCutsFRGDialog::colFragment);
  EXPECT_TRUE(d.Panel().Visible);
  EXPECT_TRUE(d.Panel().ClearVisible);
  EXPECT_EQ(d.Panel().Text, "paz4.frw");
  EXPECT_EQ(d.Hint(), "paz4.frw");
  // An empty fragment cell still gets the panel, so that a file can be chosen there. With nothing
  // to clear, ClearVisible is off.
  d.SelectCell(1, TCutsFRGDialog::colFragment);
  EXPECT_TRUE(d.Panel().Visible);
  EXPECT_FALSE(d.Panel().ClearVisible);
  d.SelectCell(0, TCutsFRGDialog::colName); // another column hides it
  EXPECT_FALSE(d.Panel().Visible);
}

TEST_F(CutsFixture, ClearingChangesTheListOnlyOnOk) {
  {
    // Leaving the block destroys this dialog without Accept(), which is how a cancel looks to the
    // list. The cell is already empty inside the dialog while List keeps "paz4.frw".
    TCutsFRGDialog cancelled(List);
    cancelled.SelectCell(0, TCutsFRGDialog::colFragment);
    cancelled.ClearFragment();
    EXPECT_EQ(cancelled.Cell(0, TCutsFRGDialog::colFragment), "");
    EXPECT_FALSE(cancelled.Panel().ClearVisible);
  }
  EXPECT_EQ(List.Items(0)->Fragment, "paz4.frw");
  TCutsFRGDialog d(List);
  d.SelectCell(0, TCutsFRGDialog::colFragment);
  d.ClearFragment();
  d.Accept();
  EXPECT_EQ(List.Items(0)->Fragment, "");
  // Accept() writes whole rows back, so the names of the edited row and of its untouched neighbour
  // are checked as well.
  EXPECT_EQ(List.Items(0)->Name, "Паз 4x8");
  EXPECT_EQ(List.Items(1)->Name, "Паз 6x10");
}

// The result tells whether the key was used: false on the name column, where the fragment
// survives, and true on the fragment column, where it is emptied.
TEST_F(CutsFixture, DeleteKeyClearsOnlyTheFragmentColumn) {
  TCutsFRGDialog d(List);
  d.SelectCell(0, TCutsFRGDialog::colName);
  EXPECT_FALSE(d.DeleteKey());
  EXPECT_EQ(d.RowSymbol(0)->Fragment, "paz4.frw");
  d.SelectCell(0, TCutsFRGDialog::colFragment);
  EXPECT_TRUE(d.DeleteKey());
  EXPECT_EQ(d.RowSymbol(0)->Fragment, "");
}

// The cell goes through the CellText hook, while the panel and the symbol hold the full path.
// Storing the shortened text would lose the folder.
TEST_F(CutsFixture, AChosenFileIsStoredWholeAndShownShortened) {
  TCutsFRGDialog d(List);
  std::string offered;
  // The string is both input and output: it arrives with the current fragment and leaves with the
  // chosen file, and true confirms the choice. The old value is therefore saved before it is
  // overwritten.
  d.ChooseFile = [&](std::string& f) {
    offered = f;
    f = "/home/u/frag/grooves/paz6.frw";
    return true;
  };
  // The fixed answer ignores its argument, so the expected cell text does not depend on how a path
  // would be measured and shortened.
  d.CellText = [](const std::string&) { return std::string(".../paz6.frw"); };
  d.SelectCell(1, TCutsFRGDialog::colName);
  EXPECT_FALSE(d.ChooseFragment()); // not on a fragment cell
  d.SelectCell(1, TCutsFRGDialog::colFragment);
  EXPECT_TRUE(d.ChooseFragment());
  EXPECT_EQ(offered, "");
  EXPECT_EQ(d.Cell(1, TCutsFRGDialog::colFragment), ".../paz6.frw");
  EXPECT_EQ(d.Panel().Text, "/home/u/frag/grooves/paz6.frw");
  EXPECT_TRUE(d.Panel().ClearVisible);
  // Cancelled: nothing changes.
  d.ChooseFile = [](std::string& f) {
    // Emptying the string before returning false proves that the result is dropped on cancel. If
    // the hook worked directly on the symbol's own fragment, the path chosen above would be lost
    // here.
    f.clear();
    return false;
  };
  EXPECT_FALSE(d.ChooseFragment());
  EXPECT_EQ(d.RowSymbol(1)->Fragment, "/home/u/frag/grooves/paz6.frw");
  d.Accept();
  EXPECT_EQ(List.Items(1)->Fragment, "/home/u/frag/grooves/paz6.frw");
  EXPECT_EQ(List.Items(0)->Fragment, "paz4.frw");
}

// The one row is a placeholder: it has no number and no symbol behind it, so choosing and deleting
// must both refuse before they reach a symbol.
TEST(CutsFRGDialog, AnEmptyListShowsOneRowAndNeverThePanel) {
  TOvCutSymbols list;
  TCutsFRGDialog d(list);
  EXPECT_TRUE(d.NilList());
  ASSERT_EQ(d.RowCount(), 1);
  EXPECT_EQ(d.Cell(0, TCutsFRGDialog::colNumber), "");
  EXPECT_EQ(d.RowSymbol(0), nullptr);
  bool asked = false;
  // The assignment is also the return value, so a call would both be noted and count as a
  // confirmed choice.
  d.ChooseFile = [&](std::string&) { return asked = true; };
  d.SelectCell(0, TCutsFRGDialog::colFragment);
  EXPECT_FALSE(d.Panel().Visible);
  EXPECT_FALSE(d.ChooseFragment());
  EXPECT_FALSE(d.DeleteKey());
  EXPECT_FALSE(asked);
  // The placeholder row must not become a symbol when the rows are written back.
  d.Accept();
  EXPECT_EQ(list.Count(), 0);
}

// ---- hole symbols ----

class HolesFixture : public ::testing::Test {
protected:
  // The initializer saves the global precision before the body sets it to 0. Captions such as
  // "D=5x10" depend on that setting.
  HolesFixture() : FOldTochn(Gpr().TekParRaz.TochnLin) {
    Gpr().TekParRaz.TochnLin = 0; // integer dimension texts
    // In the list the through hole is Items(0) and the blind one Items(1). The tests that read
    // List after Accept() count on this order, which differs from the order of the captions in the
    // dialog.
    Konf = List.Add();
    Konf->Name = "Конфирмат 7x50";
    Through = Konf->Add();
    Through->Diameter = 7;
    Through->Depth = 50;
    Blind = Konf->Add();
    Blind->Diameter = 5;
    Blind->Depth = 10;
    Blind->Blind = true;
    // The fastener and its blind hole are in the model, the through hole is not. The model tab
    // therefore shows one hole of this fastener and the tab of all symbols shows two.
    Konf->SetInModel(true);
    Blind->SetInModel(true);
  }
  // Gpr() is shared by the whole process, so a precision left at 0 would reach the tests that run
  // later.
  ~HolesFixture() override { Gpr().TekParRaz.TochnLin = FOldTochn; }

  // A fastener not in the model with one hole.
  TOvFastSymbol* AddOther(const std::string& name, double d, double depth, bool blind) {
    TOvFastSymbol* f = List.Add();
    f->Name = name;
    TOvHoleSymbol* h = f->Add();
    h->Diameter = d;
    h->Depth = depth;
    h->Blind = blind;
    return f;
  }
  static std::vector<std::string> Captions(const std::vector<THolesFRGDialog::THoleEntry>& holes) {
    std::vector<std::string> out;
    for (const auto& h : holes)
      out.push_back(h.Caption);
    return out;
  }
  static std::vector<std::string> Captions(const std::vector<THolesFRGDialog::TFastEntry>& list) {
    std::vector<std::string> out;
    for (const auto& e : list)
      out.push_back(e.Caption);
    return out;
  }
  // The saved text stands for the whole list: comparing it before and after catches a change in
  // whatever SaveTo writes, without naming the fields.
  std::string Xml() const {
    TNativeXml doc("FastSymbols");
    List.SaveTo(doc.Root());
    return doc.WriteToString();
  }
  // Selects the hole of that caption on the current fastener.
  static void PickHole(THolesFRGDialog& d, const std::string& caption) {
    // The first match wins. Without a match the failure is recorded but the test runs on with the
    // old selection, so later failures may only be consequences.
    for (size_t i = 0; i < d.Holes().size(); ++i)
      if (d.Holes()[i].Caption == caption) return d.SelectHole(int32_t(i));
    ADD_FAILURE() << "no hole " << caption;
  }
  static void PickFast(THolesFRGDialog& d, const std::string& name) {
    d.SetTab(THolesFRGDialog::ltAll);
    const auto& list = d.List(THolesFRGDialog::ltAll);
    // The symbol's name is compared, not the caption, because a caption can differ from it: an
    // article after "\r" is shown in brackets.
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].Symbol->Name == name) return d.SelectFast(THolesFRGDialog::ltAll, int32_t(i));
    ADD_FAILURE() << "no fastener " << name;
  }

  TOvFastSymbols List;
  // These point into List and hold until a dialog's Accept(), which replaces the symbols. After
  // that the tests go through List.Items() again.
  TOvFastSymbol* Konf = nullptr;
  TOvHoleSymbol* Through = nullptr;
  TOvHoleSymbol* Blind = nullptr;

private:
  int32_t FOldTochn;
};

TEST_F(HolesFixture, TheModelTabListsTheModelsHolesAndAllSymbolsListAllHoles) {
  // The part after "\r" is the article, so this name must appear as "Евровинт 7x50 (Артикул
  // ЕВ-750)".
  AddOther("Евровинт 7x50\rЕВ-750", 5, 12, true);
  AddOther("анкер", 8, 40, true); // sorted without regard to case
  THolesFRGDialog d(List, false, 5);
  EXPECT_STREQ(d.Caption(), "Условные обозначения отверстий крепежа");
  EXPECT_EQ(d.Tab(), THolesFRGDialog::ltModel);
  EXPECT_EQ(Captions(d.List(THolesFRGDialog::ltModel)), (std::vector<std::string>{"Конфирмат 7x50"}));
  EXPECT_EQ(Captions(d.List(THolesFRGDialog::ltAll)),
            (std::vector<std::string>{"анкер", "Евровинт 7x50 (Артикул ЕВ-750)", "Конфирмат 7x50"}));
  // The dialog opens with the first fastener of the model list current, and its first hole fills
  // the edit controls.
  ASSERT_EQ(d.CurFast(), d.List(THolesFRGDialog::ltModel)[0].Symbol);
  EXPECT_FALSE(d.HolesInAll());
  EXPECT_EQ(d.FastName(), "Конфирмат 7x50");
  EXPECT_EQ(Captions(d.Holes()), (std::vector<std::string>{"D=5x10"}));
  EXPECT_TRUE(d.DepthEnabled());
  EXPECT_EQ(d.DiameterText(), "5");
  EXPECT_EQ(d.DepthText(), "10");

  PickFast(d, "Конфирмат 7x50");
  EXPECT_TRUE(d.HolesInAll());
  // The through hole was added first but is listed second, and its stored depth of 50 is left out:
  // a through hole is "D=7", a blind one "D=5x10".
  EXPECT_EQ(Captions(d.Holes()), (std::vector<std::string>{"D=5x10", "D=7"}));
  PickHole(d, "D=7");
  EXPECT_TRUE(d.HoleControlsEnabled());
  EXPECT_FALSE(d.DepthEnabled());
  EXPECT_EQ(d.DepthText(), "");
  EXPECT_EQ(d.DiameterText(), "7");

  // Switching back selects the model list's first entry again.
  d.SetTab(THolesFRGDialog::ltModel);
  EXPECT_FALSE(d.HolesInAll());
  EXPECT_EQ(Captions(d.Holes()), (std::vector<std::string>{"D=5x10"}));
  // No hole current: everything empty and disabled.
  d.SelectHole(-1);
  EXPECT_FALSE(d.HoleControlsEnabled());
  EXPECT_EQ(d.DiameterText(), "");
  EXPECT_EQ(d.ShortNameText(), "");
}

TEST_F(HolesFixture, AModelWithoutFastenersLeavesNoFastenerCurrent) {
  // The blind hole keeps its own flag. The fastener's flag alone decides whether the model list
  // has an entry, so the list is empty here.
  Konf->SetInModel(false);
  THolesFRGDialog d(List, false, 5);
  EXPECT_TRUE(d.List(THolesFRGDialog::ltModel).empty());
  EXPECT_EQ(d.CurFast(), nullptr);
  EXPECT_TRUE(d.Holes().empty());
  EXPECT_FALSE(d.HoleControlsEnabled());
  d.SetTab(THolesFRGDialog::ltAll);
  EXPECT_NE(d.CurFast(), nullptr);
  // The fastener selected on the other tab must not stay current when the tab shown has no entry
  // for it.
  d.SetTab(THolesFRGDialog::ltModel);
  EXPECT_EQ(d.CurFast(), nullptr);
}

// Selecting a hole fills the edit controls, and that must not count as an edit. If the displayed
// "Конфи" were written back, it would be stored as a short name and the saved text would differ.
TEST_F(HolesFixture, ShowingHolesWritesNothing) {
  const std::string before = Xml();
  THolesFRGDialog d(List, false, 5);
  PickFast(d, "Конфирмат 7x50");
  PickHole(d, "D=7");
  PickHole(d, "D=5x10");
  d.SetTab(THolesFRGDialog::ltModel);
  d.Accept();
  EXPECT_EQ(Xml(), before);
}

TEST_F(HolesFixture, AShortNameEqualToTheDefaultIsNotStored) {
  THolesFRGDialog d(List, false, 5);
  TOvHoleSymbol* h = d.CurHole();
  ASSERT_NE(h, nullptr);
  // Nothing is stored for this hole yet, so the text shown is derived from the fastener's name
  // "Конфирмат 7x50".
  EXPECT_EQ(d.ShortNameText(), "Конфи");
  // The dot matters: "Конфи." leaves the stored name empty, while "Конфи" without it is stored as
  // typed.
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"Кф", "Кф"}, {"Конфи.", ""}, {"Конфи", "Конфи"}, {"", ""}};
  for (const Case& c : cases) {
    // Starting from a non-empty value shows that an empty result was written by the edit and was
    // not simply there before.
    h->ShortName = "старое";
    d.EditShortName(c.typed);
    EXPECT_EQ(h->ShortName, c.stored) << c.typed;
  }
  d.EditShortName("Кф");
  d.Accept(); // the list's symbols are new ones now
  EXPECT_EQ(List.Items(0)->Items(1)->ShortName, "Кф");
}

TEST_F(HolesFixture, OtherFastenersSuggestFragmentsForTheSameHole) {
  // The current hole is blind, 5 wide and 10 deep. This one agrees in all three, so its front
  // fragment is offered although the fasteners have different names.
  TOvFastSymbol* other = AddOther("Конфирмат 7x70", 5, 10, true);
  other->Items(0)->FrontFragment = "konf_f.frw";
  // A through hole of that diameter, and a blind one of another depth,
  // suggest nothing.
  AddOther("Шкант 5x30", 5, 10, false)->Items(0)->FrontFragment = "shkant.frw";
  AddOther("Конфирмат 5x12", 5, 12, true)->Items(0)->FrontFragment = "konf12.frw";
  // The same fragment again is offered once.
  AddOther("Конфирмат 7x90", 5, 10, true)->Items(0)->FrontFragment = "konf_f.frw";
  THolesFRGDialog d(List, false, 5);
  ASSERT_EQ(d.CurHole()->Diameter, 5);
  EXPECT_EQ(d.Side(ssFront).Suggestions, (std::vector<std::string>{"konf_f.frw"}));
  // Suggestions are kept apart by side: a fragment found on the front is not offered for the other
  // two.
  EXPECT_TRUE(d.Side(ssBack).Suggestions.empty());
  EXPECT_TRUE(d.Side(ssTorec).Suggestions.empty());
  // Chosen, it is the combo's text and no longer offered.
  d.StoreSide(ssFront, "konf_f.frw");
  EXPECT_EQ(d.CurHole()->FrontFragment, "konf_f.frw");
  EXPECT_EQ(d.Side(ssFront).Text, "konf_f.frw");
  EXPECT_TRUE(d.Side(ssFront).Suggestions.empty());
  // The first fastener's fragment is now a suggestion for the other.
  PickFast(d, "Конфирмат 7x70");
  // This fastener already has "konf_f.frw", and a side's own text is not offered, so the side is
  // emptied before its suggestions are checked.
  d.StoreSide(ssFront, "");
  EXPECT_EQ(d.Side(ssFront).Suggestions, (std::vector<std::string>{"konf_f.frw"}));
}

TEST_F(HolesFixture, PastingCopiesTheNameAndTheThreeFragments) {
  THolesFRGDialog d(List, false, 5);
  EXPECT_FALSE(d.HasClip());
  PickFast(d, "Конфирмат 7x50");
  PickHole(d, "D=7");
  const std::string before = Xml();
  // A hole is current, so a paste would have a target. With an empty clip it must leave that hole
  // alone and not blank its name and fragments.
  d.PasteParams(); // nothing copied yet
  // The same dialog is used on after this Accept(). Its later edits reach List with the second
  // one.
  d.Accept();
  EXPECT_EQ(Xml(), before);

  PickHole(d, "D=5x10");
  d.EditShortName("Кф");
  d.StoreSide(ssFront, "f.frw");
  d.StoreSide(ssBack, "b.frw");
  d.StoreSide(ssTorec, "t.frw");
  d.CopyParams();
  d.StoreSide(ssBack, "later.frw"); // the copy keeps what it took
  PickHole(d, "D=7");
  d.PasteParams();
  EXPECT_EQ(d.ShortNameText(), "Кф");
  EXPECT_EQ(d.Side(ssTorec).Text, "t.frw");
  d.Accept();
  const TOvHoleSymbol* through = List.Items(0)->Items(0);
  EXPECT_EQ(through->ShortName, "Кф");
  EXPECT_EQ(through->FrontFragment, "f.frw");
  EXPECT_EQ(through->BackFragment, "b.frw");
  EXPECT_EQ(through->TorecFragment, "t.frw");
  EXPECT_EQ(through->Diameter, 7); // the sizes stay
  EXPECT_FALSE(through->Blind);
}

TEST_F(HolesFixture, SideButtonsClearAndChooseFiles) {
  THolesFRGDialog d(List, false, 5);
  int32_t kind = 0;
  std::string offered;
  // Besides the file name this hook gets a kind, by which it can tell a hole symbol's fragment
  // from a fastener's.
  d.ChooseFile = [&](int32_t k, std::string& f) {
    kind = k;
    offered = f;
    f = "/frag/back.frw";
    return true;
  };
  d.StoreSide(ssBack, "old.frw");
  EXPECT_TRUE(d.ChooseSideFile(ssBack));
  EXPECT_EQ(kind, SymbolFragmentDialogKind);
  EXPECT_EQ(offered, "old.frw");
  EXPECT_EQ(d.Side(ssBack).Text, "/frag/back.frw");
  d.ClearSide(ssBack);
  EXPECT_EQ(d.CurHole()->BackFragment, "");
  d.ChooseFile = [](int32_t, std::string&) { return false; };
  EXPECT_FALSE(d.ChooseSideFile(ssBack));
  EXPECT_EQ(d.CurHole()->BackFragment, "");
}

TEST_F(HolesFixture, DeletingKeepsSymbolsOfTheModelAndCancelKeepsTheList) {
  AddOther("Евровинт 7x50", 5, 12, true);
  TOvFastSymbol* data = AddOther("Шкант 8x30", 8, 30, false);
  data->Items(0)->FrontFragment = "shkant.frw";
  AddOther("Петля", 35, 12, true);
  const std::string before = Xml();
  {
    THolesFRGDialog d(List, false, 5);
    const auto& all = d.List(THolesFRGDialog::ltAll);
    // The pointers are collected before anything is deleted, because deleting rebuilds the lists.
    // Afterwards the entries are read from the dialog afresh.
    std::vector<TOvFastSymbol*> selected;
    for (const auto& e : all)
      if (e.Symbol->Name == "Конфирмат 7x50" || e.Symbol->Name == "Евровинт 7x50") selected.push_back(e.Symbol);
    ASSERT_EQ(selected.size(), 2u);
    // The selection is mixed: "Конфирмат 7x50" is in the model and stays, "Евровинт 7x50" is not
    // and goes, which leaves three of four.
    d.DeleteSymbols(selected);
    EXPECT_EQ(Captions(d.List(THolesFRGDialog::ltAll)),
              (std::vector<std::string>{"Конфирмат 7x50", "Петля", "Шкант 8x30"}));
    // The model's fastener keeps its flags through the rebuilt list.
    EXPECT_EQ(Captions(d.List(THolesFRGDialog::ltModel)), (std::vector<std::string>{"Конфирмат 7x50"}));
    EXPECT_EQ(Captions(d.Holes()), (std::vector<std::string>{"D=5x10"}));
    // All selected in the model: nothing goes.
    d.DeleteSymbols({d.List(THolesFRGDialog::ltModel)[0].Symbol});
    EXPECT_EQ(d.List(THolesFRGDialog::ltAll).size(), 3u);
    // "Конфирмат 7x50" has no fragment either, but it stays as a fastener of the model.
    d.DeleteUnassigned(); // "Петля" has no data, "Шкант" a fragment
    EXPECT_EQ(Captions(d.List(THolesFRGDialog::ltAll)), (std::vector<std::string>{"Конфирмат 7x50", "Шкант 8x30"}));
  }
  EXPECT_EQ(Xml(), before); // not accepted
}

TEST_F(HolesFixture, ImportingFromTheFastenerBaseRefillsTheLists) {
  THolesFRGDialog d(List, false, 5);
  // The hook stands for the import itself and adds to the list it is handed. The dialog then has
  // to rebuild what it shows from that list.
  d.ImportHook = [](TOvFastSymbols& list) {
    TOvFastSymbol* f = list.Add();
    f->Name = "Эксцентрик";
    f->Add()->Diameter = 15;
  };
  d.ImportFromFastDB();
  EXPECT_EQ(Captions(d.List(THolesFRGDialog::ltAll)), (std::vector<std::string>{"Конфирмат 7x50", "Эксцентрик"}));
  EXPECT_EQ(d.CurFast()->Name, "Конфирмат 7x50");
  d.Accept();
  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(List.Items(1)->Name, "Эксцентрик");
  // The flags must survive the copy into the dialog, the refill and the copy back, separately for
  // the fastener and for each hole.
  EXPECT_TRUE(List.Items(0)->InModel());
  EXPECT_TRUE(List.Items(0)->Items(1)->InModel());
  EXPECT_FALSE(List.Items(0)->Items(0)->InModel());
}

// ---- previews and the fastener page ----

class FragmentFolder : public ::testing::Test {
protected:
  FragmentFolder() {
    // The process id keeps test programs running at the same time out of each other's folder.
    Dir = fs::temp_directory_path() / ("orv_symbols_" + std::to_string(::getpid()));
    // A folder with a fragment's extension shows that the type of the entry is checked and not
    // just its name.
    fs::create_directories(Dir / "sub.frw");
    std::ofstream(Dir / "a.frw") << "x";
    std::ofstream big(Dir / "big.frw");
    big.close();
    // Changing the length needs an existing file, hence the stream opened and closed first, and it
    // saves writing 64 MiB of data.
    fs::resize_file(Dir / "big.frw", uintmax_t(MaxPreviewFileSize) + 1);
    std::ofstream edge(Dir / "edge.frw");
    edge.close();
    fs::resize_file(Dir / "edge.frw", uintmax_t(MaxPreviewFileSize));
  }
  ~FragmentFolder() override {
    std::error_code ec;
    // With the error code a failed removal is reported there instead of thrown. An exception
    // leaving a destructor would end the test program.
    fs::remove_all(Dir, ec);
  }
  std::string Folder() const { return Dir.string(); }
  fs::path Dir;
};

TEST_F(FragmentFolder, PreviewsOpenOnlyRegularFilesUpTo64MiBInTheFragmentFolder) {
  const std::string a = (Dir / "a.frw").string();
  // An empty file means that there is nothing to preview.
  struct Case {
    std::string name;
    std::string file;
  } cases[] = {
      {"a.frw", a},                              // relative: in the fragment folder
      {a, a},                                    // absolute
      {"missing.frw", ""},                       // no such file
      {"sub.frw", ""},                           // a folder
      {"big.frw", ""},                           // one byte over the limit
      {"edge.frw", (Dir / "edge.frw").string()}, // exactly the limit
      {"", ""},                                  // no fragment
  };
  for (const Case& c : cases)
    EXPECT_EQ(SymbolPreviewFile(c.name, Folder()), c.file) << c.name;
  // Cutting the five characters of "a.frw" leaves the folder with its slash, so a folder passed
  // with a trailing slash must not give a double one. "x.frw" does not exist: resolving only
  // builds the path.
  EXPECT_EQ(ResolveSymbolFragment("x.frw", Folder() + "/"), a.substr(0, a.size() - 5) + "x.frw");
  EXPECT_EQ(ResolveSymbolFragment("x.frw", ""), "x.frw");
}

TEST_F(FragmentFolder, HolePicturesAndTheFastenerPreviewFollowTheFiles) {
  TOvFastSymbols list;
  TOvFastSymbol* f = list.Add();
  f->Name = "Петля";
  f->FragmentFileName = "a.frw";
  f->SetInModel(true);
  TOvHoleSymbol* h = f->Add();
  h->Diameter = 35;
  // Fastener and hole both need the flag, since the dialog opens on the model tab and the sides
  // belong to its current hole.
  h->SetInModel(true);
  h->FrontFragment = "a.frw";
  h->BackFragment = "big.frw";

  THolesFRGDialog holes(list, false, 3, Folder());
  EXPECT_EQ(holes.Side(ssFront).PreviewFile, (Dir / "a.frw").string());
  EXPECT_EQ(holes.Side(ssBack).PreviewFile, "");
  EXPECT_EQ(holes.Side(ssBack).Text, "big.frw"); // the name stays
  EXPECT_EQ(holes.FastFragment(), "");           // only in fastener mode

  THolesFRGDialog fast(list, true, 3, Folder());
  EXPECT_STREQ(fast.Caption(), "Условные обозначения крепежа");
  EXPECT_EQ(fast.FastFragment(), "a.frw");
  EXPECT_EQ(fast.FastPreviewFile(), (Dir / "a.frw").string());
  int32_t kind = 0;
  fast.ChooseFile = [&](int32_t k, std::string& name) {
    kind = k;
    // A missing file is accepted as a name and just has no preview, in the same way as the
    // oversized one above.
    name = "missing.frw";
    return true;
  };
  EXPECT_TRUE(fast.ChooseFastFile());
  EXPECT_EQ(kind, FastFragmentDialogKind);
  EXPECT_EQ(fast.FastFragment(), "missing.frw");
  EXPECT_EQ(fast.FastPreviewFile(), "");
  fast.ClearFastFragment();
  EXPECT_EQ(fast.FastFragment(), "");
  fast.Accept();
  EXPECT_EQ(list.Items(0)->FragmentFileName, "");
  // Clearing the fastener's own fragment leaves the fragments of its holes alone, even with the
  // same file name.
  EXPECT_EQ(list.Items(0)->Items(0)->FrontFragment, "a.frw");
}

} // namespace
} // namespace orv
