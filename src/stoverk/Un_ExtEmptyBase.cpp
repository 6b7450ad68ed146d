/*
 * Makes a new Firebird material base from two built-in texts, a structure script and a line-based
 * list of initial rows. CreateMaterialBaseWith does the work in a fixed order: folders, empty
 * base, structure, rows, then the upgrade steps. When one of the database steps fails, the base
 * and the new folders are removed again before the error is shown. A process-wide watcher, kept
 * under a mutex, is told of the steps through TCreateSteps.
 */
#include "stoverk/Un_ExtEmptyBase.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "stoverk/StoverkResources.h"
#include "stoverk/StoverkServices.h"
#include "stoverk/Un_BaseErrors.h"
#include "stoverk/Un_VersionDB.h"

namespace stoverk {

using orv::EFbError;
using orv::TFbValue;

std::string LoadScriptResource(const std::string& name) {
  const std::optional<std::string_view> data = StoverkResource(name);
  if (!data) throw EFbError(orv::TranslateFmt("Не найден ресурс %s", {name}));
  return std::string(*data);
}

namespace {

EFbError LineError(int32_t line, const std::string& what) {
  return EFbError(orv::Format("BASE_DATA, line %d: %s", line, what.c_str()));
}

// The values of a ROW line.
std::vector<TFbValue> ParseValues(const std::string& s, int32_t line) {
  // Blanks part the values and a # outside a text ends the line: 1 "a" 2.5 NULL # x gives an
  // integer, a text, a double and a null.
  std::vector<TFbValue> values;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"' || c == '\'') {
      const size_t e = s.find(c, i + 1);
      if (e == std::string::npos) throw LineError(line, "unterminated text");
      std::string text = s.substr(i + 1, e - i - 1);
      // Double quotes mark a text to be translated, single quotes one taken as it is. There is no
      // escape, so a text holding one kind of quote must stand in the other.
      values.emplace_back(c == '"' ? orv::TranslateStr(text) : text);
      i = e + 1;
    } else {
      size_t e = i;
      while (e < s.size() && s[e] != ' ' && s[e] != '\t' && s[e] != '\r')
        ++e;
      const std::string word = s.substr(i, e - i);
      if (word == "NULL") {
        values.emplace_back(std::monostate{});
      } else {
        char* end = nullptr;
        const long long n = std::strtoll(word.c_str(), &end, 10);
        // An integer must use up the whole word: 25 is accepted here, while in 2.5 the parse stops
        // at the point and the word is read again as a double.
        if (*end == '\0') {
          values.emplace_back(static_cast<int64_t>(n));
        } else {
          const double d = std::strtod(word.c_str(), &end);
          if (*end != '\0') throw LineError(line, "not a value: " + word);
          values.emplace_back(d);
        }
      }
      i = e;
    }
  }
  return values;
}

} // namespace

// SQL sets the statement that the following ROW lines execute with their values; COMMIT ends a
// batch and drops the statement, so the next ROW needs a new SQL line first. On return a
// transaction is still open with the rows since the last COMMIT, and the caller has to commit it.
void RunInitialData(orv::TFbTransaction& transaction, const std::string& text) {
  std::istringstream in(text);
  std::string lineText;
  int32_t line = 0;
  std::unique_ptr<orv::TFbQuery> query;
  if (!transaction.Active()) transaction.Start();
  while (std::getline(in, lineText)) {
    ++line;
    // getline leaves the carriage return of a CRLF line, and with it COMMIT would not match.
    if (!lineText.empty() && lineText.back() == '\r') lineText.pop_back();
    if (lineText.empty() || lineText[0] == '#') continue;
    if (lineText.rfind("SQL ", 0) == 0) {
      query.reset();
      query = std::make_unique<orv::TFbQuery>(transaction, lineText.substr(4));
    } else if (lineText.rfind("ROW", 0) == 0 && (lineText.size() == 3 || lineText[3] == ' ')) {
      if (!query) throw LineError(line, "a row without a statement");
      std::vector<TFbValue> values = ParseValues(lineText.substr(3), line);
      try {
        query->Execute(values);
      } catch (const EFbError& e) {
        // The code is passed on with the new text, since CreateMaterialBaseWith recognises an
        // unavailable server by it.
        throw EFbError(orv::Format("%s\nBASE_DATA, line %d", e.what(), line), e.Code());
      }
    } else if (lineText == "COMMIT") {
      query.reset();
      transaction.Commit();
      transaction.Start();
    } else {
      throw LineError(line, "unknown line");
    }
  }
}

namespace {
std::mutex gProgressLock;
TCreateBaseProgress gProgress;

// Returns a copy so that the callback runs without the lock; a watcher may then call
// SetCreateBaseProgress itself without blocking.
TCreateBaseProgress Progress() {
  std::lock_guard<std::mutex> g(gProgressLock);
  return gProgress;
}

// Tells the watcher the steps of one creation and, whatever happens, its end.
class TCreateSteps {
public:
  static constexpr int32_t Count = 3;
  TCreateSteps() : FProgress(Progress()) {}
  ~TCreateSteps() {
    try {
      End();
    } catch (...) {
    }
  }
  // The window goes before a message about the failure shows.
  void End() {
    // Number 0 with an empty name tells the end. Clearing FStarted makes a second call silent, as
    // the failure path calls End before the destructor does.
    if (FProgress && FStarted) FProgress("", 0, Count);
    FStarted = false;
  }
  void Step(int32_t number, const char* name) {
    FStarted = true;
    if (FProgress) FProgress(orv::TranslateStr(name), number, Count);
  }

private:
  TCreateBaseProgress FProgress;
  bool FStarted = false;
};
} // namespace

TCreateBaseProgress SetCreateBaseProgress(TCreateBaseProgress progress) {
  std::lock_guard<std::mutex> g(gProgressLock);
  TCreateBaseProgress old = std::move(gProgress);
  gProgress = std::move(progress);
  return old;
}

int32_t CreateMaterialBase(const std::string& dbFile, const std::string& clientLibrary, const std::string& language) {
  (void)clientLibrary;
  return CreateMaterialBaseWith(dbFile, language, TCreateBaseConnection{});
}

// Gives 1 for a new base and 0 both for a local file that already exists and for a reported
// failure; only the failure sets message.
int32_t CreateMaterialBaseWith(const std::string& dbFile, const std::string& language,
                               const TCreateBaseConnection& connection, std::string* message) {
  SetLibraryLanguage(language);
  std::error_code ec;
  if (connection.Server.empty() && std::filesystem::exists(dbFile, ec)) return 0;
  const std::string head = orv::TranslateStr("Не удалось создать файл базы материалов");
  auto fail = [&](const std::string& text) {
    if (message) *message = text;
    orv::TDialogs::ErrBox(text);
    return 0;
  };

  // The folders of a new local base are made first (with the user's default
  // mode); the ones made here go again when the base cannot be made.
  std::vector<std::filesystem::path> madeFolders;
  if (connection.Server.empty()) {
    const std::filesystem::path folder = std::filesystem::path(dbFile).parent_path();
    std::filesystem::path missing = folder;
    while (!missing.empty() && !std::filesystem::exists(missing, ec) && missing != missing.parent_path()) {
      // Collected deepest first: for a/b/c where only a exists, a/b/c and then a/b, the order in
      // which empty folders can be removed.
      madeFolders.push_back(missing);
      missing = missing.parent_path();
    }
    // create_directories also gives false when the folder is already there, so only an error code
    // counts as failure.
    if (!folder.empty() && !std::filesystem::create_directories(folder, ec) && ec) {
      std::clog << "Firebird: " << folder.string() << ": " << ec.message() << '\n';
      for (const auto& f : madeFolders)
        std::filesystem::remove(f, ec);
      return fail(head + ":\n" + orv::TranslateFmt("Не удалось создать папку \"%s\"", {folder.string()}));
    }
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
      return fail(head + ":\n" + orv::TranslateFmt("Не удалось создать папку \"%s\"", {folder.string()}));
  }
  auto removeMadeFolders = [&] {
    for (const auto& f : madeFolders)
      std::filesystem::remove(f, ec); // only while empty
  };

  orv::TFbDatabase db;
  orv::TFbConnectParams& p = db.Params();
  p.Server = connection.Server;
  p.FileName = dbFile;
  p.User = connection.User;
  p.Password = connection.Password;
  p.Providers = connection.Providers;
  p.CharSet = "UTF8";
  orv::TFbTransaction transaction(db, orv::TFbTransactionKind::Update);
  orv::TFbScript script(transaction);
  script.SetScript(LoadScriptResource("BASE_SCRIPT"));
  const std::string data = LoadScriptResource("BASE_DATA");

  bool created = false;
  // Each database step has its own catch, so that one failing does not keep the next from running;
  // created limits Drop to a base made here.
  auto cleanUp = [&] {
    try {
      transaction.Rollback();
    } catch (const EFbError&) {
    }
    try {
      if (db.Connected() && created) db.Drop();
    } catch (const EFbError&) {
    }
    try {
      db.Detach();
    } catch (const EFbError&) {
    }
    if (connection.Server.empty()) std::filesystem::remove(dbFile, ec);
  };
  TCreateSteps steps;
  try {
    steps.Step(1, "Создание файла базы");
    db.CreateDatabase(16384, "UTF8");
    created = true;
    db.Detach();
    db.Attach();
    steps.Step(2, "Создание структуры базы");
    transaction.Start();
    script.ExecuteScript();
    // Committed before the rows are loaded, as Firebird lets new tables be used only after the
    // transaction that makes them has committed.
    transaction.Commit();
    steps.Step(3, "Заполнение начальных данных");
    transaction.Start();
    RunInitialData(transaction, data);
    transaction.Commit();
    // The scripts make a base of version 4; the later steps bring it to the
    // current version as they do an older base.
    UpgradeBase(db, 4);
    db.Detach();
  } catch (const EFbError& e) {
    steps.End();
    cleanUp();
    removeMadeFolders();
    if (orv::FbFailure(e).Reason == orv::TFbReason::Unavailable || e.Code() == orv::FbCodeUnavailable)
      return fail(head + ".\n" + orv::TranslateStr("Проверьте, запущен ли Firebird 2.5"));
    return fail(head + ":\n" + BaseErrorText(e, dbFile));
  } catch (...) {
    // Other exceptions, such as one from the watcher, get the same clean-up but no message and go
    // on to the caller.
    cleanUp();
    removeMadeFolders();
    throw;
  }
  return 1;
}

} // namespace stoverk
