/*
 * Wraps the Firebird client interface in a database, its transactions, prepared queries, event
 * listeners and a script runner. Calls to the library run through Call, which turns a failed
 * status into EFbError. The database keeps plain pointers to its transactions and listeners, so
 * that a detach can stop the listeners, roll back what is open and then let go of the attachment.
 * A query copies values between TFbValue and message buffers laid out by the statement's metadata.
 * Events arrive on a library thread and are passed to a worker thread, which calls the handler.
 * Scripts are split first and then run statement by statement.
 */
#include "platform/firebird/FbDatabase.h"

#include "platform/firebird/FbCall.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

namespace orv {

using namespace Firebird;

using namespace fbcall;

namespace {

// Save point names are joined into the SQL text, where no parameter can stand, so they are held to
// plain names: SP_1 passes, while 1SP, "A B" and the empty name are refused.
bool IsIdentifier(const std::string& s) {
  if (s.empty() || s.size() > 63) return false;
  if (!std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; });
}

// Indexed by the number of decimal places. 18 is the last index because the next power, 10^19,
// exceeds the int64_t limit of about 9.22 × 10^18.
const int64_t Pow10[] = {1,
                         10,
                         100,
                         1000,
                         10000,
                         100000,
                         1000000,
                         10000000,
                         100000000,
                         1000000000,
                         10000000000LL,
                         100000000000LL,
                         1000000000000LL,
                         10000000000000LL,
                         100000000000000LL,
                         1000000000000000LL,
                         10000000000000000LL,
                         100000000000000000LL,
                         1000000000000000000LL};

std::string TypeName(const TFbValue& v) {
  // The numbers are positions of the alternatives in TFbValue; reordering the variant changes
  // which text belongs to which value.
  switch (v.index()) {
  case 1: return "integer";
  case 2: return "double";
  case 3: return "text";
  case 4: return "Boolean";
  default: return "NULL";
  }
}

// The types the layer fills and reads itself; any other is exchanged as
// text (the server converts).
bool IsNative(unsigned type) {
  switch (type) {
  case SQL_SHORT:
  case SQL_LONG:
  case SQL_INT64:
  case SQL_FLOAT:
  case SQL_DOUBLE:
  case SQL_D_FLOAT:
  case SQL_TEXT:
  case SQL_VARYING:
  case SQL_BOOLEAN:
  case SQL_NULL: return true;
  default: return false;
  }
}

// In bytes: a slot coerced to UTF8 holds 8000 characters of four bytes.
constexpr unsigned TextLength = 32000;

// The metadata with every type that is not native replaced by text.
IMessageMetadata* Coerced(ThrowStatusWrapper& st, IMessageMetadata* meta, bool output) {
  const unsigned n = meta->getCount(&st);
  bool needed = false;
  for (unsigned i = 0; i < n; ++i) {
    // The low bit of a Firebird type code says that the value may be null; it is masked off before
    // comparing with the SQL_ constants.
    const unsigned t = meta->getType(&st, i) & ~1u;
    // A blob stays a blob in the output, where ReadSlot opens it by its id. A blob parameter is
    // exchanged as text instead, so SetParam needs no case for it.
    if (!IsNative(t) && !(output && t == SQL_BLOB)) needed = true;
  }
  if (!needed) {
    // The caller releases the original metadata right after this call and the result later, so
    // returning the same object takes a second reference.
    meta->addRef();
    return meta;
  }
  IMetadataBuilder* b = meta->getBuilder(&st);
  for (unsigned i = 0; i < n; ++i) {
    const unsigned t = meta->getType(&st, i) & ~1u;
    if (!IsNative(t) && !(output && t == SQL_BLOB)) {
      // The added 1 is the null bit, so a coerced column or parameter can still be null.
      b->setType(&st, i, SQL_VARYING + 1);
      b->setLength(&st, i, TextLength);
      b->setCharSet(&st, i, 4); // UTF8
      b->setScale(&st, i, 0);
    }
  }
  IMessageMetadata* result = b->getMetadata(&st);
  b->release();
  return result;
}

} // namespace

// ---------------------------------------------------------------------------
// TFbDatabase

TFbDatabase::TFbDatabase() = default;

TFbDatabase::~TFbDatabase() {
  // The listeners go first, while the attachment still exists: DatabaseGone unregisters each one
  // and clears its pointer to this object, so a listener may outlive the database. The loop runs
  // over a copy of the list.
  for (TFbEventListener* l : std::vector<TFbEventListener*>(FListeners))
    l->DatabaseGone();
  try {
    Detach();
  } catch (...) {
    // Detach clears FAttachment before it calls the library and releases it itself on failure, so
    // there is something to release here only when an earlier step threw.
    if (FAttachment) FAttachment->release();
    FAttachment = nullptr;
  }
}

// Server "srv" and file "/data/a.fdb" give "srv:/data/a.fdb"; without a server the file name
// stands alone.
std::string TFbDatabase::ConnectString() const {
  if (FParams.Server.empty()) return FParams.FileName;
  return FParams.Server + ":" + FParams.FileName;
}

namespace {
// Empty settings are left out of the block rather than sent as empty strings, so that the client
// library falls back on its own defaults. The tag declares the file name to be UTF-8, in line with
// TUtf8FileNames around the calls that use it.
void FillDpb(TXpb& dpb, ThrowStatusWrapper& st, const TFbConnectParams& p) {
  if (!p.User.empty()) dpb->insertString(&st, isc_dpb_user_name, p.User.c_str());
  if (!p.Password.empty()) dpb->insertString(&st, isc_dpb_password, p.Password.c_str());
  if (!p.Role.empty()) dpb->insertString(&st, isc_dpb_sql_role_name, p.Role.c_str());
  if (!p.CharSet.empty()) dpb->insertString(&st, isc_dpb_lc_ctype, p.CharSet.c_str());
  dpb->insertTag(&st, isc_dpb_utf8_filename);
  // The choice of providers goes along only when the file is opened without a server name.
  if (p.Server.empty()) {
    const std::string config = "Providers = " + p.Providers;
    dpb->insertString(&st, isc_dpb_config, config.c_str());
  }
}
} // namespace

// Unlike Attach, this refuses to run on an open connection. FAttachment is assigned after Call has
// returned, so a failed creation leaves the object disconnected.
void TFbDatabase::CreateDatabase(int32_t pageSize, const std::string& defaultCharSet) {
  if (FAttachment) throw EFbError("The database is already connected");
  const std::string name = ConnectString();
  FAttachment = Call([&](ThrowStatusWrapper& st) {
    TXpb dpb(st, IXpbBuilder::DPB);
    FillDpb(dpb, st, FParams);
    dpb->insertInt(&st, isc_dpb_page_size, pageSize);
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    if (!defaultCharSet.empty()) dpb->insertString(&st, isc_dpb_set_db_charset, defaultCharSet.c_str());
    IProvider* provider = Master()->getDispatcher();
    IAttachment* a = nullptr;
    try {
      TUtf8FileNames utf8;
      a = provider->createDatabase(&st, name.c_str(), dpb.Length(), dpb.Buffer());
    } catch (...) {
      // getDispatcher hands out a reference that has to be given back on the failing path as well
      // as on the good one.
      provider->release();
      throw;
    }
    provider->release();
    return a;
  });
  for (TFbEventListener* l : std::vector<TFbEventListener*>(FListeners))
    l->DatabaseAttached();
}

// Does nothing when already connected, and then the listeners are not told again. They are told
// after FAttachment is set, because Register reads the handle.
void TFbDatabase::Attach() {
  if (FAttachment) return;
  const std::string name = ConnectString();
  FAttachment = Call([&](ThrowStatusWrapper& st) {
    TXpb dpb(st, IXpbBuilder::DPB);
    FillDpb(dpb, st, FParams);
    IProvider* provider = Master()->getDispatcher();
    IAttachment* a = nullptr;
    try {
      TUtf8FileNames utf8;
      a = provider->attachDatabase(&st, name.c_str(), dpb.Length(), dpb.Buffer());
    } catch (...) {
      provider->release();
      throw;
    }
    provider->release();
    return a;
  });
  for (TFbEventListener* l : std::vector<TFbEventListener*>(FListeners))
    l->DatabaseAttached();
}

// Has to come before the attachment is detached or dropped: a listener's worker queues its next
// request on that attachment, and Unregister waits until the worker has ended.
void TFbDatabase::CancelListeners() {
  for (TFbEventListener* l : std::vector<TFbEventListener*>(FListeners))
    l->Unregister();
}

// Transactions that cannot be rolled back, for example after a lost connection, are forgotten so
// that the others still get their turn. The TFbTransaction objects stay registered and can be
// started again after a new Attach.
void TFbDatabase::RollbackAll() {
  for (TFbTransaction* t : std::vector<TFbTransaction*>(FTransactions)) {
    try {
      if (t->Active()) t->Rollback();
    } catch (const EFbError&) {
      t->Forget();
    }
  }
}

void TFbDatabase::Detach() {
  if (!FAttachment) return;
  CancelListeners();
  RollbackAll();
  IAttachment* a = FAttachment;
  // Cleared before the call, so that queries destroyed later see no handle and release their
  // statement instead of freeing it on the server. A successful detach gives up the interface
  // itself; the release below is for the failing case.
  FAttachment = nullptr;
  try {
    Call([&](ThrowStatusWrapper& st) { a->detach(&st); });
  } catch (...) {
    a->release();
    throw;
  }
}

// Connects first if need be, since a database is dropped through its own attachment. When the drop
// fails, FAttachment stays set and the connection remains usable, but the listeners are already
// unregistered and the transactions rolled back.
void TFbDatabase::Drop() {
  if (!FAttachment) Attach();
  CancelListeners();
  RollbackAll();
  IAttachment* a = FAttachment;
  Call([&](ThrowStatusWrapper& st) { a->dropDatabase(&st); });
  FAttachment = nullptr;
}

void TFbDatabase::Register(TFbTransaction* t) {
  FTransactions.push_back(t);
}

void TFbDatabase::Unregister(TFbTransaction* t) {
  FTransactions.erase(std::remove(FTransactions.begin(), FTransactions.end(), t), FTransactions.end());
}

// ---------------------------------------------------------------------------
// TFbTransaction

TFbTransaction::TFbTransaction(TFbDatabase& db, TFbTransactionKind kind) : FDatabase(db), FKind(kind) {
  // The database holds this plain pointer until the destructor takes it out through FDatabase, so
  // the database has to outlive its transactions.
  FDatabase.Register(this);
}

// Work not committed by now is rolled back; an error is swallowed, as a destructor must not throw.
TFbTransaction::~TFbTransaction() {
  try {
    if (Active()) Rollback();
  } catch (...) {
    Forget();
  }
  FDatabase.Unregister(this);
}

// Gives up the handle without a commit or rollback on the server. It is the way out when a
// rollback failed and the object must count as inactive.
void TFbTransaction::Forget() {
  if (FTransaction) FTransaction->release();
  FTransaction = nullptr;
}

// A running transaction is left as it is. Both kinds read committed data by record versions. A
// reading one does not wait for locks; a writing one waits up to FLockTimeout seconds for
// another's lock, or fails at once when the timeout is 0.
void TFbTransaction::Start() {
  if (FTransaction) return;
  if (!FDatabase.Handle()) throw EFbError("The database is not connected");
  FTransaction = Call([&](ThrowStatusWrapper& st) {
    TXpb tpb(st, IXpbBuilder::TPB);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    if (FKind == TFbTransactionKind::Read) {
      tpb->insertTag(&st, isc_tpb_read);
      tpb->insertTag(&st, isc_tpb_nowait);
    } else {
      tpb->insertTag(&st, isc_tpb_write);
      if (FLockTimeout > 0) {
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, FLockTimeout);
      } else {
        tpb->insertTag(&st, isc_tpb_nowait);
      }
    }
    return FDatabase.Handle()->startTransaction(&st, tpb.Length(), tpb.Buffer());
  });
}

// When the commit fails, FTransaction is kept, so the caller can still roll back or try again.
// After a success the library has given up the interface, and the pointer is just cleared.
void TFbTransaction::Commit() {
  if (!FTransaction) throw EFbError("The transaction is not active");
  Call([&](ThrowStatusWrapper& st) { FTransaction->commit(&st); });
  FTransaction = nullptr;
}

// Commits the work but keeps the same transaction going, so the handle stays valid for the queries
// that use it.
void TFbTransaction::CommitRetaining() {
  if (!FTransaction) throw EFbError("The transaction is not active");
  Call([&](ThrowStatusWrapper& st) { FTransaction->commitRetaining(&st); });
}

// May be called without an active transaction. Unlike a failed Commit, a failed rollback leaves
// the object inactive, and the error is still passed on.
void TFbTransaction::Rollback() {
  if (!FTransaction) return;
  try {
    Call([&](ThrowStatusWrapper& st) { FTransaction->rollback(&st); });
  } catch (...) {
    Forget();
    throw;
  }
  FTransaction = nullptr;
}

// Starts the transaction if none is active, since ExecuteImmediate does so; the two methods below
// share this and the name check.
void TFbTransaction::SetSavePoint(const std::string& name) {
  if (!IsIdentifier(name)) throw EFbError("Invalid save point name: " + name);
  ExecuteImmediate("SAVEPOINT " + name);
}

void TFbTransaction::ReleaseSavePoint(const std::string& name) {
  if (!IsIdentifier(name)) throw EFbError("Invalid save point name: " + name);
  ExecuteImmediate("RELEASE SAVEPOINT " + name);
}

void TFbTransaction::RollbackToSavePoint(const std::string& name) {
  if (!IsIdentifier(name)) throw EFbError("Invalid save point name: " + name);
  ExecuteImmediate("ROLLBACK TO SAVEPOINT " + name);
}

// Without parameters the text goes straight to the attachment and any result is ignored. With
// parameters a temporary TFbQuery prepares it, converts the values and runs it.
void TFbTransaction::ExecuteImmediate(const std::string& sql, const std::vector<TFbValue>& params) {
  if (!FTransaction) Start();
  if (params.empty()) {
    Call([&](ThrowStatusWrapper& st) {
      // The length 0 tells the library that the text ends at its zero byte; 3 is the SQL dialect,
      // the same one CreateDatabase sets.
      FDatabase.Handle()->execute(&st, FTransaction, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
    });
    return;
  }
  TFbQuery q(*this, sql);
  q.Execute(params);
}

// ---------------------------------------------------------------------------
// TFbQuery

namespace {
std::vector<unsigned char> MessageBuffer(ThrowStatusWrapper& st, IMessageMetadata* meta) {
  return std::vector<unsigned char>(meta ? meta->getMessageLength(&st) : 0);
}
} // namespace

TFbQuery::TFbQuery(TFbTransaction& t, const std::string& sql) : FTransaction(t), FSql(sql) {
  // Preparing needs a running transaction, so constructing a query may start one.
  if (!t.Active()) t.Start();
  Call([&](ThrowStatusWrapper& st) {
    FStatement =
        t.Database().Handle()->prepare(&st, t.Handle(), 0, sql.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    FType = FStatement->getType(&st);
    IMessageMetadata* in = FStatement->getInputMetadata(&st);
    // Offsets and lengths are read from the coerced metadata further down, not from the original:
    // replacing one type by text moves the slots behind it, and the buffers must match what
    // Execute passes on.
    FInMeta = Coerced(st, in, false);
    in->release();
    IMessageMetadata* out = FStatement->getOutputMetadata(&st);
    FOutMeta = Coerced(st, out, true);
    out->release();
    auto slots = [&](IMessageMetadata* m, std::vector<TSlot>& list) {
      const unsigned n = m->getCount(&st);
      for (unsigned i = 0; i < n; ++i) {
        TSlot s;
        s.Type = m->getType(&st, i) & ~1u;
        s.Length = m->getLength(&st, i);
        s.Offset = m->getOffset(&st, i);
        s.NullOffset = m->getNullOffset(&st, i);
        s.Scale = m->getScale(&st, i);
        s.CharSet = m->getCharSet(&st, i);
        const char* alias = m->getAlias(&st, i);
        // An expression or a renamed column is known by its alias; without one the field's own
        // name is used.
        s.Name = alias && *alias ? alias : m->getField(&st, i);
        list.push_back(std::move(s));
      }
    };
    slots(FInMeta, FInSlots);
    slots(FOutMeta, FOutSlots);
    FInBuffer = MessageBuffer(st, FInMeta);
    FOutBuffer = MessageBuffer(st, FOutMeta);
  });
  // The buffer was filled with zeros, and a zero null flag means "has a value". Parameters that
  // are never set must go out as null instead.
  ClearParams();
}

TFbQuery::~TFbQuery() {
  // The cursor is closed before its statement is freed. Errors are dropped throughout, and the
  // metadata is released in any case.
  try {
    Close();
  } catch (...) {
  }
  if (FStatement) {
    try {
      IStatement* s = FStatement;
      FStatement = nullptr;
      // Once the database is detached, the server can no longer be asked to free the statement;
      // only the client's object is given back.
      if (FTransaction.Database().Handle()) {
        Call([&](ThrowStatusWrapper& st) { s->free(&st); });
      } else {
        s->release();
      }
    } catch (...) {
    }
  }
  if (FInMeta) FInMeta->release();
  if (FOutMeta) FOutMeta->release();
}

int32_t TFbQuery::ParamCount() const {
  return static_cast<int32_t>(FInSlots.size());
}

// Sets the null flags alone and leaves the old value bytes in the buffer, where they count for
// nothing until SetParam clears a flag.
void TFbQuery::ClearParams() {
  for (const TSlot& s : FInSlots)
    *reinterpret_cast<int16_t*>(&FInBuffer[s.NullOffset]) = -1;
}

// The number of values must match exactly. They are set in order, so if one is refused, those
// before it are already in the buffer.
void TFbQuery::SetParams(const std::vector<TFbValue>& values) {
  if (values.size() != FInSlots.size())
    throw EFbError(Format("The statement has %d parameters, %d given", ParamCount(), static_cast<int>(values.size())));
  for (size_t i = 0; i < values.size(); ++i)
    SetParam(static_cast<int32_t>(i), values[i]);
}

namespace {
// An integer or a double as the scaled integer of a NUMERIC slot.
int64_t Scaled(const TFbValue& v, int32_t scale) {
  // A scale of -2 means two decimal places: the integer 12 becomes 1200, the double 12.34 becomes
  // 1234 and the text "12.5" becomes 1250.
  const int32_t digits = -scale;
  if (digits < 0 || digits > 18) throw EFbError("Unsupported numeric scale");
  if (const int64_t* i = std::get_if<int64_t>(&v)) {
    // The range is tested in floating point before the integers are multiplied, because a signed
    // overflow is undefined. With two decimal places, 10^17 would become 10^19 and is refused.
    const long double r = static_cast<long double>(*i) * Pow10[digits];
    if (r > static_cast<long double>(std::numeric_limits<int64_t>::max()) ||
        r < static_cast<long double>(std::numeric_limits<int64_t>::min()))
      throw EFbError("Arithmetic overflow of a parameter");
    return *i * Pow10[digits];
  }
  double d = 0;
  if (const double* p = std::get_if<double>(&v))
    d = *p;
  else if (const bool* b = std::get_if<bool>(&v))
    d = *b ? 1 : 0;
  else if (const std::string* s = std::get_if<std::string>(&v)) {
    char* end = nullptr;
    d = std::strtod(s->c_str(), &end);
    // The whole text must be a number: "12x" and the empty text are refused rather than read as 12
    // and 0.
    if (s->empty() || *end != '\0') throw EFbError("Not a number: \"" + *s + "\"");
  }
  const long double r = std::llround(static_cast<long double>(d) * Pow10[digits]);
  // llround has no defined result for values out of range, so r counts only when this test passes.
  // The bound lies slightly below the int64_t limit.
  if (!std::isfinite(d) || std::fabs(static_cast<long double>(d) * Pow10[digits]) > 9.2e18L)
    throw EFbError("Arithmetic overflow of a parameter");
  return static_cast<int64_t>(r);
}

// Null gives 0, so a caller who must tell a null column from a zero asks IsNull first. Text has to
// be a number as a whole, as in Scaled.
double AsDoubleValue(const TFbValue& v) {
  if (const double* p = std::get_if<double>(&v)) return *p;
  if (const int64_t* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const std::string* s = std::get_if<std::string>(&v)) {
    char* end = nullptr;
    const double d = std::strtod(s->c_str(), &end);
    if (s->empty() || *end != '\0') throw EFbError("Not a number: \"" + *s + "\"");
    return d;
  }
  return 0;
}

std::string AsText(const TFbValue& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  if (const int64_t* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (const double* d = std::get_if<double>(&v)) {
    char buf[64];
    // 17 significant digits are enough to get the same double back from the text, at the price of
    // results such as 0.10000000000000001 for 0.1.
    std::snprintf(buf, sizeof(buf), "%.17g", *d);
    return buf;
  }
  if (const bool* b = std::get_if<bool>(&v)) return *b ? "TRUE" : "FALSE";
  return {};
}
} // namespace

// Converts the value to the type the server expects in this slot. The null flag is cleared at the
// very end and range errors are thrown before anything is copied, so a refused value leaves the
// slot as it was.
void TFbQuery::SetParam(int32_t index, const TFbValue& value) {
  if (index < 0 || index >= ParamCount()) throw EFbError(Format("Parameter index out of range (%d)", index));
  const TSlot& s = FInSlots[index];
  unsigned char* p = &FInBuffer[s.Offset];
  int16_t& null = *reinterpret_cast<int16_t*>(&FInBuffer[s.NullOffset]);
  if (std::holds_alternative<std::monostate>(value)) {
    null = -1;
    return;
  }
  switch (s.Type) {
  case SQL_SHORT: {
    const int64_t v = Scaled(value, s.Scale);
    // The limit applies to the scaled number: with two decimal places, 327.67 is the largest value
    // that fits, and 400 would be 40000 and is refused.
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
      throw EFbError("Arithmetic overflow of a parameter");
    const int16_t x = static_cast<int16_t>(v);
    std::memcpy(p, &x, sizeof(x));
    break;
  }
  case SQL_LONG: {
    const int64_t v = Scaled(value, s.Scale);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      throw EFbError("Arithmetic overflow of a parameter");
    const int32_t x = static_cast<int32_t>(v);
    std::memcpy(p, &x, sizeof(x));
    break;
  }
  case SQL_INT64: {
    const int64_t x = Scaled(value, s.Scale);
    std::memcpy(p, &x, sizeof(x));
    break;
  }
  case SQL_FLOAT: {
    const float x = static_cast<float>(AsDoubleValue(value));
    std::memcpy(p, &x, sizeof(x));
    break;
  }
  case SQL_DOUBLE:
  case SQL_D_FLOAT: {
    const double x = AsDoubleValue(value);
    std::memcpy(p, &x, sizeof(x));
    break;
  }
  // Takes a Boolean or an integer, where nonzero is true. Text and doubles are refused; "TRUE" is
  // not interpreted.
  case SQL_BOOLEAN: {
    bool b = false;
    if (const bool* pb = std::get_if<bool>(&value))
      b = *pb;
    else if (const int64_t* pi = std::get_if<int64_t>(&value))
      b = *pi != 0;
    else
      throw EFbError("A " + TypeName(value) + " value for a Boolean parameter");
    *p = b ? 1 : 0;
    break;
  }
  case SQL_TEXT:
  case SQL_VARYING: {
    std::string converted;
    const std::string* ps = std::get_if<std::string>(&value);
    if (!ps) {
      converted = AsText(value);
      ps = &converted;
    }
    const std::string& text = *ps;
    // Both lengths are in bytes here; TooLong converts them to characters for the message where
    // the character set needs it.
    if (text.size() > s.Length) throw TooLong(index, text);
    // A VARYING slot starts with a two-byte length followed by the text. A TEXT slot has no
    // length, so the rest of it is filled with spaces.
    if (s.Type == SQL_VARYING) {
      const uint16_t n = static_cast<uint16_t>(text.size());
      std::memcpy(p, &n, sizeof(n));
      std::memcpy(p + 2, text.data(), text.size());
    } else {
      std::memset(p, ' ', s.Length);
      std::memcpy(p, text.data(), text.size());
    }
    break;
  }
  // This type carries no data, just the null flag: it is the parameter of "? IS NULL".
  case SQL_NULL: break;
  default: throw EFbError("Unsupported parameter type");
  }
  null = 0;
}

namespace {
// Counts characters by leaving out the continuation bytes, those of the form 10xxxxxx: "é" has two
// bytes and counts as one.
size_t Utf8Length(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

std::string Upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The statement text with quoted texts and comments blanked (same length).
std::string Blanked(const std::string& sql) {
  // Keeping the length lets positions found in the blanked text be used in the original. Question
  // marks, commas and brackets inside texts no longer disturb the search.
  std::string out = sql;
  for (size_t i = 0; i < out.size(); ++i) {
    // The quotes themselves stay. A doubled quote needs no case of its own: 'it''s' is taken as
    // two texts side by side, and their contents are blanked alike.
    if (out[i] == '\'' || out[i] == '"') {
      const char q = out[i];
      size_t e = i + 1;
      while (e < out.size() && out[e] != q)
        ++e;
      for (size_t k = i + 1; k < e && k < out.size(); ++k)
        out[k] = ' ';
      i = e;
    } else if (out.compare(i, 2, "--") == 0) {
      while (i < out.size() && out[i] != '\n')
        out[i++] = ' ';
    } else if (out.compare(i, 2, "/*") == 0) {
      const size_t e = out.find("*/", i + 2);
      const size_t end = e == std::string::npos ? out.size() : e + 2;
      for (; i < end; ++i)
        out[i] = ' ';
    }
  }
  return out;
}

// The items of a parenthesised, comma-separated list starting at open
// (the position of "("), as [begin, end) ranges of the text.
std::vector<std::pair<size_t, size_t>> ListItems(const std::string& t, size_t open) {
  std::vector<std::pair<size_t, size_t>> items;
  // Commas inside nested brackets do not separate items: "(A, F(B, C))" has two, "A" and " F(B,
  // C)". A list that is never closed yields none.
  int depth = 0;
  size_t begin = open + 1;
  for (size_t i = open; i < t.size(); ++i) {
    if (t[i] == '(') {
      ++depth;
    } else if (t[i] == ')') {
      if (--depth == 0) {
        items.emplace_back(begin, i);
        return items;
      }
    } else if (t[i] == ',' && depth == 1) {
      items.emplace_back(begin, i);
      begin = i + 1;
    }
  }
  return {};
}

std::string Trimmed(const std::string& t, size_t b, size_t e) {
  while (b < e && std::isspace(static_cast<unsigned char>(t[b])))
    ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(t[e - 1])))
    --e;
  return t.substr(b, e - b);
}
} // namespace

// Finds the column a parameter is meant for by looking at the statement's text, so that an error
// can name it. For "UPDATE T SET A = ?, B = ?" index 1 leads to the second question mark and back
// over "=" to B. The result is upper case, and empty when neither of the two known forms fits.
std::string FbParamColumn(const std::string& sql, int32_t index) {
  const std::string t = Blanked(sql);
  // The position of the parameter's "?".
  size_t at = std::string::npos;
  int32_t n = -1;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == '?' && ++n == index) {
      at = i;
      break;
    }
  if (at == std::string::npos) return {};
  // "column = ?" (UPDATE ... SET, and comparisons), also with the value or
  // the column inside calls: "UPPER(NAME) = UPPER(CAST(? AS VARCHAR(250)))".
  auto skipSpaces = [&t](size_t& b) {
    while (b > 0 && std::isspace(static_cast<unsigned char>(t[b - 1])))
      --b;
  };
  size_t b = at;
  skipSpaces(b);
  // Steps back over each opening bracket and the function name before it. In "VALUES (?" this
  // passes over VALUES too, finds no "=" and leaves the case to the INSERT form below.
  while (b > 0 && t[b - 1] == '(') {
    --b;
    skipSpaces(b);
    while (b > 0 && IsWordChar(t[b - 1]))
      --b;
    skipSpaces(b);
  }
  // The "=" of "<=", ">=" and "!=" does not count, so "A >= ?" names no column.
  if (b > 0 && t[b - 1] == '=' && (b < 2 || (t[b - 2] != '<' && t[b - 2] != '>' && t[b - 2] != '!'))) {
    size_t e = b - 1;
    skipSpaces(e);
    // For "UPPER(NAME) = ?" the closing bracket is skipped, so the word found is NAME and not the
    // call.
    while (e > 0 && t[e - 1] == ')') {
      --e;
      skipSpaces(e);
    }
    size_t w = e;
    while (w > 0 && IsWordChar(t[w - 1]))
      --w;
    // A word that begins with a digit is a number, as in "F(A, 2) = ?", and no column.
    if (w < e && !std::isdigit(static_cast<unsigned char>(t[w]))) return Upper(t.substr(w, e - w));
  }
  // INSERT INTO table (columns) VALUES (values): the column in the place of
  // the value holding the parameter.
  const std::string u = Upper(t);
  const size_t values = u.find("VALUES");
  const size_t insert = u.find("INSERT");
  if (insert == std::string::npos || values == std::string::npos || at < values) return {};
  const size_t columnsOpen = u.find('(', insert);
  const size_t valuesOpen = u.find('(', values);
  // The first bracket after INSERT must come before VALUES; otherwise the statement has no column
  // list and the position says nothing about the name.
  if (columnsOpen == std::string::npos || columnsOpen > values || valuesOpen == std::string::npos) return {};
  const auto columns = ListItems(t, columnsOpen);
  const auto items = ListItems(t, valuesOpen);
  // Columns and values are paired by position, which needs lists of equal length. In "INSERT INTO
  // T (A, B) VALUES (?, UPPER(?))" the second parameter lies in the second item, so the answer is
  // B.
  if (columns.size() != items.size()) return {};
  for (size_t k = 0; k < items.size(); ++k)
    if (at >= items[k].first && at < items[k].second) return Upper(Trimmed(t, columns[k].first, columns[k].second));
  return {};
}

EFbError TFbQuery::TooLong(int32_t index, const std::string& text) const {
  const TSlot& s = FInSlots[index];
  // Characters for the texts of a character set of several bytes (UTF8:
  // 4), bytes otherwise.
  const bool utf8 = (s.CharSet & 0xFF) == 4;
  // The slot's length is in bytes: a VARCHAR(10) in UTF8 has 40 and is reported with a limit of
  // 10.
  const int64_t limit = utf8 ? s.Length / 4 : s.Length;
  const int64_t actual = static_cast<int64_t>(utf8 ? Utf8Length(text) : text.size());
  // Built like the engine's own truncation error, the limit and the actual length following
  // isc_trunc_limits, so that callers can treat both alike.
  std::vector<TFbStatusArg> status = {{TFbStatusArg::Code, isc_arith_except, {}},
                                      {TFbStatusArg::Code, isc_string_truncation, {}},
                                      {TFbStatusArg::Code, isc_trunc_limits, {}},
                                      {TFbStatusArg::Number, limit, {}},
                                      {TFbStatusArg::Number, actual, {}}};
  EFbError e(Format("String truncation: the value is longer than its parameter (expected length %lld, actual %lld)",
                    static_cast<long long>(limit), static_cast<long long>(actual)),
             isc_arith_except, std::move(status));
  e.SetField(FbParamColumn(FSql, index));
  return e;
}

bool TFbQuery::IsSelect() const {
  return FType == isc_info_sql_stmt_select || FType == isc_info_sql_stmt_select_for_upd;
}

// Closes the previous cursor and starts the transaction if need be. A select opens a cursor and
// has no row until Next is called. Other statements run at once, and if they return columns, as
// with RETURNING, their row can be read immediately without Next.
void TFbQuery::Execute() {
  Close();
  if (!FTransaction.Active()) FTransaction.Start();
  ITransaction* tra = FTransaction.Handle();
  try {
    Call([&](ThrowStatusWrapper& st) {
      if (IsSelect()) {
        FCursor = FStatement->openCursor(&st, tra, FInMeta, FInBuffer.data(), FOutMeta, 0);
      } else {
        FStatement->execute(&st, tra, FInMeta, FInBuffer.data(), FOutMeta, FOutBuffer.data());
        FHasRow = !FOutSlots.empty();
      }
    });
  } catch (EFbError& e) {
    // A text the engine found too long for where it goes: the parameter
    // longer than the limit names the column.
    const auto& v = e.Status();
    // Looks for the truncation item; the number right after it is the length the engine allowed.
    // The loop ends once a column has been named.
    for (size_t i = 0; i + 1 < v.size() && e.Field().empty(); ++i) {
      if (v[i].Kind != TFbStatusArg::Code || v[i].Value != isc_trunc_limits) continue;
      if (v[i + 1].Kind != TFbStatusArg::Number) break;
      const int64_t limit = v[i + 1].Value;
      for (size_t k = 0; k < FInSlots.size(); ++k) {
        const TSlot& slot = FInSlots[k];
        if (slot.Type != SQL_TEXT && slot.Type != SQL_VARYING) continue;
        // A null parameter may still have old bytes in its slot, which must not be measured.
        if (*reinterpret_cast<const int16_t*>(&FInBuffer[slot.NullOffset]) != 0) continue;
        const unsigned char* p = &FInBuffer[slot.Offset];
        std::string text;
        if (slot.Type == SQL_VARYING) {
          uint16_t n = 0;
          std::memcpy(&n, p, sizeof(n));
          text.assign(reinterpret_cast<const char*>(p + 2), std::min<size_t>(n, slot.Length));
        } else {
          text.assign(reinterpret_cast<const char*>(p), slot.Length);
          // The spaces are the padding SetParam added, and they would make every short text seem
          // as long as its slot.
          while (!text.empty() && text.back() == ' ')
            text.pop_back();
        }
        // With a limit of 10, a parameter of 12 characters is taken as the cause. If several are
        // longer, the first one is named.
        if (static_cast<int64_t>(Utf8Length(text)) > limit) {
          e.SetField(FbParamColumn(FSql, static_cast<int32_t>(k)));
          break;
        }
      }
    }
    // The exception was caught by reference, so the field set above travels on with it.
    throw;
  }
}

// Without a cursor there is nothing to fetch, so it returns false after a statement that is no
// select. At the end of the data the cursor is closed, and later calls return false as well.
bool TFbQuery::Next() {
  if (!FCursor) return false;
  const int r = Call([&](ThrowStatusWrapper& st) { return FCursor->fetchNext(&st, FOutBuffer.data()); });
  if (r == IStatus::RESULT_OK) {
    FHasRow = true;
    return true;
  }
  Close();
  return false;
}

// Ends the current row and the cursor; without a cursor only the row is dropped. FCursor is
// cleared before the library call, so a failed close is not repeated by the next one or by the
// destructor.
void TFbQuery::Close() {
  FHasRow = false;
  if (!FCursor) return;
  IResultSet* c = FCursor;
  FCursor = nullptr;
  try {
    Call([&](ThrowStatusWrapper& st) { c->close(&st); });
  } catch (...) {
    c->release();
    throw;
  }
}

int64_t TFbQuery::RowsAffected() const {
  return static_cast<int64_t>(Call([&](ThrowStatusWrapper& st) { return FStatement->getAffectedRecords(&st); }));
}

int32_t TFbQuery::FieldCount() const {
  return static_cast<int32_t>(FOutSlots.size());
}

std::string TFbQuery::FieldName(int32_t index) const {
  if (index < 0 || index >= FieldCount()) throw EFbError(Format("Field index out of range (%d)", index));
  return FOutSlots[index].Name;
}

int32_t TFbQuery::FieldIndex(const std::string& name) const {
  // An exact match wins over one that ignores case, since quoted names can differ in case alone.
  // Among equal names the first column is returned, and -1 when there is none.
  for (size_t i = 0; i < FOutSlots.size(); ++i)
    if (FOutSlots[i].Name == name) return static_cast<int32_t>(i);
  for (size_t i = 0; i < FOutSlots.size(); ++i) {
    const std::string& n = FOutSlots[i].Name;
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        }))
      return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TFbQuery::CheckedIndex(const std::string& name) const {
  const int32_t i = FieldIndex(name);
  if (i < 0) throw EFbError("Field \"" + name + "\" not found");
  return i;
}

TFbValue TFbQuery::ReadSlot(const TSlot& s) const {
  if (!FHasRow) throw EFbError("No current row");
  const unsigned char* p = &FOutBuffer[s.Offset];
  // Any nonzero flag means null, and the value bytes are then not looked at.
  if (*reinterpret_cast<const int16_t*>(&FOutBuffer[s.NullOffset])) return std::monostate{};
  auto scaled = [&](int64_t v) -> TFbValue {
    // A whole number stays an integer, while a scaled one becomes a double: 1234 with scale -2 is
    // read as 12.34. The kind of value a caller gets therefore depends on the column's
    // declaration.
    if (s.Scale == 0) return v;
    return static_cast<double>(v) / static_cast<double>(Pow10[std::min(-s.Scale, 18)]);
  };
  switch (s.Type) {
  case SQL_SHORT: {
    int16_t x;
    std::memcpy(&x, p, sizeof(x));
    return scaled(x);
  }
  case SQL_LONG: {
    int32_t x;
    std::memcpy(&x, p, sizeof(x));
    return scaled(x);
  }
  case SQL_INT64: {
    int64_t x;
    std::memcpy(&x, p, sizeof(x));
    return scaled(x);
  }
  case SQL_FLOAT: {
    float x;
    std::memcpy(&x, p, sizeof(x));
    return static_cast<double>(x);
  }
  case SQL_DOUBLE:
  case SQL_D_FLOAT: {
    double x;
    std::memcpy(&x, p, sizeof(x));
    return x;
  }
  case SQL_BOOLEAN: return *p != 0;
  case SQL_VARYING: {
    uint16_t n;
    std::memcpy(&n, p, sizeof(n));
    return std::string(reinterpret_cast<const char*>(p + 2), std::min<uint32_t>(n, s.Length));
  }
  case SQL_TEXT: {
    // A TEXT column arrives padded to its full length. The spaces are cut off, so trailing spaces
    // that belonged to the value are lost as well.
    std::string text(reinterpret_cast<const char*>(p), s.Length);
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
    return text;
  }
  case SQL_BLOB: {
    // A text (or binary) blob, read whole.
    ISC_QUAD id;
    // The row holds just the blob's id. The content is fetched now, through the transaction's
    // current handle, which is why the blob has to be read before that transaction ends.
    std::memcpy(&id, p, sizeof(id));
    return Call([&](ThrowStatusWrapper& st) {
      IBlob* blob = FTransaction.Database().Handle()->openBlob(&st, FTransaction.Handle(), &id, 0, nullptr);
      std::string text;
      char chunk[16384];
      try {
        for (;;) {
          unsigned got = 0;
          const int r = blob->getSegment(&st, sizeof(chunk), chunk, &got);
          // Other results bring data, including the one for a segment that did not fit: a segment
          // of 40000 bytes comes as 16384, 16384 and 7232. An empty segment adds nothing and does
          // not end the loop.
          if (r == IStatus::RESULT_NO_DATA) break;
          text.append(chunk, got);
        }
        blob->close(&st);
      } catch (...) {
        // A successful close gives up the blob interface; after an error it is still ours to
        // release.
        blob->release();
        throw;
      }
      return TFbValue(std::move(text));
    });
  }
  default: throw EFbError("The column \"" + s.Name + "\" has a type this layer does not read");
  }
}

TFbValue TFbQuery::Field(int32_t index) const {
  if (index < 0 || index >= FieldCount()) throw EFbError(Format("Field index out of range (%d)", index));
  return ReadSlot(FOutSlots[index]);
}

TFbValue TFbQuery::Field(const std::string& name) const {
  return ReadSlot(FOutSlots[CheckedIndex(name)]);
}

bool TFbQuery::IsNull(const std::string& name) const {
  return std::holds_alternative<std::monostate>(Field(name));
}

int64_t TFbQuery::AsInteger(const std::string& name) const {
  const TFbValue v = Field(name);
  if (const int64_t* i = std::get_if<int64_t>(&v)) return *i;
  // Rounds to the nearest integer, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (const double* d = std::get_if<double>(&v)) return static_cast<int64_t>(std::llround(*d));
  if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const std::string* s = std::get_if<std::string>(&v)) {
    char* end = nullptr;
    const long long x = std::strtoll(s->c_str(), &end, 10);
    // Text must be an integer as a whole, so "12.5" is refused although the double 12.5 would be
    // rounded. A null column gives 0 further down.
    if (s->empty() || *end != '\0') throw EFbError("Not an integer: \"" + *s + "\"");
    return x;
  }
  return 0;
}

double TFbQuery::AsDouble(const std::string& name) const {
  return AsDoubleValue(Field(name));
}

std::string TFbQuery::AsString(const std::string& name) const {
  return AsText(Field(name));
}

// ---------------------------------------------------------------------------
// TFbEventListener

namespace {
constexpr unsigned char EpbVersion1 = 1;

// One name's entry of an event block: its offset and its count.
struct TEpbEntry {
  std::string Name;
  // Counted from the start of the block, not of the entry, so CountAt can use it directly.
  size_t CountOffset;
};

// After the version byte, each entry is a length byte, the name and a four-byte count. For the
// name "AB" the block is 1, 2, 'A', 'B' and the count at offset 4, and the next entry would begin
// at 8.
std::vector<TEpbEntry> ParseEventBlock(const std::vector<unsigned char>& b) {
  if (b.empty() || b[0] != EpbVersion1) throw EFbError("Not an event parameter block");
  std::vector<TEpbEntry> entries;
  size_t i = 1;
  while (i < b.size()) {
    const size_t n = b[i];
    // Tests that name and count lie inside the block before they are read; a block cut short is
    // refused.
    if (n == 0 || i + 1 + n + 4 > b.size()) throw EFbError("A damaged event parameter block");
    entries.push_back({std::string(reinterpret_cast<const char*>(&b[i + 1]), n), i + 1 + n});
    i += 1 + n + 4;
  }
  return entries;
}

// The lowest byte comes first: 5, 1, 0, 0 is 5 + 256 = 261.
uint32_t CountAt(const std::vector<unsigned char>& b, size_t offset) {
  return static_cast<uint32_t>(b[offset]) | static_cast<uint32_t>(b[offset + 1]) << 8 |
         static_cast<uint32_t>(b[offset + 2]) << 16 | static_cast<uint32_t>(b[offset + 3]) << 24;
}
} // namespace

// The shared state of one registration: the worker thread's inbox filled
// by the callback, the request block and the queued request.
struct TFbEventListener::TState {
  // Guards what the callback, the worker and the owner share. Attachment and Callback are set
  // before the worker starts and do not change while it runs, so it reads them without the lock.
  std::mutex M;
  std::condition_variable Cv;
  std::vector<unsigned char> Request; // the counts the queued request waits beyond
  std::vector<unsigned char> Result;  // the block of the last callback
  bool Pending = false;
  bool Stop = false;
  // True until the worker has taken the first block, which gives the starting counts and is not
  // reported.
  bool First = true;
  IAttachment* Attachment = nullptr;
  // The request now queued; null while the worker is queuing the next one, or after that failed.
  IEvents* Events = nullptr;
  IEventCallback* Callback = nullptr;
  std::thread Worker;
};

namespace {
// Every callback made is published with a release here before it is
// queued, and each call starts with an acquire: the library's thread sees
// a whole object, whatever the library does to hand it over.
std::atomic<uint64_t> CallbacksPublished{0};

// The client library's callback: reference counted by the library and the
// listener; it only hands the block to the worker of a registration that
// still exists.
class TEventCallback final : public IEventCallbackImpl<TEventCallback, ThrowStatusWrapper> {
public:
  explicit TEventCallback(std::weak_ptr<TFbEventListener::TState> state) : FState(std::move(state)) {
    CallbacksPublished.fetch_add(1, std::memory_order_release);
  }
  void addRef() override { FRefs.fetch_add(1, std::memory_order_relaxed); }
  int release() override {
    if (FRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete this;
      return 0;
    }
    return 1;
  }
  void eventCallbackFunction(unsigned length, const unsigned char* events) override;

private:
  // The first reference belongs to Register, which creates the object; Unregister gives it back.
  std::atomic<int> FRefs{1};
  // Weak, so that a call arriving after the registration has ended finds no state and returns, and
  // the callback does not keep the state alive.
  std::weak_ptr<TFbEventListener::TState> FState;
};

void TEventCallback::eventCallbackFunction(unsigned length, const unsigned char* events) {
  (void)CallbacksPublished.load(std::memory_order_acquire);
  const std::shared_ptr<TFbEventListener::TState> s = FState.lock();
  if (!s) return;
  std::lock_guard<std::mutex> g(s->M);
  // After Stop the worker takes no more blocks, so a late one is dropped.
  if (s->Stop) return;
  s->Result.assign(events, events + length);
  s->Pending = true;
  s->Cv.notify_all(); // the worker, and Register waiting for the first one
}

IEvents* QueueRequest(IAttachment* a, IEventCallback* cb, const std::vector<unsigned char>& block) {
  return Call(
      [&](ThrowStatusWrapper& st) { return a->queEvents(&st, cb, static_cast<unsigned>(block.size()), block.data()); });
}

void CancelRequest(IEvents* e) {
  try {
    Call([&](ThrowStatusWrapper& st) { e->cancel(&st); });
  } catch (const EFbError&) {
    e->release(); // the attachment is gone: nothing is queued any more
  }
}

// The worker's loop. A queued request answers once, so each round compares the new counts with the
// old, queues the next request with the new counts and then calls the handler. Counts going from 5
// to 8 are reported as a rise of 3. Holding the state by shared_ptr keeps it alive for as long as
// the thread runs.
void RunListener(std::shared_ptr<TFbEventListener::TState> s, std::vector<std::string> names,
                 TFbEventListener::THandler handler) {
  std::unique_lock<std::mutex> l(s->M);
  for (;;) {
    s->Cv.wait(l, [&] { return s->Stop || s->Pending; });
    if (s->Stop) return;
    s->Pending = false;
    const bool first = std::exchange(s->First, false);
    std::vector<uint32_t> rises;
    try {
      rises = TFbEventListener::CountRises(s->Request, s->Result);
      s->Request = s->Result;
    } catch (const EFbError&) {
      rises.assign(names.size(), 0); // a block not of our names: wait on with the old counts
    }
    IEvents* spent = std::exchange(s->Events, nullptr);
    const std::vector<unsigned char> request = s->Request;
    // The library is called without the lock, because a callback that arrives meanwhile needs the
    // same mutex.
    l.unlock();
    if (spent) spent->release();
    IEvents* next = nullptr;
    try {
      next = QueueRequest(s->Attachment, s->Callback, request);
    } catch (const EFbError&) {
      // The attachment broke: no more events until it is registered again.
    }
    l.lock();
    // Stored even if Stop was set in between: Unregister joins this thread first and then cancels
    // whatever request it finds here.
    s->Events = next;
    // If an event had been posted 7 times before the registration, the first block shows a rise
    // from 0 to 7, which is no news and is not passed on.
    if (first || rises.size() != names.size()) continue;
    for (size_t i = 0; i < names.size(); ++i) {
      if (rises[i] == 0) continue;
      // The handler runs unlocked, so it may take its time while the next block comes in. Stop is
      // looked at again after each call, and the remaining names are then left out.
      l.unlock();
      handler(names[i], rises[i]);
      l.lock();
      if (s->Stop) return;
    }
  }
}
} // namespace

TFbEventListener::TFbEventListener(TFbDatabase& db, std::vector<std::string> names, THandler handler)
    : FDatabase(&db), FNames(std::move(names)), FHandler(std::move(handler)) {
  if (FNames.empty() || FNames.size() > 255) throw EFbError("An event listener needs 1 to 255 event names");
  for (const std::string& n : FNames)
    if (n.empty() || n.size() > 255) throw EFbError("An event name must have 1 to 255 bytes");
  // The database keeps a plain pointer; the destructor removes it, and DatabaseGone covers the
  // case that the database goes first.
  FDatabase->FListeners.push_back(this);
}

TFbEventListener::~TFbEventListener() {
  Unregister();
  if (FDatabase) {
    auto& list = FDatabase->FListeners;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

// Writes the layout ParseEventBlock reads. Names without a count start at 0, which is how Register
// asks for the current counts. A count of 300 is written as 44, 1, 0, 0.
std::vector<unsigned char> TFbEventListener::EventBlock(const std::vector<std::string>& names,
                                                        const std::vector<uint32_t>& counts) {
  std::vector<unsigned char> b{EpbVersion1};
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    if (n.empty() || n.size() > 255) throw EFbError("An event name must have 1 to 255 bytes");
    b.push_back(static_cast<unsigned char>(n.size()));
    b.insert(b.end(), n.begin(), n.end());
    const uint32_t c = i < counts.size() ? counts[i] : 0;
    for (int k = 0; k < 4; ++k)
      b.push_back(static_cast<unsigned char>(c >> (8 * k)));
  }
  return b;
}

// Both blocks must hold the same names in the same order. A count that went down is taken as no
// rise: 5 to 8 gives 3, and 8 to 5 gives 0.
std::vector<uint32_t> TFbEventListener::CountRises(const std::vector<unsigned char>& before,
                                                   const std::vector<unsigned char>& after) {
  const std::vector<TEpbEntry> a = ParseEventBlock(before), b = ParseEventBlock(after);
  if (a.size() != b.size()) throw EFbError("The event blocks name different events");
  std::vector<uint32_t> rises(a.size(), 0);
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].Name != b[i].Name) throw EFbError("The event blocks name different events");
    const uint32_t x = CountAt(before, a[i].CountOffset), y = CountAt(after, b[i].CountOffset);
    rises[i] = y > x ? y - x : 0;
  }
  return rises;
}

// Turning it on while connected registers at once. Turning it off affects later connections and
// leaves a present registration alone.
void TFbEventListener::SetAutoRegister(bool on) {
  FAutoRegister = on;
  if (on && FDatabase && FDatabase->Connected()) DatabaseAttached();
}

bool TFbEventListener::Registered() const {
  return FState != nullptr;
}

void TFbEventListener::Register() {
  if (FState) return;
  if (!FDatabase || !FDatabase->Handle()) throw EFbError("The database is not connected");
  auto s = std::make_shared<TState>();
  s->Attachment = FDatabase->Handle();
  s->Request = EventBlock(FNames);
  s->Callback = new TEventCallback(s);
  try {
    s->Events = QueueRequest(s->Attachment, s->Callback, s->Request);
  } catch (...) {
    // No worker has been started yet, so giving back the callback is all there is to undo; FState
    // is still empty and Register can be called again.
    s->Callback->release();
    throw;
  }
  // The thread gets its own copies of the names and the handler, so it never touches the listener
  // object.
  s->Worker = std::thread(RunListener, s, FNames, FHandler);
  // The first callback tells the counts as they are now; once it is in,
  // every post committed after this returns is counted (a post made while
  // it is awaited could otherwise be taken for the starting count).
  {
    std::unique_lock<std::mutex> l(s->M);
    // The worker may take the first block before this thread wakes, which is why First is tested
    // besides Pending. After five seconds without an answer the registration stands all the same.
    s->Cv.wait_for(l, std::chrono::seconds(5), [&] { return s->Pending || !s->First; });
  }
  FState = std::move(s);
}

// The order matters: Stop, then join, so that nobody queues another request, then cancel the last
// one and give back the callback. It waits for a handler still running, so it must be called from
// a thread other than the handler's.
void TFbEventListener::Unregister() {
  if (!FState) return;
  const std::shared_ptr<TState> s = std::move(FState);
  FState.reset();
  {
    std::lock_guard<std::mutex> g(s->M);
    s->Stop = true;
    s->Cv.notify_one();
  }
  if (s->Worker.joinable()) s->Worker.join();
  IEvents* e = nullptr;
  {
    std::lock_guard<std::mutex> g(s->M);
    // Taken out under the lock but cancelled after it is released, since a callback made during
    // the cancelling needs the same mutex.
    e = std::exchange(s->Events, nullptr);
  }
  if (e) CancelRequest(e);
  s->Callback->release();
}

void TFbEventListener::DatabaseAttached() {
  if (!FAutoRegister) return;
  try {
    Register();
  } catch (const EFbError&) {
    // The base works without its events (a server whose event port cannot
    // be reached): the connection is not refused for it.
  }
}

void TFbEventListener::DatabaseGone() {
  Unregister();
  // Without this pointer the destructor skips the list of the dead database, and Register reports
  // that there is no connection.
  FDatabase = nullptr;
}

// ---------------------------------------------------------------------------
// TFbScript

namespace {
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The text without its leading comments and white space (and the number of
// line breaks skipped), and without trailing white space.
std::string Significant(const std::string& s, int32_t& linesSkipped) {
  // For a line break, "-- x", another line break and "SELECT 1", the result is "SELECT 1" with two
  // lines skipped. The loop repeats because white space and comments can follow each other in any
  // order.
  size_t i = 0;
  linesSkipped = 0;
  for (;;) {
    while (i < s.size() && IsSpace(s[i])) {
      if (s[i] == '\n') ++linesSkipped;
      ++i;
    }
    if (s.compare(i, 2, "--") == 0) {
      // Stops before the line break, so that the white space loop counts it.
      while (i < s.size() && s[i] != '\n')
        ++i;
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t e = s.find("*/", i + 2);
      const size_t stop = e == std::string::npos ? s.size() : e + 2;
      linesSkipped += static_cast<int32_t>(std::count(s.begin() + i, s.begin() + stop, '\n'));
      i = stop;
    } else {
      break;
    }
  }
  size_t e = s.size();
  while (e > i && IsSpace(s[e - 1]))
    --e;
  return s.substr(i, e - i);
}

// Words are separated by white space and put in upper case, so "set term ^" gives SET, TERM and ^.
// Fewer words come back when the text is short.
std::vector<std::string> LeadingWords(const std::string& s, size_t count) {
  std::vector<std::string> words;
  size_t i = 0;
  while (words.size() < count && i < s.size()) {
    while (i < s.size() && IsSpace(s[i]))
      ++i;
    size_t j = i;
    while (j < s.size() && !IsSpace(s[j]))
      ++j;
    if (j > i) {
      std::string w = s.substr(i, j - i);
      for (char& c : w)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      words.push_back(std::move(w));
    }
    i = j;
  }
  return words;
}
} // namespace

// Goes through the text once, passing over comments and quoted texts so that a terminator inside
// them ends nothing. SET TERM takes effect for the text after it: with "SET TERM ^;" the
// semicolons inside a procedure body no longer separate statements.
std::vector<TFbScriptStatement> TFbScript::Split(const std::string& text) {
  std::vector<TFbScriptStatement> result;
  std::string term = ";";
  size_t start = 0, i = 0;
  int32_t line = 1, startLine = 1;

  auto finish = [&](size_t end) {
    int32_t skipped = 0;
    std::string body = Significant(text.substr(start, end - start), skipped);
    // A piece of nothing but comments or white space, such as the one between two terminators,
    // makes no statement.
    if (body.empty()) return;
    TFbScriptStatement st;
    st.Line = startLine + skipped;
    const std::vector<std::string> w = LeadingWords(body, 3);
    if (w.size() >= 2 && w[0] == "SET" && w[1] == "TERM") {
      if (w.size() < 3) throw EFbError(Format("SET TERM without a terminator (line %d)", st.Line));
      term = w[2];
      st.Kind = TFbScriptStatement::Ignored;
    } else if ((w.size() == 1 || (w.size() == 2 && w[1] == "WORK")) && w[0] == "COMMIT") {
      st.Kind = TFbScriptStatement::Commit;
    } else if ((w.size() == 1 || (w.size() == 2 && w[1] == "WORK")) && w[0] == "ROLLBACK") {
      st.Kind = TFbScriptStatement::Rollback;
    } else if (w.size() >= 2 && w[0] == "SET" &&
               (w[1] == "AUTODDL" || w[1] == "NAMES" || w[1] == "SQL" || w[1] == "ECHO")) {
      // Settings for the isql tool rather than SQL for the server; they stay in the list but are
      // not run.
      st.Kind = TFbScriptStatement::Ignored;
    }
    st.Text = std::move(body);
    result.push_back(std::move(st));
  };

  while (i < text.size()) {
    const char c = text[i];
    if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      while (i < text.size() && text[i] != '\n')
        ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t e = text.find("*/", i + 2);
      if (e == std::string::npos) throw EFbError(Format("Unterminated comment (line %d)", line));
      // Line breaks inside comments and quoted texts are jumped over, so they are counted here and
      // below to keep the line numbers right.
      line += static_cast<int32_t>(std::count(text.begin() + i, text.begin() + e, '\n'));
      i = e + 2;
      continue;
    }
    if (c == '\'' || c == '"') {
      size_t j = i + 1;
      for (;;) {
        j = text.find(c, j);
        if (j == std::string::npos) throw EFbError(Format("Unterminated quoted text (line %d)", line));
        // A doubled quote stands for one quote inside the text and does not end it: 'it''s; ok' is
        // passed over as a whole.
        if (j + 1 < text.size() && text[j + 1] == c) {
          j += 2;
          continue;
        }
        break;
      }
      line += static_cast<int32_t>(std::count(text.begin() + i, text.begin() + j, '\n'));
      i = j + 1;
      continue;
    }
    if (text.compare(i, term.size(), term) == 0) {
      const size_t matched = term.size(); // finish() may set a new terminator
      finish(i);
      i += matched;
      start = i;
      startLine = line;
      continue;
    }
    if (c == '\n') ++line;
    ++i;
  }
  // The last statement needs no terminator.
  finish(text.size());
  return result;
}

void TFbScript::ExecuteScript() {
  // The whole script is split before anything runs, so an unterminated comment or text is reported
  // without a change to the database. The work after the last COMMIT is left uncommitted for the
  // caller to decide on.
  const std::vector<TFbScriptStatement> statements = Split(FText);
  if (!FTransaction.Active()) FTransaction.Start();
  int32_t number = 0;
  for (const TFbScriptStatement& s : statements) {
    switch (s.Kind) {
    case TFbScriptStatement::Ignored: break;
    case TFbScriptStatement::Commit:
      FTransaction.Commit();
      // The statements that follow need a transaction again, and a caller finds one active after
      // the script.
      FTransaction.Start();
      break;
    case TFbScriptStatement::Rollback:
      FTransaction.Rollback();
      FTransaction.Start();
      break;
    case TFbScriptStatement::Sql:
      // Counts the SQL statements alone: after a SET TERM, a CREATE and a COMMIT, the next INSERT
      // is number 2.
      ++number;
      try {
        FTransaction.ExecuteImmediate(s.Text);
      } catch (const EFbError& e) {
        try {
          // Undoes the work since the script's last COMMIT; what was committed before stays. An
          // error of the rollback is dropped in favour of the statement's own.
          FTransaction.Rollback();
        } catch (const EFbError&) {
        }
        // The message shows at most 200 bytes of the statement, while the exception carries the
        // full text as well.
        std::string shown = s.Text.size() > 200 ? s.Text.substr(0, 200) + "..." : s.Text;
        throw EFbScriptError(Format("%s\n%d: %s", e.what(), number, shown.c_str()), e.Code(), number, s.Text,
                             e.Status());
      }
      break;
    }
  }
}

} // namespace orv
