// The reference-counted interfaces that cross the boundary between the
// program and its sibling libraries, and the holder of one reference.
#pragma once

#include <cstdint>

namespace orv {

// The base of the interfaces the libraries hand out: reference counted.
class IOrvUnknown {
public:
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

protected:
  virtual ~IOrvUnknown() = default;
};

// A holder of one reference.
template <class T> class TIntf {
public:
  TIntf() = default;
  explicit TIntf(T* p) : FPtr(p) {} // takes over a reference
  TIntf(const TIntf& o) : FPtr(o.FPtr) {
    if (FPtr) FPtr->AddRef();
  }
  TIntf& operator=(const TIntf& o) {
    if (o.FPtr) o.FPtr->AddRef();
    Reset();
    FPtr = o.FPtr;
    return *this;
  }
  ~TIntf() { Reset(); }
  void Reset() {
    if (FPtr) FPtr->Release();
    FPtr = nullptr;
  }
  T* Get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  T** Out() {
    Reset();
    return &FPtr;
  }

private:
  T* FPtr = nullptr;
};

// The reference count of an object that implements interfaces of our own:
// Release deletes the object when the last reference goes.
template <class Intf> class TRefCountedImpl : public Intf {
public:
  int32_t AddRef() override { return ++FRefCount; }
  int32_t Release() override {
    const int32_t n = --FRefCount;
    if (n == 0) delete this;
    return n;
  }

private:
  int32_t FRefCount = 0;
};

// A new reference-counted object held by its first reference.
template <class T, class Intf = T, class... Args> TIntf<Intf> MakeIntf(Args&&... args) {
  T* obj = new T(static_cast<Args&&>(args)...);
  obj->AddRef();
  return TIntf<Intf>(obj);
}

// An interface object that answers for interfaces other than the one it was
// handed out as: a new reference in out when the identity (an IID text) is
// one of its own, else out is null and the result false. The libraries use
// it to recognise their own wrappers among the interfaces a host hands back.
class IOrvQueryable : public IOrvUnknown {
public:
  static constexpr const char* IID = "{5C1D0E52-7B8A-4A63-9E0F-2D4B6A9C3E71}";
  virtual bool QueryInterface(const char* iid, void** out) = 0;
};

// The object behind p as a T (one new reference held by the result); empty
// when p is null, does not answer queries or is not a T.
template <class T, class U> TIntf<T> Supports(U* p) {
  TIntf<T> result;
  auto* q = dynamic_cast<IOrvQueryable*>(p);
  if (!q) return result;
  void* out = nullptr;
  if (q->QueryInterface(T::IID, &out) && out) return TIntf<T>(static_cast<T*>(out));
  return result;
}
template <class T, class U> TIntf<T> Supports(const TIntf<U>& p) {
  return Supports<T>(p.Get());
}

} // namespace orv
