#include "stoverk/Un_AttendChoosers.h"
#include "stoverk/Un_BaseErrors.h"

#include <algorithm>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/NativeXml.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_AttendLoops.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/Un_WindowSettings.h"

namespace stoverk {

using orv::TFbValue;

namespace {
const TAttendTable Tables[] = {
    {TBaseTable::btGroupMaterial, false, "ATTEND_MAT_GROUP_MAT", "ID_GRM", "ID_M"},
    {TBaseTable::btMaterial, false, "ATTEND_MAT_MAT", "ID_M", "ID_ATT_M"},
    {TBaseTable::btGroupOperation, false, "ATTEND_MAT_GROUP_OPER", "ID_GRO", "ID_M"},
    {TBaseTable::btOperation, false, "ATTEND_MAT_OPER", "ID_O", "ID_M"},
    {TBaseTable::btGroupMaterial, true, "ATTEND_OPER_GROUP_MAT", "ID_GRM", "ID_O"},
    {TBaseTable::btMaterial, true, "ATTEND_OPER_MAT", "ID_M", "ID_O"},
    {TBaseTable::btGroupOperation, true, "ATTEND_OPER_GROUP_OPER", "ID_GRO", "ID_O"},
    {TBaseTable::btOperation, true, "ATTEND_OPER_OPER", "ID_O", "ID_ATT_O"},
};
TFbValue Id(int64_t v) {
  return v;
}
} // namespace

const TAttendTable& AttendTableOf(TBaseTable owner, bool operations) {
  for (const auto& t : Tables)
    if (t.Owner == owner && t.Operations == operations) return t;
  throw orv::EFbError("No attendants for this kind of owner");
}

TFrmAttChooser::TFrmAttChooser(Tmdm& mdm, TBaseOption& options, TBaseTable owner, int32_t id, const std::string& nameId,
                               bool operations)
    : FMdm(mdm), FOptions(options), FTable(AttendTableOf(owner, operations)), FID_D(id), FNameID(nameId),
      FGroups(mdm.tr2), FItems(mdm.tr2), FAttendants(mdm.tr2) {
  EnsureStarted(mdm.tr2);
  const std::string t = FTable.Table, o = FTable.OwnerColumn, i = FTable.ItemColumn;
  if (!operations) {
    FGroups.SetSelectSql("SELECT ID_GRM AS ID_GR, NAME_GROUP, ENTRY FROM GROUP_MATERIAL ORDER BY ID_GRM");
    FItems.SetSelectSql("SELECT M.ID_M AS ID, M.ARTICLE, M.NAME_MAT, S.NAME_MEAS, M.PRICE, M.COEF_EXC FROM "
                        "PR_GROUP_MATERIAL_SUB_GROUP(?) G JOIN MATERIAL M ON M.ID_GRM = G.ID_SUB LEFT JOIN MEASURE "
                        "S ON S.ID_MS = M.ID_MS ORDER BY M.NAME_MAT");
    FAttendants.SetSelectSql("SELECT A." + o + " AS ID_1, A." + i +
                             " AS ID_2, M.ARTICLE, M.NAME_MAT, S.NAME_MEAS, "
                             "A.COUNT_ATT FROM " +
                             t + " A LEFT JOIN MATERIAL M ON M.ID_M = A." + i +
                             " LEFT JOIN MEASURE S ON S.ID_MS = M.ID_MS WHERE A." + o + " = ? ORDER BY M.NAME_MAT");
  } else {
    FGroups.SetSelectSql("SELECT ID_GRO AS ID_GR, NAME_GROUP, ENTRY FROM GROUP_OPERATION ORDER BY ID_GRO");
    FItems.SetSelectSql("SELECT O.ID_O AS ID, O.NAME_OPER, P.NAME_PAR, P.VALUE_PAR, S.NAME_MEAS, O.OUTPUT_NORM FROM "
                        "PR_GROUP_OPERATION_SUB_GROUP(?) G JOIN OPERATION O ON O.ID_GRO = G.ID_SUB LEFT JOIN "
                        "PARAM_MODEL P ON P.ID_PM = O.ID_PM LEFT JOIN MEASURE S ON S.ID_MS = O.ID_MS ORDER BY "
                        "O.NAME_OPER");
    FAttendants.SetSelectSql("SELECT A." + o + " AS ID_1, A." + i +
                             " AS ID_2, O.NAME_OPER, P.NAME_PAR, "
                             "P.VALUE_PAR, S.NAME_MEAS, A.COUNT_ATT, A.ATT_OUT_NORM FROM " +
                             t + " A LEFT JOIN OPERATION O ON O.ID_O = A." + i +
                             " LEFT JOIN PARAM_MODEL P ON P.ID_PM = O.ID_PM LEFT JOIN MEASURE S ON S.ID_MS = "
                             "O.ID_MS WHERE A." +
                             o + " = ? ORDER BY O.NAME_OPER");
    for (TBaseDataSet* s : {&FItems, &FAttendants})
      s->AddCalcField("ALL_NAME_PAR", [](const TBaseDataSet& d, const TBaseDataSet::TRecord& r) -> TFbValue {
        return orv::Trim(ValueAsString(r.Values[d.FieldIndex("NAME_PAR")]) + " " +
                         ValueAsString(r.Values[d.FieldIndex("VALUE_PAR")]));
      });
  }
  FItems.SetMaster(&FGroups, "ID_GR");
  FAttendants.SetParams({Id(id)});
  FGroups.Open();
  FItems.Open();
  FAttendants.Open();
  FGroupSubscription = FGroups.Subscribe([this](TBaseDataSet::TChange c, int32_t) {
    if (c == TBaseDataSet::TChange::Current) {
      FFilterText.clear();
      FItems.SetFilter(nullptr);
    }
  });
  // The group focused when a chooser of this side was last closed.
  orv::TNativeXml doc;
  LoadSettingsTolerant(doc, FOptions.DirectorySetting() + BaseSettingsFileName);
  const int32_t saved = ReadSettingInt(doc.Root().NodeByName(SettingsElement()), "IDActiveGroup", 0);
  if (saved > 0) FGroups.Locate("ID_GR", Id(saved));
}

std::string TFrmAttChooser::SettingsElement() const {
  return Operations() ? "Table_AttendOperation" : "Table_AttendMaterial";
}

std::string TFrmAttChooser::Caption() const {
  const char* base = Operations() ? "Добавить операции в расчеты" : "Добавить материалы в расчеты";
  const char* owner = "для группы \"%s\"";
  if (FTable.Owner == TBaseTable::btMaterial) owner = "для материала \"%s\"";
  if (FTable.Owner == TBaseTable::btOperation) owner = "для операции \"%s\"";
  return orv::TranslateStr(base) + " " + orv::TranslateFmt(owner, {FNameID});
}

void TFrmAttChooser::ApplyFilter() {
  FItems.SetFilter(nullptr);
  if (orv::Trim(FFilterText).empty()) return;
  const std::string needle = orv::AnsiUpperCase(FFilterText);
  const char* field = Operations() ? "NAME_OPER" : (FFilterField == 0 ? "ARTICLE" : "NAME_MAT");
  const int32_t fi = FItems.FieldIndex(field);
  FItems.SetFilter([needle, fi](const TBaseDataSet::TRecord& r) {
    const auto* s = std::get_if<std::string>(&r.Values[fi]);
    return s && orv::AnsiUpperCase(*s).find(needle) != std::string::npos;
  });
}

bool TFrmAttChooser::AddEnabledOnFocus(TFocus focus) const {
  if (focus != TFocus::Items) return false;
  return FTable.Operations || FItems.RecordCount() > 0;
}

bool TFrmAttChooser::AddItem() {
  if (FItems.RecNo() < 0) return false;
  const TFbValue item = FItems.FieldValue("ID");
  if (FAttendants.FindRow("ID_2", item) >= 0) return false;
  const std::string t = FTable.Table, o = FTable.OwnerColumn, i = FTable.ItemColumn;
  if (Operations())
    FMdm.tr2.ExecuteImmediate("INSERT INTO " + t + " (" + o + ", " + i + ", ATT_OUT_NORM) VALUES (?, ?, ?)",
                              {Id(FID_D), item, FItems.FieldValue("OUTPUT_NORM")});
  else
    FMdm.tr2.ExecuteImmediate("INSERT INTO " + t + " (" + o + ", " + i + ") VALUES (?, ?)", {Id(FID_D), item});
  FAddedAtt = FUpdatesAtt = true;
  FAttendants.Refresh();
  FAttendants.Locate("ID_2", item);
  return true;
}

bool TFrmAttChooser::EditCount() {
  if (FAttendants.RecNo() < 0) return false;
  TInputValue v = FAttendants.AsDouble(FAttendants.RecNo(), "COUNT_ATT");
  if (!ShowInputBox("Количество", "Введите значение", TTypeVariant::tvDouble, v)) return false;
  FMdm.tr2.ExecuteImmediate("UPDATE " + std::string(FTable.Table) + " SET COUNT_ATT = ? WHERE " + FTable.OwnerColumn +
                                " = ? AND " + FTable.ItemColumn + " = ?",
                            {std::get<double>(v), Id(FID_D), FAttendants.FieldValue("ID_2")});
  FUpdatesAtt = true;
  FAttendants.Refresh();
  return true;
}

bool TFrmAttChooser::EditNorm() {
  if (!Operations() || FAttendants.RecNo() < 0) return false;
  double norm = FAttendants.AsDouble(FAttendants.RecNo(), "ATT_OUT_NORM");
  if (!TFrmNormOut::ShowForm(norm, FNameID, FAttendants.FieldAsString("NAME_OPER"))) return false;
  FMdm.tr2.ExecuteImmediate("UPDATE " + std::string(FTable.Table) + " SET ATT_OUT_NORM = ? WHERE " +
                                FTable.OwnerColumn + " = ? AND " + FTable.ItemColumn + " = ?",
                            {norm, Id(FID_D), FAttendants.FieldValue("ID_2")});
  FUpdatesAtt = true;
  FAttendants.Refresh();
  return true;
}

bool TFrmAttChooser::DeleteItem() {
  if (FAttendants.RecNo() < 0) return false;
  const std::string name = FAttendants.FieldAsString(Operations() ? "NAME_OPER" : "NAME_MAT");
  if (!orv::TDialogs::MsgDlgYesNo(
          orv::TranslateFmt(Operations() ? "Удалить операцию \"%s\"?" : "Удалить материал \"%s\"?", {name}),
          orv::mtConfirmation))
    return false;
  FMdm.tr2.ExecuteImmediate("DELETE FROM " + std::string(FTable.Table) + " WHERE " + FTable.OwnerColumn + " = ? AND " +
                                FTable.ItemColumn + " = ?",
                            {Id(FID_D), FAttendants.FieldValue("ID_2")});
  FUpdatesAtt = true;
  FAttendants.Refresh();
  return true;
}

bool TFrmAttChooser::CloseQuery() {
  if (FAddedAtt && !FAttendants.IsEmpty()) {
    std::string path;
    if (CheckAttendantLoops(FMdm, path, &FMdm.tr2)) {
      ShowAttendantLoopMessage();
      return false;
    }
  }
  return true;
}

void TFrmAttChooser::SaveSettings() {
  const std::string file = FOptions.DirectorySetting() + BaseSettingsFileName;
  orv::TNativeXml doc;
  LoadSettingsTolerant(doc, file);
  doc.SetXmlFormat(orv::TXmlFormat::xfReadable);
  orv::TXmlNode n = doc.Root().NodeFindOrCreate(SettingsElement());
  n.NodesClear();
  WriteSettingInt(n, "IDActiveGroup", FGroups.RecNo() < 0 ? 0 : static_cast<int32_t>(FGroups.FieldAsInteger("ID_GR")));
  doc.SaveToFile(file);
}

bool TFrmAttChooser::ShowForm(Tmdm& mdm, TBaseOption& options, TBaseTable owner, int32_t id, const std::string& nameId,
                              bool operations) {
  TFrmAttChooser form(mdm, options, owner, id, nameId, operations);
  for (;;) {
    const bool ok = TModalForm<TFrmAttChooser>::Execute(form);
    try {
      form.SaveSettings();
    } catch (const orv::Exception&) {
      // a settings file that cannot be written keeps nothing else from closing
    }
    if (!ok) {
      if (form.UpdatesAtt()) RollbackRetaining(mdm.tr2);
      return false;
    }
    if (!form.UpdatesAtt()) return false;
    try {
      mdm.tr2.CommitRetaining();
      return true;
    } catch (const orv::EFbError& e) {
      // The rows stay where they are; the user may try again or cancel.
      orv::TDialogs::ErrBox(BaseErrorText(e));
    }
  }
}

} // namespace stoverk
