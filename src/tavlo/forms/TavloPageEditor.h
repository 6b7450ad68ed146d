// The page dialog "Параметры страницы" (TfrxPageEditorForm): the printer,
// the paper and its size, the orientation, the margins and the gaps
// between the labels of the sheet. OK stores them in the page parameters;
// Cancel changes nothing.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "tavlo/TavloTemplate.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace orv::tavlo {

// A paper of the list: the driver's paper code, its name and its size in
// millimetres (portrait); code 256 is the custom size.
struct TPaperEntry {
  int32_t Code = CustomPaperSize;
  std::string Name;
  double Width = 0, Height = 0;
};

// The papers of a printer: its own sizes, else the common ones; the custom
// size last.
std::vector<TPaperEntry> PrinterPapers(const std::string& printer);

class TfrxPageEditorForm : public QDialog {
public:
  TfrxPageEditorForm(const TParamTavlo& param, std::vector<std::string> printers, std::string currentPrinter,
                     QWidget* parent = nullptr);

  // Shows the dialog; on OK the parameters take the fields (and true).
  static bool EdipPage(TParamTavlo& param, std::vector<std::string> printers, std::string& currentPrinter,
                       QWidget* parent = nullptr);

  // The fields as OK stores them.
  TParamTavlo Result() const;
  const std::string& CurrentPrinter() const { return FPrinter; }

  QComboBox* Printer = nullptr;
  QComboBox* Paper = nullptr;
  QLineEdit* PaperWidth = nullptr;
  QLineEdit* PaperHeight = nullptr;
  QRadioButton* Portrait = nullptr;
  QRadioButton* Landscape = nullptr;
  QLineEdit* Margins[4] = {}; // left, top, right, bottom
  QLineEdit* GapX = nullptr;
  QLineEdit* GapY = nullptr;

private:
  void FillPapers();
  void PaperChosen();

  TParamTavlo FParam;
  std::string FPrinter;
  std::vector<TPaperEntry> FPapers;
  bool FUpdating = false;
};

} // namespace orv::tavlo
