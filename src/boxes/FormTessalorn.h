// The rules of the Tessalorn8 main window that need no window: the wizard
// state file "Tessalorn.xml", the recent-files list, where the main window
// and the preview stand, the caption, and the library steps of adding,
// copying, deleting and renaming drawers.
//
// "Tessalorn.xml" in the document-settings folder is an uncompressed XBS
// document (despite its extension) with the root "Tessalorn":
// "RecentFiles" (the list, entries joined by CR LF), "NeedShowPreview"
// (Boolean, default true, so false is stored), "CurrentSkinName" (default
// "Default") and "PreviewParams" (the preview window's parameters, kept
// from when the preview was last open).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/CutParameters.h"
#include "boxes/Boxes.Classes.h"
#include "platform/Exceptions.h"

namespace orv {

class TXBSDoc;
class TXBSNode;

constexpr int32_t TessalornRecentFilesMax = 10;
inline constexpr const char* TessalornStateFileName = "Tessalorn.xml";
inline constexpr const char* TessalornDefaultSkin = "Default";

// Puts fileName at the top: an entry equal to it in lower case goes, the
// name is inserted first, then the list is cut to TessalornRecentFilesMax.
void AddRecentFile(std::vector<std::string>& list, const std::string& fileName);
// Takes the entries equal to fileName in lower case out of the list.
void RemoveRecentFile(std::vector<std::string>& list, const std::string& fileName);
// A drawer file (".box", ".boxx", any case) rather than a library.
bool IsDrawerFileName(const std::string& fileName);
// The entries joined by CR LF.
std::string JoinRecentFiles(const std::vector<std::string>& list);
// The lines of the text (CR LF, LF or CR); empty lines are skipped.
std::vector<std::string> SplitRecentFiles(const std::string& text);

// The wizard state, kept in its document from creation to the end.
class TTessalornState {
public:
  TTessalornState();
  ~TTessalornState();
  TTessalornState(const TTessalornState&) = delete;
  TTessalornState& operator=(const TTessalornState&) = delete;

  // The document from the file; a file that is missing, unreadable or not
  // an XBS document leaves it empty (nothing reported). Then the values.
  void LoadStateFile(const std::string& fileName);
  void LoadStateFromNode(const TXBSNode* node);
  // The document anew ("Tessalorn") with the values, written to the file.
  // savePreview, when set (the preview is open), writes the preview's
  // parameters into "PreviewParams"; else the node last written stays.
  void SaveStateFile(const std::string& fileName, bool previewOpen,
                     const std::function<void(TXBSNode*)>& savePreview = {});
  void SaveStateToNode(TXBSNode* node, bool previewOpen, const std::function<void(TXBSNode*)>& savePreview = {});

  // "PreviewParams" of the document, found or created.
  TXBSNode* PreviewParams();
  TXBSDoc& Doc() const { return *FDoc; }

  std::vector<std::string> RecentFiles;
  bool NeedShowPreview = true;
  std::string CurrentSkinName = TessalornDefaultSkin;

private:
  std::unique_ptr<TXBSDoc> FDoc;
};

struct TWindowRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TWindowRect&) const = default;
};

// Where the main window (frame size width x height) stands at creation:
// with two or more monitors centred on the screen (desktop: the primary
// screen's work area); else with the preview to come at the left edge,
// centred vertically; else centred horizontally at the desktop's top.
// Halves go to the nearest even number.
void MainWindowPosition(int32_t monitorCount, const TWindowRect& desktop, int32_t width, int32_t height,
                        bool needShowPreview, int32_t& left, int32_t& top);
constexpr int32_t PreviewMinWidth = 320;
constexpr int32_t PreviewMinHeight = 240;
// Where the preview window's frame goes: with fewer than two monitors as
// wide as the desktop less the main window's frame, beside the main
// window's right edge to the desktop's right edge, at the same top and
// height, always inside the desktop (at least PreviewMinWidth x
// PreviewMinHeight, over the main window when there is no room beside it);
// else covering the second monitor.
TWindowRect PreviewPlacement(int32_t monitorCount, const TWindowRect& desktop, const TWindowRect& mainFrame,
                             const TWindowRect& secondMonitor);

// "Тесселорн 8", with " - [name]" (the file name without folder) when
// there is a file, and " *" when the library has unsaved changes.
std::string TessalornCaption(const std::string& fileName, bool changed = false);
// Save writes to the file itself only for a ".bbb" (any case); anything
// else (no file, an older ".bb") goes through Save as.
bool SaveNeedsNewName(const std::string& fileName);

// The answers to "Сохранить изменения в библиотеке %s".
enum class TCloseAnswer { Yes, No, Cancel };
// Whether the caller goes on: No goes on, Cancel stops, Yes goes on only
// when the library was saved (a cancelled or failed save keeps it open).
bool CloseQuestionGoesOn(TCloseAnswer answer, bool saved);

// "Файл %s не содержит ящика": a drawer file without a drawer.
class EBoxFileEmpty : public Exception {
public:
  using Exception::Exception;
};

// The groove a new drawer on guide rails gets for its bottom: "Паз под дно
// 4x8", rectangular, 4 wide, 8 deep, 10 above the lower edge.
void SetDefaultBottomCut(TCutParams& cut);

// The library steps of the window's commands. Each returns the new active
// position.
class TBoxLibraryEdits {
public:
  TBoxLibraryEdits() = delete;
  // A new drawer of the kind with its defaults and a unique name, right
  // after the active one; a drawer on guide rails without a bottom groove
  // gets SetDefaultBottomCut.
  static int32_t AddBox(TBoxesLibrary& library, const TBoxesLibrary::TBoxClass& boxClass);
  // A drawer of the active one's kind after it, with all its values and
  // its name followed by " " and the translation of "копия".
  static int32_t CopyBox(TBoxesLibrary& library);
  // The drawer of a drawer file appended under a unique name (name, name1,
  // name2, ...); EBoxFileEmpty naming the file when it holds none.
  static int32_t AddBoxFromFile(TBoxesLibrary& library, const std::string& fileName);
  // The active drawer goes; the position stays, or 0 past the end.
  static int32_t DeleteBox(TBoxesLibrary& library);
  // Cancel of a just-added drawer at index: it goes and the one before it
  // becomes active.
  static int32_t RemoveNewBox(TBoxesLibrary& library, int32_t index);
  // No other drawer than the one at exceptIndex has the name (lower case).
  static bool IsNameUnique(const TBoxesLibrary& library, const std::string& name, int32_t exceptIndex);
  // The name itself when free, else name1, name2, ...
  static std::string UniqueName(const TBoxesLibrary& library, const std::string& name);
};

} // namespace orv
