/*
 * Runs the TFrmPMMat window through queued modal turns on a new database. A turn is queued first
 * and runs when GetParam or ShowForm opens the window; returning true stands for OK, false for
 * Cancel. What survives is then read from the tables by isql.
 */
#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "stoverk/Un_PMMat.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;

TEST(PMMat, AParameterIsAddedOnceAndTheChooserAnswersIt) {
  TTestMaterialBase base;
  auto mdm = test::ConnectTo(base.FileName());
  TModalTurns user;
  int32_t id = 0;
  std::string name;
  user.Then<TFrmPMMat>([&](TFrmPMMat& f) {
    EXPECT_EQ(f.Groups().RecordCount(), 1); // group 3 alone in a new base
    EXPECT_FALSE(f.UserGroup());
    EXPECT_FALSE(f.RenameGroup());
    EXPECT_FALSE(f.DeleteGroup());
    user.Input("Петля накладная").Input("петля НАКЛАДНАЯ");
    EXPECT_TRUE(f.AddParam());
    EXPECT_FALSE(f.AddParam()); // the same text in other letters: silently
    // One message each from RenameGroup and DeleteGroup; the refused second AddParam adds none.
    EXPECT_EQ(user.Shown, (std::vector<std::string>{"Переименовывать данный элемент запрещено",
                                                    "Удаление данного элемента запрещено"}));
    return true;
  });
  EXPECT_TRUE(TFrmPMMat::GetParam(*mdm, id, name));
  EXPECT_GT(id, 1000);
  // The name joins NAME_PAR and VALUE_PAR with a space: "Количество материала" + "Петля
  // накладная".
  EXPECT_EQ(name, "Количество материала Петля накладная");

  // Cancel undoes what was added meanwhile; OK on a group without
  // parameters answers false.
  user.Then<TFrmPMMat>([&](TFrmPMMat& f) {
    user.Input("Ручки");
    EXPECT_TRUE(f.AddGroup());
    EXPECT_TRUE(f.Groups().Locate("NAME_GROUP", std::string("Ручки")));
    user.Input("Ручка-скоба");
    EXPECT_TRUE(f.AddParam());
    return false;
  });
  EXPECT_FALSE(TFrmPMMat::ShowForm(*mdm));
  user.Then<TFrmPMMat>([&](TFrmPMMat& f) {
    user.Input("Ручки");
    EXPECT_TRUE(f.AddGroup());
    EXPECT_TRUE(f.Groups().Locate("NAME_GROUP", std::string("Ручки")));
    EXPECT_TRUE(f.UserGroup());
    return true;
  });
  EXPECT_FALSE(TFrmPMMat::ShowForm(*mdm));
  mdm.reset();
  // "Ручка-скоба" is absent: its turn was cancelled.
  EXPECT_EQ(IsqlRows(base, "SELECT ID_GRPM || ':' || ID_MS || ':' || NAME_PAR || ':' || VALUE_PAR FROM PARAM_MODEL "
                           "WHERE ID_PM > 1000"),
            (std::vector<std::string>{"3:1:Количество материала:Петля накладная"}));
  // "Ручки" was added twice but is stored once. The first went with Cancel; the second stays,
  // although ShowForm answered false for it.
  EXPECT_EQ(IsqlRows(base, "SELECT NAME_GROUP || ':' || ENTRY || ':' || USER_GROUP FROM GROUP_PARAM_MODEL WHERE "
                           "ID_GRPM > 1000"),
            (std::vector<std::string>{"Ручки:3:1"}));
}

} // namespace
} // namespace stoverk
