/*
 * Asks for one file name, either through the caller's hook or through a Qt file dialog set up from
 * the request.
 */
#include "tavlo/forms/TavloFileDialogs.h"

#include <QFileDialog>

#include "base/MessageDialogs.h"

namespace orv::tavlo {

std::string AskTavloFile(const TTavloFileHook& hook, const TTavloFileAsk& ask, QWidget* parent) {
  if (hook) return hook(ask);
  QFileDialog dialog(parent);
  dialog.setAcceptMode(ask.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving may name a new file, while opening accepts only one that exists.
  dialog.setFileMode(ask.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QString::fromStdString(ask.DefaultExt));
  dialog.setNameFilter(QString::fromStdString(FileDialogFilterToNameFilters(ask.Filter)));
  if (!ask.FileName.empty()) dialog.selectFile(QString::fromStdString(ask.FileName));
  // Cancelling and an empty selection both give the empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

} // namespace orv::tavlo
