/*
 * Connects the library to Qt once per process: first the general Qt forms and the event
 * dispatcher, then the runners of the individual windows. Callers may repeat the call freely, and
 * HasBaseChooserWindow lets them ask whether it has taken effect.
 */
#include "stoverk/forms/StoverkForms.h"

#include <QApplication>

#include "base/forms/Localization.Forms.h"
#include "stoverk/Un_BaseOpr.h"
#include "stoverk/Un_CoefSeria.h"
#include "stoverk/Un_HourPrice.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/Un_PMMat.h"
#include "stoverk/Un_ParModel.h"
#include "stoverk/forms/FormAccess.h"
#include "stoverk/forms/FormAttChooser.h"
#include "stoverk/forms/FormBaseCost.h"
#include "stoverk/forms/FormBaseMat.h"
#include "stoverk/forms/FormBaseOpr.h"
#include "stoverk/forms/FormCardMat.h"
#include "stoverk/forms/FormClasses.h"
#include "stoverk/forms/FormCreateBase.h"
#include "stoverk/forms/FormExportBase.h"
#include "stoverk/forms/FormImportDBF.h"
#include "stoverk/forms/FormInfo.h"
#include "stoverk/forms/FormOperRefs.h"
#include "stoverk/forms/FormPMMat.h"
#include "stoverk/forms/FormTableForm.h"
#include "stoverk/forms/FormValueDialogs.h"
#include "stoverk/forms/Un_DMBaseMat.Forms.h"
#include "stoverk/forms/Un_ImportBD70.Forms.h"

namespace stoverk {

namespace {
// Set at the end of ConnectLibraryWindows and not reset here.
bool ChooserRegistered = false;
}

bool HasBaseChooserWindow() {
  return ChooserRegistered;
}

void ConnectLibraryWindows() {
  static bool done = false;
  // A missing application and a plain QCoreApplication both fail the cast. The flag stays false
  // then, so a later call, made once a QApplication exists, still connects.
  if (done || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  orv::RegisterQtForms();
  SetEventDispatcher(QueuedEventDispatcher());
  RegisterAccessWindows();
  RegisterValueDialogs();
  RegisterClassWindows();
  RegisterAttendChoosers();
  RegisterPMMatWindow();
  RegisterMaterialWindow();
  RegisterMaterialCardWindow();
  RegisterOperationWindow();
  RegisterTableFormWindows();
  RegisterImportWindows();
  RegisterCostWindow();
  RegisterOperationRefWindows();
  RegisterExportWindows();
  RegisterImportDbfWindows();
  // The group-wide picks of the operations window open the price-class and
  // series-coefficient windows in their pick modes; the hardware-count item
  // of the model parameters opens its window.
  TModalForm<TOperationValuePick>::SetRunner([](TOperationValuePick& pick) {
    // A pick without a data module is refused. Otherwise the kind chooses the window: PriceClass
    // opens the price classes, and another kind opens the series coefficients. Both receive
    // pick.Id for the result.
    if (!pick.Mdm) return false;
    return pick.Kind == TOperationValuePick::PriceClass ? TFrmHourPrice::GetIDHour(*pick.Mdm, pick.Id)
                                                        : TFrmCoeffCoef::GetID(*pick.Mdm, pick.Id);
  });
  TFrmParModel::SetHardwareEditor([](Tmdm& mdm) { return TFrmPMMat::ShowForm(mdm); });
  RegisterInfoWindow();
  RegisterCreateBaseProgress();
  // Both flags are set last, so an exception during registration leaves them false and the next
  // call starts over.
  ChooserRegistered = true;
  done = true;
}

} // namespace stoverk
