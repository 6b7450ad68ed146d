// The wizard TFormConverter, "Мастер перехода на Орвел 8": seven pages that
// gather where the installation of the previous version is and what to
// convert, run the conversion (TConverter) on the last page but one and end
// with what was converted and what failed; the finish button can start the
// main furniture program from the wizard's own folder. The models page
// waits for its converter and is never reached.
#pragma once

#include <QWizard>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tramsel/Converter.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace orv::tramsel {

struct TFormConverterParams {
  // The wizard's own folder, of "Orvel8"; empty: the program folder.
  std::string ProgramFolder;
  // Of "Settings.xml" and "Materials.xml"; empty: the settings folder.
  std::string SettingsFolder;
  // Where the installation is looked for first; empty: DefaultInstallPlaces.
  std::vector<std::string> InstallPlaces;
  // The volumes whose top-level folders are looked at then; empty: the
  // mounted volumes.
  std::vector<std::string> VolumeRoots;
  bool NoVolumes = false; // look at the configured places only
  TImportBase ImportBase;
  // Starts the program; false with the reason. Empty: QProcess::startDetached.
  std::function<bool(const std::string& program, std::string& reason)> StartProgram;
  // The save dialog of the new base file; false when cancelled. Empty: the
  // window library's save dialog.
  std::function<bool(std::string& fileName)> ChooseBaseFile;
};

class TFormConverter : public QWizard {
public:
  enum TPage { pgWelcome, pgChooseOvPath, pgImprotMtBase, pgImportFasteners, pgImportLDW, pgProgress, pgFinish };

  explicit TFormConverter(TFormConverterParams params = {}, QWidget* parent = nullptr);
  ~TFormConverter() override;

  QLineEdit* edInstallPath7 = nullptr;
  QPushButton* BtnChooseInstallPath = nullptr;
  QLineEdit* edMaterialBase7 = nullptr;
  QPushButton* BtnChooseMtBase = nullptr;
  QLineEdit* edMaterialBase8 = nullptr;
  QPushButton* BtnChooseMtBase8 = nullptr;
  QDoubleSpinBox* seHourPrice = nullptr;
  QCheckBox* CheckBoxConvBase = nullptr;
  QLineEdit* edFastPath = nullptr;
  QPushButton* BtnChooseFastPath = nullptr;
  QCheckBox* CheckBoxConvFast = nullptr;
  QCheckBox* CheckBoxConvFurn = nullptr;
  QCheckBox* CheckBoxAppendFast = nullptr;
  QListWidget* ListBoxLDWDirs = nullptr;
  QPushButton* BtnAddLDWPath = nullptr;
  QPushButton* BtnDelLDWPath = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QListWidget* lbProgress = nullptr;
  QCheckBox* cbRunOrvel = nullptr;
  // The failures of the run, on the finish page (hidden after a success).
  QListWidget* lbFailures = nullptr;

  const TConverter& Converter() const { return FConverter; }
  bool FastConverted() const { return FConverter.FastConverted(); }
  // The options the pages hold now.
  TConvertOptions Options() const;

  int nextId() const override;
  bool validateCurrentPage() override;
  void accept() override;
  void reject() override;

private:
  void BuildPages();
  void ChooseInstallPath();
  void ChooseMtBase();
  void ChooseMtBase8();
  void ChooseFastPath();
  void AddLDWPath();
  void RunConversion();
  void ShowSummary();
  void StartOrvel();
  std::string OldBaseFolderOf(const std::string& installFolder) const;

  TFormConverterParams FParams;
  TConverter FConverter;
  bool FConverted = false;
};

} // namespace orv::tramsel
