/*
 * Decodes a binary estimate into plain records, writes these as XML text and lets the ordinary
 * estimate loader read that text. ReadOldEstimate fetches the bytes, ReadOldEstimateBytes drives
 * the decoding and the conversion, and both report a bad file through StructureError. Reading runs
 * strictly forward, so blocks that are not kept are still decoded to reach the ones behind them.
 */
#include "estimate/Un_OldTypeSmeta.h"

#include "base/Localization.h"
#include "estimate/Un_EstimateFiles.h"
#include "platform/Classes.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace estimate {

namespace {

// Sizes as stored in the file. They let CheckCount refuse a count before its loop runs, so they
// must stay in step with the Read functions below.
constexpr int64_t TextField = 256;
constexpr int64_t OperationRecord = 2 * TextField + 4 + 3 * 8; // 540
constexpr int64_t MaterialRecord = 2 * TextField + 4 * 8;      // 544
constexpr int64_t EmptyGroup = TextField + 4;                  // a group holds at least this

// Takes the full 256 bytes whatever the text's length, so that the stream stands at the next
// field. The length byte is at most 255, so the view ends within the array: with length 3 it
// covers field[1] to field[3].
std::string ReadText(orv::TStream& s) {
  s.CheckAvailable(TextField);
  uint8_t field[TextField];
  s.ReadBuffer(field, TextField);
  return orv::AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(field + 1), field[0]));
}

// The order of the reads is the file's order and must not change. The group's name is copied into
// each of its records, since groups are not kept as objects of their own.
TZapisOperacij ReadOperation(orv::TStream& s, const std::string& group) {
  TZapisOperacij r;
  r.imjM = group;
  r.imj = ReadText(s);
  r.EdIz = ReadText(s);
  r.ParamPanel = s.ReadInt32();
  r.Kol = s.ReadDouble();
  r.KolHand = s.ReadDouble();
  r.Cena = s.ReadDouble();
  return r;
}

TZapisMaterial ReadMaterial(orv::TStream& s) {
  TZapisMaterial r;
  r.imj = ReadText(s);
  r.EdIz = ReadText(s);
  r.Kol = s.ReadDouble();
  r.KolHand = s.ReadDouble();
  r.Cena = s.ReadDouble();
  r.Kf = s.ReadDouble();
  return r;
}

// n groups, their records appended to `into` (null: read and dropped).
void ReadGroups(orv::TStream& s, int32_t n, std::vector<TZapisOperacij>* into) {
  // Even an empty group takes 260 bytes, so with 520 bytes left a count of 3 can't be true.
  s.CheckCount(n, EmptyGroup);
  for (int32_t g = 0; g < n; ++g) {
    const std::string name = ReadText(s);
    const int32_t k = s.ReadInt32();
    s.CheckCount(k, OperationRecord);
    for (int32_t i = 0; i < k; ++i) {
      TZapisOperacij r = ReadOperation(s, name);
      if (into) into->push_back(std::move(r));
    }
  }
}

void ReadMaterials(orv::TStream& s, int32_t n, std::vector<TZapisMaterial>* into) {
  s.CheckCount(n, MaterialRecord);
  for (int32_t i = 0; i < n; ++i) {
    TZapisMaterial r = ReadMaterial(s);
    // A record with a negative count is read, to keep the stream in step, but not kept; a NaN
    // count fails the same test. The hand count plays no part here.
    if (into && r.Kol >= 0) into->push_back(std::move(r));
  }
}

[[noreturn]] void StructureError(const std::string& fileName) {
  throw EEstimateFileError(orv::TranslateFmt("Ошибка в структуре файла %s", {fileName}));
}

} // namespace

// Appends to the lists without emptying them, so it expects a fresh object. After an exception the
// records read so far remain in it.
void TSmeta::ReadFromBytes(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  try {
    orv::TMemoryStream s(bytes.data(), bytes.size());
    const std::string mark = ReadText(s);
    const bool v5 = mark == "Вариант5";
    if (!v5 && mark != "Вариант4") StructureError(fileName);
    // The six counts stand together ahead of the blocks, so all are read before the first block.
    int32_t n[6];
    for (int32_t& c : n)
      c = s.ReadInt32();
    // Both blocks go into one list in file order; which of the two a record came from is not kept.
    ReadGroups(s, n[0], &Operacij);
    ReadGroups(s, n[1], &Operacij);
    ReadMaterials(s, n[2], &Material);
    ReadGroups(s, n[3], nullptr);
    // The mark decides the shape of the fifth block. Reading it in the other shape would shift
    // everything after it.
    if (v5)
      ReadGroups(s, n[4], &DopZatrat);
    else
      ReadMaterials(s, n[4], nullptr);
    ReadGroups(s, n[5], nullptr);
    // A file may end here; the factor and order count then keep their initial 1 and the names stay
    // empty. Once a tail begins it must be complete.
    if (s.Remaining() > 0) {
      Kf = s.ReadDouble();
      (void)s.ReadInt32();
      KolZak = s.ReadInt32();
      ImjZak = ReadText(s);
      ImjIzd = ReadText(s);
    }
  } catch (const EEstimateFileError&) {
    // This error already names the file and passes unchanged; other library exceptions are turned
    // into the same kind below.
    throw;
  } catch (const orv::Exception&) {
    StructureError(fileName);
  }
}

// Computes the totals from the records, as the old file holds only counts, prices and factors. The
// rounded fields get the same values as the plain ones, since no rounding is applied here.
std::string OldEstimateToXml(const TSmeta& smeta) {
  orv::TNativeXml doc("Estimate");
  orv::TXmlNode root = doc.Root();
  auto text = [](orv::TXmlNode n, const char* name, const std::string& v) { n.NodeNew(name).SetValueAsString(v); };
  auto num = [](orv::TXmlNode n, const char* name, double v) { n.NodeNew(name).SetValueAsString(EstFloatToText(v)); };
  auto integer = [](orv::TXmlNode n, const char* name, int64_t v) {
    n.NodeNew(name).SetValueAsString(std::to_string(v));
  };
  orv::TXmlNode order = root.NodeNew("Order");
  integer(order, "OrderCount", smeta.KolZak);
  text(order, "OrderName", smeta.ImjZak);
  text(order, "ProductName", smeta.ImjIzd);

  orv::TXmlNode mats = root.NodeNew("Materials");
  for (const TZapisMaterial& r : smeta.Material) {
    // Calculated and hand counts add up, and the record's own factor applies: counts 2 and 1,
    // factor 1.5 and price 10 give 3 * 1.5 * 10 = 45.
    const double s = r.Kol + r.KolHand;
    orv::TXmlNode n = mats.NodeNew("Material");
    text(n, "Article", "");
    text(n, "Name", r.imj);
    text(n, "Measure", r.EdIz);
    num(n, "CountByCalcul", r.Kol);
    num(n, "CountHand", r.KolHand);
    num(n, "Price", r.Cena);
    num(n, "Coef", r.Kf);
    text(n, "ClassLabel", "");
    num(n, "PriceEstimate", s * r.Kf * r.Cena);
    integer(n, "OrderCount", smeta.KolZak);
    num(n, "CountByRounding", s);
    num(n, "PriceRounding", s * r.Kf * r.Cena);
  }
  orv::TXmlNode oprs = root.NodeNew("Operations");
  for (const TZapisOperacij& r : smeta.Operacij) {
    // The record's Cena goes out as OutputNorm, and the estimate's common Kf enters the labour but
    // not the price: count 2, Cena 5 and Kf 1.5 give a price of 10 and a labour of 15.
    const double s = r.Kol + r.KolHand;
    orv::TXmlNode n = oprs.NodeNew("Operation");
    text(n, "ParentGroupName", r.imjM);
    text(n, "Article", "");
    text(n, "Name", r.imj);
    text(n, "Measure", r.EdIz);
    num(n, "CountByCalcul", r.Kol);
    num(n, "CountHand", r.KolHand);
    num(n, "OutputNorm", r.Cena);
    num(n, "Coef", smeta.Kf);
    num(n, "LabourRatio", s * r.Cena * smeta.Kf);
    text(n, "ClassLabel", "");
    num(n, "PriceEstimate", s * r.Cena);
    integer(n, "OrderCount", smeta.KolZak);
    num(n, "CountByRounding", s);
    num(n, "LabourRatioRounding", s * r.Cena * smeta.Kf);
    num(n, "PriceRounding", s * r.Cena);
  }
  orv::TXmlNode costs = root.NodeNew("Costs");
  // A cost has no count or factor in the result; its Cena fills all four amounts.
  for (const TZapisOperacij& r : smeta.DopZatrat) {
    orv::TXmlNode n = costs.NodeNew("Cost");
    text(n, "ParentGroupName", r.imjM);
    text(n, "Name", r.imj);
    num(n, "PriceEstimate", r.Cena);
    text(n, "Function", "");
    num(n, "PriceRounding", r.Cena);
    num(n, "PriceRoundMaterial", r.Cena);
    num(n, "PriceRoundOperation", r.Cena);
  }
  return doc.WriteToString();
}

void TSmeta::LoadIntoEstimate(TEstimate& estimate, TListEstimate& list) const {
  orv::TNativeXml doc;
  doc.ReadFromString(OldEstimateToXml(*this));
  estimate.LoadFromXml(doc.Root(), list);
}

std::unique_ptr<TEstimate> ReadOldEstimateBytes(const std::vector<uint8_t>& bytes, const std::string& fileName,
                                                TListEstimate& list, bool hasMatRnd, bool hasOprRnd) {
  TSmeta smeta;
  smeta.ReadFromBytes(bytes, fileName);
  // Created only after the bytes have been decoded, so a malformed file builds no estimate. If the
  // loading below throws, the unique_ptr frees it.
  auto e = std::make_unique<TEstimate>(list.Lookups(), hasMatRnd, hasOprRnd);
  smeta.LoadIntoEstimate(*e, list);
  return e;
}

std::unique_ptr<TEstimate> ReadOldEstimate(const std::string& fileName, TListEstimate& list, bool hasMatRnd,
                                           bool hasOprRnd) {
  std::vector<uint8_t> bytes;
  // Only the file access is guarded here; the decoding raises its own error.
  try {
    bytes = orv::ReadFileBytes(fileName);
  } catch (const orv::EStreamError&) {
    StructureError(fileName);
  }
  return ReadOldEstimateBytes(bytes, fileName, list, hasMatRnd, hasOprRnd);
}

} // namespace estimate
