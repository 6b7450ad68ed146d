/*
 * Runs the main window of the drawer-library editor: one open library, a list to choose a drawer
 * from, parameter pages and an optional preview window. Choosing a drawer copies it into
 * FActiveParams; the pages edit from that copy, and only ButtonSaveClick writes it back to the
 * library. RefreshBoxList is the common step after a change of the library: it rebuilds the list,
 * reloads the pages and marks the library changed. Whatever would replace the library or close the
 * window goes through CloseQuery first, which settles an open drawer edit and then unsaved library
 * changes. Files handed over from outside wait in a queue until no modal window is open.
 */
#include "boxes/forms/FormTessalorn.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "base/OrvUtils.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/TessalornCommandLine.h"
#include "boxes/forms/FormAbout.h"
#include "boxes/forms/FormBoxPreview.h"
#include "boxes/forms/FormBoxPreviewParams.h"
#include "boxes/forms/FrameBoxParams.h"
#include "formats/XBSFormat.h"
#include "platform/FileUtils.h"
#include "view3d/qt/GLControl.h"

namespace orv {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
// Translates at the moment of the call: a caption set through it keeps its text when the language
// changes later.
QString T(const char* text) {
  return Q(TranslateStr(text));
}

// Gives a factory that makes a new drawer of type P. AddBoxClick takes it as a parameter, so a
// single handler serves the four built-in kinds of drawer.
template <class P> TBoxesLibrary::TBoxClass KindOf() {
  return [] { return std::unique_ptr<TBoxParamsCustom>(new P()); };
}

// Passes on width and height rather than right() and bottom(), which in QRect are one less than
// left + width and top + height: a 1920 x 1080 screen at 0, 0 has right() = 1919.
TWindowRect RectOf(const QRect& r) {
  return {r.left(), r.top(), r.width(), r.height()};
}

// The style the program started with: the skin "Default".
QString& DefaultStyleName() {
  static QString name;
  return name;
}

} // namespace

void PrepareTessalornApplication() {
  TGLControl::PrepareApplication();
}

TFrmTessalorn::TFrmTessalorn(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TFrmTessalorn");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // Has to run before LoadStateFile, whose ApplySkin may replace the style. The name is taken only
  // while it is still empty, so a window made later doesn't record a chosen skin as the default.
  if (DefaultStyleName().isEmpty() && QApplication::style()) DefaultStyleName() = QApplication::style()->name();
  CreateActions();
  CreatePanels();
  // 1. The pages.
  FFrameBoxesParams->InitBoxes();
  // 2. The settings, when no part of the program made them yet.
  FOvParams = std::make_unique<TOvParamsHolder>();
  // 3. The state.
  FState = std::make_unique<TTessalornState>();
  // FState must exist by now: ApplySkin, called from here, writes the skin's name into it.
  LoadStateFile(StateFileName());
  // 4. Position.
  setFixedSize(752, 724);
  // Comes after setFixedSize and the loading of the state, because the position is worked out from
  // the window's size and from NeedShowPreview.
  PlaceWindow();
  // 5. The empty library.
  FBoxLibrary = std::make_unique<TBoxesLibrary>();
  // 6. The command line's library comes from the program's start.
  // 7.
  FFirstActivate = true;
  UpdateBoxActions();
  // 8. The language of the settings.
  if (!OvParams()->Main().ActiveLanguage.empty()) TLocalization::SetLanguage(OvParams()->Main().ActiveLanguage);
  OvParams()->Paths().GTTranslate();
  QCoreApplication::setApplicationName(T("Тесселорн 8"));
  SetCaption();
  FPreviewWatch = new QTimer(this);
  FPreviewWatch->setInterval(50);
  // Looks every 50 ms whether the preview still has builds running. Once there are none the timer
  // stops itself, so OnPreviewShown runs once for each time WatchPreview started it.
  connect(FPreviewWatch, &QTimer::timeout, this, [this] {
    if (!FFormPreviewBox || FFormPreviewBox->Logic().RunningBuilds() != 0) return;
    FPreviewWatch->stop();
    if (OnPreviewShown) OnPreviewShown();
  });
  // Waiting hand-overs are looked at until no modal window is open.
  FHandoverWatch = new QTimer(this);
  FHandoverWatch->setInterval(100);
  connect(FHandoverWatch, &QTimer::timeout, this, [this] { RunHandovers(); });
}

TFrmTessalorn::~TFrmTessalorn() {
  // The preview goes first, while the other members are still alive: its callbacks capture this
  // window, and it was created with parameters that FState gave it.
  FFormPreviewBox.reset();
}

// Falls back to SettingsFolder() as long as there are no settings to ask for the folder.
std::string TFrmTessalorn::StateFileName() {
  const std::string folder = OvParams() ? OvParams()->Paths().DocSet() : SettingsFolder();
  return IncludeTrailingPathDelimiter(folder) + TessalornStateFileName;
}

void TFrmTessalorn::CreateActions() {
  auto make = [this](const char* caption, const QKeySequence& key = {}) {
    auto* a = new QAction(T(caption), this);
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
  };
  aNewLib = make("Новая", QKeySequence(Qt::CTRL | Qt::Key_N));
  aOpenLib = make("Открыть...", QKeySequence(Qt::CTRL | Qt::Key_O));
  aSaveLib = make("Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S));
  aSaveAsLib = make("Сохранить как...", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S));
  aExit = make("Выход", QKeySequence(Qt::ALT | Qt::Key_F4));
  aAddNewBox = make("Добавить...");
  aAddSys = make("Добавить ящик \"Система Box\"", QKeySequence(Qt::CTRL | Qt::Key_1));
  aAddStandart = make("Добавить ящик \"Направляющие\"", QKeySequence(Qt::CTRL | Qt::Key_2));
  aAddKorob = make("Добавить ящик \"Короб\"", QKeySequence(Qt::CTRL | Qt::Key_3));
  aAddBoard = make("Добавить ящик \"Выдвижная полка\"", QKeySequence(Qt::CTRL | Qt::Key_4));
  aAddFile = make("Добавить из файла *.box");
  aMakeCopy = make("Создать копию", QKeySequence(Qt::CTRL | Qt::Key_D));
  aDelete = make("Удалить", QKeySequence(Qt::CTRL | Qt::Key_Delete));
  aEdit = make("Редактировать", QKeySequence(Qt::CTRL | Qt::Key_R));
  aChangeFastDir = make("Выбрать папку с крепежом");
  aChangeBoxDir = make("Выбрать папку с библиотеками ящиков");
  aChangeMtBasePath = make("Указать путь к базе материалов");
  aPreview = make("Предварительный просмотр", QKeySequence(Qt::CTRL | Qt::Key_W));
  aPreview->setCheckable(true);
  // The tool bar's shorter text: all its items fit the window's width.
  aPreview->setIconText(T("Просмотр"));
  aGetHelp = make("Вызов справки", QKeySequence(Qt::Key_F1));
  aGetHelp->setEnabled(false); // no help system is attached
  aAbout = make("О программе");
  aSaveLib->setEnabled(false);

  connect(aNewLib, &QAction::triggered, this, [this] { NewLibClick(); });
  connect(aOpenLib, &QAction::triggered, this, [this] { OpenLibClick(); });
  connect(aSaveLib, &QAction::triggered, this, [this] { SaveLibrary(); });
  connect(aSaveAsLib, &QAction::triggered, this, [this] { SaveLibraryAs(); });
  connect(aExit, &QAction::triggered, this, [this] { close(); });
  connect(aAddSys, &QAction::triggered, this, [this] { AddBoxClick(KindOf<TBoxParamsSys>()); });
  connect(aAddStandart, &QAction::triggered, this, [this] { AddBoxClick(KindOf<TBoxParamsStandart>()); });
  connect(aAddKorob, &QAction::triggered, this, [this] { AddBoxClick(KindOf<TBoxParamsKorob>()); });
  connect(aAddBoard, &QAction::triggered, this, [this] { AddBoxClick(KindOf<TBoxParamsBoard>()); });
  connect(aAddFile, &QAction::triggered, this, [this] { AddFileClick(); });
  connect(aMakeCopy, &QAction::triggered, this, [this] { MakeCopyClick(); });
  connect(aDelete, &QAction::triggered, this, [this] { DeleteClick(); });
  connect(aEdit, &QAction::triggered, this, [this] { BeginEditBox(false); });
  connect(aChangeFastDir, &QAction::triggered, this, [this] { ChangeFastDirClick(); });
  connect(aChangeBoxDir, &QAction::triggered, this, [this] { ChangeBoxDirClick(); });
  connect(aChangeMtBasePath, &QAction::triggered, this, [this] { ChangeMtBasePathClick(); });
  // Qt emits triggered for a click or a shortcut but not for setChecked, so the code below can set
  // the tick without coming back into PreviewClick.
  connect(aPreview, &QAction::triggered, this, [this] { PreviewClick(); });
  connect(aAbout, &QAction::triggered, this, [] { TFormAbout::ShowForm(); });

  QMenuBar* bar = menuBar();
  MenuFile = bar->addMenu(T("Файл"));
  MenuFile->addAction(aNewLib);
  MenuFile->addAction(aOpenLib);
  // The recent files: a submenu of their own beside "Открыть..." (an
  // action that carries a menu opens no dialog when clicked) and the
  // drop-down part of its tool-bar button.
  MenuRecent = MenuFile->addMenu(T("Последние библиотеки"));
  MenuRecent->setObjectName("MenuRecent");
  // Filled each time it opens, so LoadLibrary and the save methods only have to keep
  // FState->RecentFiles up to date. The tool-bar button shares this menu and gets the same list.
  connect(MenuRecent, &QMenu::aboutToShow, this, [this] { FillRecentFilesMenu(); });
  MenuFile->addAction(aSaveLib);
  MenuFile->addAction(aSaveAsLib);
  MenuFile->addSeparator();
  MenuFile->addAction(aExit);

  MenuEdit = bar->addMenu(T("Правка"));
  MenuAdd = new QMenu(this);
  aAddNewBox->setMenu(MenuAdd);
  MenuAdd->addAction(aAddSys);
  MenuAdd->addAction(aAddStandart);
  MenuAdd->addAction(aAddKorob);
  MenuAdd->addAction(aAddBoard);
  MenuAdd->addAction(aAddFile);
  // The item is hidden, and Qt fires no shortcut of a hidden action: the
  // window's own shortcut runs it.
  aAddKorob->setVisible(false);
  ShortcutAddKorob = new QShortcut(aAddKorob->shortcut(), this);
  ShortcutAddKorob->setContext(Qt::WindowShortcut);
  // (A hidden action is disabled as well: the shortcut adds the drawer
  // itself, which is refused while a drawer is being edited.)
  connect(ShortcutAddKorob, &QShortcut::activated, this, [this] { AddBoxClick(KindOf<TBoxParamsKorob>()); });
  MenuEdit->addAction(aAddNewBox);
  MenuEdit->addAction(aMakeCopy);
  MenuEdit->addAction(aDelete);
  MenuEdit->addAction(aEdit);

  MenuSettings = bar->addMenu(T("Настройки"));
  MenuSettings->addAction(aChangeFastDir);
  MenuSettings->addAction(aChangeBoxDir);
  MenuSettings->addAction(aChangeMtBasePath);
  MenuSettings->addAction(aPreview);
  MenuSkins = MenuSettings->addMenu(T("Стиль интерфейса"));
  connect(MenuSkins, &QMenu::aboutToShow, this, [this] { FillSkinsMenu(); });
  MenuLanguages = MenuSettings->addMenu("Language");
  connect(MenuLanguages, &QMenu::aboutToShow, this, [this] { FillLanguagesMenu(); });

  MenuHelp = bar->addMenu(T("Помощь"));
  MenuHelp->addAction(aGetHelp);
  MenuHelp->addAction(aAbout);

  ToolBar = addToolBar("SpTBXToolbar1");
  ToolBar->setObjectName("SpTBXToolbar1");
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setIconSize(QSize(20, 20));
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolBar->addAction(aNewLib);
  ToolBar->addSeparator();
  ToolBar->addAction(aOpenLib);
  ToolBar->addAction(aSaveLib);
  ToolBar->addSeparator();
  ToolBar->addAction(aAddNewBox);
  ToolBar->addAction(aDelete);
  ToolBar->addAction(aMakeCopy);
  ToolBar->addAction(aEdit);
  ToolBar->addSeparator();
  ToolBar->addAction(aPreview);
  // The button keeps its own click, which opens the file dialog; only its arrow part drops down
  // the recent files.
  if (auto* b = qobject_cast<QToolButton*>(ToolBar->widgetForAction(aOpenLib))) {
    b->setMenu(MenuRecent);
    b->setPopupMode(QToolButton::MenuButtonPopup);
  }
  // aAddNewBox has no handler of its own, so the whole button opens the menu of drawer kinds.
  if (auto* b = qobject_cast<QToolButton*>(ToolBar->widgetForAction(aAddNewBox)))
    b->setPopupMode(QToolButton::InstantPopup);
}

void TFrmTessalorn::CreatePanels() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  PanelList = new QWidget(central);
  PanelList->setObjectName("PanelList");
  PanelList->setFixedHeight(32);
  auto* listRow = new QHBoxLayout(PanelList);
  listRow->setContentsMargins(8, 4, 8, 4);
  listRow->addWidget(new QLabel(T("Название ящика"), PanelList));
  ComboBoxList = new QComboBox(PanelList);
  ComboBoxList->setObjectName("ComboBoxList");
  ComboBoxList->setEditable(false);
  ComboBoxList->setMaxVisibleItems(20);
  listRow->addWidget(ComboBoxList, 1);
  LabelBoxIsBox = new QLabel("0 / 0", PanelList);
  LabelBoxIsBox->setObjectName("LabelBoxIsBox");
  listRow->addWidget(LabelBoxIsBox);
  // Also fires when code changes the current row. RefreshBoxList blocks it while it refills the
  // list.
  connect(ComboBoxList, &QComboBox::currentIndexChanged, this, [this](int) { ComboBoxListChange(); });
  layout->addWidget(PanelList);

  PanelEditing = new QWidget(central);
  PanelEditing->setObjectName("PanelEditing");
  PanelEditing->setFixedHeight(33);
  auto* editRow = new QHBoxLayout(PanelEditing);
  editRow->setContentsMargins(8, 4, 8, 4);
  editRow->addWidget(new QLabel(T("Название ящика"), PanelEditing));
  EditBoxName = new QLineEdit(PanelEditing);
  EditBoxName->setObjectName("EditBoxName");
  editRow->addWidget(EditBoxName, 1);
  ButtonApply = new QPushButton(T("Применить"), PanelEditing);
  ButtonSave = new QPushButton(T("Сохранить"), PanelEditing);
  ButtonCancel = new QPushButton(T("Отмена"), PanelEditing);
  for (QPushButton* b : {ButtonApply, ButtonSave, ButtonCancel}) {
    b->setFixedSize(80, 25);
    editRow->addWidget(b);
  }
  connect(ButtonApply, &QPushButton::clicked, this, [this] { ApplyBoxEdit(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
  // Hidden means "not editing": Editing() reads the state of this panel and no separate flag is
  // kept.
  PanelEditing->hide();
  layout->addWidget(PanelEditing);

  Panel22 = new QWidget(central);
  Panel22->setObjectName("Panel22");
  auto* pageLayout = new QVBoxLayout(Panel22);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  FFrameBoxesParams = new TFrmBoxParams(Panel22);
  FFrameBoxesParams->setObjectName("FFrameBoxesParams");
  pageLayout->addWidget(FFrameBoxesParams);
  layout->addWidget(Panel22, 1);
  setCentralWidget(central);
}

void TFrmTessalorn::PlaceWindow() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  int32_t left = 0, top = 0;
  MainWindowPosition(static_cast<int32_t>(QGuiApplication::screens().size()), RectOf(screen->availableGeometry()),
                     width(), height(), FState->NeedShowPreview, left, top);
  move(left, top);
}

void TFrmTessalorn::SetCaption() {
  setWindowTitle(Q(TessalornCaption(FBoxLibFileName, FBoxLibrary && FBoxLibrary->IsChanged())));
}

bool TFrmTessalorn::LibraryModified() const {
  return FBoxLibrary->IsChanged();
}

// Asks isVisibleTo rather than isVisible, so the answer doesn't depend on the main window being on
// the screen: an edit still counts as open while the window itself is hidden.
bool TFrmTessalorn::Editing() const {
  return PanelEditing->isVisibleTo(const_cast<TFrmTessalorn*>(this));
}

void TFrmTessalorn::LoadStateFile(const std::string& fileName) {
  FState->LoadStateFile(fileName);
  ApplySkin(FState->CurrentSkinName);
}

// The preview's own settings are written by the callback, straight from the open window. With no
// preview the file is told so, and the callback does nothing.
void TFrmTessalorn::SaveStateFile(const std::string& fileName) {
  TFormPreviewBox* preview = FFormPreviewBox.get();
  FState->SaveStateFile(fileName, preview != nullptr, [preview](TXBSNode* node) {
    if (preview) preview->SaveToRoot(node);
  });
}

void TFrmTessalorn::ApplySkin(const std::string& name) {
  if (name == TessalornDefaultSkin) {
    if (!DefaultStyleName().isEmpty()) QApplication::setStyle(DefaultStyleName());
    FState->CurrentSkinName = name;
    return;
  }
  // A name that is no longer among the styles, for example one from an old state file, is recorded
  // as the default skin, and the current style is left alone. The comparison is case-sensitive.
  if (!QStyleFactory::keys().contains(Q(name))) {
    FState->CurrentSkinName = TessalornDefaultSkin;
    return;
  }
  QApplication::setStyle(Q(name));
  FState->CurrentSkinName = name;
}

// Replaces the open library without asking about unsaved changes, so callers run CloseQuery first.
// An empty name or a missing file gives false with no message; a file that can't be read is
// reported here.
bool TFrmTessalorn::LoadLibrary(const std::string& fileName) {
  if (fileName.empty() || !IsExistingRegularFile(fileName)) return false;
  // Read into a library of its own first: a file that does not read leaves
  // the open one as it is.
  auto loaded = std::make_unique<TBoxesLibrary>();
  bool ok = false;
  std::string error;
  try {
    ok = loaded->LoadFromFile(fileName);
  } catch (const std::exception& e) {
    error = e.what();
    ok = false;
  }
  if (!ok) {
    RemoveRecentFile(FState->RecentFiles, fileName);
    // Called for a failed load as well, and before the message, so a listener doesn't have to wait
    // until the user has closed the box.
    if (OnLibraryOpened) OnLibraryOpened(fileName);
    // No text means that LoadFromFile returned false without an exception: the file could be read
    // but isn't a drawer library.
    if (error.empty())
      TDialogs::ErrBox(TranslateFmt("Файл %s не является библиотекой ящиков", {fileName}));
    else
      TDialogs::ErrBox(TranslateFmt("Ошибка чтения файла %s: %s", {fileName, error}));
    return false;
  }
  if (FNewBox || Editing()) EndEditBox();
  FNewBox = false;
  AddRecentFile(FState->RecentFiles, fileName);
  // The pages and the preview let go of the old library's drawer first.
  FFrameBoxesParams->LoadBoxParams(nullptr, true);
  FActiveParams.reset();
  FBoxLibrary = std::move(loaded);
  // Lets CloseQuery notice that the library was replaced while its question was open. The name
  // alone wouldn't tell, for instance when the same file is loaded again.
  ++FLibraryGeneration;
  FBoxLibFileName = fileName;
  ShowLibrary();
  FButtonSaveClicked = false;
  if (OnLibraryOpened) OnLibraryOpened(fileName);
  return true;
}

// RefreshBoxList marks the library as changed, which is wrong for one that has only been opened.
// The flag is therefore kept from before and put back: a library read with false would otherwise
// come out as true, with "Сохранить" enabled.
void TFrmTessalorn::ShowLibrary() {
  const bool changed = FBoxLibrary->IsChanged();
  RefreshBoxList();
  FBoxLibrary->SetIsChanged(changed);
  aSaveLib->setEnabled(changed);
  SetCaption();
}

bool TFrmTessalorn::OpenLibrary(const std::string& fileName) {
  if (!IsExistingRegularFile(fileName)) {
    TDialogs::ErrBox(TranslateFmt("Файл %s не найден", {fileName}));
    return false;
  }
  // A drawer file is added to the open library and replaces nothing, so the question about unsaved
  // library changes is asked only for the other files.
  if (IsDrawerFileName(fileName)) return AddDrawerFile(fileName);
  if (!CloseQuery()) return false;
  return LoadLibrary(fileName);
}

bool TFrmTessalorn::AddDrawerFile(const std::string& fileName) {
  // An open edit has to be settled first, because RefreshBoxList below loads the pages again and
  // would drop what was typed.
  if (!EditCloseQuery()) return false;
  try {
    TBoxLibraryEdits::AddBoxFromFile(*FBoxLibrary, fileName);
  } catch (const EBoxFileEmpty& e) {
    TDialogs::ErrBox(e.what());
    return false;
  } catch (const std::exception& e) {
    TDialogs::ErrBox(TranslateFmt("Ошибка чтения файла %s: %s", {fileName, e.what()}));
    return false;
  }
  RefreshBoxList();
  return true;
}

// Takes the file or the bare call to the front into the queue and returns. If it can't be handled
// now, the timer started in RunHandovers tries again every 100 ms.
void TFrmTessalorn::HandleHandover(const THandover& handover) {
  FHandovers.push_back(handover);
  RunHandovers();
}

bool TFrmTessalorn::HandoverMustWait() const {
  // The flag covers the time in which a hand-over is being handled: dialogs opened by OpenLibrary
  // run an event loop, in which the timer can call RunHandovers again. Without it a second file
  // could be opened in the middle of the first.
  return FHandlingHandover || QApplication::activeModalWidget() != nullptr;
}

void TFrmTessalorn::RunHandovers() {
  while (!FHandovers.empty() && !HandoverMustWait()) {
    const THandover handover = std::move(FHandovers.front());
    FHandovers.pop_front();
    FHandlingHandover = true;
    // Clears the flag at the end of each pass, also when an exception leaves it. With two
    // hand-overs waiting, the loop condition sees false again after the first and goes on to the
    // second.
    struct TDone {
      bool& Flag;
      ~TDone() { Flag = false; }
    } done{FHandlingHandover};
    if (isMinimized())
      showNormal();
    else
      show();
    raise();
    activateWindow();
    // An empty path is a hand-over without a library: the window only comes to the front.
    const std::string path = LibraryParam(handover);
    if (!path.empty()) OpenLibrary(path);
  }
  // The timer runs only while something is waiting.
  if (FHandovers.empty())
    FHandoverWatch->stop();
  else if (!FHandoverWatch->isActive())
    FHandoverWatch->start();
}

// True means the caller may go on. Yes saves the drawer, No drops the edit, and anything else
// keeps it open and stops the caller.
bool TFrmTessalorn::EditCloseQuery() {
  if (!Editing()) return true;
  const int32_t answer =
      TDialogs::MessageDlg(TranslateFmt("Сохранить изменения ящика \"%s\"?", {EditBoxName->text().toStdString()}),
                           mtConfirmation, {mbYes, mbNo, mbCancel});
  // The edit may have ended while the question was open. There is nothing left to save or drop
  // then, and only Cancel still stops the caller.
  if (!Editing()) return answer != mrCancel;
  if (answer == mrYes) {
    ButtonSaveClick();
    // ButtonSaveClick leaves the editing panel open when the values or the name are refused, so a
    // panel still open means the save failed and the caller must stop.
    return !Editing();
  }
  if (answer == mrNo) {
    ButtonCancelClick();
    return true;
  }
  return false;
}

bool TFrmTessalorn::CloseQuery() {
  // The drawer comes first: saving it marks the library as changed, which the next check has to
  // see.
  if (!EditCloseQuery()) return false;
  if (!FBoxLibrary->IsChanged()) return true;
  // Both are copies taken before the question. They are compared afterwards: an unnamed library
  // replaced by a new unnamed one has the same empty name but a higher generation.
  const uint64_t generation = FLibraryGeneration;
  const std::string named = FBoxLibFileName;
  const int32_t answer = TDialogs::MessageDlg(TranslateFmt("Сохранить изменения в библиотеке %s", {named}),
                                              mtConfirmation, {mbYes, mbNo, mbCancel});
  // The question was about that library: when another one came in
  // meanwhile, nothing is saved and the caller stops.
  if (generation != FLibraryGeneration || named != FBoxLibFileName) return false;
  const TCloseAnswer a = answer == mrYes ? TCloseAnswer::Yes : answer == mrNo ? TCloseAnswer::No : TCloseAnswer::Cancel;
  // SaveLibrary runs only after Yes. It gives false when the write fails or the user cancels the
  // choice of a file name, and CloseQuestionGoesOn gets that result.
  const bool saved = a == TCloseAnswer::Yes && SaveLibrary();
  return CloseQuestionGoesOn(a, saved);
}

void TFrmTessalorn::NewLibClick() {
  if (!CloseQuery()) return;
  if (Editing()) EndEditBox();
  FNewBox = false;
  // The pages let go before the copy and the drawers are destroyed. The library object itself
  // stays and is only emptied, unlike in LoadLibrary, which puts a new one in its place.
  FFrameBoxesParams->LoadBoxParams(nullptr, true);
  FActiveParams.reset();
  FBoxLibrary->Clear();
  FBoxLibrary->SetActiveIndex(0);
  ++FLibraryGeneration;
  FBoxLibFileName.clear();
  ShowLibrary();
}

void TFrmTessalorn::OpenLibClick() {
  if (!CloseQuery()) return;
  std::string fileName;
  if (TFileDialogTable::ExecuteOpenDialog(OBBB, fileName)) LoadLibrary(fileName);
}

void TFrmTessalorn::FillRecentFilesMenu() {
  MenuRecent->clear();
  for (const std::string& path : FState->RecentFiles) {
    QAction* item = MenuRecent->addAction(Q(path));
    // The path is captured by value: loading a library changes RecentFiles, so a reference into
    // the list could not be relied on during the click.
    connect(item, &QAction::triggered, this, [this, path] { RecentFileItemClick(path); });
  }
}

void TFrmTessalorn::RecentFileItemClick(const std::string& path) {
  if (!CloseQuery()) return;
  LoadLibrary(path);
}

bool TFrmTessalorn::SaveLibrary() {
  // A library that needs a new name goes to the save dialog, so this can return false without any
  // error when the user cancels there.
  if (SaveNeedsNewName(FBoxLibFileName)) return SaveLibraryAs();
  try {
    SaveLibraryToFile(FBoxLibFileName);
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
    return false;
  }
  return true;
}

bool TFrmTessalorn::SaveLibraryAs() {
  std::string fileName;
  if (!TFileDialogTable::ExecuteSaveDialog(SBBB, fileName) || fileName.empty()) return false;
  try {
    SaveLibraryToFile(fileName);
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
    return false;
  }
  return true;
}

// Throws when the write fails. Writing comes first, so a failure leaves the file name, the changed
// flag and the recent files as they were; both callers turn the exception into a message.
void TFrmTessalorn::SaveLibraryToFile(const std::string& fileName) {
  FBoxLibrary->SaveToFile(fileName);
  RefreshBoxList();
  FBoxLibFileName = fileName;
  // Has to follow RefreshBoxList, which sets the flag to true and enables "Сохранить".
  FBoxLibrary->SetIsChanged(false);
  SetCaption();
  aSaveLib->setEnabled(false);
  AddRecentFile(FState->RecentFiles, fileName);
  FButtonSaveClicked = true;
}

void TFrmTessalorn::closeEvent(QCloseEvent* event) {
  if (!CloseQuery()) {
    event->ignore();
    return;
  }
  // Saved before ClosePreview, because SaveStateFile records whether the preview is open and takes
  // its settings from the window. A failure is shown but doesn't keep the program from closing.
  try {
    SaveStateFile(StateFileName());
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
  ClosePreview();
  event->accept();
}

void TFrmTessalorn::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt sends a show event each time the window is shown again, for example after a hand-over; the
  // saved preview is opened only on the first one.
  if (!FFirstActivate) return;
  FFirstActivate = false;
  if (FState->NeedShowPreview) {
    aPreview->setChecked(true);
    // After the window has its place on the screen.
    QTimer::singleShot(0, this, [this] {
      // Checked again because the call comes later, from the event loop: by then the user may have
      // cleared the tick or the preview may already be open.
      if (aPreview->isChecked() && !FFormPreviewBox) PreviewClick();
    });
  }
}

// Brings the window in line with the library after its drawers have changed. It always leaves the
// library marked as changed, so callers for whom that isn't true put the flag back afterwards, as
// ShowLibrary and SaveLibraryToFile do.
void TFrmTessalorn::RefreshBoxList() {
  {
    // Without the block the first addItem would make row 0 current and ComboBoxListChange would
    // set the active index to 0. With drawer 2 active, that choice would be lost before it is read
    // below.
    QSignalBlocker block(ComboBoxList);
    ComboBoxList->clear();
    for (int32_t i = 0; i < FBoxLibrary->Count(); ++i)
      ComboBoxList->addItem(Q(FBoxLibrary->Items(i).FName));
    if (FBoxLibrary->Count()) ComboBoxList->setCurrentIndex(FBoxLibrary->GetActiveIndex());
  }
  // Called once by hand in place of the blocked signals, also when the index is the same as
  // before, since the drawer behind it may be another one.
  ComboBoxListChange();
  FBoxLibrary->SetIsChanged(true);
  aSaveLib->setEnabled(true);
  SetCaption();
  UpdateBoxActions();
}

// These three work on the active drawer, so an empty library disables them. RefreshBoxList ends
// here, which is why BeginEditBox, which turns them off, has to be called after it.
void TFrmTessalorn::UpdateBoxActions() {
  const bool any = FBoxLibrary && FBoxLibrary->Count() > 0;
  aDelete->setEnabled(any);
  aEdit->setEnabled(any);
  aMakeCopy->setEnabled(any);
}

void TFrmTessalorn::ComboBoxListChange() {
  const int index = ComboBoxList->currentIndex();
  if (ComboBoxList->count() == 0 || index < 0) {
    // No drawer: no page and an empty preview.
    FFrameBoxesParams->LoadBoxParams(nullptr, true);
    FFrameBoxesParams->SetEnabledBox(false);
    if (FFormPreviewBox) FFormPreviewBox->ClearBox();
    FActiveParams.reset();
  } else {
    FBoxLibrary->SetActiveIndex(index);
    // A working copy: what is edited stays out of the library until ButtonSaveClick assigns it
    // back, and Cancel only needs a new copy.
    FActiveParams = FBoxLibrary->Items(index).MakeCopy();
    FFrameBoxesParams->LoadBoxParams(FActiveParams.get(), true);
    UpdatePreview();
  }
  // The index counts from 0 and is -1 for an empty list: the third of five drawers shows "3 / 5",
  // an empty library "0 / 0".
  LabelBoxIsBox->setText(Q(std::to_string(index + 1) + " / " + std::to_string(ComboBoxList->count())));
}

void TFrmTessalorn::UpdatePreview() {
  // Takes the parameters from the pages and not from the library, so "Применить" shows an edit
  // that hasn't been saved yet. Does nothing without a preview or a loaded drawer.
  if (!FFormPreviewBox || !FFrameBoxesParams->Params()) return;
  FFormPreviewBox->UpdateBox(FFrameBoxesParams->Params());
  WatchPreview();
}

void TFrmTessalorn::WatchPreview() {
  FPreviewWatch->start();
}

void TFrmTessalorn::AddBoxClick(const TBoxesLibrary::TBoxClass& boxClass) {
  // Needed although BeginEditBox disables the menu items: ShortcutAddKorob calls this directly and
  // is not disabled with them.
  if (Editing()) return;
  TBoxLibraryEdits::AddBox(*FBoxLibrary, boxClass);
  // RefreshBoxList has to come before BeginEditBox: it makes the FActiveParams copy of the active
  // drawer, without which no edit starts. The true tells Cancel to take the drawer out of the
  // library again.
  RefreshBoxList();
  BeginEditBox(true);
}

void TFrmTessalorn::AddFileClick() {
  if (Editing()) return;
  std::string fileName;
  if (!TFileDialogTable::ExecuteOpenDialog(OBOX, fileName)) return;
  try {
    TBoxLibraryEdits::AddBoxFromFile(*FBoxLibrary, fileName);
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
    return;
  }
  // A drawer from a file is complete, so unlike a new or copied one it doesn't open for editing.
  RefreshBoxList();
}

void TFrmTessalorn::MakeCopyClick() {
  if (Editing() || !FBoxLibrary->Count()) return;
  TBoxLibraryEdits::CopyBox(*FBoxLibrary);
  RefreshBoxList();
  BeginEditBox(true);
}

void TFrmTessalorn::DeleteClick() {
  if (Editing() || !FBoxLibrary->Count()) return;
  const std::string name = FBoxLibrary->Items(FBoxLibrary->GetActiveIndex()).FName;
  if (TDialogs::MessageDlg(TranslateFmt("Удалить ящик \"%s\" из библиотеки?", {name}), mtConfirmation, {mbYes, mbNo}) !=
      mrYes)
    return;
  TBoxLibraryEdits::DeleteBox(*FBoxLibrary);
  RefreshBoxList();
}

// Switches from choosing to editing. newBox says that the drawer was put into the library just for
// this edit; ButtonCancelClick reads it to decide whether to remove the drawer. Without an active
// drawer nothing happens.
void TFrmTessalorn::BeginEditBox(bool newBox) {
  if (!FActiveParams) return;
  FNewBox = newBox;
  // What was clicked on the read-only page is not the drawer's: the pages
  // start again from the copy.
  FFrameBoxesParams->LoadBoxParams(FActiveParams.get(), false);
  EditBoxName->setText(Q(FActiveParams->FName));
  PanelList->hide();
  PanelEditing->show();
  FFrameBoxesParams->SetEnabledBox(true);
  aEdit->setEnabled(false);
  aDelete->setEnabled(false);
  aMakeCopy->setEnabled(false);
  aAddNewBox->setEnabled(false);
  // The actions are disabled one by one, as their shortcuts (Ctrl+1 and so on) work without the
  // menu being opened.
  for (QAction* a : {aAddSys, aAddStandart, aAddKorob, aAddBoard, aAddFile})
    a->setEnabled(false);
}

// Only switches the panels and actions back. It neither saves nor drops values, so the caller
// assigns or reloads the drawer itself.
void TFrmTessalorn::EndEditBox() {
  PanelList->show();
  PanelEditing->hide();
  FFrameBoxesParams->SetEnabledBox(false);
  aAddNewBox->setEnabled(true);
  for (QAction* a : {aAddSys, aAddStandart, aAddKorob, aAddBoard, aAddFile})
    a->setEnabled(true);
  UpdateBoxActions();
}

// Checks the name and takes the pages' values into the working copy; the library isn't touched.
// False means nothing may be saved, and the user has been told why if there was a reason to list.
bool TFrmTessalorn::ApplyBoxEdit() {
  std::set<std::string> errors; // sorted, without duplicates
  const std::string name = EditBoxName->text().toStdString();
  // Trimming serves only this test: a name made of blanks is refused, while one with blanks around
  // it is kept as typed.
  if (EditBoxName->text().trimmed().isEmpty()) {
    TDialogs::ErrBox(TranslateStr("Введите наименование ящика."));
    return false;
  }
  // The active index goes along so that the drawer can keep the name it already has.
  const bool unique = TBoxLibraryEdits::IsNameUnique(*FBoxLibrary, name, FBoxLibrary->GetActiveIndex());
  bool applied = false;
  if (unique) {
    // The pages apply their own copy over the window's: the name goes into
    // theirs, so that it survives.
    if (FActiveParams) FActiveParams->FName = name;
    if (TBoxParamsCustom* pageCopy = FFrameBoxesParams->Params()) pageCopy->FName = name;
    std::vector<std::string> list;
    applied = FFrameBoxesParams->ApplyBoxParams(list);
    errors.insert(list.begin(), list.end());
    if (applied) UpdatePreview();
  } else {
    errors.insert(TranslateStr("Ящик с таким наименованием уже существует.") + "\r" +
                  TranslateStr("Измените наименование."));
  }
  if (!errors.empty()) {
    std::string text;
    for (const std::string& line : errors) {
      if (!text.empty()) text += "\n";
      text += line;
    }
    TDialogs::ErrBox(text);
  }
  // Follows the name check and the pages' result, not the list of messages: messages that come
  // with a successful apply are shown but don't stop the save.
  return unique && applied;
}

// When the apply is refused it returns with the editing panel still open, which EditCloseQuery
// takes as a failed save.
void TFrmTessalorn::ButtonSaveClick() {
  if (!ApplyBoxEdit()) return;
  const int index = ComboBoxList->currentIndex();
  if (index >= 0 && index < FBoxLibrary->Count() && FActiveParams) {
    // Must come before RefreshBoxList, which replaces FActiveParams with a fresh copy from the
    // library; in the other order the edit would be lost.
    FBoxLibrary->Items(index).Assign(*FActiveParams);
    ComboBoxList->setItemText(index, EditBoxName->text());
  }
  FNewBox = false;
  EndEditBox();
  RefreshBoxList();
}

void TFrmTessalorn::ButtonCancelClick() {
  // A new or copied drawer is already in the library while it is edited, so cancelling has to
  // remove it. For an existing drawer the library was never touched.
  if (FNewBox) {
    FNewBox = false;
    TBoxLibraryEdits::RemoveNewBox(*FBoxLibrary, FBoxLibrary->GetActiveIndex());
    RefreshBoxList();
  }
  EndEditBox();
  // Copies the active drawer from the library again, which drops values that "Применить" had put
  // into the working copy.
  ComboBoxListChange();
}

void TFrmTessalorn::ChangeBoxDirClick() {
  std::string path = OvParams()->Paths().BOXES.Path();
  // The path goes in as the current folder and comes back as the chosen one. It is stored only
  // when the dialog gives true, so cancelling keeps the old setting; the next two methods work the
  // same way.
  if (TDialogs::SelectPath(TranslateStr("Выбор папки с библиотеками ящиков"), path))
    OvParams()->Paths().BOXES.SetPath(path);
}

void TFrmTessalorn::ChangeFastDirClick() {
  std::string path = OvParams()->Paths().FAST.Path();
  if (TDialogs::SelectPath(TranslateStr("Выбор папки с крепежом"), path)) OvParams()->Paths().FAST.SetPath(path);
}

void TFrmTessalorn::ChangeMtBasePathClick() {
  std::string path = OvParams()->Paths().MtBase.Path();
  try {
    if (ShowMaterialBaseForm(path)) OvParams()->Paths().MtBase.SetPath(path);
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}

void TFrmTessalorn::PreviewClick() {
  // Qt has already switched the tick when triggered arrives, so isChecked() is the state the user
  // wants.
  if (aPreview->isChecked())
    OpenPreview();
  else
    ClosePreview();
}

void TFrmTessalorn::OpenPreview() {
  if (FFormPreviewBox) return;
  FFormPreviewBox = std::make_unique<TFormPreviewBox>(FState->PreviewParams(), this);
  ConnectBoxPreviewParams(*FFormPreviewBox);
  FFormPreviewBox->SetOnUpdateView([this] { UpdatePreview(); });
  // Its own close button: the tick follows, and the window goes once its
  // close event is over.
  FFormPreviewBox->OnClosed = [this] {
    aPreview->setChecked(false);
    QTimer::singleShot(0, this, [this] {
      // Looked at again when the delayed call runs: a preview that has been opened or shown again
      // in the meantime is visible and stays.
      if (FFormPreviewBox && !FFormPreviewBox->isVisible()) ClosePreview();
    });
  };
  FFormPreviewBox->show();
  PlacePreview();
  // The window manager tells the frame of a new window only once it is up.
  QTimer::singleShot(150, this, [this] { PlacePreview(); });
  aPreview->setChecked(true);
  // The new window is empty until it gets the drawer that is on the pages now, including values
  // applied but not yet saved.
  UpdatePreview();
}

void TFrmTessalorn::PlacePreview() {
  if (!FFormPreviewBox) return;
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return;
  // With a single screen the rule gets an empty rectangle, as there is no second one to place the
  // preview on.
  const TWindowRect second = screens.size() >= 2 ? RectOf(screens[1]->geometry()) : TWindowRect{};
  const TWindowRect r = PreviewPlacement(static_cast<int32_t>(screens.size()), RectOf(primary->availableGeometry()),
                                         RectOf(frameGeometry()), second);
  // The rule places the frame; the window's geometry is its inside.
  const QRect inner = FFormPreviewBox->geometry(), outer = FFormPreviewBox->frameGeometry();
  // The frame's thickness on each side. With 8 left, right and below and 31 above, a frame placed
  // at 0, 0 with 800 x 600 gives an inside at 8, 31 with 784 x 561. The max below keeps the size
  // at 1 or more when the frame takes up all the room.
  const int ml = inner.left() - outer.left(), mt = inner.top() - outer.top();
  const int mr = outer.right() - inner.right(), mb = outer.bottom() - inner.bottom();
  FFormPreviewBox->setGeometry(r.Left + ml, r.Top + mt, std::max(1, r.Width - ml - mr),
                               std::max(1, r.Height - mt - mb));
}

// Does nothing when no preview is open, so closing the window, clearing the tick and the delayed
// call from OnClosed can each come here.
void TFrmTessalorn::ClosePreview() {
  if (!FFormPreviewBox) return;
  FPreviewWatch->stop();
  // Must run before the reset: the window writes its settings into FState, and the next
  // OpenPreview starts from them.
  FFormPreviewBox->SaveToRoot(FState->PreviewParams());
  FFormPreviewBox.reset();
  aPreview->setChecked(false);
}

void TFrmTessalorn::FillSkinsMenu() {
  MenuSkins->clear();
  QStringList names{TessalornDefaultSkin};
  names += QStyleFactory::keys();
  // The group is exclusive, so a click moves the tick from one style to the other.
  auto* group = new QActionGroup(MenuSkins);
  for (const QString& name : names) {
    QAction* item = MenuSkins->addAction(name);
    item->setCheckable(true);
    item->setChecked(name.toStdString() == FState->CurrentSkinName);
    group->addAction(item);
    const std::string n = name.toStdString();
    connect(item, &QAction::triggered, this, [this, n] { SkinItemClick(n); });
  }
}

void TFrmTessalorn::SkinItemClick(const std::string& name) {
  ApplySkin(name);
}

void TFrmTessalorn::FillLanguagesMenu() {
  MenuLanguages->clear();
  std::vector<std::string> codes;
  TLocalization::GetLanguageList(codes);
  for (const std::string& code : codes) {
    QAction* item = MenuLanguages->addAction(Q(TLocalization::GetLanguageName(code)));
    item->setData(Q(code));
    connect(item, &QAction::triggered, this, [this, code] { LanguageItemClick(code); });
  }
  // With no translations the menu shows where they are looked for. The line has no handler, so a
  // click on it does nothing.
  if (codes.empty())
    MenuLanguages->addAction(Q(TranslateFmt("Нет переводов в папке %slocale", {ProgramFolder()}) + "\\"));
}

void TFrmTessalorn::LanguageItemClick(const std::string& code) {
  // Only stored here. The constructor hands it to TLocalization, and captions already made keep
  // their text, hence the request to restart.
  OvParams()->Main().ActiveLanguage = code;
  TDialogs::MessageDlg("Please restart program to apply new language", mtInformation, {mbOK});
}

} // namespace orv
