// The state and the rules of the conversion dialog "Конвертация базы из
// Орвел 7.0" (the window is TFrmImp70 of forms/): the folder of the old
// base, the hour price, the keys and the leave rule of the price field, and
// the close test that checks the folder and runs the conversion into the
// open base.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stoverk/Un_ImportOldBase.h"

namespace stoverk {

class TImp70 {
public:
  std::string DirBase;     // EdtDirBase
  std::string Price = "0"; // EdtPrice

  // Keys of both fields: backspace (8), Enter (13), the digits and the
  // decimal separator pass. Enter asks for the focus on OK.
  static bool KeyPasses(char32_t key);
  // Leaving a field: a price that is not a number becomes "0".
  void PriceExit();
  // The folder chooser ("Выберите папку") started at the folder; a chosen
  // folder replaces it.
  void ChooseFolder();

  // The close test; okResult false closes at once. With OK: a blank folder
  // "Не указана папка"; a missing "OrvCenaM60.dat" "В указанной папке нет
  // базы материалов", "OrvCenaO60.dat" "В указанной папке нет базы
  // операций", "OrvCenaD60.dat" "В указанной папке нет базы статей затрат"
  // (each in a message box, FocusFolder set, the dialog stays open); then
  // the conversion into the base of the connection settings; success shows
  // "Конвертация успешно завершена" (with what was fixed on the way) and
  // closes, a failure (already shown) stays open.
  bool CloseQuery(bool okResult);
  bool FocusFolder = false;

  // The conversion; tests may replace it.
  std::function<int32_t(const TImportOldBaseParams&, std::vector<std::string>&)> Import = ImportOldBaseWithNotes;
};

} // namespace stoverk
