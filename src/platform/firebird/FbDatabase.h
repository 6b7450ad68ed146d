// The suite's thin layer over the Firebird 3 client (its object interface:
// master, provider, attachment, transaction, statement, result set). Every
// value a statement uses is a bound parameter ("?" in the text); nothing
// here formats a value into statement text.
//
// Connection forms:
//   server ""            a local base opened by the embedded engine (plain
//                        path, providers "Engine12", user "SYSDBA" without a
//                        password unless one is given); several processes
//                        share the file (see FbEngineFolder)
//   server "host/port"   the remote form "host/port:path" through the server
//
// File names are UTF-8 (as every path of the suite) and reach the engine as
// UTF-8 whatever locale the process has, or never set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Exceptions.h"

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace orv {

// Firebird's error code of an unavailable database (no engine or server).
inline constexpr int64_t FbCodeUnavailable = 335544375;

// One item of a failed status as the engine gave it: a Firebird code, a
// text or number argument of the code before it, or the system's error
// number (errno) of a failed file operation.
struct TFbStatusArg {
  enum TKind { Code, Text, Number, OsError };
  TKind Kind = Code;
  int64_t Value = 0;
  std::string Str;
  bool operator==(const TFbStatusArg&) const = default;
};

// A database error: the first Firebird code of the status, the server's
// text (its lines joined by line breaks) and the whole status. A value too
// long for its column also names the column when the statement tells it.
class EFbError : public Exception {
public:
  EFbError(const std::string& msg, int64_t code = 0, std::vector<TFbStatusArg> status = {})
      : Exception(msg), FCode(code), FStatus(std::move(status)) {}
  int64_t Code() const { return FCode; }
  const std::vector<TFbStatusArg>& Status() const { return FStatus; }
  const std::string& Field() const { return FField; }
  void SetField(std::string field) { FField = std::move(field); }

private:
  int64_t FCode;
  std::vector<TFbStatusArg> FStatus;
  std::string FField;
};

// A statement of a script failed: its number (1-based, in the order the
// script runs them), its text and the server's error.
class EFbScriptError : public EFbError {
public:
  EFbScriptError(const std::string& msg, int64_t code, int32_t statementNo, std::string statement,
                 std::vector<TFbStatusArg> status = {})
      : EFbError(msg, code, std::move(status)), FStatementNo(statementNo), FStatement(std::move(statement)) {}
  int32_t StatementNo() const { return FStatementNo; }
  const std::string& Statement() const { return FStatement; }

private:
  int32_t FStatementNo;
  std::string FStatement;
};

// A parameter or column value: NULL, integer, double, UTF-8 text or Boolean.
using TFbValue = std::variant<std::monostate, int64_t, double, std::string, bool>;

struct TFbConnectParams {
  std::string Server;   // "" embedded; "host/port" or "host" remote
  std::string FileName; // the base file (or alias) on that server
  std::string User = "SYSDBA";
  std::string Password; // empty: none sent
  std::string Role;     // empty: none
  std::string CharSet = "UTF8";
  // The providers of an embedded attachment ("Engine12"); a test may name
  // a missing one to see the unavailable-engine path.
  std::string Providers = "Engine12";
};

class TFbTransaction;
class TFbEventListener;

// The configuration folder of the embedded engine, set up before the
// client library is first used: the engine runs as "SuperClassic", so that
// several processes (the suite's programs, isql-fb started with the same
// FIREBIRD) open one local base at once, each attachment's locks kept in
// the lock files all of them share. The folder is "Orvel8/Firebird/" of
// the user's application-data folder (FIREBIRD points there); a FIREBIRD
// the environment gives already is kept as it is. Empty when no folder
// could be had (the engine keeps the system's configuration).
std::string FbEngineFolder();

// One attachment to a base.
class TFbDatabase {
public:
  TFbDatabase();
  ~TFbDatabase(); // detaches (any open transaction is rolled back)
  TFbDatabase(const TFbDatabase&) = delete;
  TFbDatabase& operator=(const TFbDatabase&) = delete;

  TFbConnectParams& Params() { return FParams; }
  const TFbConnectParams& Params() const { return FParams; }
  // The connection string: the plain path (embedded) or "server:path".
  std::string ConnectString() const;

  // Creates the base file (dialect 3) and stays attached to it.
  void CreateDatabase(int32_t pageSize = 16384, const std::string& defaultCharSet = "UTF8");
  void Attach();
  void Detach();
  // Detaches and deletes the base file.
  void Drop();
  bool Connected() const { return FAttachment != nullptr; }

  Firebird::IAttachment* Handle() const { return FAttachment; }

private:
  friend class TFbTransaction;
  friend class TFbEventListener;
  void Register(TFbTransaction* t);
  void Unregister(TFbTransaction* t);
  void RollbackAll();
  void CancelListeners();

  TFbConnectParams FParams;
  Firebird::IAttachment* FAttachment = nullptr;
  std::vector<TFbTransaction*> FTransactions;
  std::vector<TFbEventListener*> FListeners;
};

enum class TFbTransactionKind {
  Read,  // read committed, read only
  Update // read committed, read-write, waits up to the lock time-out
};

// A transaction on one attachment; rolled back unless committed.
class TFbTransaction {
public:
  TFbTransaction(TFbDatabase& db, TFbTransactionKind kind = TFbTransactionKind::Update);
  ~TFbTransaction();
  TFbTransaction(const TFbTransaction&) = delete;
  TFbTransaction& operator=(const TFbTransaction&) = delete;

  // Seconds an update transaction waits for a locked record (0: no wait).
  void SetLockTimeout(int32_t seconds) { FLockTimeout = seconds; }

  void Start();
  void Commit();
  void CommitRetaining();
  void Rollback();
  bool Active() const { return FTransaction != nullptr; }

  // Named save points; the name is an identifier (letters, digits, "_", "$").
  void SetSavePoint(const std::string& name);
  void ReleaseSavePoint(const std::string& name);
  void RollbackToSavePoint(const std::string& name);

  // Runs one statement without result (DDL or DML) with its parameters.
  void ExecuteImmediate(const std::string& sql, const std::vector<TFbValue>& params = {});

  TFbDatabase& Database() const { return FDatabase; }
  Firebird::ITransaction* Handle() const { return FTransaction; }

private:
  friend class TFbDatabase;
  void Forget(); // the attachment went away

  TFbDatabase& FDatabase;
  TFbTransactionKind FKind;
  int32_t FLockTimeout = 10;
  Firebird::ITransaction* FTransaction = nullptr;
};

// A prepared statement with "?" parameters. Parameters are 0-based; columns
// are found by name (alias, case as the server reports it, upper case for
// plain names) or by 0-based index. Integers, doubles, NUMERIC (read as a
// double), Booleans and texts are exchanged as they are; a BLOB column is
// read whole as text; parameters and columns of other types (dates, times)
// pass as the server's text. It must not outlive its transaction, nor a
// transaction its database.
class TFbQuery {
public:
  TFbQuery(TFbTransaction& t, const std::string& sql);
  ~TFbQuery();
  TFbQuery(const TFbQuery&) = delete;
  TFbQuery& operator=(const TFbQuery&) = delete;

  int32_t ParamCount() const;
  void SetParam(int32_t index, const TFbValue& value);
  void SetParams(const std::vector<TFbValue>& values);
  void ClearParams(); // all NULL

  // Runs the statement: a select opens its cursor (read with Next), any
  // other statement runs at once (a RETURNING clause fills the fields).
  void Execute();
  void Execute(const std::vector<TFbValue>& values) {
    SetParams(values);
    Execute();
  }
  // The next row of an open cursor; false at the end (the cursor closes).
  bool Next();
  void Close();
  bool IsSelect() const;
  // Rows changed by the last Execute of a DML statement.
  int64_t RowsAffected() const;

  int32_t FieldCount() const;
  std::string FieldName(int32_t index) const;
  int32_t FieldIndex(const std::string& name) const; // -1 when absent
  TFbValue Field(int32_t index) const;
  TFbValue Field(const std::string& name) const;
  bool IsNull(const std::string& name) const;
  int64_t AsInteger(const std::string& name) const;    // NULL gives 0
  double AsDouble(const std::string& name) const;      // NULL gives 0
  std::string AsString(const std::string& name) const; // NULL gives ""

private:
  struct TSlot {
    uint32_t Type, Length, Offset, NullOffset;
    int32_t Scale;
    uint32_t CharSet = 0;
    std::string Name;
  };
  int32_t CheckedIndex(const std::string& name) const;
  // The error of a text too long for its parameter.
  EFbError TooLong(int32_t index, const std::string& text) const;
  TFbValue ReadSlot(const TSlot& s) const;

  TFbTransaction& FTransaction;
  std::string FSql;
  Firebird::IStatement* FStatement = nullptr;
  Firebird::IResultSet* FCursor = nullptr;
  Firebird::IMessageMetadata* FInMeta = nullptr;
  Firebird::IMessageMetadata* FOutMeta = nullptr;
  std::vector<TSlot> FInSlots, FOutSlots;
  std::vector<unsigned char> FInBuffer, FOutBuffer;
  bool FHasRow = false;
  unsigned FType = 0;
};

// The column a statement's parameter (0-based, in the order of the "?")
// is stored into, upper case: "NAME" of "... SET NAME = ?" or of
// "INSERT INTO T (ID, NAME) VALUES (?, ?)"; empty when the text does not
// tell.
std::string FbParamColumn(const std::string& sql, int32_t index);

// One statement of a script, or a command of the runner itself.
struct TFbScriptStatement {
  enum TKind { Sql, Commit, Rollback, Ignored };
  TKind Kind = Sql;
  std::string Text; // the statement without its terminator
  int32_t Line = 1; // line of its first character
};

// Runs a script of statements in the caller's transaction. Statements end
// with the current terminator (";" until "SET TERM <t> <old>" changes it);
// quoted texts ('...', "...") and comments ("--" to the end of the line,
// "/* */") never end one. "COMMIT [WORK]" commits and starts the
// transaction again, "ROLLBACK [WORK]" rolls it back and starts it again;
// "SET AUTODDL", "SET NAMES", "SET SQL DIALECT" and "SET ECHO" are ignored.
// A failed statement rolls the transaction back and raises EFbScriptError.
class TFbScript {
public:
  explicit TFbScript(TFbTransaction& t) : FTransaction(t) {}
  void SetScript(std::string text) { FText = std::move(text); }
  const std::string& Script() const { return FText; }
  // Runs every statement; the transaction is left active (not committed).
  void ExecuteScript();

  // The statements of a text; an unterminated last statement counts, a
  // quote or comment left open raises EFbError.
  static std::vector<TFbScriptStatement> Split(const std::string& text);

private:
  TFbTransaction& FTransaction;
  std::string FText;
};

// Waits for the database events of a list of names on one attachment.
//
// Registering queues the names with the server (one request for them all);
// the server calls back on a thread of the client library, which only hands
// the new counts to the listener's own thread. That thread compares them
// with the counts of the previous request, queues the request again (so no
// event is lost between two callbacks) and calls the handler once for every
// name whose count rose, with the number of posts since the last call. The
// first callback after registering only tells the counts at that moment and
// calls nothing. Events are delivered when the posting transaction commits.
//
// The handler runs on the listener's thread: it must hand its work on (it
// must not wait for the thread that unregisters, nor unregister itself).
// With AutoRegister the listener registers whenever its database attaches
// and is cancelled before it detaches. Unregister (and the destructor)
// cancels the request and returns once the handler runs no more. A
// listener must not outlive its database; a database freed first cancels
// it.
class TFbEventListener {
public:
  using THandler = std::function<void(const std::string& name, uint32_t count)>;

  // Names: 1 to 255 bytes each, at most 255 of them (EFbError otherwise).
  TFbEventListener(TFbDatabase& db, std::vector<std::string> names, THandler handler);
  ~TFbEventListener();
  TFbEventListener(const TFbEventListener&) = delete;
  TFbEventListener& operator=(const TFbEventListener&) = delete;

  const std::vector<std::string>& Names() const { return FNames; }
  // Registers at once when the database is connected. A registration that
  // fails here or on an attach leaves the listener unregistered and the
  // attachment working (a server whose event port cannot be reached).
  void SetAutoRegister(bool on);
  bool AutoRegister() const { return FAutoRegister; }

  // Queues the request (EFbError when the database is not connected) and
  // waits for the server's first answer (the starting counts), so that a
  // post committed after it returns is heard; nothing when already
  // registered.
  void Register();
  void Unregister();
  bool Registered() const;

  // The event parameter block of names with their counts, and the rise of
  // each count from a block `before` to a block `after` of the same names
  // (0 where it did not rise; EFbError when the blocks do not match).
  static std::vector<unsigned char> EventBlock(const std::vector<std::string>& names,
                                               const std::vector<uint32_t>& counts = {});
  static std::vector<uint32_t> CountRises(const std::vector<unsigned char>& before,
                                          const std::vector<unsigned char>& after);

  struct TState; // shared with the client library's callback

private:
  friend class TFbDatabase;
  void DatabaseAttached();
  void DatabaseGone();

  TFbDatabase* FDatabase;
  std::vector<std::string> FNames;
  THandler FHandler;
  bool FAutoRegister = false;
  std::shared_ptr<TState> FState;
};

} // namespace orv
