/*
 * Reads and changes one property on a group of objects at once. A TCustomObjectProperty holds the
 * objects and leaves access to their values to its TObjectPropertyClassInfo, whose base versions
 * throw EAbstractError. GetValue gives the common value or null, and DoSetValue compares with it
 * before it writes between FOnChanging and FOnChanged. Conversions and comparisons go by way of
 * TVariant, and property classes are found by name in a registry filled on first use.
 */
#include "view3d/ObjPropertyClasses.h"

#include <algorithm>
#include <cmath>

#include "kernel/Kernel3D.Lists.h"
#include "platform/CodePages.h"
#include "view3d/PropertyClasses3D.h"

namespace orv {

// ---------------------------------------------------------------------------
// Values

uint16_t PropValueType(const TPropValue& value) {
  // Overload resolution picks the exact type, so a bool is not reported as an integer. A new
  // alternative of TPropValue needs its own overload, or an implicit conversion may select a wrong
  // code.
  struct TVisitor {
    uint16_t operator()(std::monostate) const { return varEmpty; }
    uint16_t operator()(TVarNull) const { return varNull; }
    uint16_t operator()(uint8_t) const { return varByte; }
    uint16_t operator()(int8_t) const { return varShortInt; }
    uint16_t operator()(uint16_t) const { return varWord; }
    uint16_t operator()(int32_t) const { return varInteger; }
    uint16_t operator()(double) const { return varDouble; }
    uint16_t operator()(const std::string&) const { return varUString; }
    uint16_t operator()(bool) const { return varBoolean; }
  };
  return std::visit(TVisitor{}, value);
}

TVariant PropToVariant(const TPropValue& value) {
  return std::visit([](const auto& v) -> TVariant { return TVariant(v); }, value);
}

TPropValue VariantToProp(const TVariant& value) {
  struct TVisitor {
    TPropValue operator()(std::monostate) const { return std::monostate{}; }
    TPropValue operator()(TVarNull) const { return TVarNull{}; }
    TPropValue operator()(bool v) const { return v; }
    TPropValue operator()(int8_t v) const { return v; }
    TPropValue operator()(int16_t v) const { return static_cast<int32_t>(v); }
    TPropValue operator()(int32_t v) const { return v; }
    TPropValue operator()(uint8_t v) const { return v; }
    TPropValue operator()(uint16_t v) const { return v; }
    // There is no wider integer in TPropValue, so this and the 64-bit case keep the low 32 bits:
    // 4294967295 becomes -1.
    TPropValue operator()(uint32_t v) const { return static_cast<int32_t>(v); }
    TPropValue operator()(int64_t v) const { return static_cast<int32_t>(v); }
    TPropValue operator()(float v) const { return static_cast<double>(v); }
    TPropValue operator()(double v) const { return v; }
    // Currency is held in ten-thousandths: a stored 12345 gives 1.2345.
    TPropValue operator()(TCurrency v) const { return static_cast<double>(v.Value) / 10000.0; }
    TPropValue operator()(TVarDate) const { throw EConvertError("Could not convert variant of type (Date)"); }
    TPropValue operator()(const std::string& v) const { return v; }
  };
  return std::visit(TVisitor{}, value);
}

int32_t PropToInt(const TPropValue& value) {
  // Going through the variant gives this and the next three functions the conversion rules and
  // errors of the variant type.
  return VarToInt(PropToVariant(value));
}

double PropToFloat(const TPropValue& value) {
  return VarToFloat(PropToVariant(value));
}

std::string PropToStr(const TPropValue& value) {
  return VarToStr(PropToVariant(value));
}

bool PropToBool(const TPropValue& value) {
  return VarToBool(PropToVariant(value));
}

bool PropValuesEqual(const TPropValue& a, const TPropValue& b) {
  const bool aNone = PropIsNull(a) || PropIsEmpty(a);
  const bool bNone = PropIsNull(b) || PropIsEmpty(b);
  // Null and empty equal only their own kind: null differs from empty, and also from 0 or an empty
  // text.
  if (aNone || bNone) return a.index() == b.index();
  try {
    return VarCompare(PropToVariant(a), PropToVariant(b)) == 0;
  } catch (const EConvertError&) {
    // Values that cannot be brought to a common type count as different, so callers need not
    // handle the error.
    return false;
  }
}

// ---------------------------------------------------------------------------
// Property classes

bool TObjectPropertyClassInfo::InheritsFrom(const TObjectPropertyClassInfo* ancestor) const {
  // The walk begins with the class itself, so a class inherits from itself. A null ancestor gives
  // false, as the loop ends before null is compared.
  for (const TObjectPropertyClassInfo* c = this; c; c = c->FParent)
    if (c == ancestor) return true;
  return false;
}

std::unique_ptr<TCustomObjectProperty> TObjectPropertyClassInfo::Create() const {
  // The property keeps this pointer without owning it, so the class information has to outlive the
  // property.
  return std::make_unique<TCustomObjectProperty>(this);
}

bool TObjectPropertyClassInfo::Support(TPropObjectRef) const {
  throw EAbstractError();
}

TPropValue TObjectPropertyClassInfo::GetValue(TPropObjectRef) const {
  throw EAbstractError();
}

void TObjectPropertyClassInfo::SetValue(TPropObjectRef, const TPropValue&) const {
  throw EAbstractError();
}

const TObjectPropertyClassInfo CustomObjectPropertyClass{"TCustomObjectProperty", nullptr};

TCustomObjectProperty::TCustomObjectProperty(TObjectPropertyClass cls) : FClass(cls) {}

void TCustomObjectProperty::Add(TPropObjectRef obj) {
  FObjects.push_back(obj);
}

// Replaces the list, as does the overload below, whereas Add appends.
void TCustomObjectProperty::AddList(const std::vector<TPropObjectRef>& list) {
  FObjects = list;
}

void TCustomObjectProperty::AddList(const TList3D& list) {
  FObjects.clear();
  FObjects.reserve(static_cast<size_t>(list.Count()));
  for (TObject3D* obj : list)
    FObjects.emplace_back(obj);
}

TPropObjectRef TCustomObjectProperty::Objects(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return FObjects[static_cast<size_t>(index)];
}

bool TCustomObjectProperty::CheckObjClass(T3DObjectClass objClass) const {
  // An empty list passes the check; a reference that is no TObject3D fails it.
  for (const TPropObjectRef& ref : FObjects) {
    const TObject3D* obj = ref.As<TObject3D>();
    if (!obj || !obj->InheritsFrom(objClass)) return false;
  }
  return true;
}

uint16_t TCustomObjectProperty::GetValueType() const {
  // Only the first object is asked, so a type is reported even where the values differ and
  // GetValue gives null.
  if (FObjects.empty()) return varEmpty;
  return PropValueType(FClass->GetValue(FObjects.front()));
}

TPropValue TCustomObjectProperty::GetValue() const {
  if (FObjects.empty()) return PropNull;
  const TPropValue v = FClass->GetValue(FObjects.front());
  // Numbers are compared with the first one, not with their neighbour: 1.0, 1.0006 and 1.0012 give
  // null because the third is 0.0012 away. The negated comparison also makes a NaN count as
  // different.
  if (std::holds_alternative<double>(v)) {
    const double first = std::get<double>(v);
    for (size_t i = 1; i < FObjects.size(); ++i)
      if (!(std::fabs(first - PropToFloat(FClass->GetValue(FObjects[i]))) < 0.001)) return PropNull;
  } else {
    for (size_t i = 1; i < FObjects.size(); ++i)
      if (!PropValuesEqual(FClass->GetValue(FObjects[i]), v)) return PropNull;
  }
  return v;
}

void TCustomObjectProperty::DoSetValue(const TPropValue& value) {
  // Objects with differing values read as null, so any real value gets past this test and is
  // written to all of them, while null itself changes nothing.
  if (PropValuesEqual(GetValue(), value)) return;
  if (FOnChanging) FOnChanging(this);
  try {
    for (const TPropObjectRef& obj : FObjects)
      FClass->SetValue(obj, value);
  } catch (...) {
    // Reported on failure too, so that each FOnChanging has its FOnChanged. Objects written before
    // the error keep the new value.
    if (FOnChanged) FOnChanged(this);
    throw;
  }
  if (FOnChanged) FOnChanged(this);
}

void TCustomObjectProperty::ApplyValue(const TPropValue& value) {
  // Writes without comparing and without raising the two events, which is left to the caller.
  for (const TPropObjectRef& obj : FObjects)
    FClass->SetValue(obj, value);
}

// ---------------------------------------------------------------------------
// The registry

void TRegisteredPropertiesList::RegisterProperty(TObjectPropertyClass propClass) {
  FList.push_back(propClass);
  // The sorted copy is rebuilt at the next search, so registering many classes in a row does not
  // sort each time. References from GetSearchList lose their entries here.
  FSearchValid = false;
  FSearchList.clear();
}

const std::vector<std::pair<std::string, TObjectPropertyClass>>& TRegisteredPropertiesList::GetSearchList() {
  if (!FSearchValid) {
    FSearchList.clear();
    for (TObjectPropertyClass cls : FList)
      FSearchList.emplace_back(cls->ClassName(), cls);
    // Stable: of two classes of the same name the first registered comes
    // first and is the one found.
    std::stable_sort(FSearchList.begin(), FSearchList.end(),
                     [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
    FSearchValid = true;
  }
  return FSearchList;
}

TObjectPropertyClass TRegisteredPropertiesList::GetProperties(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return FList[static_cast<size_t>(index)];
}

TObjectPropertyClass TRegisteredPropertiesList::Find(const std::string& className) {
  const auto& list = GetSearchList();
  // The search must use the same comparison as the sort. It gives the first entry that is not less
  // than the name, which may be a different one, hence the equality test after it. Letter case is
  // ignored.
  auto it = std::lower_bound(list.begin(), list.end(), className, [](const auto& entry, const std::string& name) {
    return AnsiCompareText(entry.first, name) < 0;
  });
  if (it != list.end() && AnsiCompareText(it->first, className) == 0) return it->second;
  return nullptr;
}

TRegisteredPropertiesList& RegisteredObjProperties() {
  // The registration steps run with the registry's creation, so their
  // classes come first whoever registers or searches first.
  static TRegisteredPropertiesList& list = []() -> TRegisteredPropertiesList& {
    static TRegisteredPropertiesList registry;
    // The registry is passed in because a call of RegisteredObjProperties from the registration
    // steps would re-enter the initialisation of the outer static.
    RegisterPropertyClasses3D(registry);
    return registry;
  }();
  return list;
}

void RegisterObjProperty(TObjectPropertyClass propClass) {
  RegisteredObjProperties().RegisterProperty(propClass);
}

TObjectPropertyClass FindObjPropertyClass(const std::string& name) {
  return RegisteredObjProperties().Find(name);
}

} // namespace orv
