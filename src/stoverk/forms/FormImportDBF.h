// The dBase windows of the materials base: "Импорт номенклатуры из DBF",
// "Обновление цены материалов и комплектующих" and "Информация". Each shows
// the state of its plain class (Un_ImportDBF.h).
#pragma once

#include <QDialog>

#include "stoverk/Un_ImportDBF.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace stoverk {

// The file, the code page and the field grid with its meaning boxes.
class TDbfGridPanel : public QWidget {
public:
  TDbfGridPanel(TDbfFieldGrid& grid, const std::vector<std::string>& meanings, QWidget* parent);
  QTableWidget* Table() const { return FTable; }
  QComboBox* CodePageBox() const { return FCodePage; }
  // Opens the file and fills the table.
  void Open(const QString& fileName);
  // The chosen meanings into the grid.
  void Store();
  std::function<void()> OnOpened;

private:
  TDbfFieldGrid& FGrid;
  std::vector<std::string> FMeanings;
  QTableWidget* FTable;
  QComboBox* FCodePage;
  QLineEdit* FFile;
};

class FormImportDBF : public QDialog {
public:
  explicit FormImportDBF(TFrmImportDBF& import, QWidget* parent = nullptr);
  TDbfGridPanel* Panel() const { return FPanel; }
  void accept() override;

private:
  TFrmImportDBF& FImport;
  TDbfGridPanel* FPanel;
  QComboBox* FUnique;
};

class FormUpdatePrice : public QDialog {
public:
  explicit FormUpdatePrice(TFrmUpdatePrice& update, QWidget* parent = nullptr);
  TDbfGridPanel* Panel() const { return FPanel; }
  QLabel* CountLabel() const { return FCount; }
  void accept() override;

private:
  TFrmUpdatePrice& FUpdate;
  TDbfGridPanel* FPanel;
  QComboBox* FMode;
  QLabel* FCount;
};

void RegisterImportDbfWindows();

} // namespace stoverk
