// ObjPropertyClasses: the object property framework. A property is one named
// attribute read and written over a whole selection at once (the name of
// several objects, the length of several panels). A property class describes
// the attribute: its caption, the objects it applies to and how to read and
// write it on one object. An instance holds the objects of a selection,
// presents their common value (Null when they disagree) and writes a new
// value to all of them between the OnChanging and OnChanged events, so the
// caller can record an undo step first.
//
// A property class is a descriptor object (TObjectPropertyClassInfo, one
// per class, referred to by TObjectPropertyClass): its class operations
// GetName, Support, GetValue(Obj) and SetValue(Obj, Value) work without an
// instance, which is how the undo history swaps stored values. Classes are
// registered once at start-up (RegisterObjProperty) and found again by class
// name, without regard to letter case (FindObjPropertyClass).
//
// Values are TPropValue: exactly the kinds a property produces (unsigned
// byte, signed byte, 16-bit unsigned, 32-bit integer, double, string,
// Boolean) plus Null (the objects disagree) and Empty (no objects). These are
// the kinds the undo history can store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "formats/Variants.h"
#include "kernel/Kernel3D.Object.h"
#include "platform/Exceptions.h"

namespace orv {

// ---------------------------------------------------------------------------
// Values

using TPropValue =
    std::variant<std::monostate, TVarNull, uint8_t, int8_t, uint16_t, int32_t, double, std::string, bool>;

// The Variant type code of the value: varEmpty 0, varNull 1, varByte 0x11,
// varShortInt 0x10, varWord 0x12, varInteger 3, varDouble 5, varUString
// 0x102, varBoolean 0x0B.
uint16_t PropValueType(const TPropValue& value);
inline bool PropIsNull(const TPropValue& value) {
  return std::holds_alternative<TVarNull>(value);
}
inline bool PropIsEmpty(const TPropValue& value) {
  return std::holds_alternative<std::monostate>(value);
}
inline const TPropValue PropNull{TVarNull{}};

// Variant equality: Null equals Null (and Empty Empty); numbers of different
// kinds compare by value; a string against a number compares as the
// class library's Variant does (VarCompare); anything else is unequal.
bool PropValuesEqual(const TPropValue& a, const TPropValue& b);
// The value as the tagged value of XBS nodes and streams, and back (kinds
// outside TPropValue become the nearest kind: other integers 32-bit, single
// and currency double, date EConvertError).
TVariant PropToVariant(const TPropValue& value);
TPropValue VariantToProp(const TVariant& value);
// Conversions of a value (as VarToInt, VarToFloat, VarToStr, VarToBool).
int32_t PropToInt(const TPropValue& value);
double PropToFloat(const TPropValue& value);
std::string PropToStr(const TPropValue& value);
bool PropToBool(const TPropValue& value);

// ---------------------------------------------------------------------------
// Objects a property applies to

// The class family of an object a property can hold: the root class that
// the stored pointer is taken as. Model objects are one family (rooted in
// TObject3D); any other class is its own family unless a specialisation
// names its root.
template <class T, class = void> struct TPropertyFamily { using Root = T; };
template <class T> struct TPropertyFamily<T, std::enable_if_t<std::is_base_of_v<TObject3D, T>>> {
  using Root = TObject3D;
};

// A non-owning reference to an object of any family. As<T>() converts with
// a check of the class (nil when the object is not a T); Cast<T>() raises
// EInvalidCast instead.
class TPropObjectRef {
public:
  TPropObjectRef() = default;
  template <class T> TPropObjectRef(T* obj) { // NOLINT: implicit on purpose
    using R = typename TPropertyFamily<std::remove_const_t<T>>::Root;
    FFamily = &typeid(R);
    FPtr = const_cast<void*>(static_cast<const void*>(static_cast<const R*>(obj)));
  }

  bool IsNull() const { return FPtr == nullptr; }
  const void* Address() const { return FPtr; }
  bool operator==(const TPropObjectRef& other) const { return FPtr == other.FPtr && FFamily == other.FFamily; }

  template <class T> T* As() const {
    using R = typename TPropertyFamily<T>::Root;
    if (!FPtr || !FFamily || *FFamily != typeid(R)) return nullptr;
    R* root = static_cast<R*>(FPtr);
    if constexpr (std::is_same_v<T, R>)
      return root;
    else
      return dynamic_cast<T*>(root);
  }
  template <class T> T& Cast() const;

private:
  const std::type_info* FFamily = nullptr;
  void* FPtr = nullptr;
};

// Invalid class conversion (an object of the wrong class given to a
// property class).
class EInvalidCast : public Exception {
public:
  EInvalidCast() : Exception("Invalid class typecast") {}
  using Exception::Exception;
};
// A class operation that a property class does not provide.
class EAbstractError : public Exception {
public:
  EAbstractError() : Exception("Abstract Error") {}
  using Exception::Exception;
};

template <class T> T& TPropObjectRef::Cast() const {
  T* obj = As<T>();
  if (!obj) throw EInvalidCast();
  return *obj;
}

// ---------------------------------------------------------------------------
// Property classes

class TCustomObjectProperty;

// The descriptor of a property class: its class name (how stored undo
// records name it), its parent and its class operations. One constant
// instance per class; a pointer to it is the class reference.
class TObjectPropertyClassInfo {
public:
  TObjectPropertyClassInfo(const char* className, const TObjectPropertyClassInfo* parent)
      : FClassName(className), FParent(parent) {}
  virtual ~TObjectPropertyClassInfo() = default;
  TObjectPropertyClassInfo(const TObjectPropertyClassInfo&) = delete;
  TObjectPropertyClassInfo& operator=(const TObjectPropertyClassInfo&) = delete;

  const char* ClassName() const { return FClassName; }
  const TObjectPropertyClassInfo* ClassParent() const { return FParent; }
  bool InheritsFrom(const TObjectPropertyClassInfo* ancestor) const;

  // The virtual constructor: a new instance of the class without objects.
  virtual std::unique_ptr<TCustomObjectProperty> Create() const;
  // The caption; empty here. Concrete classes return a translated literal.
  virtual std::string GetName() const { return std::string(); }
  // Whether the property applies to the object; EAbstractError here.
  virtual bool Support(TPropObjectRef obj) const;
  // The value of one object; EAbstractError here.
  virtual TPropValue GetValue(TPropObjectRef obj) const;
  // Writes the value into one object and brings the object up to date;
  // EAbstractError here.
  virtual void SetValue(TPropObjectRef obj, const TPropValue& value) const;

private:
  const char* FClassName;
  const TObjectPropertyClassInfo* FParent;
};

using TObjectPropertyClass = const TObjectPropertyClassInfo*;

// The descriptor of TCustomObjectProperty itself.
extern const TObjectPropertyClassInfo CustomObjectPropertyClass;

// The event type of OnChanging and OnChanged.
using TObjectPropertyNotify = std::function<void(TCustomObjectProperty* prop)>;

// One property over a selection. Holds the objects (in the order added)
// without owning them; it must not outlive them.
class TCustomObjectProperty {
public:
  // An instance of the class, without objects: CanUndo true, ReadOnly
  // false.
  explicit TCustomObjectProperty(TObjectPropertyClass cls);
  virtual ~TCustomObjectProperty() = default;
  TCustomObjectProperty(const TCustomObjectProperty&) = delete;
  TCustomObjectProperty& operator=(const TCustomObjectProperty&) = delete;

  TObjectPropertyClass ClassType() const { return FClass; }

  // ---- Objects ----
  // Only objects for which the class's Support holds may be added.
  void Add(TPropObjectRef obj);
  // The object list becomes a copy of the list.
  void AddList(const std::vector<TPropObjectRef>& list);
  void AddList(const TList3D& list);
  TPropObjectRef Objects(int32_t index) const;
  TPropObjectRef GetObjects(int32_t index) const { return Objects(index); }
  int32_t Count() const { return static_cast<int32_t>(FObjects.size()); }
  // Every object is of the class or a derived one (true for no objects).
  template <class C> bool CheckObjClass() const {
    for (const TPropObjectRef& obj : FObjects)
      if (!obj.As<C>()) return false;
    return true;
  }
  // The same for a class of model objects.
  bool CheckObjClass(T3DObjectClass objClass) const;

  // ---- Presentation ----
  std::string Name() const { return FClass->GetName(); }
  bool ReadOnly() const { return GetReadOnly(); }
  bool CanUndo() const { return FCanUndo; }
  // The common value of the objects: Null when they disagree or there are
  // none.
  TPropValue Value() const { return GetValue(); }
  // Writes the value to every object unless it is already their common
  // value, between OnChanging and OnChanged. OnChanged fires also when a
  // write raises; the exception then passes on.
  void SetValue(const TPropValue& value) { DoSetValue(value); }
  // The Variant type code of the first object's value; 0 without objects.
  uint16_t ValueType() const { return GetValueType(); }
  // Writes every object, without comparison and without events (the
  // intermediate values of a continuous change).
  void ApplyValue(const TPropValue& value);

  const TObjectPropertyNotify& OnChanging() const { return FOnChanging; }
  void SetOnChanging(TObjectPropertyNotify handler) { FOnChanging = std::move(handler); }
  const TObjectPropertyNotify& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TObjectPropertyNotify handler) { FOnChanged = std::move(handler); }

protected:
  // ---- Virtual operations ----
  virtual uint16_t GetValueType() const;
  virtual TPropValue GetValue() const;
  virtual bool GetReadOnly() const { return FReadOnly; }
  virtual void DoSetValue(const TPropValue& value);

  // Set by the constructors of classes whose changes are not recorded as a
  // generic property change, or whose value is shown but not typed.
  bool FCanUndo = true;
  bool FReadOnly = false;

private:
  TObjectPropertyClass FClass;
  std::vector<TPropObjectRef> FObjects;
  TObjectPropertyNotify FOnChanging;
  TObjectPropertyNotify FOnChanged;
};

// ---------------------------------------------------------------------------
// The registry

class TRegisteredPropertiesList {
public:
  TRegisteredPropertiesList() = default;
  TRegisteredPropertiesList(const TRegisteredPropertiesList&) = delete;
  TRegisteredPropertiesList& operator=(const TRegisteredPropertiesList&) = delete;

  // Appends the class; the search list is built again on the next search.
  void RegisterProperty(TObjectPropertyClass propClass);
  // The class names with their classes, sorted without regard to letter
  // case; a name registered twice keeps its first class.
  const std::vector<std::pair<std::string, TObjectPropertyClass>>& GetSearchList();
  // In registration order; EListError outside.
  TObjectPropertyClass GetProperties(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  // The class of that class name (any letter case), or nil.
  TObjectPropertyClass Find(const std::string& className);

private:
  std::vector<TObjectPropertyClass> FList;
  std::vector<std::pair<std::string, TObjectPropertyClass>> FSearchList;
  bool FSearchValid = false;
};

// The registry of the process; filled at start-up, only read afterwards. It
// runs the 3D registration step (RegisterPropertyClasses3D) when it is
// created, so the 3D object properties are always its first classes.
TRegisteredPropertiesList& RegisteredObjProperties();
void RegisterObjProperty(TObjectPropertyClass propClass);
// The registered class of that class name (without regard to letter case);
// nil when none is registered under it.
TObjectPropertyClass FindObjPropertyClass(const std::string& name);

} // namespace orv
