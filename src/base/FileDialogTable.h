// FileDialogTable: the numbered kinds of the program's open and save
// dialogs, each with its title, its filter ("Description|patterns|..." with
// patterns joined by ";") and the folder setting it starts in.
//
// The table holds the 74 kinds of the whole system in their order; a kind
// it does not hold may come from the kind hook. The folder setting of a
// kind picks the open dialog: with a preview pane (dtPreview), with a
// picture preview (dtPicture) or the plain one. The dialogs themselves are
// shown by the runner the window library installs (InstallQtFileDialogs in
// base/forms); without one every dialog counts as cancelled.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace orv {

class TOvParamsPath;

// The kinds of the table: the number of a kind is the ordinal of the
// system's dialog kinds, 1 to 74 (0 and 75 have no entry).
constexpr int32_t OALL = 1;
constexpr int32_t OPictureIE = 2;
constexpr int32_t OPictureTexture = 3;
constexpr int32_t ODBF = 4;
constexpr int32_t ODXF = 5;
constexpr int32_t OFRW = 6;
constexpr int32_t OB3DLDW = 7;
constexpr int32_t OLDW = 8;
constexpr int32_t OSDB = 9;
constexpr int32_t OB3D = 10;
constexpr int32_t OBSL = 11;
constexpr int32_t OBLF = 12;
constexpr int32_t OFR3DFRW = 13;
constexpr int32_t OBBB = 14;
constexpr int32_t OBOX = 15;
constexpr int32_t ODoors = 16;
constexpr int32_t ODoor = 17;
constexpr int32_t OBLN = 18;
constexpr int32_t OTXT = 19;
constexpr int32_t OFFRW_Picture = 20;
constexpr int32_t ORaskr = 21;
constexpr int32_t OExcel = 22;
constexpr int32_t OXLS = 23;
constexpr int32_t OCFG = 24;
constexpr int32_t OPNC = 25;
constexpr int32_t OPRK = 26;
constexpr int32_t OPRKInst = 27;
constexpr int32_t OEXE = 28;
constexpr int32_t OBXF = 29;
constexpr int32_t O3DFormat = 30;
constexpr int32_t OAllMPL = 31;
constexpr int32_t OBCAD = 32;
constexpr int32_t OK3 = 33;
constexpr int32_t SALL = 34;
constexpr int32_t S3SM = 35;
constexpr int32_t SBBB = 36;
constexpr int32_t SBOX = 37;
constexpr int32_t SDoors = 38;
constexpr int32_t SDoor = 39;
constexpr int32_t SBLN = 40;
constexpr int32_t SPictureIE = 41;
constexpr int32_t SPictureTexture = 42;
constexpr int32_t SCMT = 43;
constexpr int32_t SDBF = 44;
constexpr int32_t SDXF = 45;
constexpr int32_t SXLS = 46;
constexpr int32_t SFRW = 47;
constexpr int32_t SLDR = 48;
constexpr int32_t SOBL = 49;
constexpr int32_t SPRK = 50;
constexpr int32_t SSDB = 51;
constexpr int32_t SSHR = 52;
constexpr int32_t SSHW = 53;
constexpr int32_t SSNSH = 54;
constexpr int32_t SSYSH = 55;
constexpr int32_t SSKSH = 56;
constexpr int32_t SSOSH = 57;
constexpr int32_t SSISH = 58;
constexpr int32_t SSASH = 59;
constexpr int32_t SSUSH = 60;
constexpr int32_t STXT = 61;
constexpr int32_t SWMF = 62;
constexpr int32_t SZKZ = 63;
constexpr int32_t SLDW = 64;
constexpr int32_t SB3D = 65;
constexpr int32_t SF3D = 66;
constexpr int32_t SFR3D = 67;
constexpr int32_t SRaskr = 68;
constexpr int32_t SExcel = 69;
constexpr int32_t SCFG = 70;
constexpr int32_t SRasrkExprort = 71;
constexpr int32_t STWN = 72;
constexpr int32_t SCNC = 73;
constexpr int32_t SBLNDr = 74;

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
  // The open dialog with the preview pane (folder settings of dtPreview) and
  // the picture-open dialog (dtPicture); when not set, Open shows them.
  std::function<bool(const std::string& title, const std::string& filter, const std::string& initialDir,
                     std::string& fileName, bool multiSelect)>
      OpenPreview;
  std::function<bool(const std::string& title, const std::string& filter, const std::string& initialDir,
                     std::string& fileName, bool multiSelect)>
      OpenPicture;
  // The save dialog without the overwrite question, starting at its first
  // filter; when not set the dialog counts as cancelled.
  std::function<bool(const std::string& title, const std::string& filter, const std::string& initialDir,
                     std::string& fileName)>
      SaveNoPrompt;
};

// The default extension of a save dialog's filter at filterIndex (from 1):
// the first pattern of the chosen pair without "*." ("*.b3d;*.f3d" gives
// "b3d"); empty when the filter has no such pair.
std::string DefaultExtOfFilter(const std::string& filter, int32_t filterIndex);

// The open dialogs preview only regular files up to this size.
constexpr int64_t MaxPreviewFileSize = 64 * 1024 * 1024;
// True for a regular file (not a folder, device or pipe) of at most
// MaxPreviewFileSize bytes.
bool MayPreviewFile(const std::string& fileName);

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
  // The same without the overwrite question and with the dialog's own
  // filter (the first): the drawing maker's choice or creation of a
  // document library (kind 74).
  static bool ExecuteSaveDialogNoPrompt(int32_t kind, std::string& fileName);
  // The kinds the table holds, in their order.
  static std::vector<int32_t> Kinds();

  // Each returns the previous one.
  static TFileDialogKindHook SetKindHook(TFileDialogKindHook hook);
  static TFileDialogRunner SetRunner(TFileDialogRunner runner);
};

} // namespace orv
