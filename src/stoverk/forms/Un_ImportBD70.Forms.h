// The conversion dialog "Конвертация базы из Орвел 7.0" over TImp70, and
// the file dialogs of backup and restore.
#pragma once

#include <QDialog>

#include "formats/NativeXml.h"
#include "stoverk/Un_ImportBD70.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace stoverk {

class TFrmImp70 : public QDialog {
public:
  static constexpr int FormWidth = 530;
  static constexpr int FormHeight = 131;

  explicit TFrmImp70(QWidget* parent = nullptr);
  // Creates the dialog, shows it modally and frees it: true when it closed
  // with OK.
  static bool ShowForm();

  TImp70& State() { return FState; }
  QLineEdit* EdtDirBase() const { return FDirBase; }
  QLineEdit* EdtPrice() const { return FPrice; }
  QToolButton* SpButBase() const { return FChoose; }
  QPushButton* ButOk() const { return FOk; }
  QPushButton* ButCancel() const { return FCancel; }

  void accept() override;
  // The window's place in an XML node of the settings (the common helpers
  // of the window library).
  void SaveWindowSize(orv::TXmlNode node) const;
  void LoadWindowSize(orv::TXmlNode node);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TImp70 FState;
  QLineEdit* FDirBase;
  QLineEdit* FPrice;
  QToolButton* FChoose;
  QPushButton* FOk;
  QPushButton* FCancel;
};

// Registers the dialog as the materials window's conversion command and
// Qt's file dialogs for backup and restore.
void RegisterImportWindows();

} // namespace stoverk
