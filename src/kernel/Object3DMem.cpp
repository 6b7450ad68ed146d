#include "kernel/Object3DMem.h"

#include "kernel/Kernel3D.Lists.h"

namespace orv {

TObject3DMemImpl::TObject3DMemImpl(TObject3D* obj)
    : FObject(obj), FClass(obj->ClassType()), FData(std::make_unique<TXBS3D>(nullptr)) {
  FData->SetRestoreID(true);
  FData->SaveObj(obj, FData.get());
}

std::unique_ptr<TObject3D> TObject3DMemImpl::CreateNew() {
  // Created by the remembered class: the stored tags of a plain list are
  // those of the model.
  std::unique_ptr<TObject3D> obj = FClass->CreateID(nullptr, FData->ReadInteger("ID", 0));
  FData->LoadToObj(FData.get(), obj.get());
  return obj;
}

void TObject3DMemImpl::Restore() {
  if (FObject->List()) static_cast<T3DObjectList*>(FObject)->Clear();
  FData->LoadToObj(FData.get(), FObject);
}

IObject3DMemPtr Memorize(TObject3D* obj) {
  return std::make_shared<TObject3DMemImpl>(obj);
}

std::shared_ptr<IObject3DMem> TObject3D::Memorize() {
  return ::orv::Memorize(this);
}

} // namespace orv
