// "Постоянный параметр": the name and value of one constant parameter.
// Enter in a field moves to the next one. OK on a new record wants a name
// and a value (trimmed) and keeps the dialog open with a message when one
// is empty; an existing record is taken as it is.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace orv::tavlo {

class TfrmEditPostParam : public QDialog {
public:
  TfrmEditPostParam(const std::string& name, const std::string& value, bool isNewRecord, QWidget* parent = nullptr);

  // True on OK; name and value come back edited.
  static bool EditParam(std::string& name, std::string& value, bool isNewRecord, QWidget* parent = nullptr);

  std::string Name() const;
  std::string Value() const;
  void accept() override;

  QLineEdit* EditName = nullptr;
  QLineEdit* EditValue = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool FIsNewRecord;
};

} // namespace orv::tavlo
