// What a failed call of the engine means for a user: one reading of the
// status vector (its codes, their arguments and the system's error number)
// for every window that opens, creates or writes a base. The words are the
// caller's (through its catalogue); the engine's own text stays in the
// error for the debug log.
#pragma once

#include <cstdint>
#include <string>

#include "platform/firebird/FbDatabase.h"

namespace orv {

enum class TFbReason {
  Other,         // nothing the program tells apart: the engine's text
  Unavailable,   // no engine or server to reach
  LoginRefused,  // user name or password not accepted
  FileMissing,   // the base file (or a folder of its path) does not exist
  FileExists,    // a new base over an existing file
  NotABase,      // the file is no Firebird base (or a cut one)
  NewerVersion,  // a base of a newer engine's on-disk structure
  OlderVersion,  // a base of an older engine's on-disk structure
  LockedByOther, // another program holds the file, or it is shut down
  RecordLocked,  // another connection holds the record being changed
  NoAccess,      // the system refuses to open or create the file
  DiskFull,      // no room left on the disk
  TooLong        // a text longer than its column
};

struct TFbFailure {
  TFbReason Reason = TFbReason::Other;
  std::string File;      // the file the status names, when it names one
  std::string Field;     // TooLong: the column, when known
  int64_t MaxLength = 0; // TooLong: the largest length, when known
};

// The reading of a failure. An error without a status (one the layer
// raised itself) is Other unless its code tells.
TFbFailure FbFailure(const EFbError& e);

} // namespace orv
