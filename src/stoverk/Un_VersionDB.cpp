#include "stoverk/Un_VersionDB.h"

#include "base/Localization.h"
#include "stoverk/Un_AccessLogin.h"
#include "stoverk/Un_ExtEmptyBase.h"

namespace stoverk {

using orv::EFbError;
using orv::TFbValue;

bool TVersionDB::LoadVersionData() {
  FScript.clear();
  FData.clear();
  if (!FNameResourse.empty()) FScript = LoadScriptResource(FNameResourse);
  AddData();
  return true;
}

namespace {
TFbValue Tr(const char* text) {
  return orv::TranslateStr(text);
}

// A built-in model parameter with its key given.
const char* const InsertParam =
    "INSERT INTO PARAM_MODEL (ID_PM, ID_GRPM, NAME_PAR, ID_MS, USER_PAR) VALUES (?, ?, ?, ?, 0)";
// The same in a sub-group of the bent-panel group (found by the two names,
// as the step made them).
const char* const InsertBentParam =
    "INSERT INTO PARAM_MODEL (ID_PM, ID_GRPM, NAME_PAR, ID_MS, USER_PAR) VALUES (?, "
    "(SELECT FIRST 1 G.ID_GRPM FROM GROUP_PARAM_MODEL G JOIN GROUP_PARAM_MODEL P ON P.ID_GRPM = G.ENTRY "
    "WHERE G.NAME_GROUP = ? AND P.NAME_GROUP = ? AND P.ENTRY = 4 AND G.USER_GROUP = 0 AND P.USER_GROUP = 0 "
    "ORDER BY G.ID_GRPM DESC), ?, ?, 0)";
} // namespace

void TVersionDB_V3::AddData() {
  const char* bent = "Гнутая панель";
  AddRow("UPDATE GROUP_PARAM_MODEL SET NAME_GROUP = ? WHERE ID_GRPM = 4", {Tr("Параметры с панели/материала")});
  AddRow("UPDATE GROUP_PARAM_MODEL SET NAME_GROUP = ?, ENTRY = 14 WHERE ID_GRPM = 18", {Tr("Общие")});
  AddRow("INSERT INTO GROUP_PARAM_MODEL (NAME_GROUP, ENTRY, USER_GROUP) VALUES (?, 4, 0)", {Tr(bent)});
  for (const char* sub : {"Длина траектории", "Количественные параметры"})
    AddRow("INSERT INTO GROUP_PARAM_MODEL (NAME_GROUP, ENTRY, USER_GROUP) VALUES (?, "
           "(SELECT FIRST 1 ID_GRPM FROM GROUP_PARAM_MODEL WHERE NAME_GROUP = ? AND ENTRY = 4 AND USER_GROUP = 0 "
           "ORDER BY ID_GRPM DESC), 0)",
           {Tr(sub), Tr(bent)});
  struct TParam {
    int64_t ID, Group;
    const char* Name;
    int64_t Measure;
  };
  const TParam params[] = {
      {29, 5, "Площадь материала, облицованного по пласти", 2},
      {30, 5, "Площадь материала в гнутой панели", 2},
      {31, 16, "Длина фрезерованных резов панели", 3},
      {32, 18, "Количество криволинейных пазов", 1},
      {33, 18, "Количество прямолинейных пазов", 1},
      {34, 18, "Количество торцевых пазов", 1},
      {35, 18, "Количество проходных прямолинейных пазов", 1},
      {36, 18, "Количество не проходных прямолинейных пазов", 1},
  };
  for (const TParam& p : params)
    AddRow(InsertParam, {p.ID, p.Group, Tr(p.Name), p.Measure});
  struct TBentParam {
    int64_t ID;
    const char* Group;
    const char* Name;
    int64_t Measure;
  };
  const TBentParam bentParams[] = {
      {37, "Длина траектории", "Длина прямолинейных участков траектории", 3},
      {38, "Длина траектории", "Длина криволинейных участков траектории", 3},
      {39, "Длина траектории", "Длина траектории", 3},
      {40, "Количественные параметры", "Количество прямолинейных участков траектории", 1},
      {41, "Количественные параметры", "Количество криволинейных участков траектории", 1},
      {42, "Количественные параметры", "Общее количество участков траектории", 1},
  };
  for (const TBentParam& p : bentParams)
    AddRow(InsertBentParam, {p.ID, Tr(p.Group), Tr(bent), Tr(p.Name), p.Measure});
}

void TVersionDB_V4::AddData() {
  AddRow(InsertParam, {int64_t(43), int64_t(16), Tr("Длина габаритных резов панели"), int64_t(3)});
  AddRow(InsertParam, {int64_t(44), int64_t(17), Tr("Количество габаритных резов панели"), int64_t(1)});
  AddRow(InsertParam, {int64_t(45), int64_t(5), Tr("Количество панелей, облицованных по пласти"), int64_t(1)});
  AddRow(InsertParam, {int64_t(46), int64_t(5), Tr("Количество панелей в гнутой панели"), int64_t(1)});
}

void TVersionDB_V5::Convert(orv::TFbTransaction& transaction) {
  struct TUser {
    int64_t Id;
    std::string Name, Pass;
  };
  std::vector<TUser> users;
  {
    orv::TFbQuery q(transaction, "SELECT ID_UB, NAME_USER, PASS FROM USERS_BASE WHERE COALESCE(PASS, '') <> ''");
    q.Execute();
    while (q.Next())
      users.push_back({q.AsInteger("ID_UB"), q.AsString("NAME_USER"), q.AsString("PASS")});
  }
  for (const TUser& u : users)
    transaction.ExecuteImmediate("UPDATE USERS_BASE SET PASS = ? WHERE ID_UB = ?",
                                 {StoredPassFromOlder(u.Pass, u.Name), u.Id});
}

std::unique_ptr<TVersionDB> VersionStep(int32_t fromVersion) {
  switch (fromVersion) {
  case 1: return std::make_unique<TVersionDB_V2>();
  case 2: return std::make_unique<TVersionDB_V3>();
  case 3: return std::make_unique<TVersionDB_V4>();
  case 4: return std::make_unique<TVersionDB_V5>();
  default: return nullptr;
  }
}

void UpgradeBase(orv::TFbDatabase& db, int32_t version) {
  orv::TFbTransaction transaction(db);
  orv::TFbScript script(transaction);
  for (int32_t v = version; v < CurrentBaseVersion; ++v) {
    std::unique_ptr<TVersionDB> step = VersionStep(v);
    if (!step) return;
    step->LoadVersionData(); // a missing resource is reported as it is
    try {
      script.SetScript(step->Script());
      transaction.Start();
      script.ExecuteScript();
      for (const TVersionDataRow& row : step->Data()) {
        orv::TFbQuery q(transaction, row.Sql);
        q.Execute(row.Params);
      }
      step->Convert(transaction);
      if (transaction.Active()) transaction.Commit();
    } catch (const std::exception&) {
      try {
        if (transaction.Active()) transaction.Rollback();
      } catch (const EFbError&) {
      }
      throw EFbError(orv::TranslateFmt("Ошибка при обновлении базы до версии %s", {std::to_string(v + 1)}));
    }
  }
}

} // namespace stoverk
