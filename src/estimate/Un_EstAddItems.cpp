/*
 * Fills a pick list from the base tables and turns the rows picked from it into lines of the
 * current estimate. FKind, fixed at construction, selects the SQL, the columns read, the message
 * texts and the estimate list that receives the result. SetGroup and SetWithSubgroups both end in
 * LoadItems, which replaces FItems; Visible answers positions in FItems, and Choose takes such a
 * position and copies the row into FChosen. Chosen rows therefore outlive a change of group, while
 * positions do not. Apply builds a fresh estimate object from the identifier of each chosen row.
 */
#include "estimate/Un_EstAddItems.h"

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "estimate/Un_DataExport.h"
#include "platform/StrUtils.h"

namespace estimate {

namespace {

using stoverk::TTypeBaseObject;

// The key column of each table is renamed to ID, so LoadGroups reads the three results with the
// same code.
std::string GroupsSql(TAddKind kind) {
  switch (kind) {
  case TAddKind::akMaterial: return "SELECT ID_GRM AS ID, NAME_GROUP, ENTRY FROM GROUP_MATERIAL ORDER BY ID_GRM";
  case TAddKind::akOperation: return "SELECT ID_GRO AS ID, NAME_GROUP, ENTRY FROM GROUP_OPERATION ORDER BY ID_GRO";
  default: return "SELECT ID_GRC AS ID, NAME_GROUP, ENTRY FROM GROUP_COSTS ORDER BY ID_GRC";
  }
}

// The items of a group (with subgroups: of the group's sub-tree); the
// group is the one parameter.
std::string ItemsSql(TAddKind kind, bool subgroups) {
  // Either form holds exactly one "?": the procedure's argument with subgroups, the WHERE value
  // without. LoadItems can thus bind the group the same way for both. The aliases ID, ID_GR and
  // NAME are what it reads for every kind.
  switch (kind) {
  case TAddKind::akMaterial:
    return std::string("SELECT M.ID_M AS ID, M.ID_GRM AS ID_GR, M.NAME_MAT AS NAME, M.ARTICLE, M.COEF_EXC, "
                       "M.PRICE, M.ID_MS, S.NAME_MEAS FROM ") +
           (subgroups ? "PR_GROUP_MATERIAL_SUB_GROUP(?) G JOIN MATERIAL M ON M.ID_GRM = G.ID_SUB " : "MATERIAL M ") +
           "LEFT JOIN MEASURE S ON S.ID_MS = M.ID_MS" + (subgroups ? "" : " WHERE M.ID_GRM = ?") +
           " ORDER BY M.NAME_MAT";
  // The joins are LEFT joins, so an operation without a model parameter or a unit is still listed.
  case TAddKind::akOperation:
    return std::string("SELECT O.ID_O AS ID, O.ID_GRO AS ID_GR, O.ID_PM, O.NAME_OPER AS NAME, O.ARTICLE, "
                       "O.OUTPUT_NORM, P.NAME_PAR, P.VALUE_PAR, S.NAME_MEAS FROM ") +
           (subgroups ? "PR_GROUP_OPERATION_SUB_GROUP(?) G JOIN OPERATION O ON O.ID_GRO = G.ID_SUB " : "OPERATION O ") +
           "LEFT JOIN PARAM_MODEL P ON P.ID_PM = O.ID_PM LEFT JOIN MEASURE S ON S.ID_MS = O.ID_MS" +
           (subgroups ? "" : " WHERE O.ID_GRO = ? ORDER BY O.NAME_OPER");
  default:
    return std::string("SELECT C.ID_C AS ID, C.ID_GRC AS ID_GR, C.NAME_COST AS NAME, C.ARTICLE, C.FUNC_CALC FROM ") +
           (subgroups ? "PR_GROUP_COSTS_SUB_GROUP(?) G JOIN COSTS C ON C.ID_GRC = G.ID_SUB " : "COSTS C ") +
           (subgroups ? "" : "WHERE C.ID_GRC = ?");
  }
}

const char* UsedText(TAddKind kind) {
  switch (kind) {
  case TAddKind::akMaterial: return "Данный материал уже используется в расчетах";
  case TAddKind::akOperation: return "Данная операция уже используется в расчетах";
  default: return "Данная статья уже используется в расчетах";
  }
}

// The "%s" receives the item's name in DeleteChosen.
const char* DeleteText(TAddKind kind) {
  switch (kind) {
  case TAddKind::akMaterial: return "Удалить материал \"%s\"?";
  case TAddKind::akOperation: return "Удалить операцию \"%s\"?";
  default: return "Удалить статью \"%s\"?";
  }
}

} // namespace

// Both references are kept, so the data module and the estimate list must outlive this object.
TAddItemsWork::TAddItemsWork(TAddKind kind, stoverk::Tmdm& mdm, TListEstimate& list)
    : FKind(kind), FMdm(mdm), FList(list) {}

void TAddItemsWork::LoadGroups() {
  // Cleared before the connection test: without a connection the list ends up empty instead of
  // showing old rows.
  FGroups.clear();
  if (!FMdm.db1.Connected()) return;
  orv::TFbTransaction t(FMdm.db1, orv::TFbTransactionKind::Read);
  t.Start();
  orv::TFbQuery q(t, GroupsSql(FKind));
  q.Execute();
  while (q.Next())
    FGroups.push_back({static_cast<int32_t>(q.AsInteger("ID")), q.AsString("NAME_GROUP"),
                       static_cast<int32_t>(q.AsInteger("ENTRY"))});
}

void TAddItemsWork::SetGroup(int32_t idGroup) {
  FGroup = idGroup;
  // A new group drops the filter; SetWithSubgroups keeps it. Neither touches the chosen rows.
  FFilter.Reset();
  LoadItems();
}

void TAddItemsWork::SetWithSubgroups(bool on) {
  FWithSubgroups = on;
  LoadItems();
}

void TAddItemsWork::LoadItems() {
  // From here on, positions handed out earlier by Visible no longer match the rows.
  FItems.clear();
  if (!FMdm.db1.Connected()) return;
  orv::TFbTransaction t(FMdm.db1, orv::TFbTransactionKind::Read);
  t.Start();
  orv::TFbQuery q(t, ItemsSql(FKind, FWithSubgroups));
  q.Execute({orv::TFbValue(int64_t(FGroup))});
  while (q.Next()) {
    TBaseItemRow r;
    r.ID = static_cast<int32_t>(q.AsInteger("ID"));
    r.IDGroup = static_cast<int32_t>(q.AsInteger("ID_GR"));
    r.Name = q.AsString("NAME");
    r.Article = q.AsString("ARTICLE");
    // Only the fields of the current kind are filled; the others keep the zero or empty defaults
    // of TBaseItemRow.
    switch (FKind) {
    case TAddKind::akMaterial:
      r.Measure = q.AsString("NAME_MEAS");
      r.Price = q.AsDouble("PRICE");
      r.Coef = q.AsDouble("COEF_EXC");
      r.IDMeasure = static_cast<int32_t>(q.AsInteger("ID_MS"));
      break;
    case TAddKind::akOperation:
      r.Measure = q.AsString("NAME_MEAS");
      r.OutNorm = q.AsDouble("OUTPUT_NORM");
      // The trim removes the joining space when the name or the value is empty: "Depth" with no
      // value gives "Depth", not "Depth ".
      r.Param = orv::Trim(q.AsString("NAME_PAR") + " " + q.AsString("VALUE_PAR"));
      break;
    // A formula of blanks only counts as no formula.
    case TAddKind::akCosts: r.HasFunc = !orv::Trim(q.AsString("FUNC_CALC")).empty(); break;
    }
    FItems.push_back(std::move(r));
  }
}

std::vector<int32_t> TAddItemsWork::Visible() const {
  // Positions in FItems, not identifiers: when rows 0 and 2 of three pass, the result is {0, 2}.
  std::vector<int32_t> out;
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TBaseItemRow& r = FItems[i];
    // The operations dialog filters by the name only.
    const bool pass = FKind == TAddKind::akOperation && FFilter.Field() == TMaterialFilter::mfArticle
                          ? FFilter.Passes(r.Name, r.Name)
                          : FFilter.Passes(r.Article, r.Name);
    if (pass) out.push_back(static_cast<int32_t>(i));
  }
  return out;
}

bool TAddItemsWork::Choose(int32_t itemIndex) {
  if (itemIndex < 0 || itemIndex >= static_cast<int32_t>(FItems.size())) return false;
  const TBaseItemRow& r = FItems[static_cast<size_t>(itemIndex)];
  // An item picked twice is turned down silently; one the estimate already holds is turned down
  // with a message further below.
  for (const TChosenRow& c : FChosen)
    if (c.Item.ID == r.ID) return false;
  TEstimate* e = FList.EstimateCurrent();
  if (!e) return false;
  const bool used =
      FKind == TAddKind::akMaterial    ? e->ListObjectMat().ExistsObjectByID(TTypeBaseObject::tbMaterial, r.ID)
      : FKind == TAddKind::akOperation ? e->ListObjectOpr().ExistsObjectByID(TTypeBaseObject::tbOperation, r.ID)
                                       : e->ListObjectCost().ExistsObjectByID(TTypeBaseObject::tbCosts, r.ID);
  if (used) {
    orv::TDialogs::MsgBox(orv::TranslateStr(UsedText(FKind)));
    return false;
  }
  // The row is copied, so reloading FItems does not affect it. Count 0 stands for no hand
  // quantity.
  FChosen.push_back({r, 0});
  return true;
}

double TAddItemsWork::SetHandCountText(int32_t row, const std::string& text) {
  if (row < 0 || row >= static_cast<int32_t>(FChosen.size())) return 0;
  std::string t = orv::Trim(text);
  // Blank text clears the quantity to 0. For a row out of range 0 is returned as well, but nothing
  // is stored.
  const double v = t.empty() ? 0 : ExportTextNumber(t);
  FChosen[static_cast<size_t>(row)].Count = v;
  return v;
}

bool TAddItemsWork::DeleteChosen(int32_t row) {
  // False means a row out of range or a "no" to the question. After a deletion the later rows move
  // up: with row 1 gone, the former row 2 is row 1.
  if (row < 0 || row >= static_cast<int32_t>(FChosen.size())) return false;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt(DeleteText(FKind), {FChosen[static_cast<size_t>(row)].Item.Name}),
                                  orv::mtConfirmation))
    return false;
  FChosen.erase(FChosen.begin() + row);
  return true;
}

bool TAddItemsWork::Apply() {
  TEstimate* e = FList.EstimateCurrent();
  if (FChosen.empty() || !e) return false;
  for (const TChosenRow& c : FChosen) {
    switch (FKind) {
    case TAddKind::akMaterial: {
      std::unique_ptr<TEstimateMaterial> m = FList.GetEstimateMaterial("", "", c.Item.ID);
      // This leaves the switch, not the loop: an item that could not be loaded is passed over, the
      // next row follows, and the result is still true.
      if (!m) break;
      m->SetCorrectAttendant(e->ListParamModel(), false, 0);
      m->SetOrderCount(e->OrderCount());
      // Add takes over the object and leaves m null, so the setters come first and later work goes
      // through the returned reference.
      TEstimateObject& line = e->ListObjectMat().Add(std::move(m));
      // A quantity under 1e-8 in size counts as not given; negative ones are compared by size too.
      if (std::fabs(c.Count) >= 1e-8) e->SetCountHandObject(line, c.Count);
      break;
    }
    case TAddKind::akOperation: {
      std::unique_ptr<TEstimateOperation> o = FList.GetEstimateOperation("", c.Item.ID);
      if (!o) break;
      o->SetCorrectAttendant(e->ListParamModel(), false, 0);
      // Only model operations are tied to the parent data; all operations get the series
      // coefficient of their own ID_GCS.
      if (o->IsModelOper()) o->SetParentData(FList.ListParentData(), FList.Lookups());
      o->SetCoefSeria(e->GetValueCoefSeria(o->ID_GCS()));
      o->SetOrderCount(e->OrderCount());
      TEstimateObject& line = e->ListObjectOpr().Add(std::move(o));
      if (std::fabs(c.Count) >= 1e-8) e->SetCountHandObject(line, c.Count);
      break;
    }
    case TAddKind::akCosts: {
      std::unique_ptr<TEstimateCosts> k = FList.GetEstimateCosts("", c.Item.ID);
      // Cost items get neither an order count nor the hand quantity.
      if (k) e->ListObjectCost().Add(std::move(k));
      break;
    }
    }
  }
  return true;
}

} // namespace estimate
