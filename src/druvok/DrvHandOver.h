// How the print program takes its parameters. Every start, the first one
// included, hands its parameters to the main window; ReceiveHandOver is the
// one place where they are interpreted and files are opened:
//
//   a file                 opens it ("Добавить" for one chosen file)
//   a list file, "/T"      opens every file the list names, in its order,
//                          and deletes the temporary sheet files it read
//   a file, "/R"           opens it; an old library places all its drawings
//   a file, a name         the name is the first image's name unless it is
//                          an existing file, which is then opened as well
//   "*.esk"                opens nothing; "Добавить" starts on filter 7
//
// The switches are compared exactly, as the whole second parameter.
//
// A "/T" list is text with one path per line (CR LF, LF or a lone CR), UTF-8 or, when
// it is not valid UTF-8, Windows-1251. A listed file is deleted only when it
// was read, is a regular file named "OrvelPrintFile<n>.ldw" and lies in the
// list file's own folder, and that folder is the temporary folder or a
// folder of this user directly under it: a list can never make the program
// delete a user's own drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::druvok {

// What the hand-over needs of the window: the "Добавить" road of the
// layout, the question and the arrangements that follow it.
class IDrvHandOverHost {
public:
  virtual ~IDrvHandOverHost() = default;
  // Opens one file as "Добавить" does for one chosen file; imageName, when
  // not empty, is the image's name instead of the path. allAtOnce ("/R"):
  // an old library places all its drawings. True when the file was read.
  virtual bool OpenFile(const std::string& file, const std::string& imageName, bool allAtOnce) = 0;
  // "Разместить каждое на отдельном листе?" (caption "Вопрос"); true on Yes.
  virtual bool AskEachOnSheet() = 0;
  // The arrangement "Разместить каждое на отдельном листе".
  virtual void ArrangeEachOnSheet(bool allowTurn) = 0;
  // Rebuilds the sheet grid and redraws the layout.
  virtual void RebuildGrid() = 0;
  // Refreshes the commands' enabled state.
  virtual void RefreshCommands() = 0;
};

// The parameters taken when the main window is made.
struct TDrvStartParams {
  std::string ParamFile;
  std::string ParamKey;
  int32_t FilterIndex = 0; // 7 after "*.esk", else 0 (keep the dialog's own)
};
// ParamFile: the first parameter, resolved against folder when relative;
// ParamKey: the second when there are exactly two; "*.esk" clears
// ParamFile and sets the filter index 7.
TDrvStartParams CaptureStartParams(const std::vector<std::string>& params, const std::string& folder);

// The entries of a "/T" list file's bytes.
std::vector<std::string> ParsePrintList(const std::vector<uint8_t>& bytes);
// The entries of a list file; none when it does not exist or cannot be read.
std::vector<std::string> ReadPrintList(const std::string& file);

// "OrvelPrintFile" followed by a number from 1 and ".ldw".
bool IsPrintFileName(const std::string& name);
// Whether a file named in the list file may be deleted after it was read
// (see the top of this file); tempFolder is the system's temporary folder.
bool MayDeleteListedFile(const std::string& file, const std::string& listFile, const std::string& tempFolder);

// What one hand-over did, for the trace and the tests.
struct TDrvHandOverResult {
  std::vector<std::string> Opened;  // files handed to OpenFile, in order
  std::vector<std::string> Deleted; // listed files deleted
  bool Asked = false;
};

// Interprets the parameters of one hand-over; relative paths are taken in
// the sender's folder. tempFolder: where print lists may delete files.
TDrvHandOverResult ReceiveHandOver(const std::vector<std::string>& params, const std::string& senderFolder,
                                   IDrvHandOverHost& host, const std::string& tempFolder);

} // namespace orv::druvok
