// The dialog of the copies on a grid, "Копирование по сетке", as a plain
// model (the Qt dialog of the forms side shows it): the counts along X and
// Y ("2" to "20" offered, any count typed), the spacings and the turn of
// the fragment. OK checks them and stores them in the command's TParamOtw;
// Cancel leaves the previous values.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orv {

class TcmOperCopyOnGrid;

class TFormCopyOnGrid {
public:
  static constexpr const char* Caption = "Копирование по сетке";
  static constexpr const char* CountXCaption = "Количество копий по Х";
  static constexpr const char* CountYCaption = "Количество копий по У";
  static constexpr const char* SpacingXCaption = "Расстояние по Х";
  static constexpr const char* SpacingYCaption = "Расстояние по У";
  static constexpr const char* AngleCaption = "Угол поворота фрагмента";

  enum TControl { ctNone, ctComboBox1, ctComboBox2, ctEditSx, ctEditSy, ctEditf };

  // FormCreate from the command's values.
  explicit TFormCopyOnGrid(TcmOperCopyOnGrid& command);

  // "2" .. "20".
  std::vector<std::string> CountItems;
  std::string ComboBox1Text, ComboBox2Text;
  std::string EditSxText, EditSyText, EditfText;
  TControl Focus = ctNone;
  int32_t HelpContext = 1;

  // The key filters (0 swallows the key): a signed decimal number in the
  // edits, digits in the combos; Enter passes.
  char32_t EditdxKeyPress(TControl edit, char32_t key) const;
  char32_t ComboBoxKolPKeyPress(char32_t key) const;
  // Leaving a combo with an empty text puts "2" back.
  void ComboBoxKolPExit(TControl combo);
  // True when the dialog may close; with ok the values are checked and
  // stored in the command.
  bool FormCloseQuery(bool ok);

private:
  TcmOperCopyOnGrid& FCommand;
};

using TCopyOnGridDialog = std::function<bool(TFormCopyOnGrid&)>;
void SetCopyOnGridDialog(TCopyOnGridDialog dialog);
bool RunFormCopyOnGrid(TcmOperCopyOnGrid& command);

} // namespace orv
