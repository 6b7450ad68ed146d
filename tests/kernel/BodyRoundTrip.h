// Round trips of model bodies through their XBS and XML keys: the body is
// written, read into a fresh body of the same class and written again; both
// images must agree, and so must the built geometry.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "PersistTestSupport.h"
#include "kernel/Kernel3D.h"

namespace orv::test {

// The body read back from its XBS image (checked against a second image).
template <class T> T* XBSRoundTrip(const T* body, TDesigner3D& ds) {
  TXBSDoc first, second;
  TXBSNode* a = first.NodeNew("Obj");
  body->SaveToXBS(a);
  T* copy = T::CreateOwned(ds.Model());
  copy->LoadFromXBS(a);
  TXBSNode* b = second.NodeNew("Obj");
  copy->SaveToXBS(b);
  // The copy has an identifier of its own.
  a->FindNode("ID")->Delete();
  b->FindNode("ID")->Delete();
  ExpectSameTree(a, b, 0);
  return copy;
}

// The same through XML written as model files are, without default values.
template <class T> T* XmlRoundTrip(const T* body, TDesigner3D& ds) {
  TNativeXml first, second;
  first.SetWriteOnDefault(false);
  second.SetWriteOnDefault(false);
  body->SaveToXml(first.Root());
  T* copy = T::CreateOwned(ds.Model());
  copy->LoadFromXml(first.Root());
  copy->SaveToXml(second.Root());
  first.Root().NodeByName("ID").Delete();
  second.Root().NodeByName("ID").Delete();
  EXPECT_EQ(first.WriteToString(), second.WriteToString());
  return copy;
}

// Both bodies built give the same triangles and edges.
inline void ExpectSameBuild(TTriMesh* a, TTriMesh* b) {
  // Twice, so that both see the same model size (the build accuracy).
  for (int i = 0; i < 2; ++i) {
    a->Build();
    b->Build();
  }
  ASSERT_EQ(a->TriCount(), b->TriCount());
  EXPECT_EQ(a->EdgesCount(), b->EdgesCount());
  TVector3d minA, maxA, minB, maxB;
  if (a->CalculateGabarits(minA, maxA, IdentityMatrix)) {
    ASSERT_TRUE(b->CalculateGabarits(minB, maxB, IdentityMatrix));
    EXPECT_TRUE(SameVector(minA, minB));
    EXPECT_TRUE(SameVector(maxA, maxB));
  }
}

} // namespace orv::test
