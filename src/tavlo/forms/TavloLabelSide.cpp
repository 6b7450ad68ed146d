#include "tavlo/forms/TavloLabelSide.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <iostream>

#include "base/MessageDialogs.h"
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

void Reconnect(QAction* action, QObject* receiver, std::function<void()> fn) {
  QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
  action->setEnabled(true);
  QObject::connect(action, &QAction::triggered, receiver, [fn = std::move(fn)] { fn(); });
}

} // namespace

TTavloLabelSide::TTavloLabelSide(TfrmMainTavlo& window) : QObject(&window), FWindow(window) {
  FPrinter = QPrinterInfo::defaultPrinterName().toStdString();
  FTemplate.Printers.Current = [this] { return FPrinter; };
  FTemplate.Printers.SelectPrinter = [this](const std::string& name) { SelectPrinter(name); };

  auto* layout = new QVBoxLayout(window.PageTemplate);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(window.PageTemplate);
  FLabelView = new QLabel(scroll);
  FLabelView->setObjectName("LabelView");
  FLabelView->setAlignment(Qt::AlignCenter);
  scroll->setWidget(FLabelView);
  scroll->setWidgetResizable(true);
  layout->addWidget(scroll);

  window.OnLoadTemplate = [this](const std::string& path) { return LoadTemplate(path); };
  window.OnNewTemplate = [this] { NewTemplate(false); };
  window.OnPrint = [this](TfrmMainTavlo&) { ActionShowPreviewExecute(); };
  window.OnCheckData = [this](TfrmMainTavlo&) { CheckData(); };
  Reconnect(window.ActionNewTemplate, this, [this] { NewTemplate(true); });
  Reconnect(window.ActionPageSetup, this, [this] { PageSetup(); });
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
      QFileDialog dialog(&FWindow);
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setDefaultSuffix("tv");
      dialog.setNameFilter("Шаблон бирки (*.tv)");
      if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        file = dialog.selectedFiles().front().toStdString();
    }
    if (file.empty()) return;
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
  TfrxPageEditorForm::EdipPage(FTemplate.Param, printers, FPrinter, &FWindow);
}

void TTavloLabelSide::SelectPrinter(const std::string& name) {
  if (QPrinterInfo::availablePrinterNames().contains(QString::fromStdString(name))) FPrinter = name;
}

bool TTavloLabelSide::LoadTemplate(const std::string& path) {
  try {
    if (!FTemplate.LoadTemplate(path)) return false;
  } catch (const std::exception& e) {
    ErrorBox(e.what());
    ShowLabel();
    return false;
  }
  ShowLabel();
  return true;
}

void TTavloLabelSide::NewTemplate(bool askStandardParams) {
  FWindow.ShowDataPage(false);
  FTemplate.NewTemplate();
  if (askStandardParams) {
    TMessageRequest req;
    req.MessageCaption = "Вопрос";
    if (TDialogs::MsgDlgYesNo("Загрузить стандартные параметры Раскроя?", mtConfirmation))
      FWindow.Main().LoadStandardParams();
  }
  ShowLabel();
}

void TTavloLabelSide::SaveTemplate(const std::string& path) {
  FTemplate.SaveTemplate(path);
}

void TTavloLabelSide::ShowLabel() {
  const TReportPage* page = FTemplate.LabelPage();
  if (!page) {
    FLabelView->clear();
    return;
  }
  FLabelView->setPixmap(QPixmap::fromImage(RenderLabelPage(*page, 2.0)));
}

void TTavloLabelSide::CheckData() {
  CheckLabelData(FWindow.Main(), FTemplate);
  FWindow.RefreshGrid();
}

void TTavloLabelSide::PrintFailed(const std::string& message) {
  const std::string line = "Ошибка печати: " + message;
  std::cerr << line << std::endl;
  try {
    FWindow.Main().WriteHandOverLog(line);
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
  }
}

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
  delete FPreview;
  FPreview = new QDialog(&FWindow);
  FPreview->setWindowTitle("Предварительный просмотр");
  FPreview->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(FPreview);
  auto* printer = new QPrinter(QPrinter::HighResolution);
  if (!FPrinter.empty()) printer->setPrinterName(QString::fromStdString(FPrinter));
  if (SetupPrinter) SetupPrinter(*printer);
  auto* view = new QPrintPreviewWidget(printer, FPreview);
  view->setObjectName("PreviewWidget");
  connect(FPreview, &QObject::destroyed, [printer] { delete printer; });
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
