// The conversion of an installation of the previous major version into the
// current one, the work of the wizard's last page but one. It runs in one
// go, in ten steps, each writing its lines to the log:
//   1. the log is cleared, "Начало конвертации", the settings object is
//      made for "Settings.xml" of the settings folder and read;
//   2. "Orvel70.ini": the texture and font folders and the autosave
//      interval (default 3);
//   3. the fastener folder;
//   4. "OrvMtTex70.dat" (else "OrvMtTex.dat"): the materials it defines are
//      taken or made in "Materials.xml" of the settings folder;
//   5. the materials base, through Stoverk's ImportOldBase (an existing new
//      base is replaced only after a "Yes");
//   6. and 7. "Krepej70.dat" and "OrvShFurn.dat" of the old materials
//      folder into the fastener base;
//   9. the grooves of "OrvPar.ini" into the cut list of the settings;
//  10. "Конвертация завершена", the settings are saved.
// (Step 8, the models, waits for its converter.) Every step that did not do
// its work leaves a line in Failures(), so that the end of the wizard tells
// success only when every ticked step succeeded. A failure to create a
// missing new base ends the run there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {
class TOvParams;
}

namespace orv::tramsel {

// The client library name handed to the base import.
inline constexpr const char* FirebirdClientLibrary = "libfbclient.so.2";
inline constexpr const char* OldSettingsFile = "Orvel70.ini";
inline constexpr const char* OldParamsFile = "OrvPar.ini";
inline constexpr const char* OldTexturesFile = "OrvMtTex70.dat";
inline constexpr const char* OlderTexturesFile = "OrvMtTex.dat";
inline constexpr const char* OldBaseMarkFile = "OrvCenaM60.dat";
inline constexpr const char* OldFastenerFile = "Krepej70.dat";
inline constexpr const char* OldFurnitureFile = "OrvShFurn.dat";
inline constexpr const char* MaterialsFile = "Materials.xml";

// What the base import is handed.
struct TImportBaseArgs {
  std::string OldBaseFolder;
  std::string TextureFolder;
  std::string MaterialsFile;
  std::string NewBaseFile;
  std::string ClientLibrary;
  std::string Language;
  double HourPrice = 0;
};
// True when the base was converted (the import shows its own errors).
using TImportBase = std::function<bool(const TImportBaseArgs&)>;

// What the pages gathered.
struct TConvertOptions {
  std::string InstallFolder; // of "Orvel70.ini"
  std::string OldBaseFolder; // of "OrvCenaM60.dat"
  std::string NewBaseFile;   // the new materials base
  double HourPrice = 10;
  bool ConvertBase = true;
  std::string FastenerFolder; // of the new fastener base
  bool ConvertFasteners = true;
  bool ConvertFurniture = true;
  bool AppendFasteners = true;
  std::string SettingsFolder; // of "Settings.xml" and "Materials.xml"
};

class TConverter {
public:
  // One line for the log, already translated; an empty text clears it.
  std::function<void(const std::string&)> OnLog;
  // Between the steps (the window serves its message loop).
  std::function<void()> OnStep;
  // A Yes/No question; without one the answer is Yes.
  std::function<bool(const std::string&)> OnAsk;
  // An error shown to the user (besides the log).
  std::function<void(const std::string&)> OnError;
  // The base import; without one the base step fails.
  TImportBase ImportBase;

  void Run(const TConvertOptions& options);

  // What did not succeed, one translated line each, in order.
  const std::vector<std::string>& Failures() const { return FFailures; }
  bool Succeeded() const { return FFailures.empty(); }
  // The run stopped before its end (the new base could not be created).
  bool Stopped() const { return FStopped; }
  // The fastener base was written in this run.
  bool FastConverted() const { return FFastConverted; }

  // The separate steps, on a settings object that is read already.
  void ImportSettings(TOvParams& params, const std::string& installFolder);
  void ImportTextures(const std::string& installFolder, const std::string& materialsFile);
  // False when the run is to stop.
  bool ImportBaseStep(TOvParams& params, const TConvertOptions& options);
  void ImportFasteners(TOvParams& params, const TConvertOptions& options);
  void ImportGrooves(TOvParams& params, const std::string& installFolder);

private:
  void Log(const std::string& line);
  void Fail(const std::string& line);
  void Step();

  std::vector<std::string> FFailures;
  bool FStopped = false;
  bool FFastConverted = false;
};

} // namespace orv::tramsel
