// The viewer's state behind its main window: the drawing buffer shown, the
// view (zoom KFokno and origin Xokno, Yokno of the print kernel, fitted,
// zoomed about the mouse, zoomed to a rectangle and panned), the mouse mode,
// and the rules of the file panel: which files are shown, how a typed name
// becomes a file, when a file is an old drawing library, and how a file is
// handed to the print program.
//
// Limits: a zoom step is refused when the visible height OknoMM.y / KFokno
// would fall below MinVisibleHeight or rise above MaxVisibleHeight.
// Messages: "Ошибка запуска файла %s: %s" (the print program did not start),
// the kernel's error 9 "Ошибка в структуре файла." with the file's name (a
// file no reader accepts).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "druvok/DrvGlobals.h"
#include "druvok/OblBufer.h"

namespace orv::sarvit {

using druvok::Pnt;
using druvok::TPixel;

inline constexpr const char* SarvitTitle = "Орвел-Квельвин 2D";
inline constexpr const char* OldLibrarySignature = "*Библиотека Чертежей ОРВЕЛ*";
inline constexpr double MinVisibleHeight = 0.001;
inline constexpr double MaxVisibleHeight = 90000;
inline constexpr int32_t MouseZoomRect = 1;
inline constexpr int32_t MousePan = 2;

// ".EXE", ".DLL" and ".COM" files are never read as drawings.
bool IsProgramFile(const std::string& file);
// ".BLN": a furniture library (compared in upper case).
bool IsFurnitureLibrary(const std::string& file);
// The first 256 bytes of the file, read as a length-prefixed text in the
// files' code page, are the old-library signature.
bool IsOldLibraryFile(const std::string& file);

// The file a name typed into the file-name line stands for: trimmed (empty
// when nothing is left); ".ldw" appended unless that is already its
// extension (in lower case); the current folder put in front.
std::string FileLineTarget(const std::string& typed, const std::string& currentFolder);

// A file mask "a;b" split at its first ";" (the second part cut to 10
// characters); a mask without ";" is all first part.
void SplitFileMask(const std::string& mask, std::string& first, std::string& second);
// A name matching a mask of one pattern with "*" and "?" (case ignored).
bool MatchesMask(const std::string& name, const std::string& pattern);
// The folder holds a file matching the first mask, else the second.
bool FolderHasMatchingFile(const std::string& folder, const std::string& mask);

// The print program: druvok8 in the program folder, else beside it in the
// build tree ("../druvok8/druvok8"); the program folder's name when neither
// exists.
std::string PrintProgramFile(const std::string& programFolder);
// The arguments the print program gets for a drawing file: that name as
// the one argument, none for an empty name.
std::vector<std::string> PrintArguments(const std::string& selectedFile);
// Starts the print program for a drawing file; the message to show when it
// did not start, else empty.
std::string StartPrintProgram(const std::string& programFolder, const std::string& selectedFile);
// The reason text of a failed start (TStartResult codes).
std::string StartFailureText(int code);

class TSarvitView {
public:
  // Sets the kernel's view state as the viewer starts: KFokno 1, origin 0,
  // UnitFactor 1, EpsRawn 0.001, pens of 2, 1 and 1 pixels.
  TSarvitView();
  ~TSarvitView();
  TSarvitView(const TSarvitView&) = delete;
  TSarvitView& operator=(const TSarvitView&) = delete;

  druvok::TOblBufer& Bufer() { return *FBufer; }
  const druvok::TOblBufer& Bufer() const { return *FBufer; }

  // The drawing area's size in pixels: OknoMM and OknoH1 follow it.
  void SetAreaSize(int32_t width, int32_t height);

  // The kernel's view state is program-wide and the library windows' preview
  // draws through it too (their own origin, zoom and area). The viewer
  // keeps its own copy: Keep stores the kernel's view as the viewer's,
  // Resume puts the stored one back (nothing before the first Keep).
  void Keep();
  void Resume();

  int32_t MouseMode() const { return FMouseMode; }
  // Also cancels a started rectangle.
  void SetMouseMode(int32_t mode);

  // The view operations; each gives true when the view changed.
  void FitAll();
  // Zoom by a factor (2 or 0.5) about a model point.
  bool ZoomAbout(double factor, Pnt p);
  // About the last mouse position.
  bool Zoom(double factor);
  void ZoomToRect(Pnt a, Pnt b);

  void SetLastMouse(TPixel p) { FLastMouse = p; }
  TPixel LastMouse() const { return FLastMouse; }

  // Rectangle zoom in mouse mode 1: a left click starts the rectangle (only
  // over a non-empty drawing), the second zooms to it and returns to pan.
  // True when the view changed.
  bool RectClick(TPixel p);
  void CancelRect() { FRectStarted = false; }
  bool RectStarted() const { return FRectStarted; }
  TPixel RectStart() const { return FRectStart; }

  // Pan in mouse mode 2: press, drag (offset kept), release.
  void PanPress(TPixel p);
  void PanMove(TPixel p);
  // True when the origin moved.
  bool PanRelease(TPixel p);
  bool Dragging() const { return FDragging; }
  TPixel DragOffset() const { return {FDragNow.x - FPress.x, FDragNow.y - FPress.y}; }

  // Reads a file into the buffer (the drawing reader, then the DOS ones)
  // and fits it. A program file is refused (false, nothing changes). A
  // file no reader accepts leaves the buffer empty and gives false with
  // StatusText telling so.
  bool ShowFile(const std::string& file);
  // The same for a drawing held in bytes, between positions of an old
  // library (0, 0: the whole). A failed read changes nothing but the
  // buffer, which is left as the reader left it.
  bool ShowBytes(std::span<const uint8_t> bytes, int64_t start, int64_t end);
  // The same for a member of an old library file.
  bool ShowOldLibraryMember(const std::string& file, int64_t start, int64_t end);

  const std::string& IdText() const { return FIdText; }
  const std::string& StatusText() const { return FStatusText; }
  const std::string& ShownFile() const { return FShownFile; }
  // The file of the drawing shown, which the print program can read: the
  // file ShowFile read; empty after a failed read and for a drawing shown
  // from bytes (a member of an old library).
  const std::string& PrintFile() const { return FPrintFile; }

  // Draws the buffer on the kernel's paint box: the area filled with its
  // colour, then every element in black on a clear brush.
  void Redraw() const;

private:
  std::unique_ptr<druvok::TOblBufer> FBufer;
  int32_t FMouseMode = MousePan;
  TPixel FLastMouse;
  bool FRectStarted = false;
  TPixel FRectStart;
  bool FDragging = false;
  TPixel FPress, FDragNow;
  std::string FIdText, FStatusText, FShownFile, FPrintFile;
  struct TKeptView {
    double KFokno = 1, Xokno = 0, Yokno = 0, TekMstb = 1, UnitFactor = 1;
    int32_t OknoH1 = 0;
    druvok::Pnt OknoMM{0, 0};
  };
  bool FKept = false;
  TKeptView FKeptView;
};

// Brackets one action of the viewer's window: the viewer's view is put back
// first and kept afterwards. Nested brackets leave it to the outermost.
class TViewAction {
public:
  explicit TViewAction(TSarvitView& view);
  ~TViewAction();
  TViewAction(const TViewAction&) = delete;
  TViewAction& operator=(const TViewAction&) = delete;

private:
  TSarvitView& FView;
  static int FDepth;
};

} // namespace orv::sarvit
