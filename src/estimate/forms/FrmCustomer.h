// "Выбор заказчика": the customer list of the estimate settings file, with
// adding, renaming and deleting, an incremental search, and the choice of
// the focused customer. Whatever the button, closing writes the list back
// into the file (so edits are kept even when the choice is cancelled).
#pragma once

#include <QDialog>
#include <string>

#include "estimate/Un_CustomerList.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace estimate {

class TFrmCustomer : public QDialog {
public:
  TFrmCustomer(const std::string& fileName, QWidget* parent = nullptr);

  // The three tool commands (tags 1, 2, 3).
  void AddCustomer();
  void RenameCustomer();
  void DeleteCustomer();
  // The search edit's text: the first customer that starts with it (without
  // regard to case) becomes current.
  void Search(const QString& text);

  const TCustomerList& List() const { return FList; }
  QListWidget* Grid() const { return FGrid; }
  QLineEdit* SearchEdit() const { return FSearch; }
  QPushButton* OkButton() const { return FOk; }
  QPushButton* CancelButton() const { return FCancel; }
  std::string CurrentName() const;

  void done(int result) override;

  // True and the focused customer's name when closed with OK.
  static bool ShowForm(const std::string& fileName, std::string& newName, QWidget* parent = nullptr);

private:
  void Refill(int current);

  std::string FFileName;
  TCustomerList FList;
  QListWidget* FGrid;
  QLineEdit* FSearch;
  QPushButton *FOk, *FCancel;
};

} // namespace estimate
