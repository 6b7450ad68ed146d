/*
 * Moves the estimate settings between memory, the "Options" element of an XML file and other
 * settings objects. Loading parses the whole document before any field is touched, then takes the
 * values over one by one. Saving first reads the existing file, so that only "Options" is rebuilt
 * in it. Loading and copying both set the table-block flag through its setter, which also tells
 * the host's sheet maker when there is one.
 */
#include "estimate/Un_EstSettings.h"

#include <algorithm>
#include <filesystem>

namespace estimate {

namespace {
// Clamps before narrowing to a byte: a stored 0 gives 1, and 258 gives 10, where a plain cast
// would wrap to 2. Only loading passes through here; the digit setters store their argument as it
// is.
uint8_t ClampDigits(int32_t v) {
  return static_cast<uint8_t>(std::clamp(v, TOptionEstimate::MinDigits, TOptionEstimate::MaxDigits));
}
} // namespace

TOptionEstimate::TOptionEstimate() = default;

void TOptionEstimate::SetIsTableBlock(bool v) {
  FIsTableBlock = v;
  if (auto maker = SheetMakerIntf()) maker->SetTablesInBlocks(v);
}

std::string TOptionEstimate::PathEST() const {
  std::string path;
  if (FPathMaker) FPathMaker->GetPathCMT(path);
  return path;
}

std::string TOptionEstimate::PathORD() const {
  std::string path;
  if (FPathMaker) FPathMaker->GetPathOrders(path);
  return path;
}

void TOptionEstimate::LoadFromXml(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return;
  orv::TNativeXml doc;
  try {
    // Only a stream error is caught, so a parse error reaches the caller before LoadFromRoot has
    // changed anything.
    doc.LoadFromFile(fileName);
  } catch (const orv::EStreamError&) {
    return; // can't be read as a file
  }
  LoadFromRoot(doc.Root());
}

void TOptionEstimate::LoadFromRoot(orv::TXmlNode root) {
  orv::TXmlNode o = root.NodeFindOrCreate("Options");
  // The digits fall back to their current values, whereas the flags below fall back to false
  // whatever they were before.
  FDigitsPrice = ClampDigits(o.ReadInteger("Decimal_Price", FDigitsPrice));
  FDigitsCount = ClampDigits(o.ReadInteger("Decimal_Count", FDigitsCount));
  FHasMatAftRnd = o.ReadBool("Material_Round", false);
  FHasOprAftRnd = o.ReadBool("Operation_Round", false);
  FNoCorrespMat = o.ReadBool("Visible_Corresp", false);
  FHasComment = o.ReadBool("Comment", false);
  SetIsTableBlock(o.ReadBool("TableBlock", false));
  FCompareByName = o.ReadBool("Compare_name", false);
  FColumnsOutMat.LoadFromXml(o.NodeByName("ColumnsOutMaterial"));
  FColumnsOutOper.LoadFromXml(o.NodeByName("ColumnsOutOperation"));
  FColumnsOutCost.LoadFromXml(o.NodeByName("ColumnsOutCost"));
}

void LoadSettingsDocument(orv::TNativeXml& doc, const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return;
  try {
    // Catches more than LoadFromXml does: malformed XML also ends in an empty document, so saving
    // can go on.
    doc.LoadFromFile(fileName);
  } catch (const orv::Exception&) {
    doc.Clear();
    doc.SetRootName("Settings");
  }
}

void TOptionEstimate::SaveToXml(const std::string& fileName) const {
  orv::TNativeXml doc("Settings");
  LoadSettingsDocument(doc, fileName);
  SaveToRoot(doc.Root());
  doc.SaveToFile(fileName);
}

void TOptionEstimate::SaveToRoot(orv::TXmlNode root) const {
  orv::TXmlNode o = root.NodeFindOrCreate("Options");
  // The children are added with NodeNew below, so the old ones must go first or each save would
  // add a second set.
  o.NodesClear();
  o.NodeNew("Decimal_Price").SetValueAsString(std::to_string(FDigitsPrice));
  o.NodeNew("Decimal_Count").SetValueAsString(std::to_string(FDigitsCount));
  auto flag = [&o](const char* name, bool v) { o.NodeNew(name).SetValueAsString(v ? "Y" : "N"); };
  flag("Material_Round", FHasMatAftRnd);
  flag("Operation_Round", FHasOprAftRnd);
  flag("Visible_Corresp", FNoCorrespMat);
  flag("Comment", FHasComment);
  flag("TableBlock", FIsTableBlock);
  flag("Compare_name", FCompareByName);
  FColumnsOutMat.SaveToXml(o.NodeNew("ColumnsOutMaterial"));
  FColumnsOutOper.SaveToXml(o.NodeNew("ColumnsOutOperation"));
  FColumnsOutCost.SaveToXml(o.NodeNew("ColumnsOutCost"));
}

void TOptionEstimate::Copy(TOptionEstimate& newOpt) const {
  if (&newOpt == this) return;
  newOpt.FDigitsPrice = FDigitsPrice;
  newOpt.FDigitsCount = FDigitsCount;
  newOpt.FHasMatAftRnd = FHasMatAftRnd;
  newOpt.FHasOprAftRnd = FHasOprAftRnd;
  newOpt.FNoCorrespMat = FNoCorrespMat;
  newOpt.FHasComment = FHasComment;
  newOpt.SetIsTableBlock(FIsTableBlock);
  newOpt.FCompareByName = FCompareByName;
  newOpt.FColumnsOutMat.Assign(FColumnsOutMat);
  newOpt.FColumnsOutOper.Assign(FColumnsOutOper);
  newOpt.FColumnsOutCost.Assign(FColumnsOutCost);
}

std::unique_ptr<TOptionEstimate> TOptionEstimate::CopyCreation() const {
  // The new object has no sheet maker, so copying the table-block flag into it does not reach the
  // host.
  auto o = std::make_unique<TOptionEstimate>();
  Copy(*o);
  return o;
}

// Afterwards PathEST and PathORD return empty strings; the stored settings stay.
void TOptionEstimate::NullInterface() {
  FSheetMaker.Reset();
  FPathMaker.reset();
}

} // namespace estimate
