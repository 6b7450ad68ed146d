// "Материалы изделия отсутствующие в базе": each material or groove of the
// model that the base does not hold gets its base counterpart, a base
// material for a material row and a groove kind for a groove row. The
// choosers are given (the material picker and the groove-kind chooser of
// the materials base); the remembered answers and the rules of closing are
// those of ShowCorrespForm.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "estimate/Un_CorMatFile.h"

class QPushButton;
class QTableWidget;

namespace estimate {

struct TCorrespChoosers {
  // A base material: name, article and identifier; true when chosen.
  std::function<bool(std::string& name, std::string& article, int32_t& id)> Material;
  // A groove kind's name; true when chosen.
  std::function<bool(std::string& name)> Groove;
  TMaterialExists MaterialExists;
  TGrooveExists GrooveExists;
};

class TFrmCorMat : public QDialog {
public:
  TFrmCorMat(TListMaterCorresp& list, TCorrespChoosers choosers, QWidget* parent = nullptr);

  QTableWidget* Grid() const { return FGrid; }
  QPushButton* CancelCorrespButton() const { return FCancelCorresp; }
  QPushButton* OkButton() const { return FOk; }
  // The ellipsis of the "Материал в базе" cell of a row.
  void ChooseAt(int row);
  // "Отменить соответствие" on the focused row.
  void CancelCorresp();

  // The chooser the resolution of the model quantities calls.
  static bool ShowForm(TListMaterCorresp& list, const std::string& fileName, bool noVisible,
                       const TCorrespChoosers& choosers, QWidget* parent = nullptr);

private:
  void UpdateButton();
  TListMaterCorresp& FList;
  TCorrespChoosers FChoosers;
  QTableWidget* FGrid;
  QPushButton *FCancelCorresp, *FOk, *FCancel;
};

} // namespace estimate
