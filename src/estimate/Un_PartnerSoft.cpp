/*
 * Prices a model stream against the base and returns the first product's figures as XML text. The
 * connection, lookups, list and options live in one static state, so the first call sets them up
 * and later calls only replace the estimates. A refused connection, an unreadable stream or a
 * stream without a product ends in an empty string. FreeData drops all but the options, and the
 * next GetData builds them anew.
 */
#include "estimate/Un_PartnerSoft.h"

#include "estimate/Un_EstLookups.h"
#include "estimate/Un_EstSettings.h"
#include "estimate/Un_ReadStream.h"
#include "formats/NativeXml.h"
#include "stoverk/Un_BaseHelpers.h"
#include "stoverk/Un_BaseOption.h"

namespace estimate {

namespace {

// The list points to the lookups and these are built on the connection. Members are destroyed in
// reverse order, so this order of declaration lets the users go before what they use.
struct TPartnerState {
  std::unique_ptr<stoverk::Tmdm> Mdm;
  std::unique_ptr<TEstimateLookups> Lookups;
  std::unique_ptr<TListEstimate> List;
  TOptionEstimate Options;
};

TPartnerState& State() {
  static TPartnerState s;
  return s;
}

std::string Number(double v) {
  return stoverk::FormatRounded(3, v, '.');
}

void Text(orv::TXmlNode node, const char* name, const std::string& value) {
  if (!value.empty()) node.NodeNew(name).SetValueAsString(value);
}

void WriteMaterial(orv::TXmlNode node, const TEstimateMaterial& m, bool hasRound) {
  node.NodeNew("ID").SetValueAsString(std::to_string(m.ID()));
  Text(node, "Наименование", m.Name());
  Text(node, "Код", m.Article());
  node.NodeNew("Количество").SetValueAsString(Number(m.CountCurrentOrder(hasRound, false)));
  Text(node, "ЕдИзм", m.Measure());
}

} // namespace

TListEstimate* TPartnerSoft::KeptList() {
  return State().List.get();
}

stoverk::Tmdm* TPartnerSoft::Mdm() {
  return State().Mdm.get();
}

void TPartnerSoft::FreeData() {
  TPartnerState& st = State();
  // The same order as at destruction: the list first, then the lookups it points to, then the
  // connection.
  st.List.reset();
  st.Lookups.reset();
  st.Mdm.reset();
}

std::string TPartnerSoft::GetData(const TVariableRunEst& run, bool isOperModel) {
  TPartnerState& st = State();
  stoverk::TBaseOption& o = stoverk::BaseOption();
  if (st.Mdm) {
    // A kept connection is only asked whether it is active. The directory and language of this run
    // are not applied again, so a change of either takes effect after FreeData.
    if (!st.Mdm->Activated(o)) return std::string();
  } else {
    st.Mdm = std::make_unique<stoverk::Tmdm>();
    o.SetDirectorySetting(run.DirSetting);
    o.SetUILanguage(run.UILanguage);
    o.LoadFromFile(run.DirSetting + stoverk::BaseSettingsFileName);
    try {
      st.Options.LoadFromXml(run.DirSetting + "EstimateSettings.xml");
    } catch (const orv::Exception&) {
      // A damaged settings file leaves the settings as they are.
    }
    if (!st.Mdm->ConnectionBase(o, false)) return std::string();
  }
  if (!st.List) {
    st.Lookups = std::make_unique<TEstimateLookups>(*st.Mdm);
    st.List = std::make_unique<TListEstimate>(st.Lookups.get());
    // The modes and base data are set once, when the list is made. The cost fill comes last
    // because it takes the list just loaded.
    st.List->SetCompareByName(st.Options.CompareByName());
    st.List->SetModeRoundEstimate(st.Options.HasMatAftRound(), st.Options.HasOprAftRound());
    st.List->LoadFromBaseCosts();
    st.List->LoadFromBaseOutFormClass();
    st.List->LoadFromBaseUserParam();
    st.List->LoadModelOperations();
    st.List->EstimateCurrent()->FillDataListCost(*st.List);
  }
  // Comes before the test for a stream, so no earlier product survives a call without one or
  // passes for this call's result.
  st.List->Clear(true);
  if (!run.ModelStream) return std::string();
  try {
    // Rewinds the stream, so the caller may hand it over at any position.
    run.ModelStream->SetPosition(0);
    if (!TReadStream::Load(*run.ModelStream, *st.List, isOperModel, &st.Options)) return std::string();
  } catch (const orv::Exception&) {
    return std::string();
  }
  // Products start at index 1, so a single entry means that none was read. Further products are
  // not exported.
  if (st.List->Count() < 2) return std::string();

  const TEstimate& e = st.List->Items(1);
  orv::TNativeXml doc("PSDataExchange");
  // All three elements are created up front, so they are present in this order even when nothing
  // fills them.
  orv::TXmlNode material = doc.Root().NodeNew("Material");
  orv::TXmlNode opers = doc.Root().NodeNew("Opers");
  orv::TXmlNode materials = doc.Root().NodeNew("Materials");
  const bool oprRound = st.Options.HasOprAftRound(), matRound = st.Options.HasMatAftRound();
  for (int32_t i = 0; i < e.ListObjectOpr().Count(); ++i) {
    const auto* op = dynamic_cast<const TEstimateOperation*>(&e.ListObjectOpr().Items(i));
    // Keeps the operations whose model flag equals isOperModel, so the two modes return separate
    // sets.
    if (!op || op->IsModelOper() != isOperModel) continue;
    orv::TXmlNode n = opers.NodeNew("СдельнаяОперация");
    Text(n, "Наименование", op->Name());
    Text(n, "Код", op->Article());
    n.NodeNew("Количество").SetValueAsString(Number(op->CountCurrentOrder(oprRound, false)));
    Text(n, "ЕдИзм", op->Measure());
    n.NodeNew("Стоимость").SetValueAsString(Number(op->Price()));
    n.NodeNew("Трудоемкость").SetValueAsString(Number(op->LabourRatioCurrentOrder(oprRound)));
  }
  if (!isOperModel) {
    for (int32_t i = 0; i < e.ListObjectMat().Count(); ++i) {
      const auto* m = dynamic_cast<const TEstimateMaterial*>(&e.ListObjectMat().Items(i));
      if (!m) continue;
      if (m->IsBasic()) {
        // The main material has one place: if several are basic, the last one replaces those
        // before it.
        material.NodesClear();
        WriteMaterial(material, *m, matRound);
      } else {
        WriteMaterial(materials.NodeNew("СопутствующийМатериал"), *m, matRound);
      }
    }
  }
  return doc.WriteToString();
}

} // namespace estimate
