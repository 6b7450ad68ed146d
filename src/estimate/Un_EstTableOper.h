// The work of the operations table window ("Таблица операций"): the
// products of a "ModelInfo" stream with their operations grouped by
// operation group, the host's picture of each product (asked once per
// product), volume edits, adding and deleting operations, and the export
// of all products' operations to one dBase file. The products stay in the
// interface object's kept list, from which the host fetches one printable
// table per product.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "estimate/Un_EstLookups.h"
#include "estimate/Un_EstSettings.h"
#include "estimate/Un_TypeEstimateData.h"
#include "estimate/Un_TypeIntfEst.h"
#include "stoverk/Un_MainDM.h"

namespace estimate {

struct TTableOperRow {
  int32_t ID = 0, ParentID = 0;
  std::string ParentName, Name, Measure;
  double OutNorm = 0, Volume = 0, Labour = 0; // labour rounded to the count digits
};

class TTableOperWork {
public:
  // The run's host service and settings; the list is the kept one.
  TTableOperWork(const TVariableRunEst& run, TListEstimate& list, TOptionEstimate& options);
  // The list's base data and the stream's products; false when the
  // stream gives no product (the window then closes with Cancel).
  bool Load(orv::TStream* stream);
  int32_t ProductCount() const { return FList.Count() - 1; }
  std::string ProductArticle(int32_t row) const;
  std::string ProductName(int32_t row) const;
  // The product of the row becomes current; its picture (bytes of a
  // recorded picture) from the cache or the host; empty keeps the one
  // shown before.
  const std::vector<uint8_t>& FocusProduct(int32_t row);
  int32_t Current() const { return FCurrent; }
  int32_t PictureRequests() const { return FRequests; }
  std::vector<TTableOperRow> Rows() const;
  // A volume typed for the operation: no number gives 0 and changes
  // nothing; a change of at least 1e-8 is applied.
  double SetVolume(int32_t parentID, int32_t id, const std::string& text);
  // After "Удалить операцию \"%s\"?".
  bool DeleteOperation(int32_t parentID, int32_t id);
  bool ExportDBF(const std::string& fileName);

private:
  TVariableRunEst FRun;
  TListEstimate& FList;
  TOptionEstimate& FOptions;
  int32_t FCurrent = -1;
  int32_t FRequests = 0;
  std::map<int32_t, std::vector<uint8_t>> FPictures;
  std::vector<uint8_t> FShown;
};

} // namespace estimate
