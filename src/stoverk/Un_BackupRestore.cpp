/*
 * Runs backup and restore of a local base file through the Firebird services manager, and guards
 * the menu commands that start them. A menu function checks the connection settings, then
 * BackupDatabase or RestoreDatabase obtains a file name from the dialog hooks and calls Backup or
 * Restore, whose EFbError becomes an error box and the answer false. The hooks and the conversion
 * dialog are process-wide state, so they must be set before a command can do anything.
 */
#include "stoverk/Un_BackupRestore.h"
#include "stoverk/Un_BaseErrors.h"

#include <cstdio>
#include <filesystem>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/firebird/FbService.h"
#include "stoverk/Un_BaseOption.h"

namespace stoverk {

namespace {

// A function-local static is built on first use, so hooks can be set even while other static
// objects are being initialised.
TBackupRestoreHooks& Hooks() {
  static TBackupRestoreHooks hooks;
  return hooks;
}

std::function<bool()>& ConvertDialog() {
  static std::function<bool()> dialog;
  return dialog;
}

std::tm LocalNow() {
  if (Hooks().Now) return Hooks().Now();
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

orv::TFbService LocalService() {
  // No server is set here, just the user and password; this goes with the menu items refusing when
  // a server name is configured.
  orv::TFbServiceParams p;
  p.User = BaseOption().AdminUser();
  p.Password = BaseOption().AdminPassword();
  return orv::TFbService(p);
}

} // namespace

TBackupRestoreHooks TBackupRestore::SetHooks(TBackupRestoreHooks hooks) {
  TBackupRestoreHooks old = std::move(Hooks());
  Hooks() = std::move(hooks);
  return old;
}

std::string TBackupRestore::Filter() {
  return orv::TranslateStr("Архив базы материалов (*.fbk)") + "|*.fbk";
}

std::string TBackupRestore::ProposedBackupName(const std::tm& now) {
  char text[64];
  // tm counts months from 0 and years from 1900, so tm_mon 2 is written as "03". The text holds no
  // colon or slash and so stays a single file name.
  std::snprintf(text, sizeof(text), "Archiv_%02d.%02d.%04d %02d_%02d_%02d.fbk", now.tm_mday, now.tm_mon + 1,
                now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
  return text;
}

std::string TBackupRestore::RestoredBaseName(const std::string& backupFile) {
  const std::filesystem::path p(backupFile);
  std::string ext = p.extension().string();
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "a/Base.FBK" gives "a/Base.fdb", while "a/Base.bak" gives "a/Base.bak.fdb". The cut of 4 bytes
  // is the length of the extension just matched.
  if (ext == ".fbk") return backupFile.substr(0, backupFile.size() - 4) + ".fdb";
  return backupFile + ".fdb";
}

std::vector<std::string> TBackupRestore::Backup(const std::string& fileBase, const std::string& backupFile) {
  orv::TFbService s = LocalService();
  s.StartBackup(fileBase, backupFile, true);
  // The output is collected before Detach; an error thrown here passes to the caller.
  std::vector<std::string> out = s.WaitForEnd();
  s.Detach();
  return out;
}

std::vector<std::string> TBackupRestore::Restore(const std::string& backupFile, const std::string& newBaseFile) {
  orv::TFbService s = LocalService();
  s.StartRestore(backupFile, newBaseFile, true, false, 3000, 4096);
  std::vector<std::string> out = s.WaitForEnd();
  s.Detach();
  return out;
}

bool TBackupRestore::BackupDatabase(const std::string& fileBase) {
  if (!Hooks().SaveDialog) return false;
  // Goes into the dialog as the proposal and comes back as the chosen file.
  std::string file = ProposedBackupName(LocalNow());
  const std::string folder = std::filesystem::path(fileBase).parent_path().string();
  if (!Hooks().SaveDialog(orv::TranslateStr("Архивация"), Filter(), folder, file)) return false;
  // "Copy" becomes "Copy.fbk", but a name that has some extension already, such as "Copy.bak", is
  // left as typed.
  if (std::filesystem::path(file).extension().empty()) file += ".fbk";
  try {
    Backup(fileBase, file);
  } catch (const orv::EFbError& e) {
    orv::TDialogs::ErrBox(BaseErrorText(e));
    return false;
  }
  return true;
}

bool TBackupRestore::RestoreDatabase() {
  if (!Hooks().OpenDialog) return false;
  std::string file;
  if (!Hooks().OpenDialog(orv::TranslateStr("Восстановление"), Filter(), file)) return false;
  const std::string target = RestoredBaseName(file);
  try {
    Restore(file, target);
  } catch (const orv::EFbError& e) {
    orv::TDialogs::ErrBox(BaseErrorText(e));
    return false;
  }
  orv::TDialogs::MsgBox(orv::TranslateFmt("Создана база %s", {target}));
  return true;
}

int32_t OtherAttachments(orv::TFbDatabase& db) {
  // Firebird keeps the monitoring tables' snapshot stable within a transaction, so a new
  // transaction for every call is what makes the count current.
  orv::TFbTransaction t(db, orv::TFbTransactionKind::Read);
  orv::TFbQuery q(t, "SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND "
                     "MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
  q.Execute();
  const int32_t n = q.Next() ? static_cast<int32_t>(q.AsInteger("N")) : 0;
  q.Close();
  t.Commit();
  return n;
}

bool MenuConvertOldBase(orv::TFbDatabase& db) {
  if (OtherAttachments(db) > 0) {
    orv::TDialogs::ErrBox(orv::TranslateStr(
        "Выполнение данной операции невозможно, т.к. к базе данных подключены несколько пользователей"));
    return false;
  }
  // The first call tests whether a dialog is registered, the second pair of brackets runs it.
  return ConvertDialog() ? ConvertDialog()() : false;
}

bool MenuBackupBase() {
  if (!BaseOption().ServerName().empty()) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Архивация невозможна при использовании сетевой базы"));
    return false;
  }
  return TBackupRestore::BackupDatabase(BaseOption().BaseName());
}

bool MenuRestoreBase() {
  if (!BaseOption().ServerName().empty()) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Восстановление невозможно при использовании сетевой базы"));
    return false;
  }
  return TBackupRestore::RestoreDatabase();
}

std::function<bool()> SetConvertDialog(std::function<bool()> dialog) {
  std::function<bool()> old = std::move(ConvertDialog());
  ConvertDialog() = std::move(dialog);
  return old;
}

} // namespace stoverk
