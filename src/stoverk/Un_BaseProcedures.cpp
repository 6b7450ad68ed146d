/*
 * Describes the stored procedures of the base as constant records of a name, inputs and outputs,
 * and turns such a record into a runnable call. TProcedureCall takes its statement text from
 * ProcedureCallText, sorts arguments by name into the record's order and hands them to its query
 * on Execute(). AllBaseProcedures offers the same records as a list to walk. ClearStaleLocks runs
 * one of these calls when a connection starts and then, if no other connection is open, may bring
 * an older base up to date with the text that CurrentLogsClearText cuts from the built-in script.
 */
#include "stoverk/Un_BaseProcedures.h"

#include <optional>
#include <string_view>

#include "base/Localization.h"
#include "stoverk/StoverkResources.h"

namespace stoverk {
namespace proc {

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise stay private to this file. They hold vectors, so they are filled
// during program start, and a static object of another file must not build a call from them in its
// own initializer. Names are kept as bare pointers, which is why they have to be literals or live
// as long as the program.
const TBaseProcedure PR_GROUP_MATERIAL_SUB_GROUP{"PR_GROUP_MATERIAL_SUB_GROUP", {"ID_SELF"}, {"ID_SUB"}};
const TBaseProcedure PR_GROUP_OPERATION_SUB_GROUP{"PR_GROUP_OPERATION_SUB_GROUP", {"ID_SELF"}, {"ID_SUB"}};
const TBaseProcedure PR_GROUP_COSTS_SUB_GROUP{"PR_GROUP_COSTS_SUB_GROUP", {"ID_SELF"}, {"ID_SUB"}};
const TBaseProcedure PR_GROUP_OUT_FORM_SUB_GROUP{"PR_GROUP_OUT_FORM_SUB_GROUP", {"ID_SELF"}, {"ID_SUB"}};
const TBaseProcedure PR_GROUP_PARAM_MODEL_SUB_GROUP{"PR_GROUP_PARAM_MODEL_SUB_GROUP", {"ID_SELF"}, {"ID_SUB"}};
const TBaseProcedure PR_GROUP_CLASS_MAT_SUB_GROUP{"PR_GROUP_CLASS_MAT_SUB_GROUP", {"ID_SELF"}, {"ID_SUB"}};
const TBaseProcedure PR_GROUP_CLASS_OPER_SUB_GROUP{"PR_GROUP_CLASS_OPER_SUB_GROUP", {"ID_SELF"}, {"ID_SUB"}};
const TBaseProcedure PR_GROUP_CLASS_COSTS_SUB_GROUP{"PR_GROUP_CLASS_COSTS_SUB_GROUP", {"ID_SELF"}, {"ID_SUB"}};
// The result column is ID_PAR here, not ID_SUB as above. Outputs are looked up by text, so a
// mix-up shows at run time and not when compiling.
const TBaseProcedure PR_GROUP_MATERIAL_PARENT_GROUP{"PR_GROUP_MATERIAL_PARENT_GROUP", {"ID_SELF"}, {"ID_PAR"}};
const TBaseProcedure PR_GROUP_COSTS_PARENT_GROUP{"PR_GROUP_COSTS_PARENT_GROUP", {"ID_SELF"}, {"ID_PAR"}};
const TBaseProcedure PR_GROUP_OPERATION_PARENT_GROUP{"PR_GROUP_OPERATION_PARENT_GROUP", {"ID_SELF"}, {"ID_PAR"}};
// The order of the inputs is the order of the question marks: Arg("ID_GR_NEW", v) fills the second
// place whichever Arg call comes first. Swapping the two names here would swap the groups sent to
// the server without a word from the compiler.
const TBaseProcedure PR_GROUP_MATERIAL_ENTRY_GROUP{
    "PR_GROUP_MATERIAL_ENTRY_GROUP", {"ID_GR_PAR", "ID_GR_NEW"}, {"RESULT"}};
const TBaseProcedure PR_GROUP_OPERATION_ENTRY_GROUP{
    "PR_GROUP_OPERATION_ENTRY_GROUP", {"ID_GR_PAR", "ID_GR_NEW"}, {"RESULT"}};
const TBaseProcedure PR_GROUP_COSTS_ENTRY_GROUP{"PR_GROUP_COSTS_ENTRY_GROUP", {"ID_GR_PAR", "ID_GR_NEW"}, {"RESULT"}};
const TBaseProcedure PR_GROUP_OUT_FORM_ENTRY_GROUP{
    "PR_GROUP_OUT_FORM_ENTRY_GROUP", {"ID_GR_PAR", "ID_GR_NEW"}, {"RESULT"}};
// A row carries a pair, so ID_SUB and ID_STM have to be read together before Next() moves on.
const TBaseProcedure PR_GROUP_MAT_LEAF_SUB_GROUP{
    "PR_GROUP_MAT_LEAF_SUB_GROUP", {"ID_SELF", "ID_FTM"}, {"ID_SUB", "ID_STM"}};
const TBaseProcedure PR_GROUP_MAT_EDGE_SUB_GROUP{
    "PR_GROUP_MAT_EDGE_SUB_GROUP", {"ID_SELF", "ID_FTM"}, {"ID_SUB", "ID_STM"}};
// The output list is what makes ProcedureCallText write a SELECT, so the answer in RESULT has to
// be fetched with Next() after Execute().
const TBaseProcedure PR_MATERIAL_EXISTS_NAME{"PR_MATERIAL_EXISTS_NAME", {"NEW_NAME"}, {"RESULT"}};
const TBaseProcedure PR_MATERIAL_EXISTS_ARTICLE{"PR_MATERIAL_EXISTS_ARTICLE", {"NEW_ARTICLE"}, {"RESULT"}};
const TBaseProcedure PR_MATERIAL_EXISTS_NAME_ARTICLE{
    "PR_MATERIAL_EXISTS_NAME_ARTICLE", {"NEW_NAME", "NEW_ARTICLE"}, {"RESULT"}};
const TBaseProcedure PR_OPERATION_EXISTS_NAME{"PR_OPERATION_EXISTS_NAME", {"NEW_NAME"}, {"RESULT"}};
const TBaseProcedure PR_COSTS_EXISTS_NAME{"PR_COSTS_EXISTS_NAME", {"NEW_NAME"}, {"RESULT"}};
// If a caller forgets FTYPETABLE, it goes to the server as NULL and no error is raised on this
// side.
const TBaseProcedure PR_OUT_FORM_EXISTS_NAME{"PR_OUT_FORM_EXISTS_NAME", {"NEW_NAME", "FTYPETABLE"}, {"RESULT"}};
const TBaseProcedure PR_GROUP_CLASS_EXISTS_LABEL{"PR_GROUP_CLASS_EXISTS_LABEL", {"NEW_LABEL"}, {"RESULT"}};
const TBaseProcedure PR_OPERATION_EXISTS_COEF_SERIA{"PR_OPERATION_EXISTS_COEF_SERIA", {"ID_CS"}, {"RESULT"}};
const TBaseProcedure PR_TABLE_EXISTS_CLASS{"PR_TABLE_EXISTS_CLASS", {"TYPE_TABLE", "ID"}, {"RESULT"}};
// With no outputs the text becomes EXECUTE PROCEDURE PR_GROUP_MATERIAL_UPDATE_TM(?, ?), and there
// is no row to read after Execute(). The change lasts only if the caller commits the transaction.
const TBaseProcedure PR_GROUP_MATERIAL_UPDATE_TM{"PR_GROUP_MATERIAL_UPDATE_TM", {"ID_GR", "NEW_VALUE"}, {}};
const TBaseProcedure PR_GROUP_OPERATION_UPDATE_TYPE{"PR_GROUP_OPERATION_UPDATE_TYPE", {"ID_GR", "NEW_VALUE"}, {}};
const TBaseProcedure PR_OPERATION_UPDATE_CP{"PR_OPERATION_UPDATE_CP", {"ID_GR", "NEW_VALUE"}, {}};
const TBaseProcedure PR_OPERATION_UPDATE_GCS{"PR_OPERATION_UPDATE_GCS", {"ID_GR", "NEW_VALUE"}, {}};
const TBaseProcedure PR_OPERATION_CLEAR_GCS{"PR_OPERATION_CLEAR_GCS", {"ID_GR"}, {}};
const TBaseProcedure PR_TABLE_CLEAR_ARTICLE{"PR_TABLE_CLEAR_ARTICLE", {"TYPE_TABLE", "ID_GR"}, {}};
const TBaseProcedure PR_TABLE_CLEAR_CLASS{"PR_TABLE_CLEAR_CLASS", {"TYPE_TABLE", "ID_GR"}, {}};
const TBaseProcedure PR_LINK_UPDATE_CLASS{"PR_LINK_UPDATE_CLASS", {"TYPE_TABLE", "ID_R", "ID_CL"}, {}};
const TBaseProcedure PR_TABLE_UPDATE_CLASS{"PR_TABLE_UPDATE_CLASS", {"TYPE_TABLE", "ID_GR", "NEW_VALUE"}, {}};
const TBaseProcedure PR_LINK_ADD_COPY{"PR_LINK_ADD_COPY", {"TYPE_TABLE", "ID_S", "ID_P"}, {}};
const TBaseProcedure PR_LINK_UPDATE_PARAM_MODEL{"PR_LINK_UPDATE_PARAM_MODEL", {"ID_S", "ID_P"}, {}};
// The output is RES here and in PR_LOGS_EXISTS_ADD, where checks such as PR_TABLE_EXISTS_CLASS use
// RESULT, so reading code cannot be copied from one to the other unchanged.
const TBaseProcedure PR_TABLE_LINK_CLASS{"PR_TABLE_LINK_CLASS", {"TYPE_TABLE", "ID"}, {"RES"}};
const TBaseProcedure PR_ATTEND_ADD_COPY{"PR_ATTEND_ADD_COPY", {"TYPE_TABLE", "ID_C", "ID_A"}, {"RESULT"}};
// Without inputs the statement has no parentheses: EXECUTE PROCEDURE PR_ATTEND_MAT_OPER_CLEAR_MAT.
const TBaseProcedure PR_ATTEND_MAT_OPER_CLEAR_MAT{"PR_ATTEND_MAT_OPER_CLEAR_MAT", {}, {}};
const TBaseProcedure PR_ATTEND_MAT_OPER_CLEAR_OPER{"PR_ATTEND_MAT_OPER_CLEAR_OPER", {}, {}};
const TBaseProcedure PR_GET_ATTENDANT{"PR_GET_ATTENDANT",
                                      {"TYPEDATA", "ID_D", "ID_GR_D"},
                                      {"AT_TYPEDATA", "AT_ID", "AT_ID_GR", "AT_ID_GR_PAR", "AT_COUNT", "AT_OUT_NORM"}};
const TBaseProcedure PR_COEF_SERIA_GET_VALUE{
    "PR_COEF_SERIA_GET_VALUE", {"ID_GR", "VALCOUNT"}, {"INTERVAL_START", "INTERVAL_END", "COEFFIC", "COEFFIC_END"}};
const TBaseProcedure PR_MATERIAL_UPDATE_PRICE{
    "PR_MATERIAL_UPDATE_PRICE", {"M_ARTICLE", "M_NAME", "M_PRICE", "TYPE_UPDATE"}, {"RESULT"}};
// The three export lists look alike but differ in detail: E_MEASURE here is E_MEAS for operations,
// and the list for costs has neither a measure nor a price column.
const TBaseProcedure PR_MATERIAL_EXPORT{"PR_MATERIAL_EXPORT",
                                        {"GR_EXP"},
                                        {"E_ARTICLE", "E_NAMEMAT", "E_ID_GRM", "E_NAMEGROUP", "E_MEASURE", "E_PRICE",
                                         "E_COEF", "E_WIDTH", "E_LENGTH", "E_THICKNESS"}};
const TBaseProcedure PR_OPERATION_EXPORT{
    "PR_OPERATION_EXPORT",
    {"GR_EXP"},
    {"E_ARTICLE", "E_NAMEOPR", "E_ID_GRO", "E_NAMEGROUP", "E_OUT_NORM", "E_PRICE", "E_COEF", "E_MEAS"}};
const TBaseProcedure PR_COSTS_EXPORT{
    "PR_COSTS_EXPORT", {"GR_EXP"}, {"E_ARTICLE", "E_NAMECOST", "E_ID_GRC", "E_NAMEGROUP"}};
const TBaseProcedure PR_GET_CLASS_FORM{
    "PR_GET_CLASS_FORM",
    {"TYPE_TABLE", "ID_SUB", "ID_CUR", "ID_ENT"},
    {"ID_GR", "NAME_PARAM_1", "NAME_PARAM_2", "TAB_CLASS", "TYPE_DATA", "ENTRY", "ID_CUR_OUT"}};
// Has the same seven outputs in the same order as PR_GET_CLASS_FORM but no inputs, so one piece of
// reading code can serve both as long as the two lists are kept alike.
const TBaseProcedure PR_COSTS_PARAM_FUNC{
    "PR_COSTS_PARAM_FUNC",
    {},
    {"ID_GR", "NAME_PARAM_1", "NAME_PARAM_2", "TAB_CLASS", "TYPE_DATA", "ENTRY", "ID_CUR_OUT"}};
const TBaseProcedure PR_PARAM_MODEL_ADD_GROOVE{
    "PR_PARAM_MODEL_ADD_GROOVE", {"GR_GROV", "NAME_VAL", "NAME_GROV1", "NAME_GROV2", "NAME_GROV3"}, {}};
const TBaseProcedure PR_ACCESS_USER_NEW_ADD{"PR_ACCESS_USER_NEW_ADD", {"ID_USER"}, {}};
const TBaseProcedure PR_LOGS_EXISTS_ADD{"PR_LOGS_EXISTS_ADD", {"NUMTAB", "IDREC", "IDADD"}, {"RES"}};
const TBaseProcedure PR_LOGS_EXISTS_GROUP{"PR_LOGS_EXISTS_GROUP", {"GR_TYPE", "ID_GR"}, {"RESULT"}};
const TBaseProcedure PR_BASE_STATISTICS_REFRESH{"PR_BASE_STATISTICS_REFRESH", {}, {}};
const TBaseProcedure PR_LOGS_CLEAR{"PR_LOGS_CLEAR", {}, {}};
const TBaseProcedure PR_EXECUTE_POST_EVENT{"PR_EXECUTE_POST_EVENT", {"TYPE_EVENT"}, {}};
const TBaseProcedure PR_BASE_CLEAR_NULLING{"PR_BASE_CLEAR_NULLING", {}, {}};
} // namespace proc

// The list is built at the first call and shared from then on. It stores addresses of constants
// with static storage, so the pointers stay valid for the life of the program.
const std::vector<const TBaseProcedure*>& AllBaseProcedures() {
  // A new procedure needs three entries: the extern in the header, the constant above and its
  // address here. Without the last one everything still compiles and calls still work, but code
  // that walks the list does not see the procedure.
  static const std::vector<const TBaseProcedure*> all{&proc::PR_GROUP_MATERIAL_SUB_GROUP,
                                                      &proc::PR_GROUP_OPERATION_SUB_GROUP,
                                                      &proc::PR_GROUP_COSTS_SUB_GROUP,
                                                      &proc::PR_GROUP_OUT_FORM_SUB_GROUP,
                                                      &proc::PR_GROUP_PARAM_MODEL_SUB_GROUP,
                                                      &proc::PR_GROUP_CLASS_MAT_SUB_GROUP,
                                                      &proc::PR_GROUP_CLASS_OPER_SUB_GROUP,
                                                      &proc::PR_GROUP_CLASS_COSTS_SUB_GROUP,
                                                      &proc::PR_GROUP_MATERIAL_PARENT_GROUP,
                                                      &proc::PR_GROUP_COSTS_PARENT_GROUP,
                                                      &proc::PR_GROUP_OPERATION_PARENT_GROUP,
                                                      &proc::PR_GROUP_MATERIAL_ENTRY_GROUP,
                                                      &proc::PR_GROUP_OPERATION_ENTRY_GROUP,
                                                      &proc::PR_GROUP_COSTS_ENTRY_GROUP,
                                                      &proc::PR_GROUP_OUT_FORM_ENTRY_GROUP,
                                                      &proc::PR_GROUP_MAT_LEAF_SUB_GROUP,
                                                      &proc::PR_GROUP_MAT_EDGE_SUB_GROUP,
                                                      &proc::PR_MATERIAL_EXISTS_NAME,
                                                      &proc::PR_MATERIAL_EXISTS_ARTICLE,
                                                      &proc::PR_MATERIAL_EXISTS_NAME_ARTICLE,
                                                      &proc::PR_OPERATION_EXISTS_NAME,
                                                      &proc::PR_COSTS_EXISTS_NAME,
                                                      &proc::PR_OUT_FORM_EXISTS_NAME,
                                                      &proc::PR_GROUP_CLASS_EXISTS_LABEL,
                                                      &proc::PR_OPERATION_EXISTS_COEF_SERIA,
                                                      &proc::PR_TABLE_EXISTS_CLASS,
                                                      &proc::PR_GROUP_MATERIAL_UPDATE_TM,
                                                      &proc::PR_GROUP_OPERATION_UPDATE_TYPE,
                                                      &proc::PR_OPERATION_UPDATE_CP,
                                                      &proc::PR_OPERATION_UPDATE_GCS,
                                                      &proc::PR_OPERATION_CLEAR_GCS,
                                                      &proc::PR_TABLE_CLEAR_ARTICLE,
                                                      &proc::PR_TABLE_CLEAR_CLASS,
                                                      &proc::PR_LINK_UPDATE_CLASS,
                                                      &proc::PR_TABLE_UPDATE_CLASS,
                                                      &proc::PR_LINK_ADD_COPY,
                                                      &proc::PR_LINK_UPDATE_PARAM_MODEL,
                                                      &proc::PR_TABLE_LINK_CLASS,
                                                      &proc::PR_ATTEND_ADD_COPY,
                                                      &proc::PR_ATTEND_MAT_OPER_CLEAR_MAT,
                                                      &proc::PR_ATTEND_MAT_OPER_CLEAR_OPER,
                                                      &proc::PR_GET_ATTENDANT,
                                                      &proc::PR_COEF_SERIA_GET_VALUE,
                                                      &proc::PR_MATERIAL_UPDATE_PRICE,
                                                      &proc::PR_MATERIAL_EXPORT,
                                                      &proc::PR_OPERATION_EXPORT,
                                                      &proc::PR_COSTS_EXPORT,
                                                      &proc::PR_GET_CLASS_FORM,
                                                      &proc::PR_COSTS_PARAM_FUNC,
                                                      &proc::PR_PARAM_MODEL_ADD_GROOVE,
                                                      &proc::PR_ACCESS_USER_NEW_ADD,
                                                      &proc::PR_LOGS_EXISTS_ADD,
                                                      &proc::PR_LOGS_EXISTS_GROUP,
                                                      &proc::PR_BASE_STATISTICS_REFRESH,
                                                      &proc::PR_LOGS_CLEAR,
                                                      &proc::PR_EXECUTE_POST_EVENT,
                                                      &proc::PR_BASE_CLEAR_NULLING};
  return all;
}

std::string ProcedureCallText(const TBaseProcedure& p) {
  std::string args;
  // One mark per input, with a comma before all but the first: the four inputs of
  // PR_GET_CLASS_FORM give SELECT * FROM PR_GET_CLASS_FORM(?, ?, ?, ?).
  for (size_t i = 0; i < p.Inputs.size(); ++i)
    args += i ? ", ?" : "?";
  if (!args.empty()) args = "(" + args + ")";
  if (p.Outputs.empty()) return "EXECUTE PROCEDURE " + std::string(p.Name) + args;
  return "SELECT * FROM " + std::string(p.Name) + args;
}

// Keeps a reference to p, so the record has to outlive the call, as the constants in proc do.
// FArgs gets one slot per input up front, which keeps the number of values equal to the number of
// question marks even when some are not set.
TProcedureCall::TProcedureCall(orv::TFbTransaction& t, const TBaseProcedure& p)
    : FProcedure(p), FQuery(t, ProcedureCallText(p)), FArgs(p.Inputs.size()) {}

// Finds the slot by an exact, case-sensitive comparison and returns the call itself, so Arg calls
// can be chained. Setting a name twice keeps the later value.
TProcedureCall& TProcedureCall::Arg(const std::string& name, const orv::TFbValue& value) {
  for (size_t i = 0; i < FProcedure.Inputs.size(); ++i)
    if (name == FProcedure.Inputs[i]) {
      FArgs[i] = value;
      return *this;
    }
  // No input matched. The error names both procedure and argument, where a silent miss would send
  // NULL in place of the value.
  throw orv::EFbError(orv::TranslateStr("Неизвестный параметр процедуры") + ": " + FProcedure.Name + "." + name);
}

void TProcedureCall::Execute() {
  FQuery.Execute(FArgs);
}

// The text of PR_LOGS_CLEAR of a new base (from the built-in script), as a
// statement that replaces the procedure of an older base; empty when the
// script lacks it.
std::string CurrentLogsClearText() {
  const std::optional<std::string_view> script = StoverkResource("BASE_SCRIPT");
  if (!script) return std::string();
  static constexpr std::string_view Head = "CREATE PROCEDURE PR_LOGS_CLEAR AS";
  const size_t start = script->find(Head);
  if (start == std::string_view::npos) return std::string();
  // The closing END stands at the very start of a line with the script's terminator ^ right behind
  // it, which tells it from an END inside the body that is indented or lacks the ^.
  const size_t end = script->find("\nEND^", start);
  if (end == std::string_view::npos) return std::string();
  // Head is 33 characters long and end + 4 points just past END. With start 100 and end 400 the
  // cut begins at 133 and takes 271 characters, so it includes END but not the ^, which separates
  // statements in the script and is not part of one. CREATE OR ALTER stands in for CREATE because
  // the base may already have the procedure.
  return "CREATE OR ALTER PROCEDURE PR_LOGS_CLEAR AS" +
         std::string(script->substr(start + Head.size(), end + 4 - start - Head.size()));
}

void ClearStaleLocks(orv::TFbDatabase& db) {
  // These defaults mean that nothing is to be changed: if the query below gave no row, lone would
  // stay false and the function would stop after the cleanup.
  bool lone = false, indexed = true, current = true;
  {
    // Without waiting: a connection whose liveness row is locked lives.
    orv::TFbTransaction t(db);
    t.SetLockTimeout(0);
    // An error here is not caught in this function, so it reaches the caller and the later steps
    // are not tried.
    TProcedureCall(t, proc::PR_LOGS_CLEAR).Execute();
    // RDB$DATABASE holds a single row, so the three subqueries come back together. MON$SYSTEM_FLAG
    // leaves out the server's own attachments and CURRENT_CONNECTION this one. The word
    // STATISTICS_DATE in the source marks the current procedure; the built-in script has to keep
    // it, or the procedure would be replaced again on each lone connection.
    orv::TFbQuery q(t, "SELECT (SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND "
                       "MON$ATTACHMENT_ID <> CURRENT_CONNECTION) AS OTHERS, (SELECT COUNT(*) FROM RDB$INDICES WHERE "
                       "RDB$INDEX_NAME = 'LOGS_IDX1') AS INDEXED, (SELECT COUNT(*) FROM RDB$PROCEDURES WHERE "
                       "RDB$PROCEDURE_NAME = 'PR_LOGS_CLEAR' AND RDB$PROCEDURE_SOURCE CONTAINING 'STATISTICS_DATE') "
                       "AS CURRENT_PROC FROM RDB$DATABASE");
    q.Execute();
    if (q.Next()) {
      lone = q.AsInteger("OTHERS") == 0;
      indexed = q.AsInteger("INDEXED") > 0;
      current = q.AsInteger("CURRENT_PROC") > 0;
    }
    q.Close();
    t.Commit();
  }
  if (!lone) return;
  if (!indexed) {
    // Index and procedure are changed in separate transactions, so a failed index does not keep
    // the procedure from being replaced. Rows that already repeat a pair of NUMBER_TABLE and
    // ID_RECORD make the unique index fail; that too ends in the rollback, and the connection goes
    // on without the index.
    orv::TFbTransaction t(db);
    try {
      t.ExecuteImmediate("CREATE UNIQUE INDEX LOGS_IDX1 ON LOGS (NUMBER_TABLE, ID_RECORD)");
      // The commit belongs inside the try, since Firebird can report a failed structure change as
      // late as the commit.
      t.Commit();
    } catch (const orv::EFbError&) {
      t.Rollback();
    }
  }
  if (!current) {
    const std::string text = CurrentLogsClearText();
    if (text.empty()) return;
    orv::TFbTransaction t(db);
    // A refusal by the server is swallowed, so opening the base does not fail over this step.
    // Exceptions of another type still reach the caller.
    try {
      t.ExecuteImmediate(text);
      t.Commit();
    } catch (const orv::EFbError&) {
      t.Rollback();
    }
  }
}

} // namespace stoverk
