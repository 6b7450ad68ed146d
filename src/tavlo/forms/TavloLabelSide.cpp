/*
 * Connects the main window's template, data-check and print commands to one label template and the
 * designer that shows it. The constructor installs the hooks and takes over the window's actions,
 * so later work arrives through callbacks from the window. Commands that replace the template
 * reload the designer afterwards. Printing runs in a fixed order: checks first, then preparation
 * of the report from the template page and the grid records, then either direct output in silent
 * mode or a preview dialog. In silent mode failures go to stderr and the hand-over log, because
 * nobody is there to answer a message box.
 */
#include "tavlo/forms/TavloLabelSide.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <iostream>

#include "base/MessageDialogs.h"
#include "tavlo/forms/FormDesigner.h"
#include "tavlo/forms/FrmMainTavlo.h"
#include "tavlo/forms/TavloLabelRender.h"
#include "tavlo/forms/TavloPageEditor.h"

namespace orv::tavlo {

namespace {

void ErrorBox(const std::string& msg) {
  TMessageRequest req;
  req.MessageCaption = "Ошибка";
  TDialogs::MessageDlg(msg, mtError, {mbOK});
}

// Passing nullptr for both receiver and slot drops every existing connection of the action's
// triggered signal, including ones made elsewhere, so the command runs once and not twice. The new
// connection ends when the receiver is destroyed.
void Reconnect(QAction* action, QObject* receiver, std::function<void()> fn) {
  QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
  action->setEnabled(true);
  QObject::connect(action, &QAction::triggered, receiver, [fn = std::move(fn)] { fn(); });
}

} // namespace

TTavloLabelSide::TTavloLabelSide(TfrmMainTavlo& window) : QObject(&window), FWindow(window) {
  FPrinter = QPrinterInfo::defaultPrinterName().toStdString();
  // The template reads and changes the printer through these two hooks, so FPrinter stays the one
  // place where the choice is kept.
  FTemplate.Printers.Current = [this] { return FPrinter; };
  FTemplate.Printers.SelectPrinter = [this](const std::string& name) { SelectPrinter(name); };

  auto* layout = new QVBoxLayout(window.PageTemplate);
  layout->setContentsMargins(0, 0, 0, 0);
  FDesigner = new TFormDesigner(FTemplate, window.PageTemplate);
  layout->addWidget(FDesigner);
  // The designer's buttons run the template commands of the window.
  FDesigner->OnNew = [&window] { window.ActionNewTemplate->trigger(); };
  // Going through trigger() makes a designer button and the matching menu command share the
  // handler that Reconnect installs below.
  FDesigner->OnOpen = [&window] { window.ActionOpenTemplate->trigger(); };
  FDesigner->OnSave = [&window] { window.ActionSaveTemplate->trigger(); };
  FDesigner->OnPreview = [&window] { window.ActionShowPreviewExecute(); };
  // "Вид": the designer's tool bars and its inspector.
  const QList<QAction*> view = window.MenuView->actions();
  // The actions are matched to the bars purely by position, so the mapping is made only for
  // exactly five entries. A menu entry added or moved in the window must be followed here; with
  // another count none of them is connected.
  if (view.size() == 5) {
    connect(view[0], &QAction::toggled, FDesigner, [this](bool on) { FDesigner->StandardBar->setVisible(on); });
    connect(view[1], &QAction::toggled, FDesigner, [this](bool on) { FDesigner->TextBar->setVisible(on); });
    connect(view[2], &QAction::toggled, FDesigner, [this](bool on) { FDesigner->AlignBar->setVisible(on); });
    connect(view[3], &QAction::toggled, FDesigner, [this](bool on) { FDesigner->FrameBar->setVisible(on); });
    connect(view[4], &QAction::toggled, FDesigner, [this](bool on) { FDesigner->InspectorPanel->setVisible(on); });
  }
  FDesigner->OnChoicesChanged = [&window](int32_t grid, int32_t scale) {
    window.Main().Design().GridStepIndex = grid;
    window.Main().Design().ScaleIndex = scale;
  };

  window.OnLoadTemplate = [this](const std::string& path) { return LoadTemplate(path); };
  // The window's own hook creates a template without a question; the user's command below passes
  // true and offers the standard parameters as well.
  window.OnNewTemplate = [this] { NewTemplate(false); };
  window.OnPrint = [this](TfrmMainTavlo&) { ActionShowPreviewExecute(); };
  window.OnCheckData = [this](TfrmMainTavlo&) { CheckData(); };
  Reconnect(window.ActionNewTemplate, this, [this] { NewTemplate(true); });
  Reconnect(window.ActionPageSetup, this, [this] { PageSetup(); });
  // AskOpenTemplate, when set, replaces the file dialog. An empty path means the choice was
  // cancelled. The path is handed to the main object's OnLoadTemplate and not to LoadTemplate of
  // this class.
  Reconnect(window.ActionOpenTemplate, this, [this] {
    std::string file = AskOpenTemplate
                           ? AskOpenTemplate()
                           : QFileDialog::getOpenFileName(&FWindow, {}, {}, "Шаблон бирки (*.tv *.tsb)").toStdString();
    if (!file.empty()) FWindow.Main().OnLoadTemplate(file);
  });
  Reconnect(window.ActionSaveTemplate, this, [this] {
    std::string file;
    if (AskSaveTemplate) {
      file = AskSaveTemplate();
    } else {
      // A dialog object is used because the default suffix has to be set on it: a typed "label"
      // comes back as "label.tv".
      QFileDialog dialog(&FWindow);
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setDefaultSuffix("tv");
      dialog.setNameFilter("Шаблон бирки (*.tv)");
      if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        file = dialog.selectedFiles().front().toStdString();
    }
    if (file.empty()) return;
    // SaveTemplate lets errors through to its callers, so they are caught here before they can
    // leave the slot and enter Qt's event loop.
    try {
      SaveTemplate(file);
    } catch (const std::exception& e) {
      ErrorBox(e.what());
    }
  });
}

TTavloLabelSide::~TTavloLabelSide() = default;

void TTavloLabelSide::PageSetup() {
  std::vector<std::string> printers;
  for (const QString& p : QPrinterInfo::availablePrinterNames())
    printers.push_back(p.toStdString());
  // The parameters and FPrinter are passed by reference and are written only when the dialog is
  // accepted.
  TfrxPageEditorForm::EdipPage(FTemplate.Param, printers, FPrinter, &FWindow);
}

void TTavloLabelSide::SelectPrinter(const std::string& name) {
  // An unknown name is ignored silently and the previous printer stays current. The comparison is
  // case-sensitive.
  if (QPrinterInfo::availablePrinterNames().contains(QString::fromStdString(name))) FPrinter = name;
}

bool TTavloLabelSide::LoadTemplate(const std::string& path) {
  try {
    if (!FTemplate.LoadTemplate(path)) return false;
  } catch (const std::exception& e) {
    ErrorBox(e.what());
    // After an exception the designer is reloaded too, so that it shows the state FTemplate is now
    // in. A plain false from the template returns earlier and leaves the designer untouched.
    ReloadDesigner();
    return false;
  }
  ReloadDesigner();
  return true;
}

void TTavloLabelSide::NewTemplate(bool askStandardParams) {
  FWindow.ShowDataPage(false);
  FTemplate.NewTemplate();
  ReloadDesigner();
  if (askStandardParams) {
    TMessageRequest req;
    req.MessageCaption = "Вопрос";
    if (TDialogs::MsgDlgYesNo("Загрузить стандартные параметры Раскроя?", mtConfirmation))
      FWindow.Main().LoadStandardParams();
  }
}

void TTavloLabelSide::SaveTemplate(const std::string& path) {
  FTemplate.SaveTemplate(path);
  // Reached only when the save did not throw, so a failed save keeps the modified mark.
  FDesigner->Designer().SetModified(false);
  ShowLabel();
}

void TTavloLabelSide::ShowLabel() {
  FDesigner->Refresh();
}

void TTavloLabelSide::ReloadDesigner() {
  FDesigner->Reload();
}

void TTavloLabelSide::CheckData() {
  CheckLabelData(FWindow.Main(), FTemplate);
  FWindow.RefreshGrid();
}

void TTavloLabelSide::PrintFailed(const std::string& message) {
  const std::string line = "Ошибка печати: " + message;
  // The line goes to stderr first, so it is reported even if writing the log throws. That second
  // error is printed and swallowed, since callers use this method as their last step.
  std::cerr << line << std::endl;
  try {
    FWindow.Main().WriteHandOverLog(line);
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
  }
}

// Checks, prepares and outputs the labels. In silent mode each early exit reports its reason
// through PrintFailed; otherwise a missing template or an empty grid simply ends the command.
void TTavloLabelSide::ActionShowPreviewExecute() {
  TTavloMain& main = FWindow.Main();
  const TReportPage* page = FTemplate.LabelPage();
  const bool silent = main.SilentMode;
  if (!page) {
    if (silent) PrintFailed("нет шаблона бирки");
    return;
  }
  if (IsErrorExists(main, FTemplate, [this](bool data) { FWindow.ShowDataPage(data); })) {
    if (silent) PrintFailed(DataErrorsText);
    FWindow.RefreshGrid();
    return;
  }
  if (main.VisibleRecordCount() == 0) {
    if (silent) PrintFailed("нет записей для печати");
    return;
  }
  const TPrintReport report = BuildPrintReport(*page, FTemplate.Param);
  // Grouping by error is switched off only while the records are walked. Both the failure path and
  // the normal path must switch it back on, or the user's grid would stay changed.
  const bool grouped = main.Grid().GroupByError();
  if (grouped) FWindow.SetGroupByError(false);
  auto prepared = std::make_shared<TPreparedReport>();
  try {
    *prepared = PrepareReport(report, MainWalk(main), MainValues(main));
  } catch (const std::exception& e) {
    if (grouped) FWindow.SetGroupByError(true);
    if (silent)
      PrintFailed(e.what());
    else
      ErrorBox(e.what());
    return;
  }
  if (grouped) FWindow.SetGroupByError(true);
  FPrepared = prepared;

  // Silent output finishes here without creating a window. An empty FPrinter leaves the choice to
  // QPrinter, and SetupPrinter runs last so that it can override the name.
  if (silent) {
    try {
      QPrinter printer(QPrinter::HighResolution);
      if (!FPrinter.empty()) printer.setPrinterName(QString::fromStdString(FPrinter));
      if (SetupPrinter) SetupPrinter(printer);
      PrintPrepared(printer, *prepared);
    } catch (const std::exception& e) {
      PrintFailed(e.what());
    }
    return;
  }
  // One preview exists at a time: the former dialog is deleted before the new one is built, and
  // deleting null is harmless the first time.
  delete FPreview;
  FPreview = new QDialog(&FWindow);
  FPreview->setWindowTitle("Предварительный просмотр");
  // Closing only hides the dialog, so the pointer returned by Preview() stays valid until the next
  // preview replaces it.
  FPreview->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(FPreview);
  auto* printer = new QPrinter(QPrinter::HighResolution);
  if (!FPrinter.empty()) printer->setPrinterName(QString::fromStdString(FPrinter));
  if (SetupPrinter) SetupPrinter(*printer);
  auto* view = new QPrintPreviewWidget(printer, FPreview);
  view->setObjectName("PreviewWidget");
  // QPrintPreviewWidget does not own a printer passed to it, so its lifetime is tied to the
  // dialog.
  connect(FPreview, &QObject::destroyed, [printer] { delete printer; });
  // The lambda holds its own shared pointer to the prepared report. A later silent print replaces
  // FPrepared but cannot change what an open preview draws.
  connect(view, &QPrintPreviewWidget::paintRequested, FPreview, [prepared](QPrinter* p) {
    try {
      PrintPrepared(*p, *prepared);
    } catch (const std::exception& e) {
      ErrorBox(e.what());
    }
  });
  layout->addWidget(view);
  auto* print = new QPushButton("Печать", FPreview);
  connect(print, &QPushButton::clicked, view, [view] { view->print(); });
  layout->addWidget(print);
  FPreview->resize(800, 900);
  FPreview->show();
  ShowLabel();
}

} // namespace orv::tavlo
