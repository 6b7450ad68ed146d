// Object snapshots: an object and its whole subtree kept in memory (an XBS
// model document without designer, identifiers kept), from which the object
// can later be put back in place or an independent copy made.
#pragma once

#include <memory>

#include "kernel/Kernel3D.Types.h"
#include "kernel/XBS3D.h"

namespace orv {

class IObject3DMem {
public:
  virtual ~IObject3DMem() = default;
  // The object the snapshot was taken of.
  virtual TObject3D* GetObj() const = 0;
  // The node that holds the object.
  virtual TXBSNode* GetData() const = 0;
  // A new object of the object's class with the stored content and subtree,
  // without owner and without designer: it and its descendants carry the
  // stored identifiers without being registered anywhere. The caller owns
  // it.
  virtual std::unique_ptr<TObject3D> CreateNew() = 0;
  // Puts the stored state back into the object: a list's children are freed
  // and created again (through the object's designer, with their stored
  // identifiers, which their freeing has just made free again).
  virtual void Restore() = 0;
};

using IObject3DMemPtr = std::shared_ptr<IObject3DMem>;

class TObject3DMemImpl : public IObject3DMem {
public:
  // Takes the snapshot; an unregistered class raises E3DError.
  explicit TObject3DMemImpl(TObject3D* obj);

  TObject3D* GetObj() const override { return FObject; }
  TXBSNode* GetData() const override { return FData.get(); }
  std::unique_ptr<TObject3D> CreateNew() override;
  void Restore() override;

private:
  TObject3D* FObject; // not owned; must outlive GetObj and Restore
  T3DObjectClass FClass;
  std::unique_ptr<TXBS3D> FData;
};

// Takes a snapshot of the object and its subtree. The object itself must
// outlive the calls to Restore and GetObj.
IObject3DMemPtr Memorize(TObject3D* obj);

} // namespace orv
