/*
 * Binds the drafting commands to their Qt dialogs. A command fills a plain model and calls a hook;
 * the hook set here builds the matching dialog over that model, runs it modally and reports
 * whether it was accepted. The commands therefore need no Qt dialog headers, and the results
 * travel back in the model, which is passed by reference.
 */
#include "commands2d/forms/Commands2DForms.h"

#include "commands2d/Commands2DStartup.h"
#include "commands2d/KomClipboard.h"
#include "commands2d/forms/Form90.h"
#include "commands2d/forms/FormBlock.h"
#include "commands2d/forms/FormClipboardPasteParam.h"
#include "commands2d/forms/FormCopyOnCircleDialog.h"
#include "commands2d/forms/FormCopyOnGridDialog.h"
#include "commands2d/forms/FormGetMaterialDialog.h"
#include "commands2d/forms/FormInfo.h"
#include "commands2d/forms/FormProgress.h"
#include "commands2d/forms/FormSetRazdel.h"
#include "commands2d/forms/FormShtampDialog.h"
#include "commands2d/forms/FormSloy2D.h"
#include "commands2d/forms/FormSpecifDialog.h"
#include "commands2d/forms/FormTLChange.h"
#include "commands2d/forms/FormTT.h"
#include "commands2d/forms/FormTablica.h"
#include "commands2d/forms/FormTextEdit.h"
#include "commands2d/forms/FormTextParam.h"
#include "doc2d/forms/ExtClipboard3D.h"
#include "doc2d/forms/SheetWindowMaker.h"
#include "kernel/Kernel3D.Designer.h"

namespace orv {

void RegisterCommands2DForms() {
  // The command library is started first, and the hooks are set on top of it.
  StartUpCommands2D();
  RegisterFormInfo();
  // The dialogs of the command kinds register here as the kinds join the
  // library.
  SetGetMaterialDialog([](TFormGetMaterial& model) {
    // The dialog lives on the stack for one call: exec blocks until it closes, and the dialog is
    // destroyed before the command goes on, while the model belongs to the caller and outlives it.
    // The hooks below follow the same scheme.
    TFormGetMaterialDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  SetShtampDialog([](TFormShtamp& model) {
    TFormShtampDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  SetHatchDialog([](TForm90& model) {
    TForm90Dialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  SetSpecifDialog([](TFormSpecif& model) {
    TFormSpecifDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  SetSetPosDialog([](TFormSetPos& model) {
    TFormSetPosDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  SetTextEditDialog([](TFormTextEdit& model) {
    TFormTextEditDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  SetCopyOnCircleDialog([](TFormCopyOnCircle& model) {
    TFormCopyOnCircleDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  SetCopyOnGridDialog([](TFormCopyOnGrid& model) {
    TFormCopyOnGridDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  SetTablicaDialog([](TFormTablica& model) {
    TFormTablicaDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  // This hook returns nothing, so whatever the user decided can reach the caller only through the
  // model.
  SetSetRazdelDialog([](TFormSetRazdel& model) {
    TFormSetRazdelDialog dialog(model);
    dialog.exec();
  });
  SetTextParamDialog([](TFormTextParam& model) {
    TFormTextParamDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  SetTTDialog([](TFormTT& model) {
    TFormTTDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  SetLineTypeDialog([](TFormTLChange& model) {
    TFormTLChangeDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  SetLayersDialog([](TFormSloy2D& model) {
    TFormSloy2DDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  SetLayerSeparationDialog([](TFormRassloenie& model) {
    TFormRassloenieDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  // This accessor and the next return a reference to the stored hook, so a plain assignment
  // installs it.
  ClipboardPasteParamsDialog() = ExecuteClipboardPasteParams;
  // Adapts the signatures: LoadObjects3D takes the designer by pointer and a further flag, which
  // is fixed to false here.
  ClipboardObjects3DLoader() = [](TExtClipboard& clip, TDesigner3D& ds, TList3D& list) {
    return LoadObjects3D(clip, &ds, list, false);
  };
  RegisterFormProgress();
  RegisterFormBlock();
  // The specification sheets go into new 2D windows of the host.
  RegisterChild2DSheetWindows();
}

} // namespace orv
