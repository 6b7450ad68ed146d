// The contour wrappers of the 2D interfaces: a contour keeps its own copy of
// the element list it was made from, and every element wrapper keeps that
// copy alive, so an element stays readable after its contour was released.
#pragma once

#include <memory>

#include "geometry/Geometry2D.h"
#include "korvanel/Intf2D.h"

namespace orv {

// A new contour interface over a copy of the list (one reference for the
// caller).
TIntf<IContour2D> MakeContour2D(const T2DElemList& list);

class TContour2D : public TRefCountedImpl<IContour2D> {
public:
  explicit TContour2D(const T2DElemList& list);

  int32_t GetCount() override;
  IElem2D* GetElem(int32_t index) override;

  const T2DElemList& Contour() const { return *FContour; }

private:
  std::shared_ptr<const T2DElemList> FContour;
};

} // namespace orv
