// Shared pieces of the persistence tests: the kernel's own persistent
// classes registered with the tags and in the order the program registers
// them, a list class that is deliberately not registered, and small helpers
// to build and compare models.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <variant>

#include "kernel/Kernel3D.Registry.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"

namespace orv::test {

inline void RegisterKernelClassesForTests() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (ClassRegistered(&TModel3D::ClassInfo)) return;
    TModel3D::RegisterClass(1000, "Model");
    T3DObjectList::RegisterClass(1000, "List");
    TLayer3D::RegisterClass(1002, "Layer");
    T3DObjectClone::RegisterClass(1003, "Clone");
  });
}

// Derived from a registered class, registered nowhere.
class TUnregisteredList : public T3DObjectList {
  ORV_OBJECT3D_CLASS(TUnregisteredList)

protected:
  explicit TUnregisteredList(const TObject3DInit& init) : T3DObjectList(init) {}
};
inline const TObject3DClass TUnregisteredList::ClassInfo{"TUnregisteredList", &T3DObjectList::ClassInfo,
                                                         &TObject3DClass::New<TUnregisteredList>};

template <class T> T* Make(T3DObjectList* owner, const std::string& name) {
  T* obj = T::CreateOwned(owner);
  obj->SetName(name);
  return obj;
}

inline T3DObjectClone* MakeClone(T3DObjectList* owner, const std::string& name, TObject3D* original) {
  T3DObjectClone* clone = Make<T3DObjectClone>(owner, name);
  clone->SetOriginal(original);
  return clone;
}

// The first object of that name in the tree; nil when none.
inline TObject3D* FindByName(T3DObjectList* root, const std::string& name) {
  for (TObject3D* obj : root->GetEnumerator())
    if (obj->Name() == name) return obj;
  return nullptr;
}

// The saved image of a model's objects as XBS bytes.
inline std::string XBSImage(const TModel3D* model) {
  TXBS3D doc(model->DS());
  doc.SaveModel(model);
  return doc.DataString();
}

// The two node trees hold the same names, values and data; floating-point
// values may differ by the relative tolerance (by default their last bits).
inline void ExpectSameTree(const TXBSNode* a, const TXBSNode* b, double tolerance = 1e-12,
                           const std::string& path = "") {
  const std::string here = path + "/" + a->Name();
  ASSERT_EQ(a->Name(), b->Name()) << here;
  const double* x = std::get_if<double>(&a->Value());
  const double* y = std::get_if<double>(&b->Value());
  if (x && y)
    EXPECT_NEAR(*x, *y, tolerance * (1 + std::fabs(*x))) << here;
  else
    EXPECT_TRUE(a->Value() == b->Value()) << here;
  EXPECT_EQ(a->Data(), b->Data()) << here;
  ASSERT_EQ(a->Count(), b->Count()) << here;
  for (int32_t i = 0; i < a->Count(); ++i)
    ExpectSameTree(a->Nodes(i), b->Nodes(i), tolerance, here);
}

} // namespace orv::test
