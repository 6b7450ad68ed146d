#include "stoverk/Un_ImportDBF.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/DbfIII.h"
#include "platform/CodePages.h"
#include "platform/DateTime.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_BaseProcedures.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/Un_SelectGroup.h"

namespace stoverk {

namespace {
// A material of that name (and article, when one is given), read in t, so
// that the materials of the same run count.
bool MaterialExists(orv::TFbTransaction& t, const std::string& name, const std::string& article) {
  TProcedureCall call(t, article.empty() ? proc::PR_MATERIAL_EXISTS_NAME : proc::PR_MATERIAL_EXISTS_NAME_ARTICLE);
  call.Arg("NEW_NAME", name);
  if (!article.empty()) call.Arg("NEW_ARTICLE", article);
  call.Execute();
  const bool on = call.Next() && call.Query().AsInteger("RESULT") == 1;
  call.Query().Close();
  return on;
}

std::string WithoutApostrophes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\''), s.end());
  return s;
}
} // namespace

// ---- the field grid ----

TDbfFieldGrid::TDbfFieldGrid() : FTable(std::make_unique<orv::TDbfIII>()) {}
TDbfFieldGrid::~TDbfFieldGrid() = default;

bool TDbfFieldGrid::OpenFile(const std::string& fileName) {
  FRows.clear();
  FOpened = false;
  FFileName = fileName;
  FTable = std::make_unique<orv::TDbfIII>();
  if (!FTable->LoadFromFile(fileName)) {
    orv::TDialogs::ErrBox(orv::TranslateFmt("Невозможно загрузить файл \"%s\"", {fileName}));
    FTable = std::make_unique<orv::TDbfIII>();
    return false;
  }
  for (const auto& d : FTable->SpDeskriptor) {
    TRow r;
    r.Name = d->Name;
    r.Type = d->Tip;
    r.LengthText = std::to_string(d->Dlina);
    if (d->Tos > 0) r.LengthText += "." + std::to_string(d->Tos);
    FRows.push_back(std::move(r));
  }
  FOpened = true;
  return true;
}

int32_t TDbfFieldGrid::RecordCount() const {
  return FTable->Count();
}

int32_t TDbfFieldGrid::RowOf(const std::string& meaning) const {
  for (int32_t i = static_cast<int32_t>(FRows.size()) - 1; i >= 0; --i)
    if (FRows[i].Meaning == meaning) return i;
  return -1;
}

std::string TDbfFieldGrid::Text(int32_t row, int32_t rec) const {
  if (row < 0) return "";
  return WithoutApostrophes(FTable->ReadFieldSym(FRows[row].Name, rec, FDos));
}

double TDbfFieldGrid::Number(int32_t row, int32_t rec) const {
  return row < 0 ? 0 : FTable->ReadFieldNum(FRows[row].Name, rec);
}

std::string TDbfFieldGrid::FirstDate() const {
  if (FRows.empty() || FRows[0].Type != 'D' || FTable->Count() < 1) return "";
  int y, m, d, h, mi, s, ms;
  orv::DecodeDateTime(FTable->ReadFieldData(FRows[0].Name, 1), y, m, d, h, mi, s, ms);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
  return buf;
}

// ---- the summary of a run ----

void ShowRunSummary(const std::string& doneLine, const std::vector<std::string>& skipped) {
  if (skipped.empty()) {
    orv::TDialogs::MsgBox(doneLine);
    return;
  }
  std::vector<std::string> lines{
      doneLine, orv::TranslateFmt("Не найдено %d материала(ов)", {static_cast<int64_t>(skipped.size())}), DashedLine};
  lines.insert(lines.end(), skipped.begin(), skipped.end());
  TInfoForm::InfoShow(lines);
}

// ---- the price update ----

const std::vector<std::string>& TFrmUpdatePrice::Meanings() {
  static const std::vector<std::string> m{"Артикул материала", "Наименование материала", "Цена"};
  return m;
}

std::string TFrmUpdatePrice::MappingError() const {
  const int32_t article = FGrid.RowOf(Meanings()[0]), name = FGrid.RowOf(Meanings()[1]),
                price = FGrid.RowOf(Meanings()[2]);
  const bool needArticle = FTypeUpdate == 0 || FTypeUpdate == 1, needName = FTypeUpdate == 1 || FTypeUpdate == 2;
  if (price < 0 || (needArticle && article < 0) || (needName && name < 0)) return MissingMappingText;
  const auto& rows = FGrid.Rows();
  if ((article >= 0 && rows[article].Type != 'C') || (name >= 0 && rows[name].Type != 'C') || rows[price].Type != 'N')
    return BadMappingText;
  return std::string();
}

TFrmUpdatePrice::TCloseResult TFrmUpdatePrice::CloseQuery() {
  if (!FGrid.Opened()) return TCloseResult::Ok;
  if (const std::string refusal = MappingError(); !refusal.empty()) {
    orv::TDialogs::MsgBox(orv::TranslateStr(refusal));
    return TCloseResult::StayOpen;
  }
  const int32_t article = FGrid.RowOf(Meanings()[0]), name = FGrid.RowOf(Meanings()[1]),
                price = FGrid.RowOf(Meanings()[2]);
  FUpdated = 0;
  FNotFound.clear();
  EnsureStarted(FMdm.tr2);
  try {
    for (int32_t rec = 1; rec <= FGrid.RecordCount(); ++rec) {
      const std::string a = FGrid.Text(article, rec), n = FGrid.Text(name, rec);
      if (UpdateMaterialPrice(FMdm, a, n, FGrid.Number(price, rec), FTypeUpdate))
        ++FUpdated;
      else
        FNotFound.push_back(a + " - " + n);
    }
  } catch (...) {
    FMdm.tr2.CommitRetaining(); // the run stops at the failing record
    throw;
  }
  FMdm.tr2.CommitRetaining();
  ShowRunSummary(orv::TranslateFmt("Обновление цены выполнено у %d материала(ов)", {FUpdated}), FNotFound);
  return TCloseResult::Ok;
}

// ---- the import ----

const std::vector<std::string>& TFrmImportDBF::Meanings() {
  static const std::vector<std::string> m{"Артикул материала",   "Наименование материала", "Стоимость",
                                          "Наименование группы", "Единица измерения",      "Коэффициент"};
  return m;
}

namespace {
enum { mArticle, mName, mPrice, mGroup, mUnit, mCoef };
} // namespace

std::vector<std::string> SplitGroupPath(const std::string& text) {
  std::vector<std::string> parts;
  size_t p = 0;
  while (p <= text.size()) {
    size_t e = text.find('/', p);
    if (e == std::string::npos) e = text.size();
    parts.push_back(text.substr(p, e - p));
    p = e + 1;
  }
  return parts;
}

std::string TFrmImportDBF::MappingError() const {
  int32_t at[6];
  for (int i = 0; i < 6; ++i)
    at[i] = FGrid.RowOf(Meanings()[i]);
  if (at[mName] < 0) return "Не выбрано поле \"Наименование материала\"";
  const auto& rows = FGrid.Rows();
  for (int i = 0; i < 6; ++i) {
    if (at[i] < 0) continue;
    const char want = (i == mPrice || i == mCoef) ? 'N' : 'C';
    if (rows[at[i]].Type != want) return BadMappingText;
  }
  return std::string();
}

TFrmImportDBF::TCloseResult TFrmImportDBF::CloseQuery() {
  if (!FGrid.Opened()) return TCloseResult::Ok;
  if (const std::string refusal = MappingError(); !refusal.empty()) {
    orv::TDialogs::MsgBox(orv::TranslateStr(refusal));
    return TCloseResult::StayOpen;
  }
  int32_t at[6];
  for (int i = 0; i < 6; ++i)
    at[i] = FGrid.RowOf(Meanings()[i]);
  int32_t target = 0;
  if (!SelectGroup(FMdm, TBaseTable::btGroupMaterial, target)) return TCloseResult::Ok;

  orv::TFbTransaction& t = FMdm.tr2;
  EnsureStarted(t);
  // Group paths below the target ("A/B/C") to their keys.
  std::map<std::string, int64_t> paths;
  {
    std::map<int64_t, std::pair<int64_t, std::string>> groups; // key: parent, name
    orv::TFbQuery q(t, "SELECT G.ID_GRM, G.ENTRY, G.NAME_GROUP FROM PR_GROUP_MATERIAL_SUB_GROUP(?) S "
                       "JOIN GROUP_MATERIAL G ON G.ID_GRM = S.ID_SUB");
    q.Execute({int64_t(target)});
    while (q.Next())
      groups[q.AsInteger("ID_GRM")] = {q.AsInteger("ENTRY"), q.AsString("NAME_GROUP")};
    for (const auto& [id, g] : groups) {
      if (id == target) continue;
      std::string path = g.second;
      int64_t parent = g.first;
      int guard = 0;
      while (parent != target && groups.count(parent) && ++guard < 10000) {
        path = groups[parent].second + "/" + path;
        parent = groups[parent].first;
      }
      if (parent == target) paths.emplace(path, id);
    }
  }
  std::vector<std::pair<int64_t, std::string>> units;
  {
    orv::TFbQuery q(t, "SELECT ID_MS, NAME_MEAS FROM MEASURE");
    q.Execute();
    while (q.Next())
      units.emplace_back(q.AsInteger("ID_MS"), q.AsString("NAME_MEAS"));
  }

  FImported = 0;
  FSkipped.clear();
  for (int32_t rec = 1; rec <= FGrid.RecordCount(); ++rec) {
    int64_t group = target;
    const std::string groupText = orv::Trim(FGrid.Text(at[mGroup], rec));
    if (at[mGroup] >= 0 && !groupText.empty()) {
      auto known = paths.find(groupText);
      if (known != paths.end()) {
        group = known->second;
      } else {
        std::string path;
        for (const std::string& part : SplitGroupPath(groupText)) {
          path = path.empty() ? part : path + "/" + part;
          auto found = paths.find(path);
          if (found != paths.end()) {
            group = found->second;
          } else {
            const int64_t id = TBaseDataSet::NextGeneratorValue(t, "GEN_GROUP_MATERIAL_ID");
            t.ExecuteImmediate("INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (?, ?, ?)",
                               {id, part, group});
            paths.emplace(path, id);
            group = id;
          }
        }
      }
    }
    orv::TFbValue unit;
    if (at[mUnit] >= 0) {
      const std::string name = FGrid.Text(at[mUnit], rec);
      auto u = std::find_if(units.begin(), units.end(), [&](const auto& x) { return orv::SameText(x.second, name); });
      if (u == units.end()) {
        const int64_t id = TBaseDataSet::NextGeneratorValue(t, "GEN_MEASURE_ID");
        t.ExecuteImmediate("INSERT INTO MEASURE (ID_MS, NAME_MEAS) VALUES (?, ?)", {id, name});
        units.emplace_back(id, name);
        unit = id;
      } else {
        unit = u->first;
      }
    }
    const double price = at[mPrice] >= 0 ? FGrid.Number(at[mPrice], rec) : 0;
    const double coef = at[mCoef] >= 0 ? FGrid.Number(at[mCoef], rec) : 1;
    const std::string article = orv::Trim(FGrid.Text(at[mArticle], rec));
    const std::string name = orv::Trim(FGrid.Text(at[mName], rec));
    const bool byArticle = FByArticle && !article.empty();
    if (MaterialExists(t, name, byArticle ? article : std::string())) {
      FSkipped.push_back((byArticle ? article : std::string()) + " - " + name);
      continue;
    }
    const int64_t id = TBaseDataSet::NextGeneratorValue(t, "GEN_MATERIAL_ID");
    t.ExecuteImmediate("INSERT INTO MATERIAL (ID_M, ID_GRM, ID_MS, NAME_MAT, ARTICLE, COEF_EXC, PRICE) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {id, group, unit, name, article, coef, price});
    ++FImported;
  }
  t.CommitRetaining();
  ShowRunSummary(orv::TranslateFmt("Импортировано %d материала(ов)", {FImported}), FSkipped);
  return TCloseResult::Ok;
}

bool TFrmImportDBF::ShowFrom(Tmdm& mdm) {
  TFrmImportDBF form(mdm);
  return TModalForm<TFrmImportDBF>::Execute(form);
}

bool TFrmUpdatePrice::ShowForm(Tmdm& mdm) {
  TFrmUpdatePrice form(mdm);
  return TModalForm<TFrmUpdatePrice>::Execute(form);
}

} // namespace stoverk
