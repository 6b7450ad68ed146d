// The value classes that carry one material, operation or cost item (with
// its texture and model-parameter links) between the database code, the
// windows and the estimate. They hold no database handles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace stoverk {

enum class TTypeBaseObject { tbNone, tbMaterial, tbOperation, tbCosts };

// One model parameter linked to a material: PARAM_MODEL.ID_PM and the
// parameter's name, a blank and its value.
struct TMatParamModel {
  int32_t ID = 0;
  std::string Param;
};

class TListMatParamModel {
public:
  void Add(int32_t id, const std::string& param) { FItems.push_back({id, param}); }
  // Clears newList, then appends every entry.
  void Copy(TListMatParamModel& newList) const;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  void Clear() { FItems.clear(); }
  // The key / text at index; 0 / "" when index is outside 0..Count()-1.
  int32_t Key(int32_t index) const;
  std::string Value(int32_t index) const;

private:
  std::vector<TMatParamModel> FItems;
};

// The texture parameters of a material: a name and 14 values stored in
// PARAM_TEXTURE.PARAM_1 to PARAM_14, indexed 1 to 14. A Boolean entry is
// true when its value equals 1 and is stored as 1 or 0.
class TBaseTexture {
public:
  static constexpr int32_t ParamCount = 14;
  TBaseTexture();

  const std::string& NameTexture() const { return FNameTexture; }
  void SetNameTexture(const std::string& v) { FNameTexture = v; }

  // Stores a value at index 1..14 (ERangeError outside).
  void AddValueParam(int32_t index, double value);
  double ValueParam(int32_t index) const; // ERangeError outside 1..14
  // Name and the 14 values.
  void Copy(TBaseTexture& newTexture) const;

  // The stored value truncated to a whole number; ERangeError when it lies
  // outside the 32-bit integer range (or is not a number).
  int32_t Color() const;
  void SetColor(int32_t v) { AddValueParam(1, v); }
  bool HasColor() const { return Flag(2); }
  void SetHasColor(bool v) { SetFlag(2, v); }
  bool Stretch() const { return Flag(3); }
  void SetStretch(bool v) { SetFlag(3, v); }
  bool Retry() const { return Flag(4); }
  void SetRetry(bool v) { SetFlag(4, v); }
  double AmbientLight() const { return FListParam[4]; }
  void SetAmbientLight(double v) { FListParam[4] = v; }
  double MirrorValue() const { return FListParam[5]; }
  void SetMirrorValue(double v) { FListParam[5] = v; }
  double TransparentValue() const { return FListParam[6]; }
  void SetTransparentValue(double v) { FListParam[6] = v; }
  double ShinessValue() const { return FListParam[7]; }
  void SetShinessValue(double v) { FListParam[7] = v; }
  double BrightValue() const { return FListParam[8]; }
  void SetBrightValue(double v) { FListParam[8] = v; }
  double OffsetDX() const { return FListParam[9]; }
  void SetOffsetDX(double v) { FListParam[9] = v; }
  double OffsetDY() const { return FListParam[10]; }
  void SetOffsetDY(double v) { FListParam[10] = v; }
  double DimensX() const { return FListParam[11]; }
  void SetDimensX(double v) { FListParam[11] = v; }
  double DimensY() const { return FListParam[12]; }
  void SetDimensY(double v) { FListParam[12] = v; }
  double Angle() const { return FListParam[13]; }
  void SetAngle(double v) { FListParam[13] = v; }

private:
  bool Flag(int32_t index) const { return FListParam[index - 1] == 1.0; }
  void SetFlag(int32_t index, bool v) { FListParam[index - 1] = v ? 1.0 : 0.0; }

  std::string FNameTexture;
  std::array<double, ParamCount> FListParam{};
};

class TBaseObject {
public:
  TBaseObject(int32_t id, TTypeBaseObject objectType, int32_t idGr);
  virtual ~TBaseObject() = default;
  TBaseObject(const TBaseObject&) = delete;
  TBaseObject& operator=(const TBaseObject&) = delete;

  TTypeBaseObject TypeObject() const { return FType; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& v) {
    FName = v;
    NameChanged();
  }
  const std::string& Article() const { return FArticle; }
  void SetArticle(const std::string& v) { FArticle = v; }
  // The class codes text, as PR_TABLE_LINK_CLASS returns it.
  const std::string& Classes() const { return FClasses; }
  void SetClasses(const std::string& v) { FClasses = v; }
  // The record key, -1 for a record not yet stored.
  int32_t ID() const { return FID; }
  void SetID(int32_t v) { FID = v; }
  int32_t ID_GR() const { return FID_GR; }
  void SetID_GR(int32_t v) { FID_GR = v; }

  // Name, article and classes into newObject (not key, group or kind);
  // the kinds below copy their own fields as well when newObject is of
  // their kind.
  virtual void Copy(TBaseObject& newObject) const;
  // A new object of the same kind, key and group with the record's fields.
  virtual std::unique_ptr<TBaseObject> CopyCreation() const;

  // Indexes by name over objects (the estimate's item lists): an object an
  // index took in counts each new name it is given, so that every index
  // built before knows it is out of date.
  void MarkIndexed() const { FIndexed = true; }
  static uint64_t IndexedRenames() { return FIndexedRenames; }

protected:
  void NameChanged() {
    if (FIndexed) ++FIndexedRenames;
  }
  TTypeBaseObject FType;
  std::string FName, FArticle, FClasses;
  int32_t FID;
  int32_t FID_GR;

private:
  mutable bool FIndexed = false;
  // Model work, and so the estimate, runs in the main thread.
  inline static uint64_t FIndexedRenames = 0;
};

class TBaseMaterial : public TBaseObject {
public:
  TBaseMaterial(int32_t id, int32_t idGr);

  const std::string& LabelMaterial() const { return FLabel; }
  void SetLabelMaterial(const std::string& v) { FLabel = v; }
  const std::string& Measure() const { return FMeasure; }
  void SetMeasure(const std::string& v) { FMeasure = v; }
  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& v) { FComment = v; }
  int32_t ID_MS() const { return FID_MS; }
  void SetID_MS(int32_t v) { FID_MS = v; }
  // 1 other, 2 sheet and linear, 3 edge, 4 fasteners.
  int32_t TypeMaterial() const { return FTypeMaterial; }
  void SetTypeMaterial(int32_t v) { FTypeMaterial = v; }
  double Coef() const { return FCoef; }
  void SetCoef(double v) { FCoef = v; }
  double Price() const { return FPrice; }
  void SetPrice(double v) { FPrice = v; }
  double Thickness() const { return FThick; }
  void SetThickness(double v) { FThick = v; }
  double Width() const { return FWidth; }
  void SetWidth(double v) { FWidth = v; }
  double Length() const { return FLength; }
  void SetLength(double v) { FLength = v; }
  double OverHang() const { return FOverHang; }
  void SetOverHang(double v) { FOverHang = v; }
  double ModeRound() const { return FModeRound; }
  void SetModeRound(double v) { FModeRound = v; }
  double Weight() const { return FWeight; }
  void SetWeight(double v) { FWeight = v; }
  const std::string& Profile_Edge() const { return FProfile_Edge; }
  void SetProfile_Edge(const std::string& v) { FProfile_Edge = v; }
  int32_t Groove_Edge() const { return FGroove_Edge; }
  void SetGroove_Edge(int32_t v) { FGroove_Edge = v; }
  bool NoAvailable() const { return FNoAvai; }
  void SetNoAvailable(bool v) { FNoAvai = v; }
  bool HasTexture() const { return FHasTexture; }
  void SetHasTexture(bool v) { FHasTexture = v; }
  TBaseTexture& ParamTexture() { return *FParamTexture; }
  const TBaseTexture& ParamTexture() const { return *FParamTexture; }
  TListMatParamModel& ParamModel() { return *FParamModel; }
  const TListMatParamModel& ParamModel() const { return *FParamModel; }

  // Everything but key and group, the texture and the parameter list as
  // copies of their own.
  void Copy(TBaseObject& newObject) const override;
  std::unique_ptr<TBaseObject> CopyCreation() const override;

private:
  std::string FLabel, FMeasure, FComment;
  int32_t FID_MS = 0;
  int32_t FTypeMaterial = 1;
  double FCoef = 1.0;
  double FPrice = 0, FThick = 0, FWidth = 0, FLength = 0, FOverHang = 0, FModeRound = 0, FWeight = 0;
  std::string FProfile_Edge;
  int32_t FGroove_Edge = 0;
  bool FNoAvai = false;
  bool FHasTexture = false;
  std::unique_ptr<TBaseTexture> FParamTexture;
  std::unique_ptr<TListMatParamModel> FParamModel;
};

class TBaseOperation : public TBaseObject {
public:
  TBaseOperation(int32_t id, int32_t idGr);

  // The model parameter's display text.
  const std::string& Parameter() const { return FParamName; }
  void SetParameter(const std::string& v) { FParamName = v; }
  const std::string& Measure() const { return FMeasure; }
  void SetMeasure(const std::string& v) { FMeasure = v; }
  int32_t ID_PM() const { return FID_PM; }
  void SetID_PM(int32_t v) { FID_PM = v; }
  int32_t ID_MS() const { return FID_MS; }
  void SetID_MS(int32_t v) { FID_MS = v; }
  int32_t ID_GCS() const { return FID_GCS; }
  void SetID_GCS(int32_t v) { FID_GCS = v; }
  int32_t ID_CP() const { return FID_CP; }
  void SetID_CP(int32_t v) { FID_CP = v; }
  double Price() const { return FPrice; }
  void SetPrice(double v) { FPrice = v; }
  double OutNorm() const { return FOutNorm; }
  void SetOutNorm(double v) { FOutNorm = v; }
  double ModeRound() const { return FModeRound; }
  void SetModeRound(double v) { FModeRound = v; }
  // The operation's group is one of operations with the product.
  bool IsModelOper() const { return FIsModelOper; }
  void SetIsModelOper(bool v) { FIsModelOper = v; }

  // A copy's IsModelOper stays false: no caller relies on it.
  std::unique_ptr<TBaseObject> CopyCreation() const override;

private:
  std::string FParamName, FMeasure;
  int32_t FID_PM = 0, FID_MS = 0, FID_GCS = 0, FID_CP = 0;
  double FPrice = 0, FOutNorm = 0, FModeRound = 0;
  bool FIsModelOper = false;
};

class TBaseCosts : public TBaseObject {
public:
  TBaseCosts(int32_t id, int32_t idGr);
  // The cost formula (COSTS.FUNC_CALC).
  const std::string& Func() const { return FFunc; }
  void SetFunc(const std::string& v) { FFunc = v; }
  std::unique_ptr<TBaseObject> CopyCreation() const override;

private:
  std::string FFunc;
};

} // namespace stoverk
