// "Расчет времени выполнения": the labour of the current estimate turned
// into days of work for the least and the most workers at a working day's
// hours, for one product and for the order. The figures come from
// CalcWorkDuration; the window only shows them.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace estimate {

class TFrmPriceLabour : public QDialog {
public:
  // labour: the estimate's labour for the order count given.
  TFrmPriceLabour(double labour, int orderCount, QWidget* parent = nullptr);

  QComboBox* MinWorkers() const { return FMin; }
  QComboBox* MaxWorkers() const { return FMax; }
  QComboBox* Hours() const { return FHours; }
  QLineEdit* ByProduct() const { return FByProduct; }
  QLineEdit* ByOrder() const { return FByOrder; }
  QLineEdit* ProductMax() const { return FProductMax; }
  QLineEdit* ProductMin() const { return FProductMin; }
  QLineEdit* OrderMax() const { return FOrderMax; }
  QLineEdit* OrderMin() const { return FOrderMin; }
  QPushButton* OkButton() const { return FOk; }

  // The figures again from the three choices.
  void Recalculate();

protected:
  // Enter moves on: least workers, most workers, hours, "OK"; leaving a
  // choice whose text is no whole number selects its first entry.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  double FLabour;
  int FOrderCount;
  QComboBox *FMin, *FMax, *FHours;
  QLineEdit *FByProduct, *FByOrder, *FProductMax, *FProductMin, *FOrderMax, *FOrderMin;
  QPushButton* FOk;
};

// Shows the window modally.
void ShowPriceLabour(double labour, int orderCount, QWidget* parent = nullptr);

} // namespace estimate
