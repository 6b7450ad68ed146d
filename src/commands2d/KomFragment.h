// The fragment and sheet commands: the selection saved as a fragment file
// (".frw"), and fragment or sheet files (".ldw") placed in the drawing.
//
// Saving: after the base point of the fragment the name comes from
// GetFileName or the save dialog (kind 47); a name whose extension is not
// ".frw" in any case gets ".frw" appended ("a.frw.bak" -> "a.frw.bak.frw",
// "Шкаф.FRW" unchanged). The file is written atomically: a failed write
// keeps the old file and shows the error.
//
// OpenFRW reads a ".frw" file (any case) into the selection buffer in the
// colour of the current layer; furniture elements are dropped. A fragment
// stored at another scale (by 0.001 or more) holding texts asks
// "Масштабировать высоту текста?"; the rescale keeps the stored base point.
// A damaged file shows the reader's message and leaves the buffer empty.
//
// OpenLDW reads a sheet into a temporary document and gathers the elements
// of every layer from 1 of every view from 1. Each view's elements are
// brought to the common scale of the drawing once: every element of a
// view at scale m is mapped p -> p / m about the sheet origin (0, 0), so a
// view drawn at 1:2 arrives at half its stored size. The pasted elements
// take the current layer and, where drawn in the layer's colour, its
// colour. The active document is restored on every path; a damaged sheet
// shows the reader's message ("Ошибка в структуре файла"), or the text of
// the exception raised while reading, and nothing is pasted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commands2d/KomCopySteps.h"

namespace orv {

inline constexpr const char* cmFragmentSave = "TscmFragmentSave";
inline constexpr const char* cmFragmentSaveBLF = "TscmFragmentSaveBLF";
inline constexpr const char* cmFragmentPaste = "TscmFragmentPaste";
inline constexpr const char* cmSheetPaste = "TscmSheetPaste";

inline constexpr const char* FragmentBasePointPrompt = "Укажите точку привязки фрагмента";
inline constexpr const char* RescaleTextQuestion = "Масштабировать высоту текста?";

// The dialog kinds of the fragment and sheet files.
constexpr int32_t DialogKindOpenFragment = 6;
constexpr int32_t DialogKindOpenSheet = 8;
constexpr int32_t DialogKindSaveFragment = 47;

// The name a fragment is saved under.
std::string FragmentFileName(const std::string& name);

// Read a fragment or a sheet into the selection buffer (see above); true
// when something can be placed.
bool OpenFRW(const std::string& fileName);
bool OpenLDW(const std::string& fileName);

class TscmFragmentSave : public TcmBasePointCommand {
public:
  using TcmBasePointCommand::TcmBasePointCommand;
  void AfterCreate() override;
  void GetCmdHint(std::string& text) override;
  void ComDrawProc(int32_t draw) override;
  std::string FFileName;
  std::function<std::string()> GetFileName;
  std::function<void()> OnSaveFragment;
};

// One shot: the framework keeps the selection when it starts.
class TscmFragmentSaveBLF : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  void AfterCreate() override;
};

// The placing command after a file was chosen and read.
class TscmFragmentPaste : public TscmFragmentPasteNoExec {
public:
  using TscmFragmentPasteNoExec::TscmFragmentPasteNoExec;
  void AfterCreate() override;
  bool FFileOpened = false;

protected:
  virtual int32_t DialogKind() const { return DialogKindOpenFragment; }
  virtual bool Open(const std::string& fileName) { return OpenFRW(fileName); }
};

class TscmSheetPaste : public TscmFragmentPaste {
public:
  using TscmFragmentPaste::TscmFragmentPaste;

protected:
  int32_t DialogKind() const override { return DialogKindOpenSheet; }
  bool Open(const std::string& fileName) override { return OpenLDW(fileName); }
};

// Registers the commands above and the placing command, and makes OpenFRW
// the window's fragment reader.
void RegisterFragmentCommands2D();

} // namespace orv
