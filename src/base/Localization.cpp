/*
 * Looks up displayed texts in one process-wide gettext catalogue and replaces that catalogue when
 * the language changes. Lookups copy their result under a shared lock; SetLanguage loads the new
 * catalogue first and takes the exclusive lock for the swap. Window and dialog translation then
 * runs unlocked against the new catalogue, and the language code is recorded last. The catalogue
 * folder is worked out afresh on each request, so a changed folder affects the next load.
 */
#include "base/Localization.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <shared_mutex>

#include "base/MessageDialogs.h"
#include "base/MoFile.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

const char* const LanguageNames[][2] = {{"ru", "Русский"}, {"en", "English"}};

// Process-wide translation state. The catalogue switch takes the lock for
// writing; lookups from any thread take it for reading.
struct TState {
  std::shared_mutex Lock;
  TMoCatalogue Catalogue;
  std::string Language;
  std::string Folder;
  TLocalization::TFormsTranslator FormsTranslator;
};

// Built on first use, so a call made during static initialisation of another unit still finds a
// constructed state.
TState& State() {
  static TState state;
  return state;
}

// Falls back to the path beside the program even when no such folder exists, so callers get a path
// and must check for the files themselves.
std::string DefaultCatalogueFolder() {
  std::string besideProgram = ProgramFolder() + "locale";
  if (DirectoryExists(besideProgram)) return besideProgram;
#ifdef ORV_BUILD_LOCALE_DIR
  if (DirectoryExists(ORV_BUILD_LOCALE_DIR)) return ORV_BUILD_LOCALE_DIR;
#endif
  return besideProgram;
}

TMoCatalogue LoadCatalogue(const std::string& code) {
  TMoCatalogue catalogue;
  std::string file = TLocalization::CatalogueFileName(code);
  if (!FileExists(file)) return catalogue;
  try {
    catalogue.LoadFromFile(file);
  } catch (const ECatalogueError& e) {
    std::cerr << e.Message() << '\n';
    // Drops entries read before the error, so a damaged file gives no half-translated interface.
    catalogue.Clear();
  }
  return catalogue;
}

} // namespace

std::string TranslateStr(const std::string& text) {
  if (text.empty()) return text;
  TState& s = State();
  std::shared_lock lock(s.Lock);
  const std::string* t = s.Catalogue.Find(text);
  // Returned by value because the pointer from Find refers into the catalogue, which SetLanguage
  // may replace once the lock is released.
  return t ? *t : text;
}

std::string TranslateFmt(const std::string& fmt, const TFormatArgs& args) {
  return FormatArgs(TranslateStr(fmt), args);
}

std::string TranslateFmtVar(const std::string& fmt, const TFormatArg& value) {
  return FormatArgs(TranslateStr(fmt), TFormatArgs{value});
}

std::string CurrentLanguage() {
  TState& s = State();
  std::shared_lock lock(s.Lock);
  return s.Language;
}

int TLocalization::GetLanguageList(std::vector<std::string>& list) {
  list.clear();
  std::error_code ec;
  // With the error code, a folder that can't be opened gives an empty range, hence an empty list
  // and a result of 0.
  for (const auto& entry : fs::directory_iterator(CatalogueFolder(), ec)) {
    std::string code = entry.path().filename().string();
    if (entry.is_directory(ec) && FileExists(CatalogueFileName(code))) list.push_back(code);
  }
  std::sort(list.begin(), list.end());
  return static_cast<int>(list.size());
}

std::string TLocalization::GetLanguageName(const std::string& code) {
  for (const auto& n : LanguageNames)
    if (code == n[0]) return n[1];
  return code;
}

void TLocalization::SetLanguage(const std::string& code) {
  TState& s = State();
  if (code.empty()) {
    std::unique_lock lock(s.Lock);
    s.Language.clear();
    return;
  }
  // Must run before the exclusive lock is taken: it reads the disk, and CatalogueFolder locks the
  // same non-recursive mutex.
  TMoCatalogue catalogue = LoadCatalogue(code);
  TFormsTranslator translator;
  {
    std::unique_lock lock(s.Lock);
    s.Catalogue = std::move(catalogue);
    // Copied under the lock so that the call below can run without it; a translator that calls
    // TranslateStr would otherwise block on the mutex its own thread holds.
    translator = s.FormsTranslator;
  }
  if (translator) translator(code);
  TDialogs::Translate();
  std::unique_lock lock(s.Lock);
  // Until this point CurrentLanguage still reports the previous code, even while the windows are
  // being translated.
  s.Language = code;
}

void TLocalization::SetCatalogueFolder(const std::string& folder) {
  TState& s = State();
  std::unique_lock lock(s.Lock);
  s.Folder = folder;
}

std::string TLocalization::CatalogueFolder() {
  TState& s = State();
  {
    std::shared_lock lock(s.Lock);
    if (!s.Folder.empty()) return s.Folder;
  }
  return DefaultCatalogueFolder();
}

std::string TLocalization::CatalogueFileName(const std::string& code) {
  return IncludeTrailingPathDelimiter(CatalogueFolder()) + code + "/LC_MESSAGES/default.mo";
}

void TLocalization::SetFormsTranslator(TFormsTranslator translator) {
  TState& s = State();
  std::unique_lock lock(s.Lock);
  s.FormsTranslator = std::move(translator);
}

// The position in the source table is the index callers use, so reordering it changes meanings.
// Names are translated at the call; fetch them again after a language switch.
void GetHatchMaterialNames(std::array<std::string, 9>& names) {
  static const char* const source[9] = {"Металл", "Неметалл", "Камень", "Керамика", "Бетон",
                                        "Стекло", "Вода",     "Грунт",  "Дерево"};
  for (size_t i = 0; i < names.size(); ++i)
    names[i] = TranslateStr(source[i]);
}

void GetLineTypeNames(std::array<std::string, 10>& names) {
  static const char* const source[10] = {"Вспомогательная",        "Сплошная толстая основная",
                                         "Сплошная тонкая",        "Штриховая",
                                         "Штрихпунктирная тонкая", "Штрихпунктирная утолщенная",
                                         "Сплошная волнистая",     "Штрихпунктирная с двумя точками тонкая",
                                         "Заданной толщины",       "Сплошная тонкая с изломами"};
  for (size_t i = 0; i < names.size(); ++i)
    names[i] = TranslateStr(source[i]);
}

} // namespace orv
