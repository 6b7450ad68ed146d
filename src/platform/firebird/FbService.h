// The services manager of the database platform, for the backup and the
// restore of a base file: the service of the engine that opens local bases
// (embedded, providers "Engine12") or of a server ("host/port").
//
// A started service runs on until its output has been read to the end;
// WaitForEnd reads it line by line and raises EFbError with the service's
// error when it ended badly, so a caller learns the real result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/firebird/FbDatabase.h"

namespace Firebird {
class IService;
}

namespace orv {

struct TFbServiceParams {
  std::string Server; // "" the local engine; "host/port" a server
  std::string User = "SYSDBA";
  std::string Password; // empty: none sent
  std::string Providers = "Engine12";
};

class TFbService {
public:
  explicit TFbService(TFbServiceParams params = {});
  ~TFbService(); // detaches
  TFbService(const TFbService&) = delete;
  TFbService& operator=(const TFbService&) = delete;

  TFbServiceParams& Params() { return FParams; }
  void Attach();
  void Detach();
  bool Attached() const { return FService != nullptr; }

  // Starts the backup of the base file into backupFile.
  void StartBackup(const std::string& baseFile, const std::string& backupFile, bool verbose);
  // Starts the restore of backupFile into a new base file; replace lets it
  // overwrite an existing file (else the service refuses).
  void StartRestore(const std::string& backupFile, const std::string& baseFile, bool verbose, bool replace,
                    int32_t pageBuffers, int32_t pageSize);
  // Reads the output of the started service to its end and returns its
  // lines; EFbError with the service's message when it failed.
  std::vector<std::string> WaitForEnd();

private:
  TFbServiceParams FParams;
  Firebird::IService* FService = nullptr;
};

} // namespace orv
