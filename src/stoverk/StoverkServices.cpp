/*
 * Answers the calls for the materials base without opening one. Both choosers set the language
 * before they report, so that the error box appears in the language the caller asked for, and then
 * return an empty choice.
 */
#include "stoverk/StoverkServices.h"

#include "base/Localization.h"
#include "base/MessageDialogs.h"

namespace stoverk {

namespace {
bool Initialized = false;
}

std::string BaseUnavailableMessage() {
  return orv::TranslateStr("Ошибка при подключении к базе материалов") + ":\n" +
         orv::TranslateStr("База материалов в этой версии программы недоступна");
}

void ReportBaseUnavailable() {
  orv::TDialogs::ErrBox(BaseUnavailableMessage());
}

void SetLibraryLanguage(const std::string& language) {
  // An empty code keeps the current language, and an equal one skips the repeated SetLanguage.
  if (!language.empty() && language != orv::CurrentLanguage()) orv::TLocalization::SetLanguage(language);
}

void InitializeBase() {
  Initialized = true;
}

void FinalizeBase() {
  Initialized = false;
}

bool BaseInitialized() {
  return Initialized;
}

bool ShowFormOpenBase(const std::string& folderSetting, const std::string& language, std::string& pathBase) {
  SetLibraryLanguage(language);
  ReportBaseUnavailable();
  pathBase.clear();
  return false;
}

std::string GetCutName(const std::string& folderSetting, const std::string& language) {
  SetLibraryLanguage(language);
  ReportBaseUnavailable();
  return {};
}

} // namespace stoverk
