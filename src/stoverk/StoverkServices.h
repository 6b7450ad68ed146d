// The services of the materials database library that the programs call.
// The materials base itself cannot be reached in this version: the
// choosers say so once and answer as for a base that cannot be opened.
#pragma once

#include <string>

namespace stoverk {

// "Ошибка при подключении к базе материалов", ":", a line break and the
// translated "База материалов в этой версии программы недоступна".
std::string BaseUnavailableMessage();
// Shows BaseUnavailableMessage() as an error.
void ReportBaseUnavailable();

// The language of the library's texts (the host's UI language code).
void SetLibraryLanguage(const std::string& language);

// The deferred start and end of the library's window components; the
// windows of this version need none, so both only keep the state.
void InitializeBase();
void FinalizeBase();
bool BaseInitialized();

// The base chooser: true with the chosen base's path in pathBase. Without a
// base in this version: the message, false, pathBase emptied.
bool ShowFormOpenBase(const std::string& folderSetting, const std::string& language, std::string& pathBase);
// The groove chooser: the chosen groove name; empty when cancelled or when
// the base cannot be opened (always, in this version, after the message).
std::string GetCutName(const std::string& folderSetting, const std::string& language);

} // namespace stoverk
