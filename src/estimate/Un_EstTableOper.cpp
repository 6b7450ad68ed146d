/*
 * Backs an operations window with a shared estimate list. Load fills the list, FocusProduct picks
 * the product, and Rows, SetVolume and DeleteOperation then work on that choice. Window rows count
 * from 0 while products start at list index 1, so each access adds one to the row. Edits go
 * through the estimate and not through the rows handed out, which are copies.
 */
#include "estimate/Un_EstTableOper.h"

#include <cmath>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "estimate/Un_EstDBF.h"
#include "estimate/Un_ReadStream.h"
#include "platform/StrUtils.h"

namespace estimate {

using stoverk::TTypeBaseObject;

TTableOperWork::TTableOperWork(const TVariableRunEst& run, TListEstimate& list, TOptionEstimate& options)
    : FRun(run), FList(list), FOptions(options) {}

bool TTableOperWork::Load(orv::TStream* stream) {
  FList.LoadFromBaseCosts();
  FList.LoadFromBaseOutFormClass();
  FList.LoadFromBaseUserParam();
  if (TEstimate* e = FList.EstimateCurrent()) e->FillDataListCost(FList);
  // The list is cleared before the stream is checked, so a null stream answers false after the
  // clearing. Read errors of type orv::Exception are shown to the user and also end as false.
  FList.Clear(true);
  if (!stream) return false;
  try {
    stream->SetPosition(0);
    if (!TReadStream::Load(*stream, FList, false, &FOptions)) return false;
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
    return false;
  }
  return ProductCount() > 0;
}

std::string TTableOperWork::ProductArticle(int32_t row) const {
  return row >= 0 && row < ProductCount() ? FList.Items(row + 1).ProductArticle() : std::string();
}

std::string TTableOperWork::ProductName(int32_t row) const {
  return row >= 0 && row < ProductCount() ? FList.Items(row + 1).OrderName() : std::string();
}

// A row out of range changes nothing. FCurrent serves Rows, and the list's current estimate serves
// the edits, so both are set together. The result refers to FShown, which a later call may
// overwrite.
const std::vector<uint8_t>& TTableOperWork::FocusProduct(int32_t row) {
  if (row < 0 || row >= ProductCount()) return FShown;
  FCurrent = row;
  FList.SetEstimateCurrent(row + 1);
  auto it = FPictures.find(row + 1);
  if (it != FPictures.end()) {
    FShown = it->second;
    return FShown;
  }
  if (FRun.OrvelMaker) {
    std::vector<uint8_t> picture;
    ++FRequests;
    FRun.OrvelMaker->GetProductPicture(ProductArticle(row).c_str(), picture);
    // Only a picture that came back filled is cached, so a product with an empty answer is asked
    // for again at its next focus. The copy into the cache has to come before the move empties the
    // local one.
    if (!picture.empty()) {
      FPictures[row + 1] = picture;
      FShown = std::move(picture);
    }
  }
  return FShown;
}

std::vector<TTableOperRow> TTableOperWork::Rows() const {
  std::vector<TTableOperRow> rows;
  // FCurrent is -1 until a product is focused, and the list may have become shorter since; both
  // cases give no rows.
  if (FCurrent < 0 || FCurrent + 1 >= FList.Count()) return rows;
  const TListEstimateObject& oprs = FList.Items(FCurrent + 1).ListObjectOpr();
  for (int32_t i = 0; i < oprs.Count(); ++i) {
    const auto* o = dynamic_cast<const TEstimateOperation*>(&oprs.Items(i));
    if (!o) continue;
    rows.push_back({o->ID(), o->ParentID_GR(), o->ParentGroupName(), o->Name(), o->Measure(), o->OutputNorm(),
                    o->CountHand(), RoundToDigits(FOptions.DigitsCount(), o->LabourRatio())});
  }
  return rows;
}

// Returns the number the window should show: 0 for text that is no number, the stored volume when
// the change is below 1e-8, otherwise the typed value. That value also comes back when no such
// operation is found, though nothing is stored.
double TTableOperWork::SetVolume(int32_t parentID, int32_t id, const std::string& text) {
  double v = 0;
  if (!orv::TryTextToFloat(orv::Trim(text), v, 15)) return 0;
  TEstimate* e = FList.EstimateCurrent();
  TEstimateObject* line =
      e ? e->ListObjectOpr().FindObjectByParentID(TTypeBaseObject::tbOperation, parentID, id) : nullptr;
  if (!line) return v;
  if (std::fabs(v - line->CountHand()) < 1e-8) return line->CountHand();
  e->SetCountHandObject(*line, v);
  return v;
}

bool TTableOperWork::DeleteOperation(int32_t parentID, int32_t id) {
  TEstimate* e = FList.EstimateCurrent();
  // Looked up before asking, because the question names the operation. A missing line answers
  // false without a question.
  TEstimateObject* line =
      e ? e->ListObjectOpr().FindObjectByParentID(TTypeBaseObject::tbOperation, parentID, id) : nullptr;
  if (!line) return false;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt("Удалить операцию \"%s\"?", {line->Name()}), orv::mtConfirmation))
    return false;
  e->DeleteFromListObject(TTypeBaseObject::tbOperation, id, parentID);
  return true;
}

bool TTableOperWork::ExportDBF(const std::string& fileName) {
  if (ProductCount() <= 0) return false;
  return TEstimateHelperDBF::SaveTableOperationToFileDBF(FList, fileName, FOptions);
}

} // namespace estimate
