// The common part of the object wrappers of ModelImpl: identity answers,
// the object's placement and the way back to the object.
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "korvanel/ModelImpl.h"
#include "platform/Exceptions.h"

namespace orv {

class T3DObjectList;

// Raised for a wrapper whose object is gone.
[[noreturn]] void RaiseObjectGone();
// EListError "List index out of bounds (%d)" unless 0 <= index < count.
void CheckIndex(int32_t index, int32_t count);
bool SameIID(const char* a, const char* b);

// The object behind a wrapper of the link: by UID, while the link's model
// is alive and not reloaded since the wrapper was made.
class TObjectRef {
public:
  TObjectRef(std::shared_ptr<TModelLink> link, TObject3D* obj, bool isModel = false);
  TObject3D* Resolve() const;
  T3DObjectList* ResolveList() const;
  const std::shared_ptr<TModelLink>& Link() const { return FLink; }
  int32_t UID() const { return FUID; }

private:
  std::shared_ptr<TModelLink> FLink;
  int32_t FUID;
  uint32_t FGeneration;
  bool FIsModel;
};

// Implements IObject3D's methods for the leaf interface Intf of a wrapper;
// ids lists the identities beyond IUnknown that the wrapper answers for,
// the first being Intf's own.
template <class Intf> class TObject3DBase : public Intf, public IObject3DOwn {
public:
  TObject3DBase(std::shared_ptr<TModelLink> link, TObject3D* obj, std::initializer_list<const char*> ids,
                bool isModel = false)
      : FRef(std::move(link), obj, isModel), FIds(ids) {}

  int32_t AddRef() override { return ++FRefCount; }
  int32_t Release() override {
    const int32_t n = --FRefCount;
    if (n == 0) delete this;
    return n;
  }

  bool QueryInterface(const char* iid, void** out) override {
    *out = nullptr;
    if (!iid) return false;
    if (SameIID(iid, IObject3DOwn::IID)) {
      AddRef();
      *out = static_cast<IObject3DOwn*>(this);
      return true;
    }
    if (!IsType(iid)) return false;
    AddRef();
    *out = static_cast<Intf*>(this);
    return true;
  }
  bool Supports(const char* iid, void** out) override { return QueryInterface(iid, out); }
  bool IsType(const char* iid) override {
    if (!iid) return false;
    if (SameIID(iid, IUnknownIID) || SameIID(iid, IOrvQueryable::IID)) return true;
    for (const char* id : FIds)
      if (SameIID(iid, id)) return true;
    return false;
  }
  TIntf<IOrvUnknown> AsType(const char* iid) override {
    void* out = nullptr;
    if (!QueryInterface(iid, &out)) return TIntf<IOrvUnknown>();
    return TIntf<IOrvUnknown>(static_cast<Intf*>(out));
  }

  int32_t GetUID() override { return Obj()->UID(); }
  std::string GetName() override { return Obj()->Name(); }
  std::string GetArtPos() override { return Obj()->ArtPos(); }
  void SetArtPos(const std::string& value) override { Obj()->SetArtPos(value); }
  bool IsList() override { return Obj()->List(); }
  IList3D* AsList() override;
  TVector3d GlobalToObject(const TVector3d& p) override { return Obj()->GlobalToObject(p); }
  TVector3d ObjectToGlobal(const TVector3d& p) override { return Obj()->ObjectToGlobal(p); }
  TVector3d DirGlobalToObject(const TVector3d& d) override { return Obj()->NGlobalToObject(d); }
  TVector3d DirObjectToGlobal(const TVector3d& d) override { return Obj()->NObjectToGlobal(d); }

  // IObject3DOwn
  TObject3D* Object() override { return FRef.Resolve(); }
  const TModelLink* Link() const override { return FRef.Link().get(); }

protected:
  TObject3D* Obj() const { return FRef.Resolve(); }
  const TObjectRef& Ref() const { return FRef; }

private:
  int32_t FRefCount = 0;
  TObjectRef FRef;
  std::vector<const char*> FIds;
};

// A new list wrapper of the object (E3DError "The object is not list").
IList3D* NewListInterface(const std::shared_ptr<TModelLink>& link, TObject3D* obj);

template <class Intf> IList3D* TObject3DBase<Intf>::AsList() {
  TObject3D* obj = Obj();
  obj->AsList();
  return NewListInterface(FRef.Link(), obj);
}

// The panel wrapper (ModelImpl.Panels.cpp).
IObject3D* NewPanelInterface(const std::shared_ptr<TModelLink>& link, TObject3D* panel);

} // namespace orv
