// The information window over TInfoForm (Un_InfoForm.h): the lines in a
// read-only text, "Сохранить как..." as a button and in the pop-up menu.
#pragma once

#include <QDialog>
#include <string>

#include "stoverk/Un_InfoForm.h"

class QAction;
class QPlainTextEdit;

namespace stoverk {

class FormInfo : public QDialog {
public:
  explicit FormInfo(TInfoForm& info, QWidget* parent = nullptr);
  QPlainTextEdit* TextView() const { return FText; }
  QAction* SaveAction() const { return FSave; }
  // Saves into fileName; an error box when it cannot be written.
  bool SaveTo(const std::string& fileName);

private:
  void SaveAs();

  TInfoForm& FInfo;
  QPlainTextEdit* FText;
  QAction* FSave;
};

void RegisterInfoWindow();

} // namespace stoverk
