// The suite's thin layer over the Firebird 3 client (its object interface:
// master, provider, attachment, transaction, statement, result set). Every
// value a statement uses is a bound parameter ("?" in the text); nothing
// here formats a value into statement text.
//
// Connection forms:
//   server ""            a local base opened by the embedded engine (plain
//                        path, providers "Engine12", user "SYSDBA" without a
//                        password unless one is given); one process at a time
//   server "host/port"   the remote form "host/port:path" through the server
#pragma once

#include <cstdint>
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

// A database error: the first Firebird code of the status and the server's
// text (its lines joined by line breaks).
class EFbError : public Exception {
public:
  EFbError(const std::string& msg, int64_t code = 0) : Exception(msg), FCode(code) {}
  int64_t Code() const { return FCode; }

private:
  int64_t FCode;
};

// A statement of a script failed: its number (1-based, in the order the
// script runs them), its text and the server's error.
class EFbScriptError : public EFbError {
public:
  EFbScriptError(const std::string& msg, int64_t code, int32_t statementNo, std::string statement)
      : EFbError(msg, code), FStatementNo(statementNo), FStatement(std::move(statement)) {}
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
  void Register(TFbTransaction* t);
  void Unregister(TFbTransaction* t);
  void RollbackAll();

  TFbConnectParams FParams;
  Firebird::IAttachment* FAttachment = nullptr;
  std::vector<TFbTransaction*> FTransactions;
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
    std::string Name;
  };
  int32_t CheckedIndex(const std::string& name) const;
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

// The event listener and the service manager are filled by the record-lock
// and backup work; declared here so that their users can already name them.
class TFbEventListener;
class TFbService;

} // namespace orv
