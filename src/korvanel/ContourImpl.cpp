/*
 * Presents a 2D element list through reference-counted interfaces. A contour copies the list once;
 * GetElem and the As... casts then build a fresh wrapper through NewElem each time. Every wrapper
 * shares the copy and points straight at its element in it, so no element data is copied again.
 * The copy is held as const, and the wrappers only read from it.
 */
#include "korvanel/ContourImpl.h"

#include <utility>

#include "platform/Exceptions.h"

namespace orv {

namespace {

using TContourCopy = std::shared_ptr<const T2DElemList>;

IElem2D* NewElem(const TContourCopy& contour, const T2DElement* elem);

// The common part of the element wrappers: the element and the copy it
// lives in.
template <class Intf> class TElem2DImpl : public TRefCountedImpl<Intf> {
public:
  TElem2DImpl(TContourCopy contour, const T2DElement* elem) : FContour(std::move(contour)), FElem(elem) {}

  uint8_t GetElemType() override {
    switch (FElem->ElType()) {
    case T2DElementType::etLine:
    case T2DElementType::etArc:
    case T2DElementType::etCircle: return static_cast<uint8_t>(FElem->ElType());
    default: return 0;
    }
  }
  ILine2D* AsLine() override { return Cast<ILine2D>(T2DElementType::etLine); }
  IArc2D* AsArc() override { return Cast<IArc2D>(T2DElementType::etArc); }
  ICircle2D* AsCircle() override { return Cast<ICircle2D>(T2DElementType::etCircle); }

protected:
  template <class T> T* Cast(T2DElementType type) {
    // The check comes first because NewElem picks the wrapper class by the same kind; only then is
    // the static_cast below sure to meet an object of type T.
    if (FElem->ElType() != type) throw E2DError::CreateInvalidElType(*FElem);
    // A new wrapper, not this one: it carries a reference of its own, which the caller has to
    // release apart from the wrapper it was asked of.
    return static_cast<T*>(NewElem(FContour, FElem));
  }

  TContourCopy FContour;
  // Points into the list held by FContour, so both must come from the same contour; FContour keeps
  // the element alive.
  const T2DElement* FElem;
};

class TLine2D : public TElem2DImpl<ILine2D> {
public:
  using TElem2DImpl::TElem2DImpl;
  T2DPoint GetPos1() override { return Line().Pos1; }
  T2DPoint GetPos2() override { return Line().Pos2; }

private:
  // Unchecked: NewElem makes this class only for etLine elements. The arc and circle wrappers rely
  // on the same rule.
  const T2DLine& Line() const { return static_cast<const T2DLine&>(*FElem); }
};

class TArc2D : public TElem2DImpl<IArc2D> {
public:
  using TElem2DImpl::TElem2DImpl;
  T2DPoint GetPos1() override { return Arc().Pos1; }
  T2DPoint GetPos2() override { return Arc().Pos2; }
  T2DPoint GetCenter() override { return Arc().Center; }
  bool GetArcDir() override { return Arc().ArcDir; }

private:
  const T2DArc& Arc() const { return static_cast<const T2DArc&>(*FElem); }
};

class TCircle2D : public TElem2DImpl<ICircle2D> {
public:
  using TElem2DImpl::TElem2DImpl;
  T2DPoint GetCenter() override { return Circle().Center; }
  double GetRadius() override { return Circle().CirRadius; }

private:
  const T2DCircle& Circle() const { return static_cast<const T2DCircle&>(*FElem); }
};

// A new wrapper by the element's kind with one reference, handed out as its
// IElem2D (the kind's own interface starts with it); null for other kinds.
IElem2D* NewElem(const TContourCopy& contour, const T2DElement* elem) {
  IElem2D* result = nullptr;
  // A null element is treated as etUnknown and so gives null as well.
  switch (elem ? elem->ElType() : T2DElementType::etUnknown) {
  case T2DElementType::etLine: result = new TLine2D(contour, elem); break;
  case T2DElementType::etArc: result = new TArc2D(contour, elem); break;
  case T2DElementType::etCircle: result = new TCircle2D(contour, elem); break;
  default: return nullptr;
  }
  result->AddRef();
  return result;
}

} // namespace

TContour2D::TContour2D(const T2DElemList& list) {
  auto copy = std::make_shared<T2DElemList>();
  // The copied list owns its elements, so they are freed with it when the contour and the last
  // element wrapper are gone.
  copy->SetOwnsObjects(true);
  copy->AddList(list, true);
  FContour = std::move(copy);
}

int32_t TContour2D::GetCount() {
  return FContour->Count();
}

IElem2D* TContour2D::GetElem(int32_t index) {
  // Valid indexes run from 0 to Count - 1: with three elements, 2 is the last one and 3 raises
  // ERangeError.
  if (index < 0 || index >= FContour->Count()) throw ERangeError();
  return NewElem(FContour, FContour->Objects(index));
}

TIntf<IContour2D> MakeContour2D(const T2DElemList& list) {
  return MakeIntf<TContour2D, IContour2D>(list);
}

} // namespace orv
