#include "base/forms/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>
#include <QTableWidget>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/forms/OpenMainDlg.h"

namespace orv {

namespace {

QString ToQ(const std::string& s) {
  return QString::fromStdString(s);
}

void StartAt(QFileDialog& dlg, const std::string& initialDir, const std::string& fileName) {
  QFileInfo given(ToQ(fileName));
  QString dir = !initialDir.empty() ? ToQ(initialDir) : (fileName.empty() ? QString() : given.absolutePath());
  if (!dir.isEmpty()) dlg.setDirectory(dir);
  if (!fileName.empty()) dlg.selectFile(given.fileName());
}

bool RunOpenIn(QFileDialog& dlg, const std::string& filter, const std::string& initialDir, std::string& fileName,
               bool multiSelect) {
  UseOwnFileDialog(dlg);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dlg.setNameFilters(FileDialogNameFilters(filter));
  StartAt(dlg, initialDir, fileName);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  fileName = dlg.selectedFiles().join('\n').toStdString();
  return true;
}

bool RunOpen(const std::string& title, const std::string& filter, const std::string& initialDir, std::string& fileName,
             bool multiSelect) {
  QFileDialog dlg(QApplication::activeWindow(), ToQ(title));
  return RunOpenIn(dlg, filter, initialDir, fileName, multiSelect);
}

bool RunOpenPreview(const std::string& title, const std::string& filter, const std::string& initialDir,
                    std::string& fileName, bool multiSelect) {
  TOpenMainDlg dlg(QApplication::activeWindow(), ToQ(title));
  return RunOpenIn(dlg, filter, initialDir, fileName, multiSelect);
}

bool RunOpenPicture(const std::string& title, const std::string& filter, const std::string& initialDir,
                    std::string& fileName, bool multiSelect) {
  TOpenPictureDlg dlg(QApplication::activeWindow(), ToQ(title));
  return RunOpenIn(dlg, filter, initialDir, fileName, multiSelect);
}

bool RunSaveDialog(const std::string& title, const std::string& filter, const std::string& initialDir,
                   std::string& fileName, int32_t filterIndex, bool prompt) {
  QFileDialog dlg(QApplication::activeWindow(), ToQ(title));
  UseOwnFileDialog(dlg);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  if (!prompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters = FileDialogNameFilters(filter);
  dlg.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) dlg.selectNameFilter(filters[filterIndex - 1]);
  // The default extension follows the chosen filter: at the start and on
  // every change.
  auto follow = [&dlg, filter, filters](const QString& chosen) {
    int index = static_cast<int>(filters.indexOf(chosen)) + 1;
    dlg.setDefaultSuffix(ToQ(DefaultExtOfFilter(filter, index)));
  };
  follow(dlg.selectedNameFilter());
  QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, follow);
  StartAt(dlg, initialDir, fileName);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  fileName = dlg.selectedFiles().front().toStdString();
  return true;
}

bool RunSave(const std::string& title, const std::string& filter, const std::string& initialDir, std::string& fileName,
             int32_t filterIndex) {
  return RunSaveDialog(title, filter, initialDir, fileName, filterIndex, true);
}

bool RunSaveNoPrompt(const std::string& title, const std::string& filter, const std::string& initialDir,
                     std::string& fileName) {
  return RunSaveDialog(title, filter, initialDir, fileName, 1, false);
}

} // namespace

namespace {

// The file list of our dialogs in the interface language: the kind of each
// entry ("Папка", "Файл BBB") and its size and date in the language's
// forms, whatever the system's locale says.
class TLocalFileListModel : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    const QLocale locale = InterfaceLocale();
    switch (index.column()) {
    case 1: return info.isDir() ? QVariant(QString()) : QVariant(locale.formattedDataSize(info.size()));
    case 2: {
      if (info.isDir()) return QString::fromStdString(TranslateStr("Папка"));
      const QString suffix = info.suffix().toUpper();
      return suffix.isEmpty() ? QString::fromStdString(TranslateStr("Файл"))
                              : QString::fromStdString(TranslateFmt("Файл %s", {suffix.toStdString()}));
    }
    case 3: return locale.toString(info.lastModified(), QLocale::ShortFormat);
    default: return QIdentityProxyModel::data(index, role);
    }
  }

private:
  static QLocale InterfaceLocale() {
    return CurrentLanguage() == "en" ? QLocale(QLocale::English, QLocale::UnitedStates)
                                     : QLocale(QLocale::Russian, QLocale::Russia);
  }
};

} // namespace

void UseOwnFileDialog(QFileDialog& dlg) {
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setProxyModel(new TLocalFileListModel(&dlg));
}

bool QtOpenOneFile(const std::string& title, const std::string& nameFilters, const std::string& initialDir,
                   std::string& fileName, QWidget* parent) {
  QFileDialog dlg(parent, ToQ(title));
  UseOwnFileDialog(dlg);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilter(ToQ(nameFilters));
  StartAt(dlg, initialDir, fileName);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  fileName = dlg.selectedFiles().front().toStdString();
  return true;
}

void InstallQtFileDialogs() {
  TFileDialogRunner runner;
  runner.Open = &RunOpen;
  runner.Save = &RunSave;
  runner.OpenPreview = &RunOpenPreview;
  runner.OpenPicture = &RunOpenPicture;
  runner.SaveNoPrompt = &RunSaveNoPrompt;
  TFileDialogTable::SetRunner(runner);
}

QStringList FileDialogNameFilters(const std::string& filter) {
  return ToQ(FileDialogFilterToNameFilters(filter)).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

QStringList NameFilterPatterns(const QString& nameFilter) {
  static const QRegularExpression tail(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  QRegularExpressionMatch m = tail.match(nameFilter);
  if (!m.hasMatch()) return {};
  return m.captured(1).split(' ', Qt::SkipEmptyParts);
}

bool GridMouseToCell(QTableWidget* grid, int x, int y) {
  if (!grid) return false;
  int row = grid->rowAt(y);
  int col = grid->columnAt(x);
  if (row <= 0 || col <= 0) return false;
  grid->setCurrentCell(row, col);
  return true;
}

} // namespace orv
