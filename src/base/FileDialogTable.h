// FileDialogTable: the numbered kinds of the program's open and save
// dialogs, each with its title, its filter ("Description|patterns|..." with
// patterns joined by ";") and the folder setting it starts in.
//
// The table here holds the kinds of the drawer wizard and the contour
// editor (2, 6, 14, 15 and 36); the other kinds (the 3D documents' 65 and
// 66, the 2D documents' kinds) come from the subsystems that own them
// through the kind hook. The dialogs themselves are shown by the runner the
// window library installs (InstallQtFileDialogs in base/forms); without one
// every dialog counts as cancelled.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Exceptions.h"

namespace orv {

class TOvParamsPath;

// The kinds of the table (their numbers are the dialog kind).
constexpr int32_t OPictureIE = 2; // drawer pictures
constexpr int32_t OFRW = 6;       // drawing fragments
constexpr int32_t OBBB = 14;      // open a box library
constexpr int32_t OBOX = 15;      // open a drawer file
constexpr int32_t SBBB = 36;      // save a box library
constexpr int32_t SB3D = 65;      // save a 3D model

// "Не найден тип диалога".
class EDialogKindError : public Exception {
public:
  using Exception::Exception;
};

struct TFileDialogKind {
  int32_t Kind = 0;
  std::string Caption;
  std::string Filter;
  // The folder setting (of the settings object; not owned), or nil when the
  // kind gives its folder as text.
  TOvParamsPath* Path = nullptr;
  std::string InitialDir;
};

// Answers a kind the table does not hold; false when the hook does not
// know it either.
using TFileDialogKindHook = std::function<bool(int32_t kind, TFileDialogKind& result)>;

// What the window library shows. initialDir has no trailing separator;
// fileName is the proposed name in and the chosen one out (several names
// one a line for a multiple choice); filterIndex counts from 1.
struct TFileDialogRunner {
  std::function<bool(const std::string& title, const std::string& filter, const std::string& initialDir,
                     std::string& fileName, bool multiSelect)>
      Open;
  std::function<bool(const std::string& title, const std::string& filter, const std::string& initialDir,
                     std::string& fileName, int32_t filterIndex)>
      Save;
};

// The default extension of a save dialog's filter at filterIndex (from 1):
// the first pattern of the chosen pair without "*." ("*.b3d;*.f3d" gives
// "b3d"); empty when the filter has no such pair.
std::string DefaultExtOfFilter(const std::string& filter, int32_t filterIndex);

class TFileDialogTable {
public:
  // The entry of a kind (translated); raises EDialogKindError "Не найден
  // тип диалога" for a kind neither the table nor the hook knows.
  static TFileDialogKind GetDialogProperty(int32_t kind);
  // The open dialog of a kind, starting at the given name (its folder, or
  // the folder setting; a folder remembered this run wins when the settings
  // remember folders). True with the chosen name; false when cancelled
  // (the name emptied). The chosen folder is remembered.
  static bool ExecuteOpenDialog(int32_t kind, std::string& fileName, bool multiSelect = false);
  // The save dialog of a kind with an overwrite prompt: the folder setting
  // (or the remembered folder), the proposed name without its folder and
  // with the characters a file name cannot hold replaced by "_". True with
  // the chosen name; false with the name emptied.
  static bool ExecuteSaveDialog(int32_t kind, std::string& fileName, int32_t filterIndex = 1);

  // Each returns the previous one.
  static TFileDialogKindHook SetKindHook(TFileDialogKindHook hook);
  static TFileDialogRunner SetRunner(TFileDialogRunner runner);
};

} // namespace orv
