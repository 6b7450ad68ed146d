#include "stoverk/Un_TypeBaseData.h"

#include <cmath>
#include <limits>

#include "platform/Exceptions.h"

namespace stoverk {

// ---- TListMatParamModel ----

void TListMatParamModel::Copy(TListMatParamModel& newList) const {
  if (&newList == this) return;
  newList.FItems = FItems;
}

int32_t TListMatParamModel::Key(int32_t index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].ID : 0;
}

std::string TListMatParamModel::Value(int32_t index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].Param : std::string();
}

// ---- TBaseTexture ----

TBaseTexture::TBaseTexture() {
  FListParam[0] = 8369910; // Color
  FListParam[1] = 1;       // HasColor
  FListParam[4] = 0.5;     // AmbientLight
  FListParam[11] = 1000;   // DimensX
  FListParam[12] = 1000;   // DimensY
}

void TBaseTexture::AddValueParam(int32_t index, double value) {
  if (index < 1 || index > ParamCount) throw orv::ERangeError();
  FListParam[static_cast<size_t>(index - 1)] = value;
}

double TBaseTexture::ValueParam(int32_t index) const {
  if (index < 1 || index > ParamCount) throw orv::ERangeError();
  return FListParam[static_cast<size_t>(index - 1)];
}

void TBaseTexture::Copy(TBaseTexture& newTexture) const {
  newTexture.FNameTexture = FNameTexture;
  newTexture.FListParam = FListParam;
}

int32_t TBaseTexture::Color() const {
  const double t = std::trunc(FListParam[0]);
  if (!(t >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
        t <= static_cast<double>(std::numeric_limits<int32_t>::max())))
    throw orv::ERangeError();
  return static_cast<int32_t>(t);
}

// ---- TBaseObject ----

TBaseObject::TBaseObject(int32_t id, TTypeBaseObject objectType, int32_t idGr)
    : FType(objectType), FID(id), FID_GR(idGr) {}

void TBaseObject::Copy(TBaseObject& newObject) const {
  newObject.FName = FName;
  newObject.NameChanged();
  newObject.FArticle = FArticle;
  newObject.FClasses = FClasses;
}

std::unique_ptr<TBaseObject> TBaseObject::CopyCreation() const {
  auto copy = std::make_unique<TBaseObject>(FID, FType, FID_GR);
  TBaseObject::Copy(*copy);
  return copy;
}

// ---- TBaseMaterial ----

TBaseMaterial::TBaseMaterial(int32_t id, int32_t idGr)
    : TBaseObject(id, TTypeBaseObject::tbMaterial, idGr), FParamTexture(std::make_unique<TBaseTexture>()),
      FParamModel(std::make_unique<TListMatParamModel>()) {}

void TBaseMaterial::Copy(TBaseObject& newObject) const {
  TBaseObject::Copy(newObject);
  auto* m = dynamic_cast<TBaseMaterial*>(&newObject);
  if (!m || m == this) return;
  m->FLabel = FLabel;
  m->FMeasure = FMeasure;
  m->FComment = FComment;
  m->FID_MS = FID_MS;
  m->FTypeMaterial = FTypeMaterial;
  m->FCoef = FCoef;
  m->FPrice = FPrice;
  m->FThick = FThick;
  m->FWidth = FWidth;
  m->FLength = FLength;
  m->FOverHang = FOverHang;
  m->FModeRound = FModeRound;
  m->FWeight = FWeight;
  m->FProfile_Edge = FProfile_Edge;
  m->FGroove_Edge = FGroove_Edge;
  m->FNoAvai = FNoAvai;
  m->FHasTexture = FHasTexture;
  FParamTexture->Copy(*m->FParamTexture);
  FParamModel->Copy(*m->FParamModel);
}

std::unique_ptr<TBaseObject> TBaseMaterial::CopyCreation() const {
  auto copy = std::make_unique<TBaseMaterial>(FID, FID_GR);
  Copy(*copy);
  return copy;
}

// ---- TBaseOperation ----

TBaseOperation::TBaseOperation(int32_t id, int32_t idGr) : TBaseObject(id, TTypeBaseObject::tbOperation, idGr) {}

std::unique_ptr<TBaseObject> TBaseOperation::CopyCreation() const {
  auto copy = std::make_unique<TBaseOperation>(FID, FID_GR);
  TBaseObject::Copy(*copy);
  copy->FParamName = FParamName;
  copy->FMeasure = FMeasure;
  copy->FID_PM = FID_PM;
  copy->FID_MS = FID_MS;
  copy->FID_GCS = FID_GCS;
  copy->FID_CP = FID_CP;
  copy->FPrice = FPrice;
  copy->FOutNorm = FOutNorm;
  copy->FModeRound = FModeRound;
  return copy;
}

// ---- TBaseCosts ----

TBaseCosts::TBaseCosts(int32_t id, int32_t idGr) : TBaseObject(id, TTypeBaseObject::tbCosts, idGr) {}

std::unique_ptr<TBaseObject> TBaseCosts::CopyCreation() const {
  auto copy = std::make_unique<TBaseCosts>(FID, FID_GR);
  TBaseObject::Copy(*copy);
  copy->FFunc = FFunc;
  return copy;
}

} // namespace stoverk
