/*
 * Edits a TOvModelViewParams through a frame: the constructor loads the values into the frame, and
 * the dialog copies them back only on OK.
 */
#include "commands2d/forms/FormClipboardPasteParam.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "commands2d/KomClipboard.h"

namespace orv {

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
} // namespace

TFormClipboardPasteParam::TFormClipboardPasteParam(TOvModelViewParams& params, QWidget* parent)
    : QDialog(parent), FModelViewParams(params) {
  setWindowTitle(params.InterCaption.empty() ? Tr(PasteParamsCaption) : QString::fromStdString(params.InterCaption));
  auto* layout = new QVBoxLayout(this);
  FFrame = new TFrameModelViewParams(this);
  layout->addWidget(FFrame);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole);
  buttons->addButton(Tr("ОК"), QDialogButtonBox::AcceptRole);
  layout->addWidget(buttons);
  // The values are saved before accept() because that call ends exec(), after which the caller
  // goes on with the parameters.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    SaveParams();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  LoadParams();
}

void TFormClipboardPasteParam::LoadParams() {
  FFrame->LoadParams(FModelViewParams);
}

void TFormClipboardPasteParam::SaveParams() {
  FFrame->SaveParams(FModelViewParams);
}

// The dialog works on the caller's object by reference, so on true the new values are already in
// it; on false SaveParams has not run.
bool ExecuteClipboardPasteParams(TOvModelViewParams& params) {
  TFormClipboardPasteParam dialog(params);
  const bool ok = dialog.exec() == QDialog::Accepted;
  dialog.hide();
  return ok;
}

} // namespace orv
