// The partner export: the whole product of a model window as one XML file
// for the partner's production planning.
//
//   <Проект Наименование="<order name>" Номер="<order code>">
//     <Изделие> Наименование ТипОбъекта Количество СписокЭлементов
//               СписокОпераций Код Заказ </Изделие>
//   </Проект>
//
// "СписокЭлементов" of the model, a layer or a block holds an "Объект" per
// part (parts of one position merged, parts without a position only when
// all they export is the same; with their holes, bands, grooves and face
// coverings), then per fastener for the estimate and per assembly or kit,
// then a "Слой", "Сборка" or "Блок" per layer or block (written the same
// way), and a "Сборка" per fastener lying directly in the model (a
// temporary block of its elements). Every object asks the estimate for its
// figures (operations only for the model, a block or a layer), which are
// merged as "ОсновнойМатериал", "СписокОпераций" and
// "СопутствующиеМатериалы".
//
// The document is UTF-8 with two-blank indents, every value written; it is
// written whole and atomically at the end, so a failed export leaves an
// earlier file as it was. The estimate's data is freed once on every path.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/OrvInterfaces.h"
#include "formats/NativeXml.h"

namespace orv {

class TCustomChild3D;
class TDesigner3D;
class TDrawingObj;
class TFurnArticle;
class THoleDrilling;
class TModel3D;
class TObject3D;
class T3DObjectList;
class TCustomSpecifObj;
class TPSDataExchange;
class TStream;

// The calls of the cost estimate the export makes.
class IPSEstimate {
public:
  virtual ~IPSEstimate() = default;
  // The host's estimate interface, once before any request.
  virtual void SetOrvelMaker(const TIntf<IOrvUnknown>& host) = 0;
  // The exchange text of the objects of a model-information stream: with
  // materials and operations, or operations only (model, block, layer).
  virtual std::u16string GetPartnerSoftData(TStream& stream) = 0;
  virtual std::u16string GetPartnerSoftDataOper(TStream& stream) = 0;
  virtual void FreeData() = 0;
};

// Starts the estimate for one export; a library that cannot be started
// raises its error ("Библиотека %s не найдена"). The default starts the
// estimate library of the program folder. Returns the previous starter.
using TPSEstimateStarter = std::function<std::unique_ptr<IPSEstimate>()>;
TPSEstimateStarter SetPSEstimateStarter(TPSEstimateStarter starter);

// What is exported: the model of a window, its designer and article.
struct TPSExportSource {
  TDesigner3D* Designer = nullptr;
  TModel3D* Model = nullptr;
  TFurnArticle* Article = nullptr;
};

class TPSExporter {
public:
  TPSExporter() = default;
  ~TPSExporter();

  void ExportToFile(TCustomChild3D* child, THoleDrilling* drilling, const std::string& fileName);
  void ExportToFile(const TPSExportSource& source, THoleDrilling* drilling, const std::string& fileName);

  // The partner's name of an object's kind ("Панель", "Сборка", ...), empty
  // for a kind it does not know.
  static std::string ObjectTypeName(const TObject3D* obj);

private:
  void WriteProject(TXmlNode root);
  void WriteArticle(TXmlNode element);
  void WriteList(const T3DObjectList* list, TXmlNode element);
  // Without askEstimate the estimate's figures are left empty (to compare
  // what two parts export).
  void WriteObject(TDrawingObj& d, int32_t count, const TCustomSpecifObj* s, TXmlNode element, bool askEstimate = true);
  void AskEstimate(const TDrawingObj& d, int32_t count, TPSDataExchange& x);
  void WriteModelInfo(const TDrawingObj& d, int32_t count, TStream& stream);

  TPSExportSource FSource;
  THoleDrilling* FHoleDrilling = nullptr;
  std::unique_ptr<IPSEstimate> FEstimate;
};

} // namespace orv
