#include "estimate/Un_EstPriceMat.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "base/DrawingSpecif.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "estimate/Un_DataExport.h"
#include "estimate/Un_EstDBF.h"
#include "estimate/Un_EstSheetTable.h"
#include "estimate/Un_EstTXT.h"
#include "estimate/Un_EstXLS.h"
#include "formats/NativeXml.h"
#include "formats/XlsWorkbook.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_BaseHelpers.h"

namespace estimate {

using stoverk::TTypeBaseObject;

namespace {

constexpr const char* SettingsNode = "Table_PriceMaterial";

void PutCounted(std::vector<uint8_t>& out, const std::string& utf8) {
  std::string a = orv::Utf8ToAnsi(utf8);
  if (a.size() > 255) a.resize(255);
  out.push_back(static_cast<uint8_t>(a.size()));
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), 255 - a.size(), 0);
}

void PutDouble(std::vector<uint8_t>& out, double v) {
  uint8_t b[8];
  std::memcpy(b, &v, 8);
  out.insert(out.end(), b, b + 8);
}

void PutInt(std::vector<uint8_t>& out, int32_t v) {
  for (int k = 0; k < 4; ++k)
    out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
}

} // namespace

TPriceMatWork::TPriceMatWork(TListEstimate& list, TOptionEstimate& options, std::vector<TTableOutForm> tables,
                             const std::string& settingsFile)
    : FList(list), FOptions(options), FEstimate(list.EstimateCurrent()), FSettingsFile(settingsFile) {
  for (TTableOutForm& t : tables)
    if (t.Type == 1) FTables.push_back(std::move(t));
  FIsNoUnited = !(list.Count() >= 2 && FEstimate == &list.Items(0));
  FEstimate->ListObjectMat().CloneTo(FSpareMat);
  FEstimate->ListObjectOpr().CloneTo(FSpareOpr);
  Refill();
}

void TPriceMatWork::SetCurrentTable(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(FTables.size())) return;
  FCurrent = index;
  Refill();
}

std::string TPriceMatWork::TableClasses() const {
  return FTables.empty() ? std::string() : FTables[static_cast<size_t>(FCurrent)].Classes;
}

std::string TPriceMatWork::TableName() const {
  return FTables.empty() ? std::string() : FTables[static_cast<size_t>(FCurrent)].Name;
}

std::string TPriceMatWork::TableAbbreviat() const {
  return FTables.empty() ? std::string() : FTables[static_cast<size_t>(FCurrent)].Abbreviat;
}

void TPriceMatWork::Refill() {
  FRows.clear();
  const int32_t cd = FOptions.DigitsCount(), pd = FOptions.DigitsPrice();
  const bool rnd = FOptions.HasMatAftRound();
  const std::string classes = TableClasses();
  double tableProduct = 0, totalProduct = 0, tableOrder = 0, totalOrder = 0;
  const TListEstimateObject& mats = FEstimate->ListObjectMat();
  for (int32_t i = 0; i < mats.Count(); ++i) {
    const auto* m = dynamic_cast<const TEstimateMaterial*>(&mats.Items(i));
    if (!m) continue;
    const double product = m->PriceEstimate(), order = m->PriceCurrentOrder(rnd, false);
    totalProduct += product;
    totalOrder += order;
    if (!stoverk::ClassCodesOverlap(m->ClassLabel(), classes, true)) continue;
    TPriceMatRow r;
    r.ID = m->ID();
    r.Article = m->Article();
    r.Name = m->Name();
    r.Measure = m->Measure();
    r.Note = m->Note();
    r.CalcCount = RoundToDigits(cd, m->CountByCalcul());
    r.AttCount = RoundToDigits(cd, m->CountByAttend());
    r.HandCount = m->CountHand();
    r.Coef = m->Coef();
    r.CountProduct = RoundToDigits(cd, m->CountTotal() * m->Coef());
    r.CountOrder = RoundToDigits(cd, m->CountCurrentOrder(rnd, false));
    r.Price = RoundToDigits(pd, m->Price());
    r.PriceProduct = RoundToDigits(pd, product);
    r.PriceOrder = RoundToDigits(pd, order);
    FRows.push_back(std::move(r));
    tableProduct += product;
    tableOrder += order;
  }
  FTableProduct = stoverk::FormatRounded(pd, tableProduct);
  FTotalProduct = stoverk::FormatRounded(pd, totalProduct);
  FTableOrder = stoverk::FormatRounded(pd, tableOrder);
  FTotalOrder = stoverk::FormatRounded(pd, totalOrder);
}

bool TPriceMatWork::ColumnShown(TColumnType type) const {
  if (type == TColumnType::ctArticle || type == TColumnType::ctName) return true;
  if (!FIsNoUnited && !FColumnsLoaded && (type == TColumnType::ctCountProduct || type == TColumnType::ctPriceProduct))
    return false;
  return FColumns.GetIndexByType(type) >= 0 && FColumns.ItemVisible(type);
}

void TPriceMatWork::SetShowNullAttendant(bool on) {
  FShowNull = on;
  UpdateNullAttendant(true);
}

bool TPriceMatWork::UpdateNullAttendant(bool allowRemove) {
  bool changed = false;
  if (FShowNull)
    changed = FEstimate->AddToListNullAttendant(TTypeBaseObject::tbMaterial);
  else if (allowRemove)
    changed = FEstimate->DeleteFromListNullAttendant(TTypeBaseObject::tbMaterial);
  if (changed) Refill();
  return changed;
}

double TPriceMatWork::SetHandCount(int32_t id, const std::string& text) {
  const std::string t = orv::Trim(text);
  double v = 0;
  if (!orv::TryTextToFloat(t, v, 15)) return 0;
  TEstimateObject* line = FEstimate->ListObjectMat().FindObjectByID(TTypeBaseObject::tbMaterial, id);
  if (!line) return v;
  if (std::fabs(v - line->CountHand()) < 1e-7) return line->CountHand();
  FModeEdit = true;
  FEstimate->SetCountHandObject(*line, v);
  if (!UpdateNullAttendant(false)) Refill();
  return v;
}

void TPriceMatWork::SetNote(int32_t id, const std::string& text) {
  if (TEstimateObject* line = FEstimate->ListObjectMat().FindObjectByID(TTypeBaseObject::tbMaterial, id)) {
    line->SetNote(text);
    Refill();
  }
}

bool TPriceMatWork::DeleteMaterial(int32_t id) {
  TEstimateObject* line = FEstimate->ListObjectMat().FindObjectByID(TTypeBaseObject::tbMaterial, id);
  if (!line) return false;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt("Удалить материал \"%s\"?", {line->Name()}), orv::mtConfirmation))
    return false;
  FModeEdit = true;
  FEstimate->DeleteFromListObject(TTypeBaseObject::tbMaterial, id, 0);
  Refill();
  return true;
}

void TPriceMatWork::MaterialsAdded() {
  FModeEdit = true;
  FList.SetBaseComment(FOptions.HasComment());
  Refill();
}

std::string TPriceMatWork::ExportName() const {
  std::string name = FEstimate->ProductName();
  if (!FEstimate->ProductArticle().empty()) name += "(" + FEstimate->ProductArticle() + ")";
  return name + ".000" + "_Расчет стоимости материалов" + "_" + TableName();
}

template <class F> bool TPriceMatWork::WithoutNullAttendants(F&& work) {
  if (FShowNull) FEstimate->DeleteFromListNullAttendant(TTypeBaseObject::tbMaterial);
  bool ok = false;
  try {
    ok = work();
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
    ok = false;
  }
  UpdateNullAttendant(false);
  Refill();
  return ok;
}

bool TPriceMatWork::ExportDBF(const std::string& fileName) {
  return WithoutNullAttendants(
      [&] { return TEstimateHelperDBF::SaveTableMaterialToFileDBF(*FEstimate, TableClasses(), fileName, FOptions); });
}

bool TPriceMatWork::ExportTXT(const std::string& fileName) {
  return WithoutNullAttendants([&] {
    TEstimateHelperTXT::SaveTableMaterialToFileTXT(*FEstimate, TableClasses(), fileName, FOptions);
    return true;
  });
}

bool TPriceMatWork::ExportXLS(const std::string& fileName) {
  // A workbook that cannot be written is reported like the other exports.
  return WithoutNullAttendants([&] {
    orv::TXlsWorkbook book;
    orv::TXlsWorksheet& sheet = book.AddSheet(book.MakeSheetName(TableAbbreviat() + " " + orv::TranslateStr("Мат")));
    TEstimateHelperXLS::SaveTableMaterialToFileXLS(*FEstimate, sheet, TableClasses(), TableName(), FOptions);
    book.SaveToFile(fileName);
    return true;
  });
}

bool TPriceMatWork::PrintTable(bool save) {
  orv::TIntf<orv::ISheetMaker> maker = FOptions.SheetMakerIntf();
  if (!maker) return false;
  return WithoutNullAttendants([&] {
    orv::ISpecificSheet* raw = nullptr;
    maker->NewSheet((FEstimate->ProductName() + "_Расчет стоимости материалов" + " (" + TableName() + ")").c_str(),
                    &raw);
    orv::TIntf<orv::ISpecificSheet> sheet(raw);
    if (!sheet) return false;
    orv::ISpecificTable* rawTable = nullptr;
    sheet->NewTable(&rawTable);
    orv::TIntf<orv::ISpecificTable> table(rawTable);
    if (table && !FillMaterialSheetTable(*FEstimate, *table.Get(), TableName(), TableClasses(), FOptions))
      sheet->DeleteTable(sheet->CountTables() - 1);
    table.Reset();
    if (save)
      sheet->DrawSheet();
    else
      sheet->Print();
    return true;
  });
}

void TPriceMatWork::WriteRequest(const std::string& fileName, orv::TDateTime today) {
  std::vector<uint8_t> out;
  PutCounted(out, "Заказ на материал из Орвел-Кельтмар5 (версия 2)");
  PutCounted(out, FEstimate->OrderName());
  const double day = std::floor(today);
  PutDouble(out, day);
  PutDouble(out, day);
  const int32_t n = static_cast<int32_t>(FRows.size());
  PutInt(out, n);
  const std::string classes = TableClasses();
  const bool rnd = FOptions.HasMatAftRound();
  int32_t written = 0;
  const TListEstimateObject& mats = FEstimate->ListObjectMat();
  for (int32_t i = 0; i < mats.Count() && written < n; ++i) {
    const auto* m = dynamic_cast<const TEstimateMaterial*>(&mats.Items(i));
    if (!m || !stoverk::ClassCodesOverlap(m->ClassLabel(), classes, true)) continue;
    PutCounted(out, m->Article());
    PutDouble(out, m->CountCurrentOrder(rnd, false));
    PutCounted(out, m->Name());
    PutCounted(out, m->Measure());
    ++written;
  }
  orv::WriteFileAtomically(fileName, out.data(), out.size());
}

void TPriceMatWork::LoadSettings() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FSettingsFile, ec)) return;
  orv::TNativeXml doc;
  try {
    doc.LoadFromFile(FSettingsFile);
  } catch (const orv::Exception&) {
    return;
  }
  orv::TXmlNode node = doc.Root() ? doc.Root().NodeByName(SettingsNode) : orv::TXmlNode();
  if (!node) return;
  for (auto& [key, value] : WindowValues)
    value = node.ReadInteger(key, value);
  SortColumnIndex = node.ReadInteger("SortColumnIndex", 0);
  SortOrder = node.ReadInteger("SortOrder", 0);
  ModeTree = node.ReadString("ModeTree") == "Y";
  FShowNull = node.ReadString("ModeAttNull") == "Y";
  if (orv::TXmlNode columns = node.NodeByName("Columns")) {
    FColumns.LoadFromXml(columns);
    FColumnsLoaded = true;
  }
  if (FShowNull) UpdateNullAttendant(false);
}

void TPriceMatWork::SaveSettings() const {
  orv::TNativeXml doc("Settings");
  std::error_code ec;
  if (std::filesystem::is_regular_file(FSettingsFile, ec)) {
    try {
      doc.LoadFromFile(FSettingsFile);
    } catch (const orv::Exception&) {
      doc.Clear();
      doc.SetRootName("Settings");
    }
  }
  orv::TXmlNode node = doc.Root().NodeFindOrCreate(SettingsNode);
  node.NodesClear();
  for (const auto& [key, value] : WindowValues)
    node.NodeNew(key).SetValueAsString(std::to_string(value));
  node.NodeNew("SortColumnIndex").SetValueAsString(std::to_string(SortColumnIndex));
  node.NodeNew("SortOrder").SetValueAsString(std::to_string(SortOrder));
  node.NodeNew("ModeTree").SetValueAsString(ModeTree ? "Y" : "N");
  node.NodeNew("ModeAttNull").SetValueAsString(FShowNull ? "Y" : "N");
  FColumns.SaveToXml(node.NodeNew("Columns"));
  doc.SaveToFile(FSettingsFile);
}

bool TPriceMatWork::Finish(bool ok) {
  if (FShowNull) FEstimate->DeleteFromListNullAttendant(TTypeBaseObject::tbMaterial);
  if (!ok && FModeEdit) {
    FSpareMat.CloneTo(FEstimate->ListObjectMat());
    FSpareOpr.CloneTo(FEstimate->ListObjectOpr());
    FModeEdit = false;
  }
  return FModeEdit;
}

} // namespace estimate
