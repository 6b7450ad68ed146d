/*
 * Reads the base's materials, operations, cost items and parameters from the Firebird database in
 * two ways. Look-ups that recur for single items run through TScope, which keeps prepared
 * statements and one open read transaction in FStatements and renews them when the attachment
 * changes or a reused statement fails. Loads of whole tables use TReadScope, with a transaction
 * and statements of their own that end with the call. A look-up that finds nothing still counts as
 * successful and leaves the shared transaction open; only an exception rolls it back.
 */
#include "estimate/Un_EstLookups.h"

#include <charconv>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/firebird/FbDatabase.h"
#include "stoverk/Un_MainDM.h"

namespace estimate {

using orv::TFbQuery;
using orv::TFbTransaction;
using orv::TFbValue;

namespace {

// A read-committed read transaction on the module's attachment, rolled
// back (and its statements closed before it) when the look-up ends.
class TReadScope {
public:
  // Started at once, so a query can be built on T() directly. Callers declare their query after
  // the scope, and C++ destroys it first.
  explicit TReadScope(stoverk::Tmdm& mdm) : FTransaction(mdm.db1, orv::TFbTransactionKind::Read) {
    FTransaction.Start();
  }
  TFbTransaction& T() { return FTransaction; }

private:
  TFbTransaction FTransaction;
};

int32_t Int(const TFbQuery& q, const std::string& name) {
  return static_cast<int32_t>(q.AsInteger(name));
}

// The condition of a look-up by identifier or by a name column, with its
// parameters.
std::string KeyCondition(const std::string& idColumn, const std::string& nameColumn, int32_t id,
                         const std::string& name, std::vector<TFbValue>& params) {
  // A positive identifier wins and the name is then ignored. The value is pushed together with its
  // "?", so a caller adding conditions must append text and parameter in the same order.
  if (id > 0) {
    params.push_back(int64_t(id));
    return " WHERE " + idColumn + " = ?";
  }
  params.push_back(name);
  return " WHERE " + nameColumn + " = ?";
}

// A decimal text with a point or a comma; false when it is no number.
bool TextToDouble(std::string text, double& value) {
  // std::from_chars takes no leading blanks, plus sign or decimal comma, so these are dealt with
  // first; it ignores the locale. " +1,5 " gives 1.5.
  const size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  text = text.substr(b, text.find_last_not_of(" \t") - b + 1);
  for (char& c : text)
    if (c == ',') c = '.';
  const char* first = text.data();
  if (*first == '+') ++first;
  const char* last = text.data() + text.size();
  auto r = std::from_chars(first, last, value);
  // The whole text must be used up: "12 mm" stops at the blank and "1.000,5" at its second point,
  // both giving false. isfinite turns away "inf" and "nan", which from_chars accepts. value may
  // have been changed even when the answer is false.
  return r.ec == std::errc() && r.ptr == last && std::isfinite(value);
}

} // namespace

// The prepared statements of one attachment and the read transaction they
// run in. The transaction is read-only and read-committed: each statement
// sees what was committed before it ran, by this program or another, and
// the engine holds back no garbage collection for it, so it stays open
// from one look-up to the next instead of costing a start and an end (and
// the engine's page writes for them) per look-up. A look-up that fails
// rolls it back; it ends with the statements.
struct TEstimateLookups::TStatements {
  explicit TStatements(orv::TFbDatabase& db) : Attachment(db.Handle()), Read(db, orv::TFbTransactionKind::Read) {}
  // Kept for comparison with the current handle, to notice a replaced attachment.
  Firebird::IAttachment* Attachment;
  TFbTransaction Read;
  // Keyed by the full SQL text. Declared after Read, so the statements are destroyed before the
  // transaction they belong to.
  std::unordered_map<std::string, std::unique_ptr<TFbQuery>> Queries;
};

// One look-up on the prepared statements: Query gives the statement of a
// text, prepared on first use; the end closes the cursors left open, and
// rolls the transaction back unless the look-up succeeded.
class TEstimateLookups::TScope {
public:
  explicit TScope(TEstimateLookups& owner) : FOwner(owner) {
    orv::TFbDatabase& db = owner.FMdm.db1;
    // Statements of an attachment that went away are prepared again.
    if (owner.FStatements && owner.FStatements->Attachment != db.Handle()) owner.FStatements.reset();
    if (!owner.FStatements) owner.FStatements = std::make_unique<TStatements>(db);
    FStatements = owner.FStatements.get();
    // Reached by every look-up, also when the previous one left the transaction open.
    FStatements->Read.Start();
  }
  // Closing the cursors lets the statements be executed again by the next look-up. Exceptions are
  // swallowed, as one leaving a destructor would end the program.
  ~TScope() {
    for (TFbQuery* q : FUsed) {
      try {
        q->Close();
      } catch (...) {
      }
    }
    // FDone is set only once the look-up's body has returned, so an exception on the way leads to
    // the rollback below.
    if (FDone) return;
    try {
      if (FStatements->Read.Active()) FStatements->Read.Rollback();
    } catch (...) {
    }
  }
  TScope(const TScope&) = delete;
  TScope& operator=(const TScope&) = delete;

  TFbQuery& Query(const std::string& sql) {
    // The map owns the statements through pointers, so a reference handed out stays valid when the
    // map grows. Asking for the same text twice in one look-up gives the same statement, hence the
    // same cursor.
    std::unique_ptr<TFbQuery>& q = FStatements->Queries[sql];
    if (!q) q = std::make_unique<TFbQuery>(FStatements->Read, sql);
    FUsed.push_back(q.get());
    return *q;
  }

  // Runs a look-up; one whose reused statements fail (the attachment was
  // replaced by one at the same address) is run once more on statements
  // prepared again.
  template <typename F> auto Run(F&& f) -> decltype(f(*this)) {
    // Noted before the body runs, because the body itself adds statements. On an empty cache a
    // failure cannot come from a stale statement, and it is passed on without a second try.
    const bool reused = !FStatements->Queries.empty();
    try {
      return Done(f(*this));
    } catch (const orv::EFbError&) {
      if (!reused) throw;
    }
    // These pointers lead into the cache that is dropped below; left in place, the destructor
    // would close statements that no longer exist.
    FUsed.clear();
    try {
      if (FStatements->Read.Active()) FStatements->Read.Rollback();
    } catch (...) {
    }
    FOwner.FStatements.reset();
    FOwner.FStatements = std::make_unique<TStatements>(FOwner.FMdm.db1);
    // The raw pointer has to follow the new cache, since Query and the destructor work through it.
    FStatements = FOwner.FStatements.get();
    FStatements->Read.Start();
    // The second run is the last: its exception goes to the caller and the destructor rolls back.
    return Done(f(*this));
  }

private:
  // The body is evaluated before this is entered, so the flag stands for a finished look-up,
  // whether or not it found a row.
  template <typename T> T Done(T&& result) {
    FDone = true;
    return std::forward<T>(result);
  }

  TEstimateLookups& FOwner;
  // Not owned: points at the cache held by FOwner and is reset when Run replaces it.
  TStatements* FStatements;
  std::vector<TFbQuery*> FUsed;
  bool FDone = false;
};

TEstimateLookups::TEstimateLookups(stoverk::Tmdm& mdm) : FMdm(mdm) {}

// Defined here because TStatements is complete only in this file, which destroying it requires.
TEstimateLookups::~TEstimateLookups() = default;

// Counts distinct SQL texts, not look-ups: loading ten materials by identifier adds two, the
// material's and its parameters'.
int32_t TEstimateLookups::PreparedCount() const {
  return FStatements ? static_cast<int32_t>(FStatements->Queries.size()) : 0;
}

// Folds the type codes into three: 1 and 4 give 1, 2 and 5 give 2, and any other code, 3 for
// example, gives 0.
TBaseOutFormClass::TBaseOutFormClass(int32_t baseTypeCode, std::string name, std::string abbreviat,
                                     std::string entryClass)
    : FName(std::move(name)), FAbbreviat(std::move(abbreviat)), FEntry_Class(std::move(entryClass)),
      FTypeObject(baseTypeCode == 1 || baseTypeCode == 4   ? 1
                  : baseTypeCode == 2 || baseTypeCode == 5 ? 2
                                                           : 0) {}

TBaseOutFormClass& TListBaseOutFormClass::AddItem(int32_t baseTypeCode, const std::string& name,
                                                  const std::string& abbreviat, const std::string& entryClass) {
  FItems.push_back(std::make_unique<TBaseOutFormClass>(baseTypeCode, name, abbreviat, entryClass));
  // The items are held by pointer, so the reference stays valid when the list grows.
  return *FItems.back();
}

// Searches by identifier if it is positive, else by name and, when given, article. base is emptied
// first and stays null, with false returned, when nothing is found.
bool TEstimateLookups::LoadBaseMaterial(std::unique_ptr<stoverk::TBaseMaterial>& base, const std::string& name,
                                        const std::string& article, int32_t id) {
  base.reset();
  TScope scope(*this);
  std::vector<TFbValue> params;
  std::string where = KeyCondition("M.ID_M", "M.NAME_MAT", id, name, params);
  // The article narrows a search by name only. Its parameter follows the name's, as its "?" does
  // in the text.
  if (id <= 0 && !article.empty()) {
    where += " AND M.ARTICLE = ?";
    params.push_back(article);
  }
  // Among several matches the one with the lowest ID_M is taken. The text varies only with the
  // form of the condition, never with the values, so at most three variants enter the cache.
  const std::string sql = "SELECT FIRST 1 M.ID_M, M.NAME_MAT, M.ARTICLE, M.ID_GRM, M.ID_MS, M.COEF_EXC, M.PRICE, "
                          "M.ROUND_MODE, M.\"COMMENT\" AS COMMENT_MAT, MS.NAME_MEAS, "
                          "(SELECT RES FROM PR_TABLE_LINK_CLASS(1, M.ID_M)) AS CLASSES "
                          "FROM MATERIAL M LEFT JOIN MEASURE MS ON MS.ID_MS = M.ID_MS" +
                          where + " ORDER BY M.ID_M";
  base = scope.Run([&](TScope& sc) -> std::unique_ptr<stoverk::TBaseMaterial> {
    TFbQuery& q = sc.Query(sql);
    q.Execute(params);
    // A material without a group is treated as not found.
    if (!q.Next() || Int(q, "ID_GRM") == 0) return nullptr;
    auto m = std::make_unique<stoverk::TBaseMaterial>(Int(q, "ID_M"), Int(q, "ID_GRM"));
    // In a search by name the caller's spelling is kept; a given article likewise takes precedence
    // over the stored one, even in a search by identifier.
    m->SetName(id > 0 ? q.AsString("NAME_MAT") : name);
    m->SetArticle(article.empty() ? q.AsString("ARTICLE") : article);
    m->SetClasses(q.AsString("CLASSES"));
    m->SetCoef(q.AsDouble("COEF_EXC"));
    m->SetPrice(q.AsDouble("PRICE"));
    m->SetID_MS(Int(q, "ID_MS"));
    m->SetMeasure(q.AsString("NAME_MEAS"));
    m->SetModeRound(q.AsDouble("ROUND_MODE"));
    m->SetComment(q.AsString("COMMENT_MAT"));
    q.Close();

    TFbQuery& p = sc.Query("SELECT L.ID_PM, P.NAME_PAR, P.VALUE_PAR FROM LINK_MATERIAL_PARAM_MODEL L "
                           "JOIN PARAM_MODEL P ON P.ID_PM = L.ID_PM WHERE L.ID_M = ? ORDER BY L.ID_LMP");
    // Bound to the identifier just read, since a search by name starts without one.
    p.Execute({int64_t(m->ID())});
    while (p.Next()) {
      std::string text = p.AsString("NAME_PAR");
      const std::string value = p.AsString("VALUE_PAR");
      // Joined with a blank only if there is a value, so a parameter without one is stored under
      // its bare name.
      if (!value.empty()) text += " " + value;
      m->ParamModel().Add(Int(p, "ID_PM"), text);
    }
    return m;
  });
  return base != nullptr;
}

// Same course as LoadBaseMaterial, without an article: the lowest ID_O wins and an operation
// without a group counts as not found.
bool TEstimateLookups::LoadBaseOperation(std::unique_ptr<stoverk::TBaseOperation>& base, const std::string& name,
                                         int32_t id) {
  base.reset();
  TScope scope(*this);
  std::vector<TFbValue> params;
  const std::string where = KeyCondition("O.ID_O", "O.NAME_OPER", id, name, params);
  const std::string sql = "SELECT FIRST 1 O.ID_O, O.NAME_OPER, O.ID_GRO, O.ID_PM, O.ID_GCS, O.ID_CP, O.ID_MS, "
                          "O.ARTICLE, O.OUTPUT_NORM, O.ROUND_MODE, P.NAME_PAR, MS.NAME_MEAS, CP.PRICE_HOUR_NORM, "
                          "G.TYPE_GROUP, (SELECT RES FROM PR_TABLE_LINK_CLASS(2, O.ID_O)) AS CLASSES "
                          "FROM OPERATION O LEFT JOIN GROUP_OPERATION G ON G.ID_GRO = O.ID_GRO "
                          "LEFT JOIN PARAM_MODEL P ON P.ID_PM = O.ID_PM LEFT JOIN MEASURE MS ON MS.ID_MS = O.ID_MS "
                          "LEFT JOIN CLASS_PRICE_OPER CP ON CP.ID_CP = O.ID_CP" +
                          where + " ORDER BY O.ID_O";
  base = scope.Run([&](TScope& sc) -> std::unique_ptr<stoverk::TBaseOperation> {
    TFbQuery& q = sc.Query(sql);
    q.Execute(params);
    if (!q.Next() || Int(q, "ID_GRO") == 0) return nullptr;
    auto o = std::make_unique<stoverk::TBaseOperation>(Int(q, "ID_O"), Int(q, "ID_GRO"));
    o->SetName(id > 0 ? q.AsString("NAME_OPER") : name);
    o->SetArticle(q.AsString("ARTICLE"));
    o->SetClasses(q.AsString("CLASSES"));
    o->SetID_PM(Int(q, "ID_PM"));
    o->SetID_GCS(Int(q, "ID_GCS"));
    o->SetID_CP(Int(q, "ID_CP"));
    o->SetID_MS(Int(q, "ID_MS"));
    o->SetParameter(q.AsString("NAME_PAR"));
    o->SetMeasure(q.AsString("NAME_MEAS"));
    o->SetOutNorm(q.AsDouble("OUTPUT_NORM"));
    // The price comes from the joined price class, not from the operation's own row.
    o->SetPrice(q.AsDouble("PRICE_HOUR_NORM"));
    o->SetModeRound(q.AsDouble("ROUND_MODE"));
    // Decided by the type of the group the operation belongs to; TEstimateOperation users test it
    // to attach parent data.
    o->SetIsModelOper(q.AsInteger("TYPE_GROUP") == 1);
    return o;
  });
  return base != nullptr;
}

// Cost items carry neither unit nor price here; the formula is taken over as text.
bool TEstimateLookups::LoadBaseCosts(std::unique_ptr<stoverk::TBaseCosts>& base, const std::string& name, int32_t id) {
  base.reset();
  TScope scope(*this);
  std::vector<TFbValue> params;
  const std::string where = KeyCondition("C.ID_C", "C.NAME_COST", id, name, params);
  const std::string sql = "SELECT FIRST 1 C.ID_C, C.NAME_COST, C.ID_GRC, C.ID_CC, C.ARTICLE, C.FUNC_CALC, "
                          "(SELECT RES FROM PR_TABLE_LINK_CLASS(3, C.ID_C)) AS CLASSES FROM COSTS C" +
                          where + " ORDER BY C.ID_C";
  base = scope.Run([&](TScope& sc) -> std::unique_ptr<stoverk::TBaseCosts> {
    TFbQuery& q = sc.Query(sql);
    q.Execute(params);
    if (!q.Next() || Int(q, "ID_GRC") == 0) return nullptr;
    auto c = std::make_unique<stoverk::TBaseCosts>(Int(q, "ID_C"), Int(q, "ID_GRC"));
    c->SetName(id > 0 ? q.AsString("NAME_COST") : name);
    c->SetArticle(q.AsString("ARTICLE"));
    c->SetClasses(q.AsString("CLASSES"));
    c->SetFunc(q.AsString("FUNC_CALC"));
    return c;
  });
  return base != nullptr;
}

std::vector<TAttendantRow> TEstimateLookups::LoadAttendants(int32_t kind, int32_t id, int32_t idGr) {
  TScope scope(*this);
  return scope.Run([&](TScope& sc) {
    // Local to the body, so a second run by Run starts from an empty list and cannot double the
    // rows.
    std::vector<TAttendantRow> rows;
    TFbQuery& q = sc.Query("SELECT AT_TYPEDATA, AT_ID, AT_ID_GR, AT_ID_GR_PAR, AT_COUNT, AT_OUT_NORM "
                           "FROM PR_GET_ATTENDANT(?, ?, ?)");
    q.Execute({int64_t(kind), int64_t(id), int64_t(idGr)});
    while (q.Next()) {
      TAttendantRow r;
      r.TypeData = Int(q, "AT_TYPEDATA");
      r.ID = Int(q, "AT_ID");
      r.ID_GR = Int(q, "AT_ID_GR");
      r.ID_GR_PAR = Int(q, "AT_ID_GR_PAR");
      r.Count = q.AsDouble("AT_COUNT");
      r.OutNorm = q.AsDouble("AT_OUT_NORM");
      rows.push_back(r);
    }
    return rows;
  });
}

void TEstimateLookups::LoadAllBaseCosts(std::vector<std::unique_ptr<stoverk::TBaseObject>>& list) {
  // Without a connection the list is left as it was. Otherwise the items are appended to what it
  // already holds.
  if (!FMdm.db1.Connected()) return;
  TReadScope scope(FMdm);
  TFbQuery q(scope.T(), "SELECT C.ID_C, C.ID_GRC, C.NAME_COST, C.ARTICLE, C.FUNC_CALC, "
                        "(SELECT RES FROM PR_TABLE_LINK_CLASS(3, C.ID_C)) AS CLASSES "
                        "FROM COSTS C LEFT JOIN CLASS_COSTS CC ON CC.ID_CC = C.ID_CC ORDER BY C.ID_C");
  q.Execute();
  while (q.Next()) {
    auto c = std::make_unique<stoverk::TBaseCosts>(Int(q, "ID_C"), Int(q, "ID_GRC"));
    c->SetName(q.AsString("NAME_COST"));
    c->SetArticle(q.AsString("ARTICLE"));
    c->SetClasses(q.AsString("CLASSES"));
    c->SetFunc(q.AsString("FUNC_CALC"));
    list.push_back(std::move(c));
  }
}

void TEstimateLookups::LoadOutFormClasses(TListBaseOutFormClass& list) {
  if (!FMdm.db1.Connected()) return;
  TReadScope scope(FMdm);
  // Codes from 6 up are left out; AddItem then reduces the rest to the three object types.
  TFbQuery q(scope.T(), "SELECT TYPE_DATA, NAME_PARAM_1, TAB_CLASS FROM PR_COSTS_PARAM_FUNC WHERE TYPE_DATA < 6");
  q.Execute();
  while (q.Next()) {
    std::string entry = q.AsString("TAB_CLASS");
    const size_t b = entry.find_first_not_of(' ');
    // Strips blanks at both ends and keeps inner ones: "  A B " becomes "A B". A text of blanks
    // only becomes empty, and the test for npos keeps substr from being called with it.
    entry = b == std::string::npos ? std::string() : entry.substr(b, entry.find_last_not_of(' ') - b + 1);
    list.AddItem(Int(q, "TYPE_DATA"), q.AsString("NAME_PARAM_1"), std::string(), entry);
  }
}

// Fills four lists from three parameter sub-trees within one transaction: materials, holes sorted
// by group, and grooves. Rows are appended, so the lists are not emptied here.
void TEstimateLookups::LoadUserParamModel(TListUserParamModel& tables) {
  if (!FMdm.db1.Connected()) return;
  TReadScope scope(FMdm);
  {
    TFbQuery q(scope.T(), "SELECT P.ID_PM, P.VALUE_PAR FROM PARAM_MODEL P WHERE P.ID_GRPM IN "
                          "(SELECT ID_SUB FROM PR_GROUP_PARAM_MODEL_SUB_GROUP(3)) ORDER BY P.ID_PM");
    q.Execute();
    while (q.Next())
      tables.FListMaterial.Append(Int(q, "ID_PM"), q.AsString("VALUE_PAR"));
  }
  {
    TFbQuery q(scope.T(), "SELECT P.ID_PM, P.ID_GRPM, P.VALUE_PAR FROM PARAM_MODEL P WHERE P.ID_GRPM IN "
                          "(SELECT ID_SUB FROM PR_GROUP_PARAM_MODEL_SUB_GROUP(9)) AND P.ID_PM > 1000 "
                          "ORDER BY P.ID_PM");
    q.Execute();
    while (q.Next()) {
      // The parameter's own group decides the list. The default branch continues the while loop,
      // so parameters in other groups of the sub-tree are skipped before their value is read as a
      // number.
      TListParamModel* target = nullptr;
      switch (Int(q, "ID_GRPM")) {
      case 11: target = &tables.FListHoleThrough; break;
      case 12: target = &tables.FListHoleBlind; break;
      case 13: target = &tables.FListHoleButt; break;
      default: continue;
      }
      const int32_t key = Int(q, "ID_PM");
      const std::string text = q.AsString("VALUE_PAR");
      double value = 0;
      // A hole value that is no number ends the whole load with the exception; entries appended
      // before it stay in the lists. "8,5" is accepted as 8.5.
      if (!TextToDouble(text, value))
        throw orv::EConvertError(orv::Format("Значение \"%s\" параметра %d не является числом", text.c_str(), key));
      target->Append(key, value);
    }
  }
  {
    // Only user parameters that carry a groove name: the built-in counters
    // of the groove group have no value and are no groove kind.
    TFbQuery q(scope.T(), "SELECT MIN(P.ID_PM) AS ID_PM, P.VALUE_PAR FROM PARAM_MODEL P WHERE P.ID_GRPM IN "
                          "(SELECT ID_SUB FROM PR_GROUP_PARAM_MODEL_SUB_GROUP(14)) AND P.ID_PM > 1000 "
                          "AND TRIM(P.VALUE_PAR) <> '' GROUP BY P.VALUE_PAR ORDER BY 1");
    // Parameters sharing a groove name are merged under the lowest key: 1203 and 1207 with the
    // same name give one entry, 1203.
    q.Execute();
    while (q.Next())
      tables.FListGroove.Append(Int(q, "ID_PM"), q.AsString("VALUE_PAR"));
  }
}

// Gives the identifiers of all operations in the sub-tree of group 2, in ascending order; empty
// without a connection.
std::vector<int32_t> TEstimateLookups::LoadModelOperations() {
  std::vector<int32_t> ids;
  if (!FMdm.db1.Connected()) return ids;
  TReadScope scope(FMdm);
  TFbQuery q(scope.T(), "SELECT O.ID_O FROM OPERATION O WHERE O.ID_GRO IN "
                        "(SELECT ID_SUB FROM PR_GROUP_OPERATION_SUB_GROUP(2)) ORDER BY O.ID_O");
  q.Execute();
  while (q.Next())
    ids.push_back(Int(q, "ID_O"));
  return ids;
}

std::string TEstimateLookups::GetGroupName(int32_t kind, int32_t id) {
  const char* sql = nullptr;
  switch (kind) {
  case 1: sql = "SELECT FIRST 1 NAME_GROUP FROM GROUP_MATERIAL WHERE ID_GRM = ?"; break;
  case 2: sql = "SELECT FIRST 1 NAME_GROUP FROM GROUP_OPERATION WHERE ID_GRO = ?"; break;
  case 3: sql = "SELECT FIRST 1 NAME_GROUP FROM GROUP_COSTS WHERE ID_GRC = ?"; break;
  // An unknown kind is answered before a scope is opened, so it costs no database access.
  default: return {};
  }
  TScope scope(*this);
  return scope.Run([&](TScope& sc) {
    TFbQuery& q = sc.Query(sql);
    q.Execute({int64_t(id)});
    // An unknown identifier gives the same empty text as an unknown kind.
    return q.Next() ? q.AsString("NAME_GROUP") : std::string();
  });
}

// start goes in as the quantity looked for and comes back as the beginning of the interval found.
bool TEstimateLookups::GetCoefSeriaRange(int32_t idGr, int32_t& start, int32_t& end, double& startCoef,
                                         double& endCoef) {
  // Set before the query so that a miss leaves usable values: for 7 the range is 7 to 7 with both
  // coefficients 1.0.
  end = start;
  startCoef = 1.0;
  endCoef = 1.0;
  TScope scope(*this);
  return scope.Run([&](TScope& sc) {
    TFbQuery& q =
        sc.Query("SELECT INTERVAL_START, INTERVAL_END, COEFFIC, COEFFIC_END FROM PR_COEF_SERIA_GET_VALUE(?, ?)");
    q.Execute({int64_t(idGr), double(start)});
    // A row whose interval starts at 0 counts as a miss, like no row at all.
    if (!q.Next() || Int(q, "INTERVAL_START") == 0) return false;
    start = Int(q, "INTERVAL_START");
    end = Int(q, "INTERVAL_END");
    startCoef = q.AsDouble("COEFFIC");
    endCoef = q.AsDouble("COEFFIC_END");
    return true;
  });
}

} // namespace estimate
