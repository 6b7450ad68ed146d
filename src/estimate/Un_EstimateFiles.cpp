/*
 * Writes an estimate into an XML tree and builds one from it. TEstimateFileIO does both directions
 * on the stored fields, and the ".est" file and the model text differ only in where the estimate's
 * node sits. Loading empties the lists, asks the shared estimate list for each item by name, puts
 * the stored values into it and finally works out the three price sums. The file loaders turn
 * unreadable input into EEstimateFileError, while EstimateFromText lets the parser's own exception
 * through.
 */
#include "estimate/Un_EstimateFiles.h"

#include <charconv>
#include <cmath>

#include "base/Localization.h"
#include "platform/FileUtils.h"

namespace estimate {

using orv::TXmlNode;
using stoverk::TTypeBaseObject;

std::string EstFloatToText(double value) {
  // Zero is handled first, so a negative zero is also written as "0".
  if (!std::isfinite(value) || value == 0) return "0";
  char buf[64];
  // to_chars ignores the locale, so the decimal sign is a point on every system. It may choose the
  // exponent form: 1e30 becomes "1e+30". The shortest form of a double fits well within the 64
  // characters.
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// The writers and readers of the estimate element, with access to the
// stored fields (reading sets them as stored, without repricing).
class TEstimateFileIO {
public:
  // These helpers append a new child on each call, so the order of the calls below is the order of
  // the elements in the file.
  static void Text(TXmlNode n, const char* name, const std::string& v) { n.NodeNew(name).SetValueAsString(v); }
  static void Int(TXmlNode n, const char* name, int64_t v) { n.NodeNew(name).SetValueAsString(std::to_string(v)); }
  static void Num(TXmlNode n, const char* name, double v) { n.NodeNew(name).SetValueAsString(EstFloatToText(v)); }
  static void Bool(TXmlNode n, const char* name, bool v) { n.NodeNew(name).SetValueAsString(v ? "Y" : "N"); }

  static void SaveItem(const TEstimateObject& o, TXmlNode list) {
    // "Cost" is the fallback for whatever is neither a material nor an operation. LoadList does
    // not look at this tag: there the enclosing list decides the kind.
    const char* tag = "Cost";
    if (dynamic_cast<const TEstimateMaterial*>(&o))
      tag = "Material";
    else if (dynamic_cast<const TEstimateOperation*>(&o))
      tag = "Operation";
    TXmlNode n = list.NodeNew(tag);
    Int(n, "ParentID_GR", o.FParentID_GR);
    Text(n, "ParentGroupName", o.FParentGroupName);
    Text(n, "Article", o.Article());
    Text(n, "Name", o.Name());
    Num(n, "CountByCalcul", o.FCountByCalcul);
    Num(n, "CountByAttend", o.FCountByAttend);
    Num(n, "CountHand", o.FCountHand);
    Num(n, "OutputNorm", o.FOutputNorm);
    Text(n, "ClassLabel", o.ClassLabel());
    Num(n, "PriceEstimate", o.FPriceEstimate);
    Int(n, "OrderCount", o.FOrderCount);
    Num(n, "CountByRounding", o.FCountAftRnd);
    Num(n, "PriceRounding", o.FPriceEstAftRnd);
    Text(n, "Note", o.FNote);
    if (const auto* m = dynamic_cast<const TEstimateMaterial*>(&o)) {
      Text(n, "Measure", m->Measure());
      Num(n, "Price", m->Price());
      Num(n, "Coef", m->Coef());
      Num(n, "ModeRound", m->ModeRound());
    } else if (const auto* op = dynamic_cast<const TEstimateOperation*>(&o)) {
      Text(n, "Measure", op->Measure());
      Num(n, "Price", op->Price());
      Num(n, "Coef", op->FCoefSeria);
      Num(n, "LabourRatio", op->FLabourRatio);
      Num(n, "ModeRound", op->ModeRound());
      Bool(n, "IsModelOper", op->IsModelOper());
      Num(n, "LabourRatioRounding", op->FLabourRatioAftRnd);
    } else if (const auto* c = dynamic_cast<const TEstimateCosts*>(&o)) {
      Text(n, "Function", c->Func());
      Num(n, "PriceRoundMaterial", c->FPriceMatAft);
      Num(n, "PriceRoundOperation", c->FPriceOprAft);
    }
  }

  static void LoadItem(TEstimateObject& o, TXmlNode n) {
    o.FParentID_GR = n.ReadInteger("ParentID_GR", 0);
    o.FParentGroupName = n.ReadString("ParentGroupName");
    stoverk::TBaseObject* base = o.FBaseObject;
    // Only an object with a negative identifier takes its description (article, classes, measure,
    // price and so on) from the file. For the others those elements are skipped and the values of
    // the base object stay in force, so a changed base price applies to an old estimate too.
    const bool madeUp = base && base->ID() < 0;
    if (madeUp) {
      base->SetArticle(n.ReadString("Article"));
      const std::string name = n.ReadString("Name");
      // A blank name in the file does not overwrite the name the object already has.
      if (name.find_first_not_of(" \t\r\n") != std::string::npos) base->SetName(name);
      base->SetClasses(n.ReadString("ClassLabel"));
    }
    o.FCountByCalcul = n.ReadFloat("CountByCalcul");
    o.FCountByAttend = n.ReadFloat("CountByAttend");
    o.FCountHand = n.ReadFloat("CountHand");
    o.FOutputNorm = n.ReadFloat("OutputNorm");
    o.FPriceEstimate = n.ReadFloat("PriceEstimate");
    // A file without this element counts as an order of one.
    o.FOrderCount = n.ReadInteger("OrderCount", 1);
    o.FCountAftRnd = n.ReadFloat("CountByRounding");
    o.FPriceEstAftRnd = n.ReadFloat("PriceRounding");
    o.FNote = n.ReadString("Note");
    if (auto* m = dynamic_cast<TEstimateMaterial*>(&o)) {
      if (madeUp) {
        stoverk::TBaseMaterial* b = m->BaseMaterial();
        b->SetMeasure(n.ReadString("Measure"));
        b->SetPrice(n.ReadFloat("Price"));
        // A missing material coefficient reads as 1, whereas the series coefficient of an
        // operation, stored under the same element name, reads as 0.
        b->SetCoef(n.ReadFloat("Coef", 1.0));
        b->SetModeRound(n.ReadFloat("ModeRound"));
      }
    } else if (auto* op = dynamic_cast<TEstimateOperation*>(&o)) {
      if (madeUp) {
        stoverk::TBaseOperation* b = op->BaseOperation();
        b->SetMeasure(n.ReadString("Measure"));
        b->SetPrice(n.ReadFloat("Price"));
        b->SetModeRound(n.ReadFloat("ModeRound"));
        b->SetIsModelOper(n.ReadBool("IsModelOper", false));
      }
      // From here on the values belong to the estimate's own line, so they are read whether or not
      // the object is in the base.
      op->FCoefSeria = n.ReadFloat("Coef", 0);
      op->FLabourRatio = n.ReadFloat("LabourRatio");
      op->FLabourRatioAftRnd = n.ReadFloat("LabourRatioRounding");
    } else if (auto* c = dynamic_cast<TEstimateCosts*>(&o)) {
      if (madeUp) c->BaseCosts()->SetFunc(n.ReadString("Function"));
      c->FPriceMatAft = n.ReadFloat("PriceRoundMaterial");
      c->FPriceOprAft = n.ReadFloat("PriceRoundOperation");
    }
  }

  static void LoadList(TListEstimateObject& target, TXmlNode node, TTypeBaseObject kind, TListEstimate& list) {
    // A missing section is no error: Load has already emptied the target, so the list just stays
    // empty.
    if (!node) return;
    for (const TXmlNode& child : node.Children()) {
      const std::string name = child.ReadString("Name");
      std::unique_ptr<TEstimateObject> item;
      if (kind == TTypeBaseObject::tbMaterial)
        item = list.GetEstimateMaterial(name, child.ReadString("Article"), 0);
      else if (kind == TTypeBaseObject::tbOperation)
        item = list.GetEstimateOperation(name, 0);
      else
        item = list.GetEstimateCosts(name, 0);
      // The item is filled while this function still owns it, because the next line moves it into
      // the target.
      LoadItem(*item, child);
      target.Add(std::move(item));
    }
  }

  static void Save(const TEstimate& e, TXmlNode node) {
    // Finding the node first and emptying it lets the same tree be saved into repeatedly without
    // doubling the sections. Children with other names are left alone.
    TXmlNode order = node.NodeFindOrCreate("Order");
    order.NodesClear();
    Int(order, "OrderCount", e.FOrderCount);
    Text(order, "OrderName", e.FOrderName);
    Text(order, "ProductName", e.FProductName);
    Text(order, "ProductArticle", e.FProductArticle);
    Text(order, "CustomerName", e.FCustomerName);
    Num(order, "PriceMaterial", e.FPriceMaterial);
    Num(order, "PriceOperation", e.FPriceOperation);
    Num(order, "PriceCosts", e.FPriceCosts);
    // The two arrays run in parallel: the list at an index goes under the name at the same index.
    // Load looks for the same three names.
    const TListEstimateObject* lists[] = {&e.FListObjectMat, &e.FListObjectOpr, &e.FListObjectCost};
    const char* names[] = {"Materials", "Operations", "Costs"};
    for (int l = 0; l < 3; ++l) {
      TXmlNode n = node.NodeFindOrCreate(names[l]);
      n.NodesClear();
      for (int32_t i = 0; i < lists[l]->Count(); ++i)
        SaveItem(lists[l]->Items(i), n);
    }
    TXmlNode forms = node.NodeFindOrCreate("OutForms");
    forms.NodesClear();
    for (int32_t i = 0; i < e.FListOutForm.Count(); ++i) {
      const TEstimateOutForm& f = e.FListOutForm.Items(i);
      TXmlNode n = forms.NodeNew("OutForm");
      Int(n, "TypeObject", f.GetTypeObject());
      Text(n, "Name", f.GetName());
      Text(n, "Entry_Class", f.GetEntry_Class());
      Num(n, "Price", f.Price());
      Num(n, "PriceRound", f.PriceAftRound());
    }
  }

  static void Load(TEstimate& e, TXmlNode node, TListEstimate& list) {
    // Without clearing, loading into an estimate already in use would append to its lines.
    e.FListObjectMat.Clear();
    e.FListObjectOpr.Clear();
    e.FListObjectCost.Clear();
    e.FListOutForm.Clear();
    // Without an "Order" node the header fields keep the values they had. The three price sums
    // stored there are not read, since they are worked out at the end.
    if (TXmlNode order = node.NodeByName("Order")) {
      e.FOrderCount = order.ReadInteger("OrderCount", 1);
      e.FOrderName = order.ReadString("OrderName");
      e.FProductName = order.ReadString("ProductName");
      e.FProductArticle = order.ReadString("ProductArticle");
      e.FCustomerName = order.ReadString("CustomerName");
    }
    LoadList(e.FListObjectMat, node.NodeByName("Materials"), TTypeBaseObject::tbMaterial, list);
    LoadList(e.FListObjectOpr, node.NodeByName("Operations"), TTypeBaseObject::tbOperation, list);
    LoadList(e.FListObjectCost, node.NodeByName("Costs"), TTypeBaseObject::tbCosts, list);
    if (TXmlNode forms = node.NodeByName("OutForms")) {
      for (const TXmlNode& f : forms.Children()) {
        auto base = std::make_unique<TBaseOutFormClass>(f.ReadInteger("TypeObject", 1), f.ReadString("Name"),
                                                        std::string(), f.ReadString("Entry_Class"));
        // The entry is created without a description and then given its own, so it does not rely
        // on the output forms of the shared list.
        TEstimateOutForm& entry = e.FListOutForm.AddEstimate(nullptr);
        entry.OwnBaseObject(std::move(base));
        entry.SetPrices(f.ReadFloat("Price"), f.ReadFloat("PriceRound"));
      }
    }
    // These sums run over the lists, so they must follow the loading of all three.
    e.CalculatePriceMaterial();
    e.CalculatePriceOperation();
    e.CalculatePriceCosts(false);
  }
};

// The estimate's sections become direct children of the given node; the caller chooses its name
// and place.
void TEstimate::SaveToXml(orv::TXmlNode node) const {
  TEstimateFileIO::Save(*this, node);
}

void TEstimate::LoadFromXml(orv::TXmlNode node, TListEstimate& list) {
  TEstimateFileIO::Load(*this, node, list);
}

namespace {
// Because this never returns, the code after a failed check can rely on a parsed document and an
// existing node.
[[noreturn]] void StructureError(const std::string& fileName) {
  throw EEstimateFileError(orv::TranslateFmt("Ошибка в структуре файла %s", {fileName}));
}
} // namespace

void SaveEstimateFile(const TEstimate& estimate, const std::string& fileName) {
  orv::TNativeXml doc("Document");
  estimate.SaveToXml(doc.Root().NodeNew("Estimate"));
  doc.SaveToFile(fileName);
}

std::unique_ptr<TEstimate> LoadEstimateDocument(const std::string& text, const std::string& fileName,
                                                TListEstimate& list, bool hasMatRnd, bool hasOprRnd) {
  // Only the parsing is guarded here. Exceptions raised while the estimate is being filled reach
  // the caller unchanged.
  orv::TNativeXml doc;
  try {
    doc.ReadFromString(text);
  } catch (const orv::EXmlError&) {
    StructureError(fileName);
  }
  TXmlNode node = doc.Root().NodeByName("Estimate");
  if (!node) StructureError(fileName);
  auto e = std::make_unique<TEstimate>(list.Lookups(), hasMatRnd, hasOprRnd);
  e->LoadFromXml(node, list);
  return e;
}

std::unique_ptr<TEstimate> LoadEstimateFile(const std::string& fileName, TListEstimate& list, bool hasMatRnd,
                                            bool hasOprRnd) {
  std::vector<uint8_t> bytes;
  try {
    bytes = orv::ReadFileBytes(fileName);
  } catch (const orv::EStreamError&) {
    StructureError(fileName);
  }
  // The bytes go to the parser as they are, without any conversion of the encoding here.
  return LoadEstimateDocument(std::string(bytes.begin(), bytes.end()), fileName, list, hasMatRnd, hasOprRnd);
}

std::string EstimateToText(const TEstimate& estimate) {
  // The root itself is the estimate, one level higher than in the file. LoadEstimateDocument would
  // reject this text, as it looks for "Estimate" below the root.
  orv::TNativeXml doc("Estimate");
  estimate.SaveToXml(doc.Root());
  return doc.WriteToString();
}

std::unique_ptr<TEstimate> EstimateFromText(const std::string& text, TListEstimate& list, bool hasMatRnd,
                                            bool hasOprRnd) {
  orv::TNativeXml doc;
  // There is no guard here: text that is no XML raises the parser's exception, which the model
  // loading in TEstimates catches to go on without the saved estimate. The name of the root is not
  // checked.
  doc.ReadFromString(text);
  auto e = std::make_unique<TEstimate>(list.Lookups(), hasMatRnd, hasOprRnd);
  e->LoadFromXml(doc.Root(), list);
  return e;
}

} // namespace estimate
