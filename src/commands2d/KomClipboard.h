// The clipboard commands of the 2D windows: cut, copy and paste of the
// selection through the program's clipboard formats, and the deletion of
// the selection.
//
// Cut and copy ask for the base point of the fragment first (pick state 2)
// and then put the selection buffer on the clipboard as "Orvel FRW". Cut
// deletes the selection only when that write succeeded, as one undo step,
// with the fasteners of deleted panels taken along.
//
// Paste fills the selection buffer from the clipboard and places it as the
// placing command does. A 2D fragment is read with the checked reader; a
// failed read empties the buffer, shows the reader's message and returns
// to the default command. 3D objects arrive as their projected drawing:
// the paste-parameters dialog edits the stored "ClipboardPasteParams", the
// objects are loaded into a private designer through the registered 3D
// loader and drawn by the registered view drawer (Paste3DViewDrawer.h)
// under a progress window of two stages with position numbers, else one.
// Without a loader or a drawer 3D data pastes nothing. The drawing scale
// and the drawing suppression are put back on every path.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "commands2d/KomCopySteps.h"

namespace orv {

class TDesigner3D;
class TExtClipboard;
class TList3D;
class TOblBufer;
class TOvModelViewParams;

inline constexpr const char* cmClipboardCut = "TscmClipboardCut";
inline constexpr const char* cmClipboardCopy = "TscmClipboardCopy";
inline constexpr const char* cmClipboardPaste = "TscmClipboardPaste";
inline constexpr const char* cmDeleteSelected = "TscmDeleteSelected";

inline constexpr const char* PasteProgressTitle = "Вставка из буфера обмена";
inline constexpr const char* PasteProgressLoading = "Загрузка...";
inline constexpr const char* PasteParamsCaption = "Параметры вставки";

// The progress window of a long paste.
class IPasteProgress2D {
public:
  virtual ~IPasteProgress2D() = default;
  // Opens the window with its title and the number of stages.
  virtual void Start(const std::string& title, int32_t stages) = 0;
  // The text of the stage running now.
  virtual void StageText(const std::string& text) = 0;
  // The next stage begins.
  virtual void NextStage() = 0;
  // True once the user pressed cancel.
  virtual bool Cancelled() = 0;
};
// Makes the progress window (none registered: a silent one that is never
// cancelled).
using TPasteProgressFactory = std::function<std::unique_ptr<IPasteProgress2D>()>;
TPasteProgressFactory& PasteProgressFactory();

// The paste-parameters dialog ("Параметры вставки", caption InterCaption
// when set): edits the parameters; true when closed with OK. Without a
// registered dialog the answer is false.
std::function<bool(TOvModelViewParams&)>& ClipboardPasteParamsDialog();
bool ShowClipboardPasteParams(TOvModelViewParams& params);

// Loads the clipboard's 3D objects into the designer, appending them to
// the list (the 3D clipboard side registers LoadObjects3D here). False on
// damaged data or a clipboard error.
std::function<bool(TExtClipboard&, TDesigner3D&, TList3D&)>& ClipboardObjects3DLoader();

// Prepares the paste parameters of the settings for the dialog.
void PresetClipboardPasteParams(TOvModelViewParams& params);

// Fills the buffer from the clipboard (see above); the base point of the
// fragment goes to construction point 3. False when nothing was pasted.
bool LoadFromClipboard(TExtClipboard& clip, TOblBufer* buffer);

class TscmClipboardCut : public TcmBasePointCommand {
public:
  using TcmBasePointCommand::TcmBasePointCommand;
  void ComDrawProc(int32_t draw) override;
  bool Povorot = true;
};

class TscmClipboardCopy : public TcmBasePointCommand {
public:
  using TcmBasePointCommand::TcmBasePointCommand;
  void ComDrawProc(int32_t draw) override;
  bool Povorot = true;
};

// One shot: the selection deleted as one undo step.
class TscmDeleteSelected : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  void AfterCreate() override;
};

class TscmClipboardPaste : public TcmOperPasteOnPoint {
public:
  using TcmOperPasteOnPoint::TcmOperPasteOnPoint;
  void AfterCreate() override;
  void ComDrawProc(int32_t draw) override;
  bool Pasted3D = false;
};

// The base point of a fragment: the base-point pick keeps it as
// construction point 3, the fragment writers and readers use the insertion
// point of the drawing files. These hand it from one to the other.
void PickedBasePointToFragment();
void FragmentBasePointToPick();

// Deletes the selection of the current view as one undo step, fasteners of
// deleted panels with it, and empties the selection buffer.
void DeleteSelectionWithUndo();

void RegisterClipboardCommands2D();

} // namespace orv
