// The text dialogs of an edited special sign as models: the fields by sign
// kind, the palette of drawing symbols at the caret, Enter, the texts
// handed back, and the group of positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dimensions/KomSpecznakText.h"
#include "doc2d/Commands2D.h"

namespace orv::test {
namespace {

// Fixture for globals reached through functions that return references: the two dialog runners,
// DvaTeksta and the current command. They outlive a test, so both SetUp and TearDown put them
// back. A runner left set would keep a lambda that refers to local variables of a test that has
// ended.
class KomSpecznakTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    SpecznakTextDialogRunner() = nullptr;
    GroupPozicDialogRunner() = nullptr;
    DvaTeksta() = false;
    // Remembers whether a command existed before the test, so that TearDown drops one created by
    // the test and leaves an earlier one alone.
    FHadCommand = CommandState2D().Current != nullptr;
  }
  void TearDown() override {
    SpecznakTextDialogRunner() = nullptr;
    GroupPozicDialogRunner() = nullptr;
    DvaTeksta() = false;
    if (!FHadCommand) CommandState2D().Current.reset();
  }
  bool FHadCommand = false;
};

TEST_F(KomSpecznakTextTest, FieldsByKind) {
  struct Case {
    int32_t kind;
    bool dva;
    int32_t fields;
  };
  // Both arguments decide the count together: the flag narrows kind 3 from 4 fields to 2 and kind
  // 36 from 3 to 2, while kind 25 has four fields with the flag set.
  for (const Case& c : {Case{3, false, 4}, Case{3, true, 2}, Case{5, true, 2}, Case{14, false, 2}, Case{25, true, 4},
                        Case{36, false, 3}, Case{36, true, 2}, Case{42, false, 3}, Case{47, false, 2},
                        Case{39, false, 1}, Case{40, false, 1}}) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.dva ? " two" : ""));
    TForm47_1 form;
    EXPECT_EQ(form.Visible, (std::array<bool, 4>{true, false, false, false}));
    form.FormActivate(c.kind, c.dva);
    EXPECT_EQ(form.VKolText, c.fields);
    // The visible fields are the leading ones: with 3 fields, indexes 0 to 2 show and index 3
    // stays hidden.
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(form.Visible[static_cast<size_t>(i)], i < c.fields) << i;
  }
}

TEST_F(KomSpecznakTextTest, PaletteInsertsItsCodeAtTheCaret) {
  const auto& palette = SpecznakPalette();
  // Looks a button up by name because the number in the name need not be its code: S46 carries 49.
  // An unknown name gives -1.
  auto tagOf = [&palette](const std::string& name) {
    for (const auto& b : palette)
      if (name == b.Name) return b.Tag;
    return -1;
  };
  EXPECT_EQ(tagOf("S46"), 49);
  EXPECT_EQ(tagOf("S47"), 51);
  EXPECT_EQ(tagOf("S52"), 52);
  EXPECT_EQ(tagOf("s00"), 0);

  TForm47_1 form;
  form.FormActivate(5, false);
  form.SetText(0, "20");
  form.Caret[0] = 0;
  form.PaletteClick(tagOf("S29"));
  EXPECT_EQ(form.Edit[0], "\\2920");
  EXPECT_EQ(form.Caret[0], 3);
  // The caret counts characters: between the two letters of "АБ".
  form.Active = 1;
  form.SetText(1, "АБ");
  form.Caret[1] = 1;
  form.PaletteClick(tagOf("S46"));
  EXPECT_EQ(form.Edit[1], "А\\49Б");
  // The inserted code \49 is three characters long, so the caret goes from 1 to 4 although each
  // Cyrillic letter takes two bytes in UTF-8. The next click therefore inserts right behind the
  // first code.
  EXPECT_EQ(form.Caret[1], 4);
  form.PaletteClick(tagOf("S47"));
  EXPECT_EQ(form.Edit[1], "А\\49\\51Б");
  // With "ОК" active nothing is inserted.
  form.Active = TForm47_1::ActiveOk;
  form.PaletteClick(5);
  EXPECT_EQ(form.Edit[0], "\\2920");
  EXPECT_EQ(form.Edit[1], "А\\49\\51Б");
  // A field of 80 characters takes no more.
  form.Active = 2;
  // SetText cuts the 100 characters to 80. The palette click at caret 10 is then refused whole
  // instead of pushing the tail out.
  form.SetText(2, std::string(100, 'x'));
  EXPECT_EQ(form.Edit[2].size(), 80u);
  form.Caret[2] = 10;
  form.PaletteClick(5);
  EXPECT_EQ(form.Edit[2], std::string(80, 'x'));
}

TEST_F(KomSpecznakTextTest, EnterGoesToTheNextVisibleFieldThenToOk) {
  TForm47_1 two;
  two.FormActivate(14, false);
  two.EnterIn(0);
  EXPECT_EQ(two.Active, 1);
  // Kind 14 shows two fields, so Enter in field 1 has to pass over the hidden fields 2 and 3.
  two.EnterIn(1);
  EXPECT_EQ(two.Active, TForm47_1::ActiveOk);
  TForm47_1 four;
  four.FormActivate(25, false);
  four.EnterIn(2);
  EXPECT_EQ(four.Active, 3);
  four.EnterIn(3);
  EXPECT_EQ(four.Active, TForm47_1::ActiveOk);
}

TEST_F(KomSpecznakTextTest, TheFieldsComeBackWhateverClosedTheDialog) {
  // EditSpecznakTexts gets no kind as an argument, so the sub-command is set first. Kind 36 with
  // two texts shows 2 fields, the count the runner sees.
  CurrentCommand().SubCommand = 36;
  ASSERT_EQ(CommandState2D().Current->SubCommand, 36);
  for (bool ok : {true, false}) {
    std::string t1 = "1", t2 = "2", t3 = "3", t4 = "4";
    int32_t fields = 0;
    SpecznakTextDialogRunner() = [ok, &fields](TForm47_1& f) {
      fields = f.VKolText;
      EXPECT_EQ(f.Edit[0], "1");
      f.SetText(0, "10");
      // Index 2 is hidden while two fields show, yet its text still comes back in t3.
      f.SetText(2, "30");
      return ok;
    };
    EXPECT_EQ(EditSpecznakTexts(true, t1, t2, t3, t4), ok);
    EXPECT_TRUE(DvaTeksta());
    EXPECT_EQ(fields, 2);
    EXPECT_EQ(t1, "10");
    EXPECT_EQ(t2, "2");
    EXPECT_EQ(t3, "30");
    EXPECT_EQ(t4, "4");
  }
  // Without a window the dialog counts as cancelled.
  SpecznakTextDialogRunner() = nullptr;
  std::string a = "a", b, c, d;
  EXPECT_FALSE(EditSpecznakTexts(false, a, b, c, d));
  EXPECT_EQ(a, "a");
}

TEST_F(KomSpecznakTextTest, GroupOfPositions) {
  std::vector<std::string> lines = {"1", "2"};
  GroupPozicDialogRunner() = [](TForm47_19& f) {
    EXPECT_EQ(f.Memo, (std::vector<std::string>{"1", "2"}));
    f.Memo = {"12", "13", "14"};
    return true;
  };
  // The confirmed memo replaces the whole list, so two lines become three.
  EXPECT_TRUE(EditGroupPozic(lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"12", "13", "14"}));
  // Emptied and confirmed, or cancelled: the old lines.
  GroupPozicDialogRunner() = [](TForm47_19& f) {
    f.Memo.clear();
    return true;
  };
  EXPECT_FALSE(EditGroupPozic(lines));
  EXPECT_EQ(lines.size(), 3u);
  GroupPozicDialogRunner() = [](TForm47_19& f) {
    f.Memo = {"x"};
    return false;
  };
  EXPECT_FALSE(EditGroupPozic(lines));
  EXPECT_EQ(lines.size(), 3u);
}

} // namespace
} // namespace orv::test
