#include "stoverk/forms/StoverkForms.h"

#include <QApplication>

#include "base/forms/Localization.Forms.h"
#include "stoverk/forms/FormAccess.h"
#include "stoverk/forms/FormAttChooser.h"
#include "stoverk/forms/FormBaseCost.h"
#include "stoverk/forms/FormBaseMat.h"
#include "stoverk/forms/FormBaseOpr.h"
#include "stoverk/forms/FormClasses.h"
#include "stoverk/forms/FormInfo.h"
#include "stoverk/forms/FormPMMat.h"
#include "stoverk/forms/FormTableForm.h"
#include "stoverk/forms/FormValueDialogs.h"
#include "stoverk/forms/Un_DMBaseMat.Forms.h"
#include "stoverk/forms/Un_ImportBD70.Forms.h"

namespace stoverk {

namespace {
bool ChooserRegistered = false;
}

bool HasBaseChooserWindow() {
  return ChooserRegistered;
}

void ConnectLibraryWindows() {
  static bool done = false;
  if (done || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  orv::RegisterQtForms();
  SetEventDispatcher(QueuedEventDispatcher());
  RegisterAccessWindows();
  RegisterValueDialogs();
  RegisterClassWindows();
  RegisterAttendChoosers();
  RegisterPMMatWindow();
  RegisterMaterialWindow();
  RegisterOperationWindow();
  RegisterTableFormWindows();
  RegisterImportWindows();
  RegisterCostWindow();
  RegisterInfoWindow();
  ChooserRegistered = true;
  done = true;
}

} // namespace stoverk
