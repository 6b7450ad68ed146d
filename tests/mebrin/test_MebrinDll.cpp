/*
 * Checks the object's reference-counted lifetime, its host values, its answers without choosers,
 * and the library-wide initialised flag. Objects are created behind interface references and cast
 * back to the class where a test needs members outside the interface.
 */
#include <gtest/gtest.h>

#include "../base/BaseTestSupport.h"
#include "mebrin/MebrinDll.h"

namespace mebrin {
namespace {

TEST(MebrinDll, EachObjectKeepsItsHostValuesAndLivesAsLongAsItsReferences) {
  // The count covers the whole process, so both later checks are relative to this start value.
  // Resetting the first reference leaves it unchanged because the copy still owns the object; only
  // clearing the copy as well releases it.
  const int before = TMebrinDll::LiveCount();
  int hostWindow = 0;
  orv::TIntf<orv::IMebrinDll> a(new TMebrinDll("/settings/", "/textures/", "", &hostWindow));
  orv::TIntf<orv::IMebrinDll> b(new TMebrinDll("/other/", "", "", nullptr));
  EXPECT_EQ(TMebrinDll::LiveCount(), before + 2) << "two objects, independent";
  auto* da = static_cast<TMebrinDll*>(a.Get());
  EXPECT_EQ(da->FolderSetting(), "/settings/");
  EXPECT_EQ(da->FolderTexture(), "/textures/");
  EXPECT_EQ(da->AppHandle(), &hostWindow);
  da->SetFolderTexture("/t2/");
  EXPECT_EQ(da->FolderTexture(), "/t2/");
  EXPECT_EQ(static_cast<TMebrinDll*>(b.Get())->FolderTexture(), "");

  orv::TIntf<orv::IMebrinDll> copy = a;
  a.Reset();
  EXPECT_EQ(TMebrinDll::LiveCount(), before + 2) << "the copy still holds it";
  copy.Reset();
  b.Reset();
  EXPECT_EQ(TMebrinDll::LiveCount(), before);
}

TEST(MebrinDll, WithoutChoosersTheChoosersSaySoAndAnswerEmpty) {
  orv::TIntf<orv::IMebrinDll> dll(new TMebrinDll("/s/", "", "", nullptr));
  auto* d = static_cast<TMebrinDll*>(dll.Get());
  orv::test::TScriptedPresenter p;
  EXPECT_EQ(d->SelectBaseMaterial(), "");
  EXPECT_EQ(d->GetNameGroove(), "");
  ASSERT_EQ(p.Shown.size(), 2u);
  const auto& c = p.Shown[0];
  // The text may arrive in either field: the instruction is compared only when the content is
  // empty.
  EXPECT_EQ(c.pszContent.empty() ? c.pszMainInstruction : c.pszContent,
            "Ошибка при подключении к базе материалов:\nБаза материалов в этой версии программы недоступна");
}

TEST(MebrinDll, InitializeAndFinalizeKeepTheState) {
  InitializeFurn();
  EXPECT_TRUE(FurnInitialized());
  FinalizeFurn();
  EXPECT_FALSE(FurnInitialized());
}

} // namespace
} // namespace mebrin
