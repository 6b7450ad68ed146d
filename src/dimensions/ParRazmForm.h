// The dimension settings dialog "Параметры размеров" as a plain model: the
// state of its boxes, the key filter of its number boxes and the checks and
// writes of its closing. The Qt dialog of the forms side shows it;
// ShowParRazm runs the registered dialog (nothing without one).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {

class TFormParRazm {
public:
  enum TFocus { fcNone, fcTextHeight, fcArrowSize };

  static constexpr int32_t HelpContext = 80;
  static const std::vector<std::string>& SlopeItems();   // "75", "90"
  static const std::vector<std::string>& MethodItems();  // "Квалитет и допуска", ...
  static const std::vector<std::string>& LinearItems();  // "0".."3"
  static const std::vector<std::string>& AngularItems(); // "град.", "мин.", "сек."

  // The boxes: ComboBox1 (arrow type item), ComboBox2 (text height, its
  // list and text), ComboBox3 (slant), ComboBox4 (tolerance writing),
  // ComboBox5 (arrow size, its list and text), ComboboxTL, ComboboxTU.
  int32_t ArrowItem = 0;
  std::vector<std::string> HeightItems;
  std::string HeightText;
  int32_t SlopeItem = 0;
  int32_t MethodItem = 0;
  std::vector<std::string> ArrowSizeItems;
  std::string ArrowSizeText;
  int32_t LinearItem = 0;
  int32_t AngularItem = 0;
  // The box that gets the focus after a failed check.
  TFocus Focus = fcNone;

  // Fills the boxes from the settings (an arrow type of 0 or above 4 is
  // reset to 1 first).
  void FormCreate();
  // The key filter of the two number boxes: digits, Backspace, Enter and
  // one decimal separator; 0 swallows the key.
  static char32_t FiltrKey(char32_t key, const std::string& text);
  // With OK: the arrow size must be 1..10, then the text height 0.1..1000
  // (StrToChislo shows the message); false keeps the dialog open with the
  // failing box in Focus. Any other result closes.
  bool FormCloseQuery(bool ok);
  // Writes the boxes into the settings with OK only.
  void FormClose(bool ok);
};

// The dialog: shows the model modally and answers whether it closed with
// OK (the model has then been written). Null removes it.
using TParRazmDialog = std::function<bool(TFormParRazm&)>;
void SetParRazmDialog(TParRazmDialog dialog);
void ShowParRazm();

} // namespace orv
