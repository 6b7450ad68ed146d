// Starting another program: the program file and an argument vector are
// handed to the system directly (no shell, so blanks, quotes and other
// special characters in the arguments stay as they are), in a given working
// folder. The caller does not wait for the program.
#pragma once

#include <string>
#include <vector>

namespace orv {

// The outcome of a start: 0 on success, else the reason in the codes the
// suite reports (2 file not found, 3 path not found, 5 access denied,
// 8 not enough resources, 11 damaged file), or the system's error number
// for any other failure.
struct TStartResult {
  int Code = 0;
  bool Ok() const { return Code == 0; }
};

constexpr int START_FILE_NOT_FOUND = 2;
constexpr int START_PATH_NOT_FOUND = 3;
constexpr int START_ACCESS_DENIED = 5;
constexpr int START_OUT_OF_MEMORY = 8;
constexpr int START_BAD_FORMAT = 11;

// The start code of a system error number.
int StartCodeFromErrno(int err);

// Starts `program` (a full file name) with the arguments; an empty working
// folder keeps the current one. The started program is not waited for; its
// end is collected in the background.
TStartResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder);

} // namespace orv
