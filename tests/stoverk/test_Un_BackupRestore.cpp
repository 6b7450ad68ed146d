/*
 * Covers backing up the open base to an archive, restoring an archive to a new base, and the menu
 * commands that guard these and the conversion of an old base. File dialogs and the clock are
 * replaced by hooks, so a test decides which file is picked and which time goes into the proposed
 * name. Results are judged from outside where possible, with gbak and isql, and messages are
 * collected by a noting presenter.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "stoverk/Un_BackupRestore.h"
#include "stoverk/Un_BaseOption.h"

namespace stoverk {
namespace {

using orv::test::TNotingPresenter;
using orv::test::TTestMaterialBase;

// Takes the calendar year and the month from 1, and converts them to what std::tm expects: 2025
// becomes 125 and March becomes 2. Fields not given stay zero.
std::tm Clock(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
  return t;
}

// Dialog hooks answering with given files, in force while they live.
struct TDialogAnswers {
  // The hooks capture this, so the object has to stay where it is for as long as they are
  // installed. The previous hooks are kept for the destructor to put back.
  TDialogAnswers() {
    TBackupRestoreHooks h;
    h.SaveDialog = [this](const std::string& title, const std::string& filter, const std::string& dir,
                          std::string& file) {
      // On entry file holds the name the program proposes. It is noted before the answer
      // overwrites it, and also when the dialog is cancelled.
      ProposedName = file, Folder = dir, Filter = filter;
      (void)title;
      // An empty answer plays the part of a cancelled dialog.
      if (SaveAs.empty()) return false;
      file = SaveAs;
      return true;
    };
    h.OpenDialog = [this](const std::string&, const std::string& filter, std::string& file) {
      Filter = filter;
      if (Open.empty()) return false;
      file = Open;
      return true;
    };
    // A fixed time makes the proposed archive name predictable: 5 March 2025, 9:07:03 gives
    // "Archiv_05.03.2025 09_07_03.fbk".
    h.Now = [] { return Clock(2025, 3, 5, 9, 7, 3); };
    FOld = TBackupRestore::SetHooks(std::move(h));
  }
  ~TDialogAnswers() { TBackupRestore::SetHooks(std::move(FOld)); }
  std::string SaveAs, Open, ProposedName, Folder, Filter;

private:
  TBackupRestoreHooks FOld;
};

std::string CountMaterials(const std::string& file) {
  return orv::test::IsqlValue(orv::test::IsqlOnFile(file, "SET LIST ON;\nSELECT COUNT(*) AS N FROM MATERIAL;\n"), "N");
}

TEST(BackupRestore, Names) {
  EXPECT_EQ(TBackupRestore::ProposedBackupName(Clock(2025, 3, 5, 9, 7, 3)), "Archiv_05.03.2025 09_07_03.fbk");
  EXPECT_EQ(TBackupRestore::ProposedBackupName(Clock(2024, 12, 31, 23, 59, 59)), "Archiv_31.12.2024 23_59_59.fbk");
  const struct {
    const char *In, *Out;
  } cases[] = {
      {"/srv/arch.fbk.d/base.fbk", "/srv/arch.fbk.d/base.fdb"},
      {"/srv/Archiv_01.02.2024 10_15_00.fbk", "/srv/Archiv_01.02.2024 10_15_00.fdb"},
      {"/srv/BASE.FBK", "/srv/BASE.fdb"},
      {"/srv/base.fbk.old", "/srv/base.fbk.old.fdb"},
  };
  // Only an ending .fbk, in either case, is exchanged for .fdb. The same letters in a folder name
  // are left alone, and a name with another ending gets .fdb appended, as in "base.fbk.old.fdb".
  for (const auto& c : cases)
    EXPECT_EQ(TBackupRestore::RestoredBaseName(c.In), c.Out) << c.In;
  EXPECT_EQ(TBackupRestore::Filter(), "Архив базы материалов (*.fbk)|*.fbk");
}

TEST(BackupRestore, TheOpenBaseIsBackedUpWholeAndGbakRestoresIt) {
  TTestMaterialBase base;
  {
    // The scope ends the transaction before the backup. The rows are committed, so the backup,
    // which works over its own attachment, can see them.
    orv::TFbTransaction t(base.Db());
    t.ExecuteImmediate("INSERT INTO MATERIAL (ID_GRM, NAME_MAT) VALUES (1, 'Плита')");
    t.ExecuteImmediate("INSERT INTO MATERIAL (ID_GRM, NAME_MAT) VALUES (1, 'Кромка')");
    t.Commit();
  }
  const std::string dir = orv::test::FreshTestDir("backup");
  TDialogAnswers answers;
  answers.SaveAs = dir + "/Archiv_05.03.2025 09_07_03.fbk";
  TNotingPresenter p;
  // The base stays attached while it is backed up.
  ASSERT_TRUE(base.Db().Connected());
  ASSERT_TRUE(TBackupRestore::BackupDatabase(base.FileName()));
  EXPECT_TRUE(p.Shown.empty());
  EXPECT_EQ(answers.ProposedName, "Archiv_05.03.2025 09_07_03.fbk");
  EXPECT_EQ(answers.Folder, std::filesystem::path(base.FileName()).parent_path().string());
  ASSERT_TRUE(std::filesystem::exists(answers.SaveAs));
  // The outside tool restores it into a base that has every material.
  const std::string restored = dir + "/by-gbak.fdb";
  // The paths are quoted because the archive name contains a space. The output of gbak is not
  // looked at; the existence of the new base and its row count decide.
  orv::test::RunCommand("gbak -c -user SYSDBA '" + answers.SaveAs + "' '" + restored + "' 2>&1");
  ASSERT_TRUE(std::filesystem::exists(restored));
  EXPECT_EQ(CountMaterials(restored), "2");

  // Into a folder that does not exist: the service's error, false.
  answers.SaveAs = dir + "/missing/archive.fbk";
  EXPECT_FALSE(TBackupRestore::BackupDatabase(base.FileName()));
  ASSERT_EQ(p.Shown.size(), 1u);
  EXPECT_NE(p.Shown[0].find("archive.fbk"), std::string::npos) << p.Shown[0];
  // Cancelled: nothing.
  answers.SaveAs.clear();
  // Cancelling returns false just like the failure above, but silently: the message count stays at
  // 1.
  EXPECT_FALSE(TBackupRestore::BackupDatabase(base.FileName()));
  EXPECT_EQ(p.Shown.size(), 1u);
}

TEST(BackupRestore, RestoreMakesANewBaseAndNeverReplacesOne) {
  TTestMaterialBase base;
  {
    orv::TFbTransaction t(base.Db());
    t.ExecuteImmediate("INSERT INTO MATERIAL (ID_GRM, NAME_MAT) VALUES (1, 'Плита')");
    t.Commit();
  }
  // The folder name itself contains ".fbk", so a restore that replaced the first match in the path
  // would create its base in the wrong place.
  const std::string dir = orv::test::FreshTestDir("restore") + "/arch.fbk.d";
  std::filesystem::create_directories(dir);
  const std::string archive = dir + "/base.fbk";
  // Backup is called directly here, without a dialog, because the archive is only the input for
  // the restore under test.
  TBackupRestore::Backup(base.FileName(), archive);
  TDialogAnswers answers;
  answers.Open = archive;
  {
    TNotingPresenter p;
    ASSERT_TRUE(TBackupRestore::RestoreDatabase());
    ASSERT_EQ(p.Shown.size(), 1u);
    EXPECT_EQ(p.Shown[0], "Создана база " + dir + "/base.fdb");
  }
  EXPECT_EQ(CountMaterials(dir + "/base.fdb"), "1");

  // Again onto the base just made, and onto the open base itself: the
  // service refuses, the files stay as they were.
  const std::string copy = base.FileName().substr(0, base.FileName().size() - 4) + ".fbk";
  ASSERT_EQ(TBackupRestore::RestoredBaseName(copy), base.FileName());
  TBackupRestore::Backup(base.FileName(), copy);
  for (const std::string& source : {archive, copy}) {
    const std::string target = TBackupRestore::RestoredBaseName(source);
    // The size is taken before the attempt and compared afterwards, so a refusal that had already
    // truncated or rewritten the target would be noticed.
    const auto size = std::filesystem::file_size(target);
    answers.Open = source;
    TNotingPresenter p;
    EXPECT_FALSE(TBackupRestore::RestoreDatabase());
    ASSERT_EQ(p.Shown.size(), 1u) << source;
    EXPECT_EQ(p.Shown[0].find("Создана база"), std::string::npos) << p.Shown[0];
    EXPECT_NE(p.Shown[0].find("already exists"), std::string::npos) << p.Shown[0];
    EXPECT_EQ(std::filesystem::file_size(target), size);
  }
  EXPECT_EQ(CountMaterials(dir + "/base.fdb"), "1");
  // The open base kept its attachment and its rows.
  EXPECT_TRUE(base.Db().Connected());
  // Reading through the original attachment shows that it still works, which Connected alone would
  // not prove.
  orv::TFbTransaction t(base.Db(), orv::TFbTransactionKind::Read);
  orv::TFbQuery q(t, "SELECT COUNT(*) AS N FROM MATERIAL");
  q.Execute();
  ASSERT_TRUE(q.Next());
  EXPECT_EQ(q.AsInteger("N"), 1);
}

TEST(BackupRestore, MenuItemsRefuseWithTheirMessages) {
  TTestMaterialBase base;
  TDialogAnswers answers;
  // BaseOption() is shared by the whole process, so the server name is saved here and put back
  // below; otherwise later tests would run as if on a network base.
  const std::string savedServer = BaseOption().ServerName();
  BaseOption().SetServerName("server");
  {
    TNotingPresenter p;
    EXPECT_FALSE(MenuBackupBase());
    EXPECT_FALSE(MenuRestoreBase());
    EXPECT_EQ(p.Shown, (std::vector<std::string>{"Архивация невозможна при использовании сетевой базы",
                                                 "Восстановление невозможно при использовании сетевой базы"}));
  }
  BaseOption().SetServerName(savedServer);

  int dialogs = 0;
  // The replacement only counts its calls and reports success. It refers to a local variable, so
  // the previous dialog has to be set again before the test ends.
  auto oldDialog = SetConvertDialog([&] {
    ++dialogs;
    return true;
  });
  {
    TNotingPresenter p;
    EXPECT_TRUE(MenuConvertOldBase(base.Db()));
    EXPECT_EQ(dialogs, 1);
    // One more attachment is enough to block the conversion. The refusal comes before the dialog,
    // which is why the count of dialogs stays at 1.
    auto second = base.SecondAttachment();
    EXPECT_EQ(OtherAttachments(base.Db()), 1);
    EXPECT_FALSE(MenuConvertOldBase(base.Db()));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(p.Shown, (std::vector<std::string>{"Выполнение данной операции невозможно, т.к. к базе данных "
                                                 "подключены несколько пользователей"}));
  }
  SetConvertDialog(oldDialog);
}

} // namespace
} // namespace stoverk
