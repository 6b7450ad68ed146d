/*
 * Runs the viewer's main window: a folder tree, a file list and a name line choose a file, and the
 * drawing area shows it and turns mouse input into view operations. Files picked in the list or
 * the dialog pass through ChooseFile, which sends libraries to their own windows and the rest to
 * ShowFile; typed names go straight to ShowFile. The kernel's view state is shared by the whole
 * program, so code that draws or changes the view first opens a TViewAction. After a drawing is
 * shown, ShowViewState brings the labels, the print button and the area in line with FView.
 */
#include "sarvit/forms/FormView.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "druvok/DrvFonts.h"
#include "druvok/forms/DrvPainterCanvas.h"
#include "platform/FileUtils.h"
#include "sarvit/KomblfV.h"
#include "sarvit/forms/FormBLF.h"

// Q_INIT_RESOURCE declares a function of its own and so works only outside a namespace, hence this
// wrapper ahead of orv::sarvit.
static void InitSarvitCursors() {
  Q_INIT_RESOURCE(SarvitCursors);
}

namespace orv::sarvit {

using namespace druvok;
namespace fs = std::filesystem;

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QString T(const char* s) {
  return Q(TranslateStr(s));
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::u8path(path), ec);
}

// An icon of the zoom items: a magnifier with its sign, or a frame.
QIcon ViewIcon(int kind) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  switch (kind) {
  case 1: // rectangle zoom
    p.drawRect(2, 2, 11, 9);
    p.drawLine(8, 11, 14, 15);
    break;
  case 2: // fit all
    p.drawRect(1, 1, 13, 13);
    p.drawRect(4, 4, 7, 7);
    break;
  case 3: // pan
    p.drawLine(8, 1, 8, 15);
    p.drawLine(1, 8, 15, 8);
    p.drawLine(8, 1, 6, 3);
    p.drawLine(8, 1, 10, 3);
    p.drawLine(8, 15, 6, 13);
    p.drawLine(8, 15, 10, 13);
    break;
  default: // 4 zoom in, 5 zoom out
    p.drawEllipse(1, 1, 10, 10);
    p.drawLine(10, 10, 15, 15);
    p.drawLine(4, 6, 8, 6);
    if (kind == 4) p.drawLine(6, 4, 6, 8);
    break;
  }
  return QIcon(pm);
}

} // namespace

// The number is the mouse mode, so mode 2 loads CURV2.xbm and CURV2_mask.xbm. The hot spot is
// pixel (15, 15). When either bitmap is missing, a cross cursor stands in.
QCursor SarvitCursor(int32_t n) {
  InitSarvitCursors();
  const QString base = QString(":/sarvit/CURV%1").arg(n);
  QBitmap bits(base + ".xbm"), mask(base + "_mask.xbm");
  if (bits.isNull() || mask.isNull()) return QCursor(Qt::CrossCursor);
  return QCursor(bits, mask, 15, 15);
}

// The order is that of the combo box, whose index picks the mask in FilterChanged. SplitFileMask
// cuts a mask at its first semicolon, so an entry can hold two patterns at most.
const std::vector<TFileFilter>& ViewFilters() {
  static const std::vector<TFileFilter> f = {
      {"Листы (*.ldw,*.ldr)", "*.ldw;*.ldr"},
      {"Фрагменты (*.frw,*.frg)", "*.frw;*.frg"},
      {"Библиотеки (*.blf;*.bln)", "*.blf;*.bln"},
      {"Листы Windows (*.ldw)", "*.ldw"},
      {"Листы DOS (*.ldr)", "*.ldr"},
      {"Фрагменты Windows (*.frw)", "*.frw"},
      {"Фрагменты DOS (*.frg)", "*.frg"},
      {"Все файлы", "*"},
  };
  return f;
}

// Patterns are parted by spaces here, as Qt's name filters expect; OpenFileDialog puts them in
// brackets after the caption.
const std::vector<TFileFilter>& OpenDialogFilters() {
  static const std::vector<TFileFilter> f = {
      {"Листы (*.ldw,*.ldr)", "*.ldw *.ldr"},
      {"Фрагменты (*.frw,*.frg)", "*.frw *.frg"},
      {"Библиотеки изображений (*.blf;*.bln)", "*.blf *.bln"},
      {"Листы Windows (*.ldw)", "*.ldw"},
      {"Листы DOS (*.ldr)", "*.ldr"},
      {"Фрагменты Windows (*.frw)", "*.frw"},
      {"Фрагменты DOS (*.frg)", "*.frg"},
      {"Эскизы (*.esk)", "*.esk"},
      {"Все файлы", "*"},
  };
  return f;
}

// ---- the drawing area ----

TPaintBox1::TPaintBox1(TFormView& form) : QWidget(&form), FForm(form) {
  setObjectName("PaintBox1");
  setAutoFillBackground(false);
  // Moves must arrive with no button down: the zoom rectangle follows the mouse between its two
  // clicks, and Zoom needs the last position.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox1::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // WA_OpaquePaintEvent tells Qt not to clear the widget, so the whole area has to be filled on
  // each paint, the drag case included.
  painter.fillRect(rect(), Qt::white);
  TSarvitView& view = FForm.View();
  // Puts the viewer's own zoom and origin back before drawing, since a library preview may have
  // left its own in the kernel.
  const TViewAction action(view);
  // While a pan drag goes on the area stays empty.
  if (view.Dragging()) return;
  TDrvPainterBox box(painter, width(), height());
  SetPaintBox(&box);
  view.Redraw();
  // The box lives on this stack frame, so the kernel's pointer to it is taken away before the
  // function ends.
  SetPaintBox(nullptr);
  if (view.MouseMode() == MouseZoomRect && view.RectStarted()) {
    const TPixel a = view.RectStart(), b = view.LastMouse();
    // With a black pen this mode inverts what lies beneath: black is 0, its complement is all
    // ones, and XOR with ones flips the pixel, so the frame shows on white paper and over black
    // lines.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)).normalized());
  }
}

void TPaintBox1::mousePressEvent(QMouseEvent* e) {
  TSarvitView& view = FForm.View();
  const TViewAction action(view);
  const TPixel p{static_cast<int32_t>(e->position().x()), static_cast<int32_t>(e->position().y())};
  view.SetLastMouse(p);
  if (view.MouseMode() == MouseZoomRect) {
    if (e->button() == Qt::RightButton) {
      view.CancelRect();
      FForm.UpdateCursor();
    } else if (e->button() == Qt::LeftButton) {
      view.RectClick(p);
      FForm.UpdateCursor();
    }
    update();
    return;
  }
  view.PanPress(p);
}

void TPaintBox1::mouseMoveEvent(QMouseEvent* e) {
  TSarvitView& view = FForm.View();
  const TPixel p{static_cast<int32_t>(e->position().x()), static_cast<int32_t>(e->position().y())};
  view.SetLastMouse(p);
  if (view.MouseMode() == MouseZoomRect && view.RectStarted()) update();
  // A drag goes on while a button is held, or with Shift down and no button at all.
  if (view.MouseMode() == MousePan && view.Dragging() &&
      (e->buttons() != Qt::NoButton || (e->modifiers() & Qt::ShiftModifier))) {
    view.PanMove(p);
    update();
  }
}

void TPaintBox1::mouseReleaseEvent(QMouseEvent* e) {
  TSarvitView& view = FForm.View();
  if (view.MouseMode() != MousePan || !view.Dragging()) return;
  const TViewAction action(view);
  view.PanRelease({static_cast<int32_t>(e->position().x()), static_cast<int32_t>(e->position().y())});
  update();
}

void TPaintBox1::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  FForm.AreaResized();
}

// ---- the window ----

TFormView::TFormView(TFormViewParams params, QWidget* parent) : QMainWindow(parent), FParams(std::move(params)) {
  setObjectName("FormView");
  TDrvState& g = Drv();
  FProgDir = FParams.ProgramFolder.empty() ? ExcludeTrailingPathDelimiter(orv::ProgramFolder())
                                           : ExcludeTrailingPathDelimiter(FParams.ProgramFolder);
  g.ProgDir = FProgDir;
  if (FParams.StartFile == "*.esk") {
    FOpenFilterIndex = 7;
    FMask = "*.esk";
  } else {
    // The file waits for AreaResized, because it is fitted to the drawing area and that has no
    // final size yet.
    FPendingFile = FParams.StartFile;
  }
  // The vector fonts of the program folder.
  SetFontList(std::make_unique<TMasorvFont>(FProgDir + "/BSF/"));
  SetScreenDpiFromScreen();
  QPalette hints = QToolTip::palette();
  hints.setColor(QPalette::ToolTipBase, QColor(0, 255, 255));
  hints.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(hints);
  ShowError = [](const std::string& text) { TDialogs::ErrBox(text); };

  setWindowTitle(T(SarvitTitle));
  CreateToolBar();
  CreatePanels();
  if (FParams.StartFile == "*.esk") {
    // Blocked so that FilterChanged does not replace the mask *.esk set above.
    const QSignalBlocker block(FilterComboBox1);
    FilterComboBox1->setCurrentIndex(4);
  }
  UpdateCursor();
  resize(1113, 631);
  RefreshFileList();
  // Stores the starting view, so the first TViewAction has something to put back.
  FView.Keep();
}

// Left to Qt, child windows would be destroyed by the base class only after this body has run and
// the members are gone, although their callbacks use FView. Deleting them here also lets them end
// while the font list still exists.
TFormView::~TFormView() {
  if (FFormBLF) delete FFormBLF;
  // The library windows go before the font set.
  for (QWidget* w : findChildren<QWidget*>("FileOpenBlf", Qt::FindDirectChildrenOnly))
    delete w;
  SetFontList(nullptr);
}

void TFormView::CreateToolBar() {
  QToolBar* bar = addToolBar(T("Стандартная"));
  bar->setObjectName("Standard");
  FilterComboBox1 = new QComboBox(bar);
  FilterComboBox1->setObjectName("FilterComboBox1");
  for (const TFileFilter& f : ViewFilters())
    FilterComboBox1->addItem(T(f.Caption));
  FilterComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  bar->addWidget(FilterComboBox1)->setObjectName("FilterAction");
  // Connected after the items are added: the first addItem changes the current index, and
  // FilterChanged would then use the file list and the name line, which CreatePanels makes later.
  connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) { FilterChanged(i); });
  QStyle* st = style();
  auto item = [&](const char* name, const char* text, const QIcon& icon, auto slot) {
    auto* a = new QAction(icon, T(text), this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
    bar->addAction(a);
    return a;
  };
  FileOpen = item("FileOpen", "Открыть", st->standardIcon(QStyle::SP_DialogOpenButton), [this] { OpenFileDialog(); });
  Print = item("Print", "Печать", st->standardIcon(QStyle::SP_FileDialogDetailedView), [this] { PrintShown(); });
  Print->setEnabled(false);
  bar->addSeparator();
  TBXItem1 = item("TBXItem1", "Увеличить рамкой", ViewIcon(1), [this] { SetMouseMode(MouseZoomRect); });
  TBItem14 = item("TBItem14", "Показать все", ViewIcon(2), [this] { FitAll(); });
  TBItem11 = item("TBItem11", "Сдвиг", ViewIcon(3), [this] { SetMouseMode(MousePan); });
  TBItem13 = item("TBItem13", "Увеличить", ViewIcon(4), [this] { ZoomIn(); });
  TBItem12 = item("TBItem12", "Уменьшить", ViewIcon(5), [this] { ZoomOut(); });
  bar->addSeparator();
  TBXItem2 = new QAction(st->standardIcon(QStyle::SP_FileDialogListView), T("Панель файлов"), this);
  TBXItem2->setObjectName("TBXItem2");
  TBXItem2->setCheckable(true);
  TBXItem2->setChecked(true);
  TBXItem2->setToolTip(T("Убрать панель файлов"));
  connect(TBXItem2, &QAction::toggled, this, [this](bool on) { ToggleFilePanel(on); });
  bar->addAction(TBXItem2);
}

void TFormView::CreatePanels() {
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName("Splitter2");
  Panel2 = new QWidget(split);
  Panel2->setObjectName("Panel2");
  auto* panelLayout = new QVBoxLayout(Panel2);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* panelSplit = new QSplitter(Qt::Vertical, Panel2);
  panelSplit->setObjectName("Splitter1");
  ShellModel = new QFileSystemModel(this);
  ShellModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  ShellModel->setRootPath(QDir::rootPath());
  ShellTreeView1 = new QTreeView(panelSplit);
  ShellTreeView1->setObjectName("ShellTreeView1");
  ShellTreeView1->setModel(ShellModel);
  ShellTreeView1->setHeaderHidden(true);
  for (int c = 1; c < ShellModel->columnCount(); ++c)
    ShellTreeView1->hideColumn(c);
  ShellTreeView1->setRootIsDecorated(false);
  ShellTreeView1->setItemsExpandable(true);
  connect(ShellTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
    if (!i.isValid()) return;
    SetCurrentFolder(ShellModel->filePath(i).toStdString());
    EditImjFile->setFocus();
  });
  FileListBox1 = new QListWidget(panelSplit);
  FileListBox1->setObjectName("FileListBox1");
  // A key or a click that moves the list's current row chooses its file (a
  // click makes the row current before it selects it); a click or a double
  // click on the row already chosen shows its drawing again, fitted.
  connect(FileListBox1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item, QListWidgetItem*) {
    if (item && !FileListBox1->signalsBlocked()) FileListChosen(item, false);
  });
  connect(FileListBox1, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { FileListChosen(item, false); });
  connect(FileListBox1, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { FileListChosen(item, true); });
  panelLayout->addWidget(panelSplit);
  PaintBox1 = new TPaintBox1(*this);
  PaintBox1->setParent(split);
  split->addWidget(Panel2);
  split->addWidget(PaintBox1);
  split->setStretchFactor(1, 1);
  // 425 and 688 pixels add up to the window width of 1113; with the stretch factor above, extra
  // width goes to the drawing.
  split->setSizes({425, 1113 - 425});
  setCentralWidget(split);

  EditImjFile = new QLineEdit(this);
  EditImjFile->setObjectName("EditImjFile");
  connect(EditImjFile, &QLineEdit::returnPressed, this, [this] { FileLineEntered(); });
  LabelID = new QLabel(this);
  LabelID->setObjectName("LabelID");
  LabelID->hide();
  LabelStatus = new QLabel(this);
  LabelStatus->setObjectName("LabelStatus");
  statusBar()->addWidget(EditImjFile, 1);
  statusBar()->addWidget(LabelID);
  statusBar()->addWidget(LabelStatus, 2);
  statusBar()->setSizeGripEnabled(false);

  // The current folder at start: the working folder.
  const QModelIndex start = ShellModel->index(QDir::currentPath());
  if (start.isValid()) {
    // This fires the handler connected above, which sets the current folder and uses the file list
    // and the name line, so both must exist by now.
    ShellTreeView1->setCurrentIndex(start);
    ShellTreeView1->scrollTo(start);
  }
  if (FCurrentFolder.empty()) SetCurrentFolder(QDir::currentPath().toStdString());
}

void TFormView::UpdateCursor() {
  if (PaintBox1) PaintBox1->setCursor(SarvitCursor(FView.MouseMode()));
}

void TFormView::AreaResized() {
  const TViewAction action(FView);
  FView.SetAreaSize(PaintBox1->width(), PaintBox1->height());
  if (!FPendingFile.empty() && IsFile(FPendingFile)) {
    // Copied and cleared before the call, so later resizes do not load it again. A name that is
    // not a file stays pending and is tested at each resize.
    const std::string file = FPendingFile;
    FPendingFile.clear();
    ShowFile(file);
  }
  FLibraryPlace = Panel2->mapToGlobal(QPoint(0, 0));
}

void TFormView::SetCurrentFolder(const std::string& folder) {
  // Kept with its delimiter, so a file name can simply be appended. An unchanged folder leaves the
  // list and its selection alone.
  const std::string f = IncludeTrailingPathDelimiter(folder);
  if (f == FCurrentFolder) return;
  FCurrentFolder = f;
  RefreshFileList();
}

void TFormView::FilterChanged(int index) {
  const auto& filters = ViewFilters();
  // An index outside the table, such as -1 for no choice, keeps the old mask.
  if (index >= 0 && index < static_cast<int>(filters.size())) FMask = filters[static_cast<size_t>(index)].Mask;
  RefreshFileList();
  EditImjFile->setFocus();
}

void TFormView::RefreshFileList() {
  // Clearing and refilling can move the current row, which would otherwise open files through
  // FileListChosen.
  const QSignalBlocker block(FileListBox1);
  FileListBox1->clear();
  if (FCurrentFolder.empty() || !FolderHasMatchingFile(FCurrentFolder, FMask)) return;
  std::string first, second;
  SplitFileMask(FMask, first, second);
  std::vector<std::string> names;
  std::error_code ec;
  // increment overwrites ec, so an entry whose type cannot be read is skipped without ending the
  // loop; a failure to open or advance does end it, keeping the names found so far.
  for (fs::directory_iterator it(fs::u8path(FCurrentFolder), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if ((!first.empty() && MatchesMask(name, first)) || (!second.empty() && MatchesMask(name, second)))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& n : names)
    FileListBox1->addItem(Q(n));
}

std::string TFormView::SelectedFile() const {
  QListWidgetItem* item = FileListBox1->currentItem();
  // A row can be current without being selected; that counts as no file.
  if (!item || !item->isSelected()) return {};
  return FCurrentFolder + item->text().toStdString();
}

// item must not be null. again is true for a double click: it reloads a drawing already chosen,
// while a plain click on that row returns early.
void TFormView::FileListChosen(QListWidgetItem* item, bool again) {
  const std::string file = FCurrentFolder + item->text().toStdString();
  // The press of a click chose the row already; its release shows nothing
  // more. A double click shows a drawing again but opens no second window
  // over a library.
  if (file == FListChoice && (!again || IsFurnitureLibrary(file) || IsOldLibraryFile(file))) return;
  ChooseFile(file);
  // Set after ChooseFile, because ShowViewState clears it when a drawing is shown. Set before, it
  // would be lost, and the release of the same click would show the file a second time.
  FListChoice = file;
}

void TFormView::SelectInFileList(const std::string& file) {
  // The file is already shown, so selecting its row must not trigger FileListChosen.
  const QSignalBlocker block(FileListBox1);
  const QString name = Q(ExtractFileName(file));
  for (int i = 0; i < FileListBox1->count(); ++i)
    if (FileListBox1->item(i)->text() == name) {
      FileListBox1->setCurrentRow(i);
      return;
    }
}

// A furniture library is known by its extension, an old library by the signature at its start, so
// the contents are looked at only when the name did not settle it.
void TFormView::ChooseFile(const std::string& file) {
  if (IsFurnitureLibrary(file)) {
    OpenFurnitureLibrary(file);
    return;
  }
  if (IsOldLibraryFile(file)) {
    OpenOldLibrary(file);
    return;
  }
  ShowFile(file);
}

void TFormView::ShowFile(const std::string& file) {
  // Refused before anything changes, so the drawing, the labels and the typed name stay.
  if (IsProgramFile(file)) return;
  const TViewAction action(FView);
  // The result is not needed: after a failed read the buffer is empty and StatusText says so, and
  // ShowViewState shows both.
  FView.ShowFile(file);
  ShowViewState();
  EditImjFile->clear();
}

void TFormView::ShowViewState() {
  // Whatever showed the drawing, the list's choice is to be made anew.
  FListChoice.clear();
  LabelID->setText(Q(FView.IdText()));
  LabelStatus->setText(Q(FView.StatusText()));
  Print->setEnabled(!FView.PrintFile().empty());
  PaintBox1->update();
}

void TFormView::FileLineEntered() {
  const std::string file = FileLineTarget(EditImjFile->text().toStdString(), FCurrentFolder);
  if (file.empty()) return;
  if (!IsFile(file)) {
    EditImjFile->clear();
    return;
  }
  ShowFile(file);
  SelectInFileList(file);
}

void TFormView::PrintShown() {
  const std::string file = FView.PrintFile();
  if (file.empty()) return;
  const std::string message = StartPrintProgram(FProgDir, file);
  if (!message.empty() && ShowError) ShowError(message);
}

void TFormView::OpenFileDialog() {
  std::string file;
  if (ChooseOpenFile) {
    file = ChooseOpenFile(std::string(), FOpenFilterIndex);
  } else {
    QStringList filters;
    for (const TFileFilter& f : OpenDialogFilters())
      filters << T(f.Caption) + " (" + f.Mask + ")";
    QFileDialog dialog(this, T("Введите имя файла для просмотра"), Q(FCurrentFolder));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // The index counts from 1: 3 selects filters[2]. A value out of range leaves the dialog's own
    // choice.
    if (FOpenFilterIndex >= 1 && FOpenFilterIndex <= filters.size())
      dialog.selectNameFilter(filters[FOpenFilterIndex - 1]);
    dialog.selectFile(QString());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      file = dialog.selectedFiles().front().toStdString();
  }
  if (file.empty() || !IsFile(file)) return;
  ChooseFile(file);
}

void TFormView::FitAll() {
  const TViewAction action(FView);
  FView.FitAll();
  PaintBox1->update();
}

void TFormView::ZoomIn() {
  const TViewAction action(FView);
  // Zoom gives false at the height limits, and then nothing is repainted.
  if (FView.Zoom(2)) PaintBox1->update();
}

void TFormView::ZoomOut() {
  const TViewAction action(FView);
  if (FView.Zoom(0.5)) PaintBox1->update();
}

void TFormView::SetMouseMode(int32_t mode) {
  FView.SetMouseMode(mode);
  UpdateCursor();
  // Repainted because a mode change drops a started rectangle that is still on the screen.
  PaintBox1->update();
}

void TFormView::ToggleFilePanel(bool shown) {
  Panel2->setVisible(shown);
  FilterComboBox1->setVisible(shown);
  // A widget in a toolbar is shown or hidden through its action; setVisible on the combo box alone
  // would not do it.
  for (QAction* a : findChildren<QAction*>("FilterAction"))
    a->setVisible(shown);
  TBXItem2->setToolTip(shown ? T("Убрать панель файлов") : T("Показать панель файлов"));
  AreaResized();
}

void TFormView::OpenOldLibrary(const std::string& file) {
  // One old library at a time: the earlier window goes first. Its handler uses this form, which
  // therefore also deletes the window in its destructor.
  delete FFormBLF;
  FFormBLF = new TFormBLF(
      [this](const std::string& lib, const TOldLibNode& n) {
        const TViewAction action(FView);
        if (FView.ShowOldLibraryMember(lib, n.Adr.Smesh, n.Adr.Dlina)) ShowViewState();
      },
      this);
  // A table that cannot be read still opens the window, empty and with a blank caption.
  FFormBLF->ReadTree(file);
  FFormBLF->move(FLibraryPlace);
  FFormBLF->show();
}

void TFormView::OpenFurnitureLibrary(const std::string& file) {
  // Each library opens a window of its own, as in the print program; the
  // frame sizes its own window when the preview is toggled, never this one.
  auto* w = new TFileOpenBlf(FLibraryPlace, this);
  w->GetFrame()->SetCallback(
      [this](const std::string& path, int32_t count) {
        const TViewAction action(FView);
        if (ShowLibraryMember(FView, path, count)) ShowViewState();
      },
      nullptr);
  if (w->ShowLibrary(file, true)) FLibraryWindow = w;
}

void TFormView::keyPressEvent(QKeyEvent* e) {
  // Only keys the focused widget left unhandled come here; Up and Down keep the focus where it is,
  // so that moving through a list is not interrupted.
  if (e->key() != Qt::Key_Up && e->key() != Qt::Key_Down) EditImjFile->setFocus();
  QMainWindow::keyPressEvent(e);
}

} // namespace orv::sarvit
