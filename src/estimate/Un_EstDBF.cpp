/*
 * Builds dBase tables in memory and writes each to disk only after its last record is complete.
 * The price tables go through TExportData, and SaveTable turns its visible columns into fields;
 * the project's operations and the order files have fixed fields filled straight from the
 * estimate. In all of them record number 0 opens a new record and dbf.Count() then names it for
 * the remaining fields. WriteNum reports a value too wide for its field by throwing EDbfOverflow,
 * which each export catches, shows and answers with false before that table is saved.
 */
#include "estimate/Un_EstDBF.h"

#include <cstdint>
#include <vector>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/DbfIII.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"

namespace estimate {

using CT = TColumnType;

namespace {

// A value that does not fit its number field.
class EDbfOverflow : public orv::Exception {
public:
  using orv::Exception::Exception;
};

// The field of a column type in the three tables (materials, operations,
// cost items); null for none.
const char* FieldName(int table, CT type) {
  // Names is indexed by the table number the SaveTable callers pass: 0 materials, 1 operations, 2
  // cost items. A null name means the table has no such field.
  struct TRow {
    CT Type;
    const char* Names[3];
  };
  static const TRow rows[] = {
      {CT::ctArticle, {"CODE", nullptr, nullptr}},
      {CT::ctName, {"NAME", "NAME", "NAME"}},
      {CT::ctMeasure, {"EDIZ", "EDIZ", nullptr}},
      {CT::ctPrice, {"PRICE", "PRICENORM", nullptr}},
      {CT::ctCalcCount, {"CALCKOL", nullptr, nullptr}},
      {CT::ctCoef, {"COEF", nullptr, nullptr}},
      {CT::ctCountProduct, {"KOLPROD", "KOLPROD", nullptr}},
      {CT::ctPriceProduct, {"PRICEPROD", "PRICEPROD", "PRICEPROD"}},
      {CT::ctCountOrder, {"KOLORDER", "KOLORDER", nullptr}},
      {CT::ctPriceOrder, {"PRICEORDER", "PRICEORDER", "PRICEORDER"}},
      {CT::ctNote, {"NOTE", "NOTE", "NOTE"}},
      {CT::ctLabourProduct, {nullptr, "TRUDPROD", nullptr}},
      {CT::ctLabourOrder, {nullptr, "TRUDORDER", nullptr}},
      {CT::ctOutputNorm, {nullptr, "OUTNORM", nullptr}},
  };
  // A type without a row gives null as well, and SaveTable then leaves the column out.
  for (const TRow& r : rows)
    if (r.Type == type) return r.Names[table];
  return nullptr;
}

// Decides between a 'C' and an 'N' field; any type not named here is written as a number. The
// coefficient counts as text and is written as shown.
bool IsTextField(CT type) {
  return type == CT::ctArticle || type == CT::ctName || type == CT::ctMeasure || type == CT::ctCoef ||
         type == CT::ctNote;
}

bool UsesPriceDigits(CT type) {
  return type == CT::ctPrice || type == CT::ctPriceProduct || type == CT::ctPriceOrder;
}

// A money field holds 13 digits before the point, a sign and its decimals.
int32_t MoneyFieldWidth(int32_t decimals) {
  // With 2 decimals the width is 1 + 13 + 1 + 2 = 17; with none there is no point either, and it
  // is 14.
  constexpr int32_t WholeDigits = 13;
  return 1 + WholeDigits + (decimals > 0 ? 1 + decimals : 0);
}

int32_t TextWidth(CT type) {
  // Widths must stay within 255, as SaveTable casts them to uint8_t.
  return type == CT::ctMeasure || type == CT::ctCoef ? 10 : 150;
}

// The text serves the message only. The overflow is read from KodErr right after the write;
// throwing leaves the caller's nested loops at once, so the table never reaches Save.
void WriteNum(orv::TDbfIII& dbf, const std::string& field, int32_t rec, double value, const std::string& text) {
  dbf.WriteFieldNum(field, rec, value);
  if (dbf.KodErr == orv::dbfOverflow)
    throw EDbfOverflow(orv::TranslateFmt("Значение %s не помещается в поле %s", {text, field}));
}

// Saves with the writer's messages shown; false when it failed.
bool Save(orv::TDbfIII& dbf, const std::string& fileName) {
  // Set only just before saving, so this handler shows messages of the saving step alone.
  dbf.OnMessage = [](const std::string& m) { orv::TDialogs::ErrBox(m); };
  return dbf.SaveToFile(fileName);
}

// Works in two passes: the headers settle the fields and their order, then each row of the model
// becomes one record. All descriptors are added before the first value is written.
bool SaveTable(TExportData& data, int table, const std::string& fileName, const TOptionEstimate& options) {
  orv::TDbfIII dbf;
  // Index is the column's position in the export model, which differs from the position in cols as
  // soon as a column has been skipped.
  struct TCol {
    int32_t Index;
    std::string Field;
    bool Text;
  };
  std::vector<TCol> cols;
  for (int32_t i = 0; i < data.CountHeaders(); ++i) {
    const TExportData::TExHeader& h = data.GetHeader(i);
    const char* name = FieldName(table, h.HeadType);
    if (!h.Visible || !name) continue;
    if (IsTextField(h.HeadType)) {
      dbf.AddDescriptor(name, 'C', static_cast<uint8_t>(TextWidth(h.HeadType)), 0);
      cols.push_back({i, name, true});
    } else {
      const bool money = UsesPriceDigits(h.HeadType);
      const int32_t digits = money ? options.DigitsPrice() : options.DigitsCount();
      // With 3 count digits the width is 10: the point and 3 decimals take four places, leaving
      // six for the whole part and a sign.
      const int32_t width = money ? MoneyFieldWidth(digits) : digits + 7;
      dbf.AddDescriptor(name, 'N', static_cast<uint8_t>(width), static_cast<uint8_t>(digits));
      cols.push_back({i, name, false});
    }
  }
  try {
    for (data.First(); !data.Eof(); data.Next()) {
      int32_t rec = 0; // the first field starts a new record
      for (const TCol& c : cols) {
        // Numbers are converted back from the model's text, so the file holds the value as the
        // table presents it, with its rounding.
        const std::string text = data.GetColumn(c.Index);
        if (c.Text)
          dbf.WriteFieldSym(c.Field, rec, text);
        else
          WriteNum(dbf, c.Field, rec, ExportTextNumber(text), text);
        // In the first row the fields are written with 0, 1, 1 and so on, in the second with 0, 2,
        // 2. Without this line each field would open a record of its own.
        rec = dbf.Count();
      }
    }
  } catch (const EDbfOverflow& e) {
    orv::TDialogs::ErrBox(e.what());
    return false;
  }
  return Save(dbf, fileName);
}

} // namespace

// The model must be filled before SaveTable, which takes both headers and rows from it.
bool TEstimateHelperDBF::SaveTableMaterialToFileDBF(TEstimate& source, const std::string& tableClasses,
                                                    const std::string& fileName, const TOptionEstimate& options) {
  TExportData data;
  data.DataTableMaterial(source, tableClasses, options);
  return SaveTable(data, 0, fileName, options);
}

bool TEstimateHelperDBF::SaveTableOperationToFileDBF(TEstimate& source, const std::string& tableClasses,
                                                     const std::string& fileName, const TOptionEstimate& options) {
  TExportData data;
  data.DataTableOperation(source, tableClasses, options);
  return SaveTable(data, 1, fileName, options);
}

// Of the cost item columns only the name, the two prices and the note have a field, so at most
// four are written.
bool TEstimateHelperDBF::SaveTableCostsToFileDBF(TEstimate& source, const std::string& tableClasses,
                                                 const std::string& fileName, const TOptionEstimate& options) {
  TExportData data;
  data.DataTableCosts(source, tableClasses, options);
  return SaveTable(data, 2, fileName, options);
}

// Works on all estimates of the list in one table, without the export model, so hidden columns
// play no part here.
bool TEstimateHelperDBF::SaveTableOperationToFileDBF(TListEstimate& source, const std::string& fileName,
                                                     const TOptionEstimate& options) {
  const int32_t cd = options.DigitsCount();
  orv::TDbfIII dbf;
  dbf.AddDescriptor("POZ", 'C', 80, 0);
  dbf.AddDescriptor("KOLPOZ", 'N', 5, 0);
  dbf.AddDescriptor("OPERATION", 'C', 150, 0);
  dbf.AddDescriptor("EDIZ", 'C', 10, 0);
  dbf.AddDescriptor("KOL", 'N', static_cast<uint8_t>(cd + 7), static_cast<uint8_t>(cd));
  dbf.AddDescriptor("TRUD", 'N', static_cast<uint8_t>(cd + 7), static_cast<uint8_t>(cd));
  dbf.AddDescriptor("ARTICLE", 'C', 50, 0);
  try {
    for (int32_t e = 0; e < source.Count(); ++e) {
      TEstimate& est = source.Items(e);
      TListEstimateObject& oprs = est.ListObjectOpr();
      // Sorts the estimate's own list, so the new order remains after the export.
      oprs.SortByParentName();
      for (int32_t k = 0; k < oprs.Count(); ++k) {
        const auto* o = dynamic_cast<const TEstimateOperation*>(&oprs.Items(k));
        // The list is typed by the base class; entries that are no operations get no record.
        if (!o) continue;
        // Must stay the first write of the record, since the 0 opens it and rec is taken from the
        // count afterwards.
        dbf.WriteFieldSym("POZ", 0, est.ProductArticle());
        const int32_t rec = dbf.Count();
        // The field is five characters wide: 99999 fits, 100000 ends the export with the message.
        WriteNum(dbf, "KOLPOZ", rec, est.OrderCount(), std::to_string(est.OrderCount()));
        dbf.WriteFieldSym("OPERATION", rec, o->Name());
        dbf.WriteFieldSym("EDIZ", rec, o->Measure());
        // Rounded to the field's decimals first, so the number written and the one named in an
        // overflow message agree.
        const double kol = RoundToDigits(cd, o->CountHand()), trud = RoundToDigits(cd, o->LabourRatio());
        WriteNum(dbf, "KOL", rec, kol, ExportNumberText(kol, -1));
        WriteNum(dbf, "TRUD", rec, trud, ExportNumberText(trud, -1));
        dbf.WriteFieldSym("ARTICLE", rec, o->Article());
      }
    }
  } catch (const EDbfOverflow& e) {
    orv::TDialogs::ErrBox(e.what());
    return false;
  }
  return Save(dbf, fileName);
}

bool TEstimateHelperDBF::SaveOrderToFilesDBF(const TEstimate& source, const std::string& orderFile,
                                             const std::string& compositionFile, const TOptionEstimate& options) {
  bool ok = true;
  {
    // One record only: the write with 0 opens it and the others address it as 1. The date is the
    // moment of export, not a date of the estimate.
    orv::TDbfIII dbf;
    dbf.AddDescriptor("CUSTID", 'C', 100, 0);
    dbf.AddDescriptor("CUSTDATE", 'D', 8, 0);
    dbf.AddDescriptor("CUSTNUM", 'C', 10, 0);
    dbf.AddDescriptor("SALCODE", 'C', 8, 0);
    dbf.AddDescriptor("SALNAME", 'C', 80, 0);
    dbf.AddDescriptor("PRODCODE", 'C', 8, 0);
    dbf.AddDescriptor("PRODNAME", 'C', 80, 0);
    dbf.AddDescriptor("COUNT", 'N', 20, 5);
    dbf.AddDescriptor("UNITNAME", 'C', 20, 0);
    dbf.WriteFieldSym("CUSTID", 0, source.OrderName());
    dbf.WriteFieldData("CUSTDATE", 1, orv::Now());
    dbf.WriteFieldSym("CUSTNUM", 1, "");
    dbf.WriteFieldSym("SALCODE", 1, "1");
    dbf.WriteFieldSym("SALNAME", 1, source.CustomerName());
    dbf.WriteFieldSym("PRODCODE", 1, "");
    dbf.WriteFieldSym("PRODNAME", 1, source.ProductName());
    dbf.WriteFieldNum("COUNT", 1, source.OrderCount());
    dbf.WriteFieldSym("UNITNAME", 1, orv::TranslateStr("шт"));
    ok = Save(dbf, orderFile) && ok;
  }
  orv::TDbfIII dbf;
  dbf.AddDescriptor("CUSTID", 'C', 40, 0);
  dbf.AddDescriptor("ITEMCODE", 'C', 20, 0);
  dbf.AddDescriptor("ITEMNAME", 'C', 100, 0);
  dbf.AddDescriptor("COUNT", 'N', 20, 5);
  dbf.AddDescriptor("UNITNAME", 'C', 20, 0);
  dbf.AddDescriptor("PRICE", 'N', 20, 5);
  dbf.AddDescriptor("SUM", 'N', 20, 5);
  // The same rounding setting goes into the count and the sum, so both rest on the same quantity.
  const bool rnd = options.HasMatAftRound();
  try {
    const TListEstimateObject& mats = source.ListObjectMat();
    for (int32_t k = 0; k < mats.Count(); ++k) {
      const auto* m = dynamic_cast<const TEstimateMaterial*>(&mats.Items(k));
      if (!m) continue;
      dbf.WriteFieldSym("CUSTID", 0, source.OrderName());
      const int32_t rec = dbf.Count();
      dbf.WriteFieldSym("ITEMCODE", rec, m->Article());
      dbf.WriteFieldSym("ITEMNAME", rec, m->Name());
      const double count = RoundToDigits(options.DigitsCount(), m->CountCurrentOrder(rnd, false));
      const double price = RoundToDigits(options.DigitsPrice(), m->Price());
      // Taken from the material's own order price and not multiplied from the two rounded fields,
      // so COUNT times PRICE may differ from SUM in the last digits.
      const double sum = RoundToDigits(options.DigitsPrice(), m->PriceCurrentOrder(rnd, false));
      WriteNum(dbf, "COUNT", rec, count, ExportNumberText(count, -1));
      dbf.WriteFieldSym("UNITNAME", rec, m->Measure());
      WriteNum(dbf, "PRICE", rec, price, ExportNumberText(price, -1));
      WriteNum(dbf, "SUM", rec, sum, ExportNumberText(sum, -1));
    }
  } catch (const EDbfOverflow& e) {
    // The order file has been handled by now; an overflow here does not remove it.
    orv::TDialogs::ErrBox(e.what());
    return false;
  }
  // Save stands on the left of && so that the composition is written even when the order file
  // failed.
  return Save(dbf, compositionFile) && ok;
}

} // namespace estimate
