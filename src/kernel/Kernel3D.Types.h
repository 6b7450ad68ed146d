// Kernel3D: the shared declarations of the 3D model kernel: the error
// classes, colours, object flags, and the class descriptors through which
// objects are created by class (virtual construction).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Exceptions.h"

namespace orv {

class TObject3D;
class T3DObjectList;
class TLayer3D;
class T3DObjectClone;
class TModel3D;
class TDesigner3D;
class TRenderer;
class TRayInfo;
class TUIDGenerator;
class TUIDList;
class TList3D;
class TMaterial;
class TMaterialList;
class TLightSource;
class TLightSourceList;
class T3DTriangle;

// Errors of the kernel. E3DUnknownObj is raised only for an unknown stream
// identifier, so that readers can skip unknown objects selectively.
class E3DError : public Exception {
public:
  using Exception::Exception;
};
class E3DUnknownObj : public E3DError {
public:
  using E3DError::E3DError;
};

// Colours are 0x00BBGGRR; clNone means "no colour of its own".
using TColor = uint32_t;
constexpr TColor clNone = 0x1FFFFFFF;

// Object flags (bit numbers). The kind flags (o3fList to o3fLayer) are set
// once by the constructors and stand in for type tests in hot paths.
enum TObject3DFlag : uint8_t {
  o3fList = 0,
  o3fStruct = 1,
  o3fMesh = 2,
  o3fClone = 3,
  o3fLayer = 4,
  o3fSize = 5,
  o3fSelected = 6,
  o3fHighlighted = 7,
  o3fSizeUpdate = 8,
  o3fTransformUpdate = 9,
  o3fMatrix = 10,
};

// A 16-bit set of TObject3DFlag.
class TObject3DFlags {
public:
  bool Contains(TObject3DFlag flag) const { return (FBits & Bit(flag)) != 0; }
  void Include(TObject3DFlag flag) { FBits = static_cast<uint16_t>(FBits | Bit(flag)); }
  void Exclude(TObject3DFlag flag) { FBits = static_cast<uint16_t>(FBits & ~Bit(flag)); }
  void Set(TObject3DFlag flag, bool on) { on ? Include(flag) : Exclude(flag); }
  uint16_t Bits() const { return FBits; }

private:
  static constexpr uint16_t Bit(TObject3DFlag flag) { return static_cast<uint16_t>(1u << flag); }
  uint16_t FBits = 0;
};

// What a constructor of an object needs: the designer, the identifier asked
// for (0: a fresh one; -1: a temporary object that is never registered) and
// the owner the object is being created for (known during construction; the
// object is attached to it after construction).
struct TObject3DInit {
  TDesigner3D* DS = nullptr;
  int32_t UID = 0;
  T3DObjectList* Owner = nullptr;
};

// The descriptor of a class of 3D objects: its name, its parent class and
// the function that constructs an object of it. A pointer to a descriptor
// (T3DObjectClass) is the class reference of the kernel: objects are created
// by it, filters and searches test objects against it, and the registry of
// persistent classes stores it.
//
// Creation is two-phase: the constructors run, then the finished object
// computes its gabarit (AfterConstruction), so that the computation reaches
// the most derived class.
class TObject3DClass {
public:
  using TNewFunc = TObject3D* (*)(const TObject3DInit& init);

  constexpr TObject3DClass(const char* name, const TObject3DClass* parent, TNewFunc newFunc)
      : FName(name), FParent(parent), FNew(newFunc) {}
  TObject3DClass(const TObject3DClass&) = delete;
  TObject3DClass& operator=(const TObject3DClass&) = delete;

  const char* ClassName() const { return FName; }
  const TObject3DClass* ClassParent() const { return FParent; }
  // True for this class and every class derived from it.
  bool InheritsFrom(const TObject3DClass* ancestor) const;

  // With a designer the object is registered with the designer's
  // identifier generator; it is created without owner and the caller owns
  // it.
  std::unique_ptr<TObject3D> Create(TDesigner3D* ds) const;
  // The generator plants ID, or issues a fresh identifier when ID is taken.
  std::unique_ptr<TObject3D> CreateID(TDesigner3D* ds, int32_t id) const;
  // Created with the owner's designer and attached to the owner, which owns
  // it; without owner the same as Create(nullptr), and the caller owns it.
  TObject3D* CreateOwned(T3DObjectList* owner) const;
  // As CreateOwned with a requested identifier; a nil owner raises E3DError
  // "Can not create 3d object outside DS".
  TObject3D* CreateOwnedID(T3DObjectList* owner, int32_t id) const;
  // Knows its designer and model but is never registered (identifier -1);
  // the caller owns it.
  std::unique_ptr<TObject3D> CreateTemp(TDesigner3D* ds) const;

  // The construction function of a class with a constructor taking
  // TObject3DInit (the class befriends TObject3DClass).
  template <class T> static TObject3D* New(const TObject3DInit& init) { return new T(init); }

private:
  TObject3D* Construct(const TObject3DInit& init) const;
  TObject3D* Attach(TObject3D* obj, T3DObjectList* owner) const;

  const char* FName;
  const TObject3DClass* FParent;
  TNewFunc FNew;
};

using T3DObjectClass = const TObject3DClass*;

// A procedure applied to objects by the DoAction visitors.
using T3DObjectProc = std::function<void(TObject3D* obj)>;
// A notice about an object (the object is the sender).
using TObject3DNotifyEvent = std::function<void(TObject3D* sender)>;

// Appends a record to the process-wide class registry (Kernel3D.Registry.h).
void RegisterClass(T3DObjectClass class3D, int32_t id, const std::string& xmlName);

// Typed creation functions of a class T: T::Create(DS), CreateID and
// CreateTemp return the detached object as std::unique_ptr<T>; CreateOwned
// and CreateOwnedID return the T* that the owner list owns.
#define ORV_OBJECT3D_FACTORIES(T)                                                                                      \
  static std::unique_ptr<T> Create(TDesigner3D* ds) {                                                                  \
    return std::unique_ptr<T>(static_cast<T*>(ClassInfo.Create(ds).release()));                                        \
  }                                                                                                                    \
  static std::unique_ptr<T> CreateID(TDesigner3D* ds, int32_t id) {                                                    \
    return std::unique_ptr<T>(static_cast<T*>(ClassInfo.CreateID(ds, id).release()));                                  \
  }                                                                                                                    \
  static T* CreateOwned(T3DObjectList* owner) {                                                                        \
    return static_cast<T*>(ClassInfo.CreateOwned(owner));                                                              \
  }                                                                                                                    \
  static T* CreateOwnedID(T3DObjectList* owner, int32_t id) {                                                          \
    return static_cast<T*>(ClassInfo.CreateOwnedID(owner, id));                                                        \
  }                                                                                                                    \
  static std::unique_ptr<T> CreateTemp(TDesigner3D* ds) {                                                              \
    return std::unique_ptr<T>(static_cast<T*>(ClassInfo.CreateTemp(ds).release()));                                    \
  }                                                                                                                    \
  /* Registers exactly this class under a stream identifier and XML name. */                                           \
  static void RegisterClass(int32_t id, const std::string& xmlName) {                                                  \
    ::orv::RegisterClass(&ClassInfo, id, xmlName);                                                                     \
  }

// Declares what every class of 3D objects derived from TObject3D carries:
// its descriptor ClassInfo (defined in its source file), the ClassType
// override and the typed creation functions. Constructors of such classes
// take a TObject3DInit and are protected.
#define ORV_OBJECT3D_CLASS(T)                                                                                          \
public:                                                                                                                \
  static const TObject3DClass ClassInfo;                                                                               \
  T3DObjectClass ClassType() const override {                                                                          \
    return &ClassInfo;                                                                                                 \
  }                                                                                                                    \
  ORV_OBJECT3D_FACTORIES(T)                                                                                            \
                                                                                                                       \
private:                                                                                                               \
  friend class ::orv::TObject3DClass;

} // namespace orv
