// The stored procedures of the materials base, each named once with its
// inputs and outputs in the order the server declares them. Callers bind
// arguments by name through TProcedureCall and read outputs by name, so
// a procedure name is typed only here.
#pragma once

#include <string>
#include <vector>

#include "platform/firebird/FbDatabase.h"

namespace stoverk {

struct TBaseProcedure {
  const char* Name;
  std::vector<const char*> Inputs;
  std::vector<const char*> Outputs; // empty: an executable procedure without result
};

namespace proc {
extern const TBaseProcedure PR_GROUP_MATERIAL_SUB_GROUP;
extern const TBaseProcedure PR_GROUP_OPERATION_SUB_GROUP;
extern const TBaseProcedure PR_GROUP_COSTS_SUB_GROUP;
extern const TBaseProcedure PR_GROUP_OUT_FORM_SUB_GROUP;
extern const TBaseProcedure PR_GROUP_PARAM_MODEL_SUB_GROUP;
extern const TBaseProcedure PR_GROUP_CLASS_MAT_SUB_GROUP;
extern const TBaseProcedure PR_GROUP_CLASS_OPER_SUB_GROUP;
extern const TBaseProcedure PR_GROUP_CLASS_COSTS_SUB_GROUP;
extern const TBaseProcedure PR_GROUP_MATERIAL_PARENT_GROUP;
extern const TBaseProcedure PR_GROUP_COSTS_PARENT_GROUP;
extern const TBaseProcedure PR_GROUP_OPERATION_PARENT_GROUP;
extern const TBaseProcedure PR_GROUP_MATERIAL_ENTRY_GROUP;
extern const TBaseProcedure PR_GROUP_OPERATION_ENTRY_GROUP;
extern const TBaseProcedure PR_GROUP_COSTS_ENTRY_GROUP;
extern const TBaseProcedure PR_GROUP_OUT_FORM_ENTRY_GROUP;
extern const TBaseProcedure PR_GROUP_MAT_LEAF_SUB_GROUP;
extern const TBaseProcedure PR_GROUP_MAT_EDGE_SUB_GROUP;
extern const TBaseProcedure PR_MATERIAL_EXISTS_NAME;
extern const TBaseProcedure PR_MATERIAL_EXISTS_ARTICLE;
extern const TBaseProcedure PR_MATERIAL_EXISTS_NAME_ARTICLE;
extern const TBaseProcedure PR_OPERATION_EXISTS_NAME;
extern const TBaseProcedure PR_COSTS_EXISTS_NAME;
extern const TBaseProcedure PR_OUT_FORM_EXISTS_NAME;
extern const TBaseProcedure PR_GROUP_CLASS_EXISTS_LABEL;
extern const TBaseProcedure PR_OPERATION_EXISTS_COEF_SERIA;
extern const TBaseProcedure PR_TABLE_EXISTS_CLASS;
extern const TBaseProcedure PR_GROUP_MATERIAL_UPDATE_TM;
extern const TBaseProcedure PR_GROUP_OPERATION_UPDATE_TYPE;
extern const TBaseProcedure PR_OPERATION_UPDATE_CP;
extern const TBaseProcedure PR_OPERATION_UPDATE_GCS;
extern const TBaseProcedure PR_OPERATION_CLEAR_GCS;
extern const TBaseProcedure PR_TABLE_CLEAR_ARTICLE;
extern const TBaseProcedure PR_TABLE_CLEAR_CLASS;
extern const TBaseProcedure PR_LINK_UPDATE_CLASS;
extern const TBaseProcedure PR_TABLE_UPDATE_CLASS;
extern const TBaseProcedure PR_LINK_ADD_COPY;
extern const TBaseProcedure PR_LINK_UPDATE_PARAM_MODEL;
extern const TBaseProcedure PR_TABLE_LINK_CLASS;
extern const TBaseProcedure PR_ATTEND_ADD_COPY;
extern const TBaseProcedure PR_ATTEND_MAT_OPER_CLEAR_MAT;
extern const TBaseProcedure PR_ATTEND_MAT_OPER_CLEAR_OPER;
extern const TBaseProcedure PR_GET_ATTENDANT;
extern const TBaseProcedure PR_COEF_SERIA_GET_VALUE;
extern const TBaseProcedure PR_MATERIAL_UPDATE_PRICE;
extern const TBaseProcedure PR_MATERIAL_EXPORT;
extern const TBaseProcedure PR_OPERATION_EXPORT;
extern const TBaseProcedure PR_COSTS_EXPORT;
extern const TBaseProcedure PR_GET_CLASS_FORM;
extern const TBaseProcedure PR_COSTS_PARAM_FUNC;
extern const TBaseProcedure PR_PARAM_MODEL_ADD_GROOVE;
extern const TBaseProcedure PR_ACCESS_USER_NEW_ADD;
extern const TBaseProcedure PR_LOGS_EXISTS_ADD;
extern const TBaseProcedure PR_LOGS_EXISTS_GROUP;
extern const TBaseProcedure PR_BASE_STATISTICS_REFRESH;
extern const TBaseProcedure PR_LOGS_CLEAR;
extern const TBaseProcedure PR_EXECUTE_POST_EVENT;
extern const TBaseProcedure PR_BASE_CLEAR_NULLING;
} // namespace proc

// Every procedure of the base, in the order the script creates them.
const std::vector<const TBaseProcedure*>& AllBaseProcedures();

// The statement text of a call: "SELECT * FROM P(?, ...)" for a procedure
// with outputs (its rows), "EXECUTE PROCEDURE P(?, ...)" for one without.
std::string ProcedureCallText(const TBaseProcedure& p);

// One call of a procedure in a transaction. Arguments are set by input
// name (an unset one is NULL); a name the procedure does not have raises
// EFbError. Outputs are read from Query() by their names after Execute()
// and Next().
class TProcedureCall {
public:
  TProcedureCall(orv::TFbTransaction& t, const TBaseProcedure& p);
  TProcedureCall& Arg(const std::string& name, const orv::TFbValue& value);
  void Execute();
  bool Next() { return FQuery.Next(); }
  orv::TFbQuery& Query() { return FQuery; }
  const TBaseProcedure& Procedure() const { return FProcedure; }

private:
  const TBaseProcedure& FProcedure;
  orv::TFbQuery FQuery;
  std::vector<orv::TFbValue> FArgs;
};

// The start of every connection: PR_LOGS_CLEAR in a transaction of its own,
// committed. When this connection is the base's only one (every lock row is
// gone then) and the base lacks the unique lock index of newer bases, the
// index is added, so that an older base also lets only one connection win
// a record; and a PR_LOGS_CLEAR of an older base that refreshes the index
// statistics on every lone connection is replaced by the current one, which
// does so once a day. An account without the right to change the base
// leaves it as it is.
void ClearStaleLocks(orv::TFbDatabase& db);
// The statement that gives a base the current PR_LOGS_CLEAR.
std::string CurrentLogsClearText();

} // namespace stoverk
