/*
 * Builds the wizard pages, fills them with the installation found and the current settings, and
 * runs the converter from inside the Next button of the progress page. The edit fields and check
 * boxes are the only store of the user's choices; Options() reads them when the run starts. The
 * converter works in the window's own thread and reports back through callbacks that write to the
 * progress page. FConverted remembers a completed run, after which the finish page is rewritten
 * from the converter's failures.
 */
#include "tramsel/forms/FormConverter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <QWizardPage>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "formats/OrvIniFiles.h"
#include "platform/FileUtils.h"
#include "tramsel/InstallFinder.h"

namespace orv::tramsel {

namespace {

// Q and S are the border between the UTF-8 std::string of the program and the UTF-16 QString of
// the window library; both directions keep Cyrillic paths intact.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
std::string S(const QString& s) {
  return s.toStdString();
}
QString Tr(const char* text) {
  return Q(TranslateStr(text));
}

// The picture of the welcome and finish pages.
QPixmap WizardPicture() {
  // A new pixmap has undefined content, so the gradient has to cover the whole rectangle before
  // the texts are drawn.
  QPixmap pm(164, 314);
  QPainter p(&pm);
  QLinearGradient g(0, 0, 0, pm.height());
  g.setColorAt(0, QColor(24, 64, 128));
  g.setColorAt(1, QColor(120, 170, 220));
  p.fillRect(pm.rect(), g);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPointSize(18);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(0, 40, pm.width(), 40), Qt::AlignCenter, "Орвел 8");
  f.setPointSize(10);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(0, 80, pm.width(), 30), Qt::AlignCenter, "7.0  \u2192  8");
  return pm;
}

QWizardPage* NewPage(const char* title, const char* subTitle) {
  // Made without a parent; the wizard takes ownership when the page is passed to setPage.
  auto* page = new QWizardPage;
  page->setTitle(Tr(title));
  page->setSubTitle(Tr(subTitle));
  return page;
}

// A line of an edit field with its button under a caption.
void AddPathRow(QGridLayout* grid, int row, const char* caption, QLineEdit* edit, QPushButton* button) {
  // Takes up two grid rows, the caption in row and the field with its button in row + 1, so the
  // next free row is row + 2. The layout gives the widgets to its page.
  grid->addWidget(new QLabel(Tr(caption)), row, 0, 1, 2);
  grid->addWidget(edit, row + 1, 0);
  grid->addWidget(button, row + 1, 1);
}

} // namespace

TFormConverter::TFormConverter(TFormConverterParams params, QWidget* parent)
    : QWizard(parent), FParams(std::move(params)) {
  // Empty parameters are replaced before anything else, since the search, the settings and the
  // start of the program below rely on them.
  if (FParams.ProgramFolder.empty()) FParams.ProgramFolder = TOvFolders::ProgramFolder();
  if (FParams.SettingsFolder.empty()) FParams.SettingsFolder = SettingsFolder();
  if (FParams.InstallPlaces.empty()) FParams.InstallPlaces = DefaultInstallPlaces();
  // NoVolumes only keeps the mounted volumes from being filled in; roots handed in by the caller
  // are searched in any case.
  if (FParams.VolumeRoots.empty() && !FParams.NoVolumes)
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
      if (v.isValid() && v.isReady()) FParams.VolumeRoots.push_back(S(v.rootPath()));
  setObjectName("FormConverter");
  setWindowTitle(Tr("Мастер перехода на Орвел 8"));
  setWizardStyle(QWizard::ModernStyle);
  setOptions(QWizard::NoBackButtonOnLastPage | QWizard::NoCancelButtonOnLastPage);
  setButtonText(QWizard::BackButton, Tr("< &Назад"));
  setButtonText(QWizard::NextButton, Tr("&Далее >"));
  setButtonText(QWizard::FinishButton, Tr("&Закончить"));
  setButtonText(QWizard::CancelButton, Tr("Отмена"));
  // Has to come before the callbacks are used and the fields are filled, because it creates the
  // widgets they write to.
  BuildPages();

  FConverter.ImportBase = FParams.ImportBase;
  // The empty line that clears the log also removes the two hint lines BuildPages put there.
  FConverter.OnLog = [this](const std::string& line) {
    if (line.empty())
      lbProgress->clear();
    else
      lbProgress->addItem(Q(line));
    lbProgress->scrollToBottom();
  };
  FConverter.OnStep = [this] {
    // QProgressBar ignores a value outside its range, so a step after the sixth leaves the bar at
    // 6.
    ProgressBar->setValue(ProgressBar->value() + 1);
    // The run blocks the window's thread; without this call neither the log nor the bar would be
    // repainted until its end.
    QCoreApplication::processEvents();
  };
  FConverter.OnAsk = [](const std::string& q) { return TDialogs::MsgDlgYesNo(q, mtConfirmation); };
  FConverter.OnError = [](const std::string& msg) { TDialogs::ErrBox(msg); };

  // Start: the installation, its old materials folder, the new fastener
  // folder and base file of the current settings.
  edMaterialBase7->clear();
  // When nothing is found both old paths stay empty, and the user has to choose the folder on the
  // second page.
  const std::string install = FindInstallFolder("Orvel70.exe", FParams.InstallPlaces, FParams.VolumeRoots);
  edInstallPath7->setText(Q(install));
  if (!install.empty()) edMaterialBase7->setText(Q(OldBaseFolderOf(install)));
  {
    // A temporary settings object, read only for the two default paths; the run does not use it.
    TOvParams settings(IncludeTrailingPathDelimiter(FParams.SettingsFolder) + "Settings.xml", false);
    settings.Reload();
    edFastPath->setText(Q(settings.Paths().FAST.Path()));
    edMaterialBase8->setText(Q(IncludeTrailingPathDelimiter(settings.Paths().Documents()) + "MtDB.fdb"));
  }

  resize(699, 442);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->availableGeometry();
    // Centres the window in the area free of panels; it uses the size set by resize just above, so
    // the order matters.
    move(r.center() - QPoint(width() / 2, height() / 2));
  }
}

TFormConverter::~TFormConverter() = default;

void TFormConverter::BuildPages() {
  const QPixmap picture = WizardPicture();

  QWizardPage* welcome = NewPage("Приветствие", "Эта программа поможет вам конвертировать настройки и файлы \r\nиз "
                                                "формата Орвел 7.0 в формат Орвел 8");
  welcome->setPixmap(QWizard::WatermarkPixmap, picture);
  // Pages are registered under their TPage numbers, and QWizard goes to the next higher number by
  // default. The order of the enum is therefore the order of the pages, apart from what nextId
  // changes.
  setPage(pgWelcome, welcome);

  QWizardPage* choose = NewPage("Импорт настроек", "Укажите путь к папке с установленными модулями системы Орвел 7.0");
  {
    auto* grid = new QGridLayout(choose);
    edInstallPath7 = new QLineEdit;
    edInstallPath7->setObjectName("edInstallPath7");
    BtnChooseInstallPath = new QPushButton(Tr("Изменить"));
    BtnChooseInstallPath->setObjectName("BtnChooseInstallPath");
    AddPathRow(grid, 0, "Путь установки Орвел 7.0", edInstallPath7, BtnChooseInstallPath);
    grid->setRowStretch(2, 1);
    connect(BtnChooseInstallPath, &QPushButton::clicked, this, [this] { ChooseInstallPath(); });
  }
  setPage(pgChooseOvPath, choose);

  QWizardPage* base = NewPage("База материалов", "Импорт базы материалов и комплектующих");
  {
    auto* grid = new QGridLayout(base);
    edMaterialBase7 = new QLineEdit;
    edMaterialBase7->setObjectName("edMaterialBase7");
    BtnChooseMtBase = new QPushButton("...");
    BtnChooseMtBase->setObjectName("BtnChooseMtBase");
    AddPathRow(grid, 0, "Путь к базе материалов Орвел 7.0", edMaterialBase7, BtnChooseMtBase);
    edMaterialBase8 = new QLineEdit;
    edMaterialBase8->setObjectName("edMaterialBase8");
    // Read-only, so the name changes only through the button and its save dialog.
    edMaterialBase8->setReadOnly(true);
    BtnChooseMtBase8 = new QPushButton("...");
    BtnChooseMtBase8->setObjectName("BtnChooseMtBase8");
    // The first path row fills grid rows 0 and 1, so this one starts at 2 and the hour price
    // follows at 4.
    AddPathRow(grid, 2, "Имя файла новой базы материалов Орвел 8", edMaterialBase8, BtnChooseMtBase8);
    grid->addWidget(new QLabel(Tr("Стоимость нормо-часа")), 4, 0, 1, 2);
    seHourPrice = new QDoubleSpinBox;
    seHourPrice->setObjectName("seHourPrice");
    seHourPrice->setDecimals(2);
    seHourPrice->setRange(0, 100000);
    seHourPrice->setValue(10);
    grid->addWidget(seHourPrice, 5, 0);
    CheckBoxConvBase = new QCheckBox(Tr("Конвертировать базу материалов"));
    CheckBoxConvBase->setObjectName("CheckBoxConvBase");
    CheckBoxConvBase->setChecked(true);
    grid->addWidget(CheckBoxConvBase, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);
    connect(BtnChooseMtBase, &QPushButton::clicked, this, [this] { ChooseMtBase(); });
    connect(BtnChooseMtBase8, &QPushButton::clicked, this, [this] { ChooseMtBase8(); });
  }
  setPage(pgImprotMtBase, base);

  QWizardPage* fast =
      NewPage("Импорт крепежа", "Выберите папку, в которую будет помещена новая база крепежа для Орвел 8");
  {
    auto* grid = new QGridLayout(fast);
    edFastPath = new QLineEdit;
    edFastPath->setObjectName("edFastPath");
    BtnChooseFastPath = new QPushButton("...");
    BtnChooseFastPath->setObjectName("BtnChooseFastPath");
    AddPathRow(grid, 0, "Путь к новой базе крепежа", edFastPath, BtnChooseFastPath);
    CheckBoxConvFast = new QCheckBox(Tr("Конвертировать крепеж"));
    CheckBoxConvFurn = new QCheckBox(Tr("Конвертировать фурнитуру"));
    CheckBoxAppendFast = new QCheckBox(Tr("Добавлять крепеж и фурнитуру в существующую базу крепежа"));
    // Rows 0 and 1 hold the path; the three boxes take 2, 3 and 4, which leaves row at 5 for the
    // stretch below.
    int row = 2;
    for (auto [box, name] :
         {std::pair{CheckBoxConvFast, "CheckBoxConvFast"}, std::pair{CheckBoxConvFurn, "CheckBoxConvFurn"},
          std::pair{CheckBoxAppendFast, "CheckBoxAppendFast"}}) {
      box->setObjectName(name);
      box->setChecked(true);
      grid->addWidget(box, row++, 0, 1, 2);
    }
    grid->setRowStretch(row, 1);
    connect(BtnChooseFastPath, &QPushButton::clicked, this, [this] { ChooseFastPath(); });
  }
  setPage(pgImportFasteners, fast);

  QWizardPage* models = NewPage("Импорт моделей", "Выберите папки для конвертации моделей");
  {
    auto* grid = new QGridLayout(models);
    ListBoxLDWDirs = new QListWidget;
    ListBoxLDWDirs->setObjectName("ListBoxLDWDirs");
    BtnAddLDWPath = new QPushButton(Tr("Добавить"));
    BtnAddLDWPath->setObjectName("BtnAddLDWPath");
    BtnDelLDWPath = new QPushButton(Tr("Удалить"));
    BtnDelLDWPath->setObjectName("BtnDelLDWPath");
    BtnDelLDWPath->setEnabled(false);
    grid->addWidget(ListBoxLDWDirs, 0, 0, 3, 1);
    grid->addWidget(BtnAddLDWPath, 0, 1);
    grid->addWidget(BtnDelLDWPath, 1, 1);
    connect(BtnAddLDWPath, &QPushButton::clicked, this, [this] { AddLDWPath(); });
    // Deleting an item also takes it out of its list, and without a current item this deletes a
    // null pointer, which does nothing.
    connect(BtnDelLDWPath, &QPushButton::clicked, this, [this] { delete ListBoxLDWDirs->currentItem(); });
    connect(ListBoxLDWDirs, &QListWidget::itemSelectionChanged, this,
            [this] { BtnDelLDWPath->setEnabled(!ListBoxLDWDirs->selectedItems().isEmpty()); });
  }
  setPage(pgImportLDW, models);

  QWizardPage* progress = NewPage("Конвертация", "Собраны все необходимые данные для миграции настроек.");
  {
    auto* box = new QVBoxLayout(progress);
    ProgressBar = new QProgressBar;
    ProgressBar->setObjectName("ProgressBar");
    // Each OnStep call of the converter moves the bar by one; RunConversion sets it to the maximum
    // at the end, however many calls there were.
    ProgressBar->setRange(0, 6);
    ProgressBar->setValue(0);
    lbProgress = new QListWidget;
    lbProgress->setObjectName("lbProgress");
    lbProgress->addItem(Tr("Собраны все необходимые данные для миграции настроек."));
    lbProgress->addItem(Tr("Нажмите кнопку \"Начать\" для запуска конвертации"));
    box->addWidget(ProgressBar);
    box->addWidget(lbProgress);
    // Set on the page and not on the wizard, so the Next button has this text here only.
    progress->setButtonText(QWizard::NextButton, Tr("Начать >"));
  }
  setPage(pgProgress, progress);

  QWizardPage* finish = NewPage("Поздравляем!", "Конвертация настроек и файлов успешно завершена");
  {
    finish->setPixmap(QWizard::WatermarkPixmap, picture);
    auto* box = new QVBoxLayout(finish);
    lbFailures = new QListWidget;
    lbFailures->setObjectName("lbFailures");
    lbFailures->setVisible(false);
    cbRunOrvel = new QCheckBox(Tr("Запустить Орвел-Кельтмар 8"));
    cbRunOrvel->setObjectName("cbRunOrvel");
    cbRunOrvel->setChecked(true);
    box->addWidget(lbFailures);
    box->addStretch(1);
    box->addWidget(cbRunOrvel);
    // Makes the wizard offer the Finish button here; nextId returning -1 for this page agrees with
    // it.
    finish->setFinalPage(true);
  }
  setPage(pgFinish, finish);
}

std::string TFormConverter::OldBaseFolderOf(const std::string& installFolder) const {
  TOvIniFile ini(IncludeTrailingPathDelimiter(installFolder) + OldSettingsFile);
  // A missing entry gives an empty text, which then empties the field of the old base folder.
  return ini.ReadString("Пути", "Базы материалов", "");
}

TConvertOptions TFormConverter::Options() const {
  TConvertOptions o;
  // Read from the widgets at the moment of the call, so edits made after going back to a page are
  // taken into account.
  o.InstallFolder = S(edInstallPath7->text());
  o.OldBaseFolder = S(edMaterialBase7->text());
  o.NewBaseFile = S(edMaterialBase8->text());
  o.HourPrice = seHourPrice->value();
  o.ConvertBase = CheckBoxConvBase->isChecked();
  o.FastenerFolder = S(edFastPath->text());
  o.ConvertFasteners = CheckBoxConvFast->isChecked();
  o.ConvertFurniture = CheckBoxConvFurn->isChecked();
  o.AppendFasteners = CheckBoxAppendFast->isChecked();
  o.SettingsFolder = FParams.SettingsFolder;
  return o;
}

void TFormConverter::ChooseInstallPath() {
  std::string dir = S(edInstallPath7->text());
  if (!TDialogs::SelectDirectory(TranslateStr("Путь установки Орвел 7.0"), dir)) return;
  // Tested before any field is touched: after a refused or cancelled choice both the installation
  // path and the old base folder keep their values.
  if (!FileExists(IncludeTrailingPathDelimiter(dir) + OldSettingsFile)) {
    TDialogs::ErrBox(TranslateFmt("В папке %s нет файла %s", {dir, std::string(OldSettingsFile)}));
    return;
  }
  edInstallPath7->setText(Q(dir));
  // A new installation brings its own base folder, which replaces one chosen by hand earlier.
  if (!dir.empty()) edMaterialBase7->setText(Q(OldBaseFolderOf(dir)));
}

void TFormConverter::ChooseMtBase() {
  std::string dir = S(edMaterialBase7->text());
  if (!TDialogs::SelectDirectory(TranslateStr("Путь к базе материалов Орвел 7.0"), dir)) return;
  // The mark file is asked for only when the folder is chosen with the button; a typed path is
  // tested in validateCurrentPage, and there only for existence.
  if (!FileExists(IncludeTrailingPathDelimiter(dir) + OldBaseMarkFile)) {
    TDialogs::ErrBox(TranslateFmt("В папке %s нет файла %s", {dir, std::string(OldBaseMarkFile)}));
    return;
  }
  edMaterialBase7->setText(Q(dir));
}

void TFormConverter::ChooseMtBase8() {
  // The current name is both the suggestion for the dialog and the value that stays when the
  // dialog is cancelled.
  std::string file = S(edMaterialBase8->text());
  bool ok = false;
  if (FParams.ChooseBaseFile) {
    ok = FParams.ChooseBaseFile(file);
  } else {
    QFileDialog dialog(this, Tr("Введите имя файла"), QFileInfo(Q(file)).absolutePath(),
                       Tr("База материалов") + " (*.fdb)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "MtDB" becomes "MtDB.fdb".
    dialog.setDefaultSuffix("fdb");
    dialog.selectFile(QFileInfo(Q(file)).fileName());
    ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (ok) file = S(dialog.selectedFiles().front());
  }
  if (ok) edMaterialBase8->setText(Q(file));
}

void TFormConverter::ChooseFastPath() {
  std::string dir = S(edFastPath->text());
  // A cancelled dialog leaves the field alone; unlike the two old folders, this one is a target
  // and needs no particular file in it.
  if (TDialogs::SelectDirectory(TranslateStr("Путь к новой базе крепежа"), dir)) edFastPath->setText(Q(dir));
}

void TFormConverter::AddLDWPath() {
  std::string dir;
  if (TDialogs::SelectDirectory(TranslateStr("Выберите папки для конвертации моделей"), dir))
    ListBoxLDWDirs->addItem(Q(dir));
}

int TFormConverter::nextId() const {
  // From page 3 the wizard goes straight to page 5, so page 4 is never shown; the other pages
  // follow in the order of their numbers.
  switch (currentId()) {
  // The models page waits for its converter.
  case pgImportFasteners: return pgProgress;
  case pgFinish: return -1;
  default: return QWizard::nextId();
  }
}

bool TFormConverter::validateCurrentPage() {
  // The wizard calls this on Next and on Finish before it leaves the page; false keeps the user
  // where he is.
  switch (currentId()) {
  case pgImprotMtBase:
    // The folder matters only if the base is to be converted; with the box cleared any text is let
    // through.
    if (CheckBoxConvBase->isChecked() && !DirectoryExists(S(edMaterialBase7->text()))) {
      TDialogs::ErrBox(TranslateStr("Неправильно указан путь к базе материалов Орвел 7.0"));
      return false;
    }
    return true;
  case pgProgress:
    // The whole conversion happens inside this click, and the wizard moves to the finish page only
    // after it. True is returned even when steps failed, because the finish page lists them.
    // FConverted keeps a completed run from being repeated.
    if (!FConverted) RunConversion();
    return true;
  default: return true;
  }
}

void TFormConverter::RunConversion() {
  // OnStep serves the message loop during the run, and FConverted is still false then; a second
  // click on Next would otherwise start another run inside the first.
  button(QWizard::NextButton)->setEnabled(false);
  button(QWizard::BackButton)->setEnabled(false);
  ProgressBar->setValue(0);
  // Override cursors are stacked, so each path out of the run, the exception included, must
  // restore this one exactly once.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    FConverter.Run(Options());
  } catch (...) {
    QApplication::restoreOverrideCursor();
    button(QWizard::NextButton)->setEnabled(true);
    // FConverted is still false here, so pressing Next again starts a new run; the exception also
    // keeps the wizard on the progress page.
    throw;
  }
  QApplication::restoreOverrideCursor();
  ProgressBar->setValue(ProgressBar->maximum());
  // Set once Run has returned, with or without failures: only an exception leaves the run open for
  // another try.
  FConverted = true;
  button(QWizard::NextButton)->setEnabled(true);
  // Called before validateCurrentPage returns, so the finish page has its final title and list
  // when it appears.
  ShowSummary();
}

void TFormConverter::ShowSummary() {
  // The page was built with the texts of a success; both outcomes set title, subtitle and list
  // anew, so nothing depends on what the page showed before.
  QWizardPage* finish = page(pgFinish);
  lbFailures->clear();
  if (FConverter.Succeeded()) {
    finish->setTitle(Tr("Поздравляем!"));
    finish->setSubTitle(Tr("Конвертация настроек и файлов успешно завершена"));
    lbFailures->setVisible(false);
    return;
  }
  finish->setTitle(Tr("Конвертация завершена с ошибками"));
  finish->setSubTitle(Tr("Не удалось конвертировать:"));
  for (const std::string& f : FConverter.Failures())
    lbFailures->addItem(Q(f));
  lbFailures->setVisible(true);
}

void TFormConverter::StartOrvel() {
  const std::string program = IncludeTrailingPathDelimiter(FParams.ProgramFolder) + "Orvel8";
  std::string reason;
  bool ok = false;
  if (FParams.StartProgram) {
    ok = FParams.StartProgram(program, reason);
  } else {
    // The checks go from the plainest cause to the last: no such file, no right to execute it, and
    // only then a failed start. ok becomes true only through startDetached, in the condition of
    // the last branch.
    const QFileInfo info(Q(program));
    if (!info.exists())
      reason = TranslateStr("Файл не найден");
    else if (!info.isExecutable())
      reason = TranslateStr("Доступ запрещен");
    else if (!(ok = QProcess::startDetached(Q(program), {})))
      reason = TranslateStr("Файл поврежден");
  }
  if (!ok) TDialogs::ErrBox(TranslateFmt("Ошибка запуска файла %s: %s", {program, reason}));
}

void TFormConverter::accept() {
  // A failed start shows its error, and the wizard closes all the same.
  if (cbRunOrvel->isChecked()) StartOrvel();
  QWizard::accept();
}

void TFormConverter::reject() {
  // Cancel, Esc and closing the window all arrive here; after a No the wizard stays open on the
  // same page.
  if (TDialogs::MsgDlgYesNo(TranslateStr("Завершить работу мастера"), mtConfirmation)) QWizard::reject();
}

} // namespace orv::tramsel
