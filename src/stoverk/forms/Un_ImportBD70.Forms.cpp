/*
 * Shows the conversion dialog and supplies the Qt file dialogs for backup and restore. The dialog
 * keeps its values in FState: widget texts are copied in before FState acts and copied out
 * afterwards, both when a folder is chosen and when the price is left. OK passes through
 * FState.CloseQuery, which decides whether the window closes. RegisterImportWindows hands the
 * dialog and the file dialogs to the code that calls them through hooks.
 */
#include "stoverk/forms/Un_ImportBD70.Forms.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/forms/DialogPresenter.h"
#include "stoverk/Un_BackupRestore.h"

namespace stoverk {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

} // namespace

TFrmImp70::TFrmImp70(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmImp70");
  setWindowTitle(Tr("Конвертация базы из Орвел 7.0"));
  FDirBase = new QLineEdit(this);
  FDirBase->setObjectName("EdtDirBase");
  FDirBase->setReadOnly(true);
  FDirBase->setToolTip(Tr("Введите путь"));
  FChoose = new QToolButton(this);
  FChoose->setObjectName("SpButBase");
  FChoose->setText("...");
  FPrice = new QLineEdit(Q(FState.Price), this);
  FPrice->setObjectName("EdtPrice");
  // The dialog sees the events of both fields before the fields do; eventFilter relies on this to
  // stop keys.
  FDirBase->installEventFilter(this);
  FPrice->installEventFilter(this);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(Tr("Путь к базе материалов Орвел 7.0"), this), 0, 0);
  grid->addWidget(FDirBase, 0, 1);
  grid->addWidget(FChoose, 0, 2);
  grid->addWidget(new QLabel(Tr("Стоимость нормо-часа"), this), 1, 0);
  grid->addWidget(FPrice, 1, 1);
  grid->setColumnStretch(1, 1);

  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setObjectName("ButOk");
  FCancel = new QPushButton(Tr("Отмена"), this);
  FCancel->setObjectName("ButCancel");
  auto* panel = new QHBoxLayout;
  panel->setObjectName("PanelOk");
  panel->addStretch(1);
  panel->addWidget(FOk);
  panel->addWidget(FCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(panel);
  setFixedSize(FormWidth, FormHeight);

  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The folder field is read-only, so this button is how the user changes it. The path is
  // synchronised both ways around ChooseFolder().
  connect(FChoose, &QToolButton::clicked, this, [this] {
    FState.DirBase = FDirBase->text().toStdString();
    FState.ChooseFolder();
    FDirBase->setText(Q(FState.DirBase));
  });
}

// Returning true swallows an event; the rest goes on to the field through the base class.
bool TFrmImp70::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FDirBase || watched == FPrice) {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      // Enter moves the focus to OK and is swallowed, so this key press does not reach the dialog
      // and trigger its default button.
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        FOk->setFocus();
        return true;
      }
      if (k->key() == Qt::Key_Backspace) return false;
      const QString text = k->text();
      // Keys without printable text, such as arrows or Ctrl combinations, skip the check, so
      // navigation and shortcuts keep working.
      if (!text.isEmpty() && text.at(0).isPrint()) {
        const char32_t key = text.toUcs4().value(0);
        if (!TImp70::KeyPasses(key)) return true;
      }
    } else if (event->type() == QEvent::FocusOut && watched == FPrice) {
      // PriceExit() works on the stored text, so the field is stored first and shown again
      // afterwards.
      FState.Price = FPrice->text().toStdString();
      FState.PriceExit();
      FPrice->setText(Q(FState.Price));
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Stores both fields afresh, as the price may have been edited without losing the focus. The
// dialog closes only if CloseQuery agrees; otherwise it stays open, with the focus in the folder
// field when FState asks for it.
void TFrmImp70::accept() {
  FState.DirBase = FDirBase->text().toStdString();
  FState.Price = FPrice->text().toStdString();
  // Override cursors stack in Qt, so this one needs exactly one restore on each way out; the catch
  // block does it before the exception travels on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool close = false;
  try {
    close = FState.CloseQuery(true);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  FPrice->setText(Q(FState.Price));
  if (close) {
    QDialog::accept();
    return;
  }
  if (FState.FocusFolder) FDirBase->setFocus();
}

void TFrmImp70::SaveWindowSize(orv::TXmlNode node) const {
  orv::SaveFormPosition(this, node);
}

void TFrmImp70::LoadWindowSize(orv::TXmlNode node) {
  orv::LoadFormPosition(this, node);
  // Whatever size was loaded, the window returns to its fixed 530 by 131, so only the position
  // takes effect.
  setFixedSize(FormWidth, FormHeight);
}

// The dialog lives on the stack and is gone on return. Without an active window the parent is null
// and it opens as a top-level window.
bool TFrmImp70::ShowForm() {
  TFrmImp70 dialog(QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

void RegisterImportWindows() {
  SetConvertDialog([] { return TFrmImp70::ShowForm(); });
  TBackupRestoreHooks hooks;
  hooks.SaveDialog = [](const std::string& title, const std::string& filter, const std::string& initialDir,
                        std::string& fileName) {
    QFileDialog d(QApplication::activeWindow(), Q(title), Q(initialDir), Q(orv::FileDialogFilterToNameFilters(filter)));
    d.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "base" is returned as "base.fbk".
    d.setDefaultSuffix("fbk");
    d.selectFile(Q(fileName));
    // On cancel fileName keeps the caller's value, so the result must be checked before the name
    // is used.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    fileName = d.selectedFiles().first().toStdString();
    return true;
  };
  // Takes no starting folder or suggested name, unlike the save dialog; ExistingFile keeps the
  // user from accepting a name that is not there.
  hooks.OpenDialog = [](const std::string& title, const std::string& filter, std::string& fileName) {
    QFileDialog d(QApplication::activeWindow(), Q(title), QString(), Q(orv::FileDialogFilterToNameFilters(filter)));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setDefaultSuffix("fbk");
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    fileName = d.selectedFiles().first().toStdString();
    return true;
  };
  TBackupRestore::SetHooks(std::move(hooks));
}

} // namespace stoverk
