// The label template side of the main window: the template and its page
// parameters, the template commands ("Новый шаблон", "Открыть шаблон",
// "Сохранить шаблон"), the label designer on the page "Бирка", the data
// check and the print action with its preview window, or, in silent mode,
// the print on the current printer at once.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tavlo/TavloPrint.h"

class QDialog;
class QPrinter;

namespace orv::tavlo {

class TFormDesigner;
class TfrmMainTavlo;

class TTavloLabelSide : public QObject {
public:
  explicit TTavloLabelSide(TfrmMainTavlo& window);
  ~TTavloLabelSide() override;

  TTavloTemplate& Template() { return FTemplate; }
  // The printer the prints go to: the system's default at the start,
  // changed by SelectPrinter.
  const std::string& CurrentPrinter() const { return FPrinter; }
  // Makes the named printer current when the system knows exactly that name.
  void SelectPrinter(const std::string& name);

  bool LoadTemplate(const std::string& path);
  void NewTemplate(bool askStandardParams);
  void SaveTemplate(const std::string& path);
  void CheckData();
  void ActionShowPreviewExecute();
  // The designer draws the template again; after a new or loaded template
  // with the current choices applied and nothing selected.
  void ShowLabel();
  void ReloadDesigner();
  // "Параметры страницы": the page dialog over the template's parameters.
  void PageSetup();

  // Where the template commands ask for a file; empty hooks: the dialogs.
  std::function<std::string()> AskOpenTemplate;
  std::function<std::string()> AskSaveTemplate;
  // Sets up the printer of a print (tests send it to a PDF file).
  std::function<void(QPrinter&)> SetupPrinter;
  // The preview window of the last preview.
  QDialog* Preview() const { return FPreview; }
  TFormDesigner* Designer() const { return FDesigner; }

private:
  void PrintFailed(const std::string& message);

  TfrmMainTavlo& FWindow;
  TTavloTemplate FTemplate;
  std::string FPrinter;
  TFormDesigner* FDesigner = nullptr;
  QDialog* FPreview = nullptr;
  std::shared_ptr<TPreparedReport> FPrepared;
};

} // namespace orv::tavlo
