/*
 * Manages the connection to the materials base and maps table kinds to names, object kinds and
 * lock numbers. ConnectionBase drives the sequence: drop the old connection, attach, clear stale
 * locks, compare the version, upgrade if needed, then hold trAlive open as the sign of a live
 * session. Errors raised as EFbError on that path end in ConnectionFailed, which cleans up, tells
 * the user and may offer another base. DisconnectBase undoes the sequence and can be called in any
 * state.
 */
#include "stoverk/Un_MainDM.h"

#include <cctype>
#include <mutex>
#include <utility>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "stoverk/Un_BaseErrors.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_BaseProcedures.h"
#include "stoverk/Un_VersionDB.h"

namespace stoverk {

namespace {
struct TRow {
  const char* Name;
  int32_t ObjectKind;
  int32_t LockNumber;
};
// Indexed by the numeric value of TBaseTable, so the rows must follow the order of that enum. A
// row left out at the end would have a null Name, which BaseTableName cannot turn into a string.
// The nonzero lock numbers 1 to 9 are distinct, even where three kinds share TABLE_OUT_FORM.
const TRow Rows[BaseTableCount] = {
    {"", 0, 0},
    {"GROUP_MATERIAL", 1, 1},
    {"MATERIAL", 1, 4},
    {"GROUP_OPERATION", 2, 2},
    {"OPERATION", 2, 5},
    {"GROUP_COSTS", 3, 3},
    {"COSTS", 3, 6},
    {"GROUP_CLASS_MAT", 0, 0},
    {"GROUP_CLASS_OPER", 0, 0},
    {"GROUP_CLASS_COSTS", 0, 0},
    {"TABLE_OUT_FORM", 4, 7},
    {"TABLE_OUT_FORM", 5, 8},
    {"TABLE_OUT_FORM", 6, 9},
    {"GROUP_OUT_FORM", 0, 0},
    {"GROUP_OUT_FORM", 0, 0},
    {"GROUP_OUT_FORM", 0, 0},
    {"GROUP_PARAM_MODEL", 0, 0},
};
const TRow* RowOf(TBaseTable t) {
  const auto i = static_cast<int32_t>(t);
  return i >= 0 && i < BaseTableCount ? &Rows[i] : nullptr;
}
} // namespace

std::string BaseTableName(TBaseTable t) {
  const TRow* r = RowOf(t);
  return r ? r->Name : "";
}

int32_t BaseTableObjectKind(TBaseTable t) {
  const TRow* r = RowOf(t);
  return r ? r->ObjectKind : 0;
}

int32_t BaseTableLockNumber(TBaseTable t) {
  const TRow* r = RowOf(t);
  return r ? r->LockNumber : 0;
}

// ---- the connection ----

namespace {
struct TChooserSlot {
  std::mutex Lock;
  TBaseChooser Chooser;
};
TChooserSlot& ChooserSlot() {
  static TChooserSlot slot;
  return slot;
}

bool ChooseBase(Tmdm& mdm, TBaseOption& options) {
  TBaseChooser chooser;
  {
    // The chooser is copied under the lock and called after it is released, since a chooser that
    // itself calls SetBaseChooser would otherwise deadlock on the mutex.
    std::lock_guard<std::mutex> g(ChooserSlot().Lock);
    chooser = ChooserSlot().Chooser;
  }
  return chooser && chooser(mdm, options, true);
}

bool SameUser(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // Case is ignored byte by byte, so "sysdba" equals "SYSDBA". The cast keeps bytes above 127 from
  // reaching toupper as negative numbers.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
} // namespace

TBaseChooser SetBaseChooser(TBaseChooser chooser) {
  std::lock_guard<std::mutex> g(ChooserSlot().Lock);
  // The previous chooser is returned so that a caller can put it back later.
  return std::exchange(ChooserSlot().Chooser, std::move(chooser));
}

Tmdm::Tmdm()
    : tr1(db1, orv::TFbTransactionKind::Read), tr2(db1, orv::TFbTransactionKind::Update),
      trAlive(db1, orv::TFbTransactionKind::Update) {
  db1.Params().CharSet = "UTF8";
  trAlive.SetLockTimeout(0);
}

Tmdm::~Tmdm() {
  // An exception leaving a destructor would end the program, so a database error during the final
  // disconnect is dropped.
  try {
    DisconnectBase();
  } catch (const orv::EFbError&) {
  }
}

void Tmdm::DisconnectBase() {
  // The logout procedure needs a live connection, so it runs before the detach. If it fails, its
  // transaction is rolled back and the disconnect goes on. When HoldConnection could not log in,
  // trAlive is inactive and this step is skipped.
  if (trAlive.Active()) {
    try {
      trAlive.ExecuteImmediate("EXECUTE PROCEDURE PR_LOGS_DISCONNECT");
      trAlive.Commit();
    } catch (const orv::EFbError&) {
      if (trAlive.Active()) trAlive.Rollback();
    }
  }
  if (tr1.Active()) tr1.Rollback();
  if (tr2.Active()) tr2.Rollback();
  db1.Detach();
}

void Tmdm::Attach(TBaseOption& options) {
  const TConnectTarget target = options.ConnectTarget();
  // Login and password are read from options on each pass, so the pass after AskServerLogin uses
  // what options then hold. Only a refused login on a named server is retried; other database
  // errors go to the caller.
  for (;;) {
    orv::TFbConnectParams& p = db1.Params();
    p.Server = target.Server;
    p.FileName = target.FileName;
    p.CharSet = "UTF8";
    p.User = options.AdminUser();
    p.Password = options.AdminPassword();
    // The ordinary shared account works through the role; the owner and
    // the administrator need none.
    p.Role = SameUser(p.User, DefaultAdminUser) ? "" : BaseUserRole;
    try {
      db1.Attach();
      return;
    } catch (const orv::EFbError& e) {
      if (!options.ServerName().empty() && e.Code() == FbCodeLoginRefused &&
          options.AskServerLogin(options.ServerName()))
        continue;
      throw;
    } catch (const std::exception& e) {
      // ConnectionBase catches only EFbError, so other exceptions are converted to reach the same
      // error handling.
      throw orv::EFbError(e.what());
    }
  }
}

int32_t Tmdm::GetVersionBase() {
  try {
    orv::TFbTransaction t(db1, orv::TFbTransactionKind::Read);
    t.Start();
    orv::TFbQuery q(t, "SELECT FIRST 1 VALUE_P FROM PARAM_BASE WHERE PARAM = ? ORDER BY ID");
    q.Execute({std::string("VERSION")});
    if (q.Next()) {
      std::string text = q.AsString("VALUE_P");
      q.Close();
      t.Commit();
      const size_t b = text.find_first_not_of(' ');
      const size_t e = text.find_last_not_of(' ');
      text = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
      // A sign counts only when something follows it, so a lone "-" fails the digit test. Up to 10
      // characters cannot overflow stoll, but "2147483648" still exceeds int32_t and is refused by
      // the range check. " 12 " gives 12.
      size_t i = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
      bool digits = i < text.size();
      for (; i < text.size(); ++i)
        digits = digits && std::isdigit(static_cast<unsigned char>(text[i]));
      if (digits && text.size() <= 10) {
        const long long v = std::stoll(text);
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
      }
    }
  } catch (const std::exception&) {
  }
  // A missing row, text that is no number and a failed query all end here with the same message.
  throw orv::EFbError(orv::TranslateStr("Не удалось прочитать версию базы"));
}

bool Tmdm::ConnectionBase(TBaseOption& options, bool isFormOpen) {
  DisconnectBase();
  if (options.BaseName().empty()) return ChooseBase(*this, options);
  try {
    Attach(options);
    try {
      // This also serves as a test of the file: an error here is reported as the file not being a
      // materials base.
      ClearStaleLocks(db1);
    } catch (const orv::EFbError&) {
      throw orv::EFbError(
          orv::TranslateFmt("Файл \"%s\"%s не является базой материалов", {db1.ConnectString(), std::string("\n")}));
    }
    const int32_t version = GetVersionBase();
    if (version < CurrentBaseVersion)
      Upgrade(options, version);
    else if (version > CurrentBaseVersion)
      throw orv::EFbError(orv::TranslateStr("Версия базы материалов более новая. Обновите программу"));
    // Comes last, so the session is logged only once the base has reached a version this program
    // accepts.
    HoldConnection();
    return db1.Connected();
  } catch (const orv::EFbError& e) {
    return ConnectionFailed(options, isFormOpen, e);
  }
}

void Tmdm::HoldConnection() {
  // A base opened as it is (version 0) may lack the procedure: its locks
  // are told by the monitoring tables alone then.
  try {
    trAlive.Start();
    trAlive.ExecuteImmediate("EXECUTE PROCEDURE PR_LOGS_CONNECT");
  } catch (const orv::EFbError&) {
    if (trAlive.Active()) trAlive.Rollback();
  }
}

void Tmdm::Upgrade(TBaseOption& options, int32_t version) {
  if (!VersionStep(version)) return; // nothing to do for this version
  std::string user, password;
  // The upgrade runs on the current connection when it already belongs to the administrator or
  // when no owner login is available. Otherwise a second connection is opened with the same target
  // but the owner's login and no role, while db1 stays attached.
  if (SameUser(db1.Params().User, DefaultAdminUser) || !options.OwnerLogin(options.ServerName(), user, password)) {
    UpgradeBase(db1, version);
    return;
  }
  orv::TFbDatabase owner;
  owner.Params() = db1.Params();
  owner.Params().User = user;
  owner.Params().Password = password;
  owner.Params().Role.clear();
  owner.Attach();
  UpgradeBase(owner, version);
  owner.Detach();
}

bool Tmdm::ConnectionFailed(TBaseOption& options, bool isFormOpen, const orv::EFbError& e) {
  // A failed connection logs the user out for this process.
  try {
    // The disconnect may fail as well; its error is dropped so that the first one, held in e, is
    // what the user sees.
    DisconnectBase();
  } catch (const orv::EFbError&) {
  }
  options.SetIDUserApp(0);
  options.SetVisiblePassword(true);
  const std::string head = orv::TranslateStr("Ошибка при подключении к базе материалов");
  // An unreachable engine with no server name set gets its own hint, and no other base is offered.
  if (options.ServerName().empty() && e.Code() == orv::FbCodeUnavailable) {
    orv::TDialogs::ErrBox(head + ".\n" + orv::TranslateStr("Проверьте, запущен ли Firebird 2.5"));
    return false;
  }
  orv::TDialogs::ErrBox(head + ":\n" + BaseErrorText(e, options.BaseName()));
  if (!isFormOpen &&
      orv::TDialogs::MsgDlgYesNo(orv::TranslateStr("Выбрать базу для подключения?"), orv::mtConfirmation) &&
      ChooseBase(*this, options))
    return db1.Connected();
  return false;
}

bool Tmdm::Activated(TBaseOption& options) {
  // An open connection is kept as it is, without comparing it with options.
  return db1.Connected() || ConnectionBase(options, false);
}

std::string Tmdm::GetPathToBase(const std::string& folderSetting) {
  TBaseOption& options = BaseOption();
  // This changes the object BaseOption() refers to, not a copy. The directory is set first because
  // the settings file's path is built from it.
  options.SetDirectorySetting(folderSetting);
  options.LoadFromFile(options.DirectorySetting() + BaseSettingsFileName);
  return options.GetPathBase();
}

} // namespace stoverk
