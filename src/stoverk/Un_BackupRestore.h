// Backup of the materials base file into a Firebird backup file (".fbk")
// and restore of such a file into a new base file, through the services
// manager of the engine that opens local bases; and the refusals of the
// materials window's menu items for them and for the conversion of the
// older file base.
//
// Both services run with verbose output and are read to their end before
// the call returns; an error of the service is shown in an error box and
// the call answers false. A restore never replaces an existing file (the
// open base among them): the service's refusal is shown.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/firebird/FbDatabase.h"

namespace stoverk {

// The file dialogs and the clock, replaced by the window library and by
// tests. Without dialogs every dialog counts as cancelled.
struct TBackupRestoreHooks {
  // The save dialog: starts in initialDir with fileName proposed; true with
  // the chosen file in fileName.
  std::function<bool(const std::string& title, const std::string& filter, const std::string& initialDir,
                     std::string& fileName)>
      SaveDialog;
  // The open dialog; true with the chosen file in fileName.
  std::function<bool(const std::string& title, const std::string& filter, std::string& fileName)> OpenDialog;
  // Local time now; empty: the system clock.
  std::function<std::tm()> Now;
};

class TBackupRestore {
public:
  TBackupRestore() = delete;

  // Replaces the hooks; returns the previous ones.
  static TBackupRestoreHooks SetHooks(TBackupRestoreHooks hooks);

  // The filter of both dialogs: "Архив базы материалов (*.fbk)|*.fbk"
  // (translated).
  static std::string Filter();
  // "Archiv_" + the date and time as "dd.mm.yyyy hh_nn_ss" + ".fbk".
  static std::string ProposedBackupName(const std::tm& now);
  // The backup file's name with its extension ".fbk" (any case) replaced
  // by ".fdb"; a name without it gets ".fdb" appended.
  static std::string RestoredBaseName(const std::string& backupFile);

  // Asks for the backup file (the save dialog in FileBase's folder) and
  // backs FileBase up into it; false when cancelled or failed (the
  // service's error shown).
  static bool BackupDatabase(const std::string& fileBase);
  // Asks for a backup file and restores it into a new base file beside
  // it; "Создана база %s" once the service has finished well.
  static bool RestoreDatabase();
  // Nothing (the window's "Сервисное обслуживание" does nothing either).
  static void ServicesDatabase(const std::string& fileBase) { (void)fileBase; }

  // The services themselves, without dialogs: the verbose output; EFbError
  // with the service's message when it failed.
  static std::vector<std::string> Backup(const std::string& fileBase, const std::string& backupFile);
  static std::vector<std::string> Restore(const std::string& backupFile, const std::string& newBaseFile);
};

// The number of other attachments to the base of db (monitoring table).
int32_t OtherAttachments(orv::TFbDatabase& db);

// The materials window's menu items. Each refuses with its message and
// answers false, or runs the command:
//   "Конвертация базы из Орвел 7.0": with other attachments "Выполнение
//     данной операции невозможно, т.к. к базе данных подключены несколько
//     пользователей"; else convert (the dialog, registered by the window
//     library; false without it);
//   "Архивация": with a server in the connection settings "Архивация
//     невозможна при использовании сетевой базы"; else BackupDatabase of the
//     settings' base file;
//   "Восстановление": with a server "Восстановление невозможно при
//     использовании сетевой базы"; else RestoreDatabase.
bool MenuConvertOldBase(orv::TFbDatabase& db);
bool MenuBackupBase();
bool MenuRestoreBase();
// The conversion dialog (TFrmImp70.ShowForm); returns the previous one.
std::function<bool()> SetConvertDialog(std::function<bool()> dialog);

} // namespace stoverk
