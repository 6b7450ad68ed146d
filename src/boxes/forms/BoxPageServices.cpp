#include "boxes/forms/BoxPageServices.h"

#include "base/FileDialogTable.h"
#include "base/forms/FileDialogs.h"
#include "boxes/forms/BoxKernel.h"
#include "view3d/FileDialogHooks.h"

namespace orv {

void InstallBoxPageServices(TBoxFastChooser chooser) {
  InstallQtFileDialogs();
  TFileDialogTable::SetKindHook([](int32_t kind, TFileDialogKind& result) {
    TSaveDialogKind info;
    if (!SaveDialogKindOf(kind, info)) return false;
    result.Caption = info.Title;
    result.Filter = info.Filter;
    result.InitialDir = info.InitialDir;
    return true;
  });
  if (chooser) SetBoxFastChooser(std::move(chooser));
}

void FreeBoxPageServices() {
  TBoxKernel::FreeResourceLibrary();
}

} // namespace orv
