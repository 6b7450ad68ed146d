// Translation of displayed texts. The interface is written in Russian; the
// other languages come from gettext catalogues of the "default" domain,
// looked for as <catalogue folder>/<code>/LC_MESSAGES/default.mo. Every
// Russian literal that the program shows goes through TranslateStr at the
// moment it is shown, so a language switch affects every later message.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/FormatArgs.h"

namespace orv {

// The translation of `text` in the current language; the text itself when
// the catalogue has no entry for it.
std::string TranslateStr(const std::string& text);
// TranslateStr(fmt) filled with the arguments (see FormatArgs).
std::string TranslateFmt(const std::string& fmt, const TFormatArgs& args);
inline std::string TranslateFmt(const std::string& fmt, std::initializer_list<TFormatArg> args) {
  return TranslateFmt(fmt, TFormatArgs(args));
}
std::string TranslateFmtVar(const std::string& fmt, const TFormatArg& value);

// The language code last given to SetLanguage (empty until then).
std::string CurrentLanguage();

class TLocalization {
public:
  // Translates every open window into the language of the code, starting
  // from the windows' designed texts. The window library registers it at
  // start-up.
  using TFormsTranslator = std::function<void(const std::string& code)>;

  // Fills `list` with the codes for which a "default" catalogue exists,
  // sorted; returns their number.
  static int GetLanguageList(std::vector<std::string>& list);
  // "ru" "Русский", "en" "English"; any other code is its own name.
  static std::string GetLanguageName(const std::string& code);
  // Switches the catalogue, translates the open windows and the message-box
  // buttons and remembers the code. An empty code only forgets the current
  // language; the texts stay as they are. A catalogue that is missing or
  // damaged leaves the texts untranslated (a damaged one is reported on the
  // standard error stream).
  static void SetLanguage(const std::string& code);

  // The folder of the language subfolders. Unless set, the "locale" folder
  // beside the program, else the one of the build tree.
  static void SetCatalogueFolder(const std::string& folder);
  static std::string CatalogueFolder();
  static std::string CatalogueFileName(const std::string& code);

  static void SetFormsTranslator(TFormsTranslator translator);
};

// The nine translated kinds of hatched material (index 0..8).
void GetHatchMaterialNames(std::array<std::string, 9>& names);
// The ten translated line-type names of drawings (index 0..9).
void GetLineTypeNames(std::array<std::string, 10>& names);

} // namespace orv
