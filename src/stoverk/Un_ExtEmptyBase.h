// Creation of a new, empty materials base: the structure script
// "BASE_SCRIPT" and the first content "BASE_DATA", both compiled in from
// resources/stoverk/, run through the database platform's script runner.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/firebird/FbDatabase.h"

namespace stoverk {

// How CreateMaterialBase reaches the engine. The defaults are the embedded
// engine with the administrator "SYSDBA" (no password): a local base file.
// Server "host/port" creates the file through that server instead.
struct TCreateBaseConnection {
  std::string Server;
  std::string User = "SYSDBA";
  std::string Password;
  std::string Providers = "Engine12"; // embedded only; a test may name a missing engine
};

// The export: creates DBFile with the texts of the initial data in
// Language. 1 when created; 0 when DBFile already exists (no message) or
// the creation failed (the message is shown, no file is left behind).
// ClientLibrary (the old "fbclient.dll" argument) is accepted and ignored.
int32_t CreateMaterialBase(const std::string& dbFile, const std::string& clientLibrary, const std::string& language);

// The same with the connection given; the failure message, when there is
// one, is shown and also returned in message.
int32_t CreateMaterialBaseWith(const std::string& dbFile, const std::string& language,
                               const TCreateBaseConnection& connection, std::string* message = nullptr);

// What a creation tells its watcher, step by step: the step's name (in the
// interface language) with its number from 1 to count, then an empty name
// with number 0 once the creation ended (made or not). The Qt side shows a
// busy cursor and a progress window; without a watcher nothing is shown.
using TCreateBaseProgress = std::function<void(const std::string& step, int32_t number, int32_t count)>;
// Replaces the process-wide watcher; returns the previous one.
TCreateBaseProgress SetCreateBaseProgress(TCreateBaseProgress progress);

// "Не найден ресурс %s" when the resource is missing (an EFbError).
std::string LoadScriptResource(const std::string& name);

// Runs a text of the initial-data form (see resources/stoverk/InitialData.txt)
// in the transaction, committing at each COMMIT line; quoted "texts" pass
// the interface translation first. A malformed line raises EFbError naming
// its line number.
void RunInitialData(orv::TFbTransaction& transaction, const std::string& text);

} // namespace stoverk
