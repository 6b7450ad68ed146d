/*
 * Plays the user in three modal dialogs: a norm editor with two linked fields, a typed input box
 * and a card with a name and a type. Some checks build a form directly and call its key and field
 * handlers. The others queue a lambda in TModalTurns before calling ShowForm or ShowInputBox; the
 * lambda acts on the open dialog, and its result stands for OK (true) or Cancel (false). The entry
 * points answer true only when a changed value is confirmed, and hand it back through the
 * reference argument.
 */
#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "stoverk/Un_InputBox.h"

namespace stoverk {
namespace {

using test::TModalTurns;

TEST(NormOut, ShowsTheNormAndItsReciprocalAndFollowsEitherField) {
  // The second field is the reciprocal of the first: 1 / 0.2 = 5 here, and 8 typed there gives 1 /
  // 8 = 0.125 back.
  TFrmNormOut f(0.2, "Плиты", "Пиление");
  EXPECT_EQ(f.HoursText(), "0.2");
  EXPECT_EQ(f.UnitsText(), "5");
  f.SetUnitsText("8");
  f.LeaveUnits();
  EXPECT_DOUBLE_EQ(f.Value(), 0.125);
  EXPECT_EQ(f.HoursText(), "0.125");
  EXPECT_EQ(f.UnitsText(), "8");
  // Zero has no reciprocal, so both fields show 0 instead of an infinity.
  f.SetUnitsText("0");
  f.LeaveUnits();
  EXPECT_EQ(f.Value(), 0);
  EXPECT_EQ(f.HoursText(), "0");
  EXPECT_EQ(f.UnitsText(), "0");
  // Not a number counts as 0 in either field.
  f.SetHoursText("3");
  f.LeaveHours();
  EXPECT_EQ(f.UnitsText(), "0.333333");
  f.SetHoursText("");
  f.LeaveHours();
  EXPECT_EQ(f.Value(), 0);
  f.SetUnitsText("x");
  f.LeaveUnits();
  EXPECT_EQ(f.Value(), 0);
  // Six places at most, the seventh rounded.
  f.SetHoursText("0.1234567");
  f.LeaveHours();
  EXPECT_EQ(f.HoursText(), "0.123457");

  // An accepted key comes back unchanged and a refused one as 0. The control codes 8 and 13 must
  // pass, or backspace and Enter would be lost.
  for (char32_t k : {U'0', U'9', U'.', char32_t(8), char32_t(13)})
    EXPECT_EQ(f.FilterKey(k), k);
  for (char32_t k : {U',', U'-', U'a', U'ж'})
    EXPECT_EQ(f.FilterKey(k), 0u);
}

TEST(NormOut, AnswersTrueOnlyForAChangedNormConfirmed) {
  TModalTurns user;
  double v = 0.2;
  // OK without an edit counts as no change, so the answer is false.
  user.Then<TFrmNormOut>([](TFrmNormOut&) { return true; });
  EXPECT_FALSE(TFrmNormOut::ShowForm(v, "a", "b"));
  user.Then<TFrmNormOut>([](TFrmNormOut& f) {
    f.SetUnitsText("4");
    f.LeaveUnits();
    return false;
  });
  EXPECT_FALSE(TFrmNormOut::ShowForm(v, "a", "b"));
  // Compared exactly, because a cancelled dialog must leave the caller's variable untouched.
  EXPECT_EQ(v, 0.2);
  user.Then<TFrmNormOut>([](TFrmNormOut& f) {
    EXPECT_EQ(f.NameGL(), "Плиты");
    EXPECT_EQ(f.NameOpr(), "Кромление");
    f.SetUnitsText("4");
    f.LeaveUnits();
    EXPECT_EQ(f.HoursText(), "0.25");
    return true;
  });
  EXPECT_TRUE(TFrmNormOut::ShowForm(v, "Плиты", "Кромление"));
  EXPECT_DOUBLE_EQ(v, 0.25);
}

TEST(InputBox, AcceptsOnlyTheKeysOfItsType) {
  struct TCase {
    TTypeVariant Type;
    char32_t Separator;
    char32_t Key;
    bool Accepted;
  };
  // A fraction takes just the separator handed to the constructor, so '.' and ',' swap roles
  // between the cases; the letter e is refused, which leaves no way to type an exponent.
  const TCase cases[] = {
      {TTypeVariant::tvInteger, '.', U'7', true},  {TTypeVariant::tvInteger, '.', U'-', true},
      {TTypeVariant::tvInteger, '.', 8, true},     {TTypeVariant::tvInteger, '.', 13, true},
      {TTypeVariant::tvInteger, '.', U',', false}, {TTypeVariant::tvInteger, '.', U'.', false},
      {TTypeVariant::tvInteger, '.', U'a', false}, {TTypeVariant::tvInteger, '.', U'ш', false},
      {TTypeVariant::tvDouble, '.', U'.', true},   {TTypeVariant::tvDouble, '.', U',', false},
      {TTypeVariant::tvDouble, ',', U',', true},   {TTypeVariant::tvDouble, ',', U'.', false},
      {TTypeVariant::tvDouble, '.', U'e', false},  {TTypeVariant::tvString, '.', U'ш', true},
      {TTypeVariant::tvString, '.', U',', true},
  };
  for (const auto& c : cases) {
    TfrmInputBox f("c", "p", c.Type, TInputValue{}, c.Separator);
    EXPECT_EQ(f.FilterKey(c.Key), c.Accepted ? c.Key : 0u) << static_cast<int>(c.Type) << " " << uint32_t(c.Key);
  }
}

TEST(InputBox, ShowsTheValueAndAnswersTrueOnlyForAChangedOne) {
  // 0.1 + 0.2 is 0.30000000000000004 in binary, so the text has to be rounded; 1e-11 likewise
  // becomes 0 and not an exponent form.
  EXPECT_EQ(TfrmInputBox("c", "p", TTypeVariant::tvDouble, 0.1 + 0.2).Text(), "0.3");
  EXPECT_EQ(TfrmInputBox("c", "p", TTypeVariant::tvDouble, 1e-11).Text(), "0");
  EXPECT_EQ(TfrmInputBox("c", "p", TTypeVariant::tvDouble, 2.5, ',').Text(), "2,5");
  EXPECT_EQ(TfrmInputBox("c", "p", TTypeVariant::tvInteger, int32_t(-4)).Text(), "-4");

  TModalTurns user;
  // OK on an empty field: the message, the box stays open; then a value.
  user.Then<TfrmInputBox>([&](TfrmInputBox& f) {
    EXPECT_EQ(f.Caption(), "Добавить");
    EXPECT_EQ(f.Prompt(), "Введите количество");
    f.SetText("  ");
    EXPECT_FALSE(f.CanCloseOk());
    EXPECT_EQ(user.Shown, (std::vector<std::string>{"Введите значение"}));
    f.SetText(" 12 ");
    return f.CanCloseOk();
  });
  TInputValue v = int32_t(5);
  EXPECT_TRUE(ShowInputBox("Добавить", "Введите количество", TTypeVariant::tvInteger, v));
  EXPECT_EQ(std::get<int32_t>(v), 12);

  // Ok is the button pressed, Result the expected answer. "1-2" consists of accepted keys yet is
  // no number, and 99999999999 exceeds the 32-bit limit 2147483647: both answer false even with
  // OK.
  const struct {
    TTypeVariant Type;
    TInputValue Value;
    const char* Typed;
    bool Ok;
    bool Result;
  } cases[] = {
      {TTypeVariant::tvString, std::string("Шкаф"), "Шкаф", true, false},
      {TTypeVariant::tvString, std::string("Шкаф"), " Шкаф ", true, false}, // trimmed before the comparison
      {TTypeVariant::tvString, std::string("Шкаф"), "Стол", false, false},  // cancelled
      {TTypeVariant::tvInteger, int32_t(12), "12", true, false},
      {TTypeVariant::tvInteger, int32_t(12), "1-2", true, false},         // no number
      {TTypeVariant::tvInteger, int32_t(12), "99999999999", true, false}, // beyond an integer
      {TTypeVariant::tvDouble, 0.25, "0.25", true, false},
      {TTypeVariant::tvDouble, 0.25, "0.5", true, true},
  };
  for (const auto& c : cases) {
    const std::string typed = c.Typed;
    const bool ok = c.Ok;
    user.Then<TfrmInputBox>([typed, ok](TfrmInputBox& f) {
      f.SetText(typed);
      return ok;
    });
    TInputValue value = c.Value;
    EXPECT_EQ(ShowInputBox("c", "p", c.Type, value), c.Result) << typed;
    // An answer of false also promises that the caller's value is as it was.
    if (!c.Result) {
      EXPECT_EQ(value, c.Value) << typed;
    }
  }
}

class CardGrMat : public ::testing::Test {
protected:
  orv::test::TTestMaterialBase Base;
};

TEST_F(CardGrMat, ListsTheTypesByKeyAndAnswersTrueForAChange) {
  auto mdm = test::ConnectTo(Base.FileName());
  TModalTurns user;
  user.Then<TFrmCardGrMat>([&](TFrmCardGrMat& f) {
    EXPECT_EQ(f.Types(), (std::vector<std::string>{"Прочие материалы", "Листовой и погонный материалы",
                                                   "Кромочный материал", "Крепеж и фурнитура"}));
    // The list index counts from 0 and the type key from 1: type 2 is shown at index 1, and index
    // 2 chosen below returns type 3.
    EXPECT_EQ(f.ItemIndex(), 1);
    f.SetName(" Плиты ");
    return f.CanCloseOk();
  });
  std::string name = "Плиты";
  int32_t type = 2;
  EXPECT_FALSE(TFrmCardGrMat::ShowForm(*mdm, name, type)); // same name and type

  user.Then<TFrmCardGrMat>([&](TFrmCardGrMat& f) {
    // The empty name is refused with a message and the card stays open, so the same turn can go on
    // and enter a valid one.
    f.SetName("");
    EXPECT_FALSE(f.CanCloseOk());
    f.SetName("Кромки");
    f.SetItemIndex(2);
    return f.CanCloseOk();
  });
  EXPECT_TRUE(TFrmCardGrMat::ShowForm(*mdm, name, type));
  EXPECT_EQ(name, "Кромки");
  EXPECT_EQ(type, 3);
  EXPECT_EQ(user.Shown, (std::vector<std::string>{"Введите значение"}));
}

} // namespace
} // namespace stoverk
