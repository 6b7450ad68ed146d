/*
 * Checks the material base services where no base can be reached: each chooser shows one message
 * and returns an empty answer, and the initialized flag follows InitializeBase and FinalizeBase.
 */
#include <gtest/gtest.h>

#include "../base/BaseTestSupport.h"
#include "stoverk/StoverkServices.h"

namespace stoverk {
namespace {

const std::string Expected = "Ошибка при подключении к базе материалов:\n"
                             "База материалов в этой версии программы недоступна";

// The text may sit in either field of the dialog; the content wins when both are set.
std::string Shown(const orv::TTaskDialogConfig& c) {
  return c.pszContent.empty() ? c.pszMainInstruction : c.pszContent;
}

TEST(StoverkServices, ChoosersSayTheBaseIsUnavailableOnceAndAnswerAsForAnUnreachableBase) {
  EXPECT_EQ(BaseUnavailableMessage(), Expected);
  {
    orv::test::TScriptedPresenter p;
    // A non-empty start value proves that the refused chooser clears the path.
    std::string path = "/old/base.fdb";
    EXPECT_FALSE(ShowFormOpenBase("/settings/", "ru", path));
    EXPECT_EQ(path, "");
    ASSERT_EQ(p.Shown.size(), 1u);
    EXPECT_EQ(Shown(p.Shown[0]), Expected);
  }
  {
    orv::test::TScriptedPresenter p;
    EXPECT_EQ(GetCutName("/settings/", "ru"), "");
    ASSERT_EQ(p.Shown.size(), 1u);
    EXPECT_EQ(Shown(p.Shown[0]), Expected);
  }
}

TEST(StoverkServices, InitializeAndFinalizeKeepTheState) {
  InitializeBase();
  EXPECT_TRUE(BaseInitialized());
  FinalizeBase();
  EXPECT_FALSE(BaseInitialized());
}

} // namespace
} // namespace stoverk
