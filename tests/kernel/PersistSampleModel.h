// A model that exercises the persistence of the kernel's classes: layers
// (one active), nested and moved lists, invisible and coloured objects, a
// clone of a nested object, a clone of a list, and a clone stored before its
// original.
#pragma once

#include <cmath>

#include "PersistTestSupport.h"

namespace orv::test {

// Without rotations every value of the model has an exact decimal text, so
// that the XML form carries it unchanged.
enum class TSampleRotations { With, Without };

inline void BuildSampleModel(TDesigner3D& ds, TSampleRotations rotations = TSampleRotations::With) {
  const bool rotate = rotations == TSampleRotations::With;
  TModel3D* model = ds.Model();
  TLayer3D* l1 = Make<TLayer3D>(model, "L1");
  T3DObjectList* g = Make<T3DObjectList>(l1, "G");
  g->Translate(10, 20, 30);
  if (rotate) g->RotateZ(0.5);
  T3DObjectList* a = Make<T3DObjectList>(g, "A");
  a->Translate(1, 2, 3);
  T3DObjectList* b = Make<T3DObjectList>(g, "B");
  b->SetColor(0x123456);
  b->SetVisible(false);
  b->SetArtPos("7");
  T3DObjectClone* c = MakeClone(l1, "C", a);
  if (rotate) c->RotateX(M_PI / 3);
  TLayer3D* l2 = Make<TLayer3D>(model, "L2");
  T3DObjectList* h = Make<T3DObjectList>(l2, "H");
  MakeClone(h, "D", g);
  T3DObjectList* z = Make<T3DObjectList>(model, "Z");
  T3DObjectClone* f = MakeClone(model, "F", z);
  model->ChangeObjectIndex(f, model->IndexOf(z)); // stored before its original
}

} // namespace orv::test
