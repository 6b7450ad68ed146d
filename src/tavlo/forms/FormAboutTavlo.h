// The about box of Tavlo8, "О программе": the logo, "Версия файла  " with
// the program's file version (compiled in), "Дата  " with the program
// file's date in the short date form, and "ОК".
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace orv::tavlo {

// The version text of the program's version resource.
std::string TavloFileVersion();

class TFormAbout : public QDialog {
public:
  // The program's own version and the date of the program file.
  explicit TFormAbout(QWidget* parent = nullptr);
  TFormAbout(const std::string& version, const std::string& date, QWidget* parent = nullptr);

  static void ShowForm(QWidget* parent = nullptr);

  QLabel* ImageLogo = nullptr;
  QLabel* LabelVer = nullptr;
  QLabel* LabelDate = nullptr;
  QPushButton* ButtonOK = nullptr;
};

} // namespace orv::tavlo
