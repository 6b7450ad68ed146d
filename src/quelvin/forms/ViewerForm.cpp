/*
 * Builds the viewer's main window around one 3D control and turns toolbar, menu and key commands
 * into calls on that control, its designer and its model. The constructor makes the settings, the
 * parameter panel, the control and the actions in an order where later steps use earlier ones; the
 * destructor removes whatever works on the designer before the control itself. Commands mostly go
 * through Run, which shows an exception as a message and then lets UpdateActions set the check
 * marks from the control's real state. Opening picks a reader by the kind of file, saving picks a
 * writer by the chosen filter.
 */
#include "quelvin/forms/ViewerForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstring>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.Paths.h"
#include "base/OrvParams.h"
#include "base/forms/OpenMainDlg.h"
#include "base/forms/SettingsNotice.h"
#include "doc2d/OrvelToFurn.h"
#include "doc2d/RWFiles.h"
#include "draw2d/gprdat.h"
#include "furniture/FurnArticles.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "quelvin/Transform3D.h"
#include "quelvin/forms/CollisionTreeWindow.h"
#include "quelvin/forms/DynPanelTBX.h"
#include "quelvin/forms/FormModelUnits.h"
#include "quelvin/forms/MtForm.h"
#include "quelvin/forms/ViewerIcons.h"
#include "view3d/FileFormat3DImport.h"
#include "view3d/GLControl.Pictures.h"
#include "view3d/ImportedMesh.h"
#include "view3d/OpenGLRender.h"
#include "view3d/forms/FormPrint.h"
#include "view3d/qt/QtActionSupport.h"

namespace orv::quelvin {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QString Tr(const char* s) {
  return Q(TranslateStr(s));
}

// Copies row by row because QImage pads its lines to a multiple of four bytes: at width 5 a row
// has 15 bytes of pixels in a line of 16, so one copy of the whole block would shear the picture.
// The source must hold three bytes per pixel.
QImage ToQImage(const TPictureBitmap& bitmap) {
  QImage image(bitmap.Width, bitmap.Height, QImage::Format_RGB888);
  for (int32_t y = 0; y < bitmap.Height; ++y)
    std::memcpy(image.scanLine(y), bitmap.ScanLine(y), size_t(bitmap.Width) * 3);
  return image;
}

} // namespace

// Splits "caption|patterns|caption|patterns" into one Qt filter per pair and keeps their order,
// which SaveExecute relies on when it turns a list position into a filter index. "Модели
// (*.b3d)|*.b3d;*.xml" becomes "Модели (*.b3d *.xml)". A last part without a partner is dropped.
QStringList QtNameFilters(const std::string& filter) {
  QStringList parts = Q(filter).split('|');
  QStringList result;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // A caption that names its patterns already ("Модели (*.b3d)") gets the
    // real list in their place, so that no pattern shows twice.
    QString caption = parts[i].trimmed();
    if (caption.endsWith(')')) {
      const qsizetype open = caption.lastIndexOf('(');
      // The '*' test keeps ordinary brackets in a caption, and open > 0 keeps a caption that is
      // nothing but brackets from becoming empty.
      if (open > 0 && caption.mid(open).contains('*')) caption = caption.left(open).trimmed();
    }
    result << caption + " (" + patterns + ")";
  }
  return result;
}

// The completers are looked up each time the dialog finishes, so one made after this call is found
// too. The dialog is also the context object, so the connection ends with it.
void HideCompletionsOnClose(QFileDialog* dialog) {
  // The completion list of the file name is a window of its own: a dialog
  // closed while it shows would leave it over the view.
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
    for (QCompleter* completer : dialog->findChildren<QCompleter*>())
      if (completer->popup()) completer->popup()->hide();
  });
}

// ---- Position edits and parameter panel ----

// ---- The viewer's 3D control ----

TViewerControl3D::TViewerControl3D(QWidget* parent) : TControl3D(parent) {
  // The cast holds because CreateActionOptions below makes a TViewerActionOptions; release hands
  // the object over to FViewerOptions. Called from a constructor, it is this class's version that
  // runs, even for an object of a derived class.
  FViewerOptions.reset(static_cast<TViewerActionOptions*>(CreateActionOptions().release()));
  FViewerOptions->SetMiddleButtonChangeView(true);
  FViewerOptions->SetGridEnabled(false);
  FViewerOptions->OnPopupMenu = [this](int32_t x, int32_t y) { return ShowContextMenu(x, y); };
}

TViewerControl3D::~TViewerControl3D() {
  // The running action uses the viewer's options: it goes first.
  SetActionClass(nullptr);
  // The panel can outlive the control, as it does in ~TFrmViewer. Its menu items hold handlers
  // that capture this control, so they must be taken out here.
  ReleaseButtons();
}

std::unique_ptr<TActionOptions> TViewerControl3D::CreateActionOptions() {
  return std::make_unique<TViewerActionOptions>(DS(), Storage());
}

// Brings the enabled states up to date just before the menu shows. The result is true even when no
// panel is attached and nothing pops up.
bool TViewerControl3D::ShowContextMenu(int32_t x, int32_t y) {
  const QPoint screen = mapToGlobal(QPoint(x, y));
  UpdateMenuItems();
  if (FViewerParams) FViewerParams->PopupMenu(screen.x(), screen.y());
  return true;
}

// Clears both pointers whether or not there is a panel, so a second call finds nothing to remove.
void TViewerControl3D::ReleaseButtons() {
  if (FViewerParams) {
    if (FMenuCancel) FViewerParams->RemoveItem(FMenuCancel);
    if (FMenuClearSelection) FViewerParams->RemoveItem(FMenuClearSelection);
  }
  FMenuCancel = nullptr;
  FMenuClearSelection = nullptr;
}

// The old items have to go first, while FViewerParams still points to the panel that holds them.
// If ToolParameters gives null for the new value, the control stays without menu items and the
// item pointers stay null, which UpdateMenuItems and ReleaseButtons allow for.
void TViewerControl3D::SetParams(IDynParameters* value) {
  ReleaseButtons();
  TControl3D::SetParams(value);
  FViewerParams = ToolParameters(value);
  if (!FViewerParams) return;
  FMenuCancel = FViewerParams->AddMenuItemTop(TranslateStr("Отменить"));
  FMenuCancel->SetOnChange([this](IDynControl*) { SetDefaultAction(); });
  FMenuClearSelection = FViewerParams->AddMenuItemTop(TranslateStr("Снять выделение"));
  FMenuClearSelection->SetOnChange([this](IDynControl*) {
    Model()->UnSelectAll(nullptr);
    DS()->Repaint();
  });
}

// Exactly one of the two items is enabled: clearing the selection while the default action runs,
// cancelling otherwise, also when there is no current action. The action's class is compared by
// address, so a class derived from TDefaultAction counts as another action.
void TViewerControl3D::UpdateMenuItems() {
  const bool isDefault = CurAction() && &CurAction()->ActionClass() == &TDefaultAction::Class();
  if (FMenuCancel) FMenuCancel->SetEnabled(!isDefault);
  if (FMenuClearSelection) FMenuClearSelection->SetEnabled(isDefault);
}

void TViewerControl3D::SetViewerProjection(TProjection3d value) {
  FViewerOptions->SetProjection3d(value);
}

// The setter writes to the options, but the running action's own projection is preferred here. The
// check marks therefore show what the action really uses; the options answer when no action runs.
TProjection3d TViewerControl3D::ViewerProjection() const {
  if (CurAction()) return CurAction()->Projection3d();
  return FViewerOptions->GetProjection3d();
}

// Accepting ShortcutOverride makes Qt deliver the key as a normal key press instead of firing a
// shortcut bound to it. The arrows thus reach the control whatever modifiers are held, since the
// test looks at the key alone.
bool TViewerControl3D::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
      e->accept();
      return true;
    }
  }
  return TControl3D::event(e);
}

// ---- The main window ----

TFrmViewer::TFrmViewer(const std::string& firstParam, QWidget* parent) : QMainWindow(parent) {
  setObjectName("FrmViewer");
  setWindowTitle(Tr(ViewerTitle));
  resize(1000, 700);
  // 1. The process-wide settings object, saved when it goes.
  FSettings = std::make_unique<TOvParamsHolder>();
  // 2. and 3. The position edits and the parameter panel.
  CreateParamToolBar();
  // Needs the three edits that CreateParamToolBar has just made. FParamIntf gets a bare pointer to
  // this object, so FDynPos must live longer than the panel.
  FDynPos = std::make_unique<TDynTBXPos>(edX, edY, edZ);
  FParamIntf = std::make_unique<TDynTBXParameters>(ParamToolBar, FDynPos.get());
  // The keys the panel's hints announce: Alt with a digit starts editing
  // a field, Shift with a digit clicks a button.
  for (int n = 1; n <= 9; ++n) {
    // The panel counts from 0 and the keys from 1: Alt+3 activates field 2, Shift+3 clicks button
    // 2.
    auto* field = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n)), this);
    connect(field, &QShortcut::activated, this, [this, n] { FParamIntf->ActivateEditControl(n - 1, 0); });
    auto* button = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key(Qt::Key_0 + n)), this);
    connect(button, &QShortcut::activated, this, [this, n] { FParamIntf->ClickButton(n - 1); });
  }
  // 4. The open dialog.
  FOpenDialog3D = new TOpenMainDlg(this);
  FOpenDialog3D->setNameFilters(QtNameFilters(ViewerOpenFilter()));
  FOpenDialog3D->setFileMode(QFileDialog::ExistingFile);
  HideCompletionsOnClose(FOpenDialog3D);
  // 5. The 3D control.
  FControl = new TViewerControl3D(this);
  FControl->setObjectName("Control3D");
  FControl->Background()->SetMode(bmInterpolateColor);
  FControl->Background()->SetTopColor(0x00FF5555);
  FControl->DS()->SetDrawMode(dmShadeAndLines);
  FControl->DS()->SetLineSmooth(true);
  // 6. The material library.
  FMaterials.Load(*FControl->DS()->MtList(), SettingsFolder() + "Materials.xml");
  // 7. The default action with the panel and its menu buttons.
  FControl->SetDefaultActionClass(&TDefaultAction::Class());
  FControl->SetParams(FParamIntf.get());
  FControl->SetDefaultAction();
  FControl->ViewerOptions()->SetCapturePoints(true);
  FControl->DS()->SetCoordinateSystemVisible(true);
  // The developers' collision tree view, on request only.
  FTreeViewer = InstallCollisionTreeViewer(FControl->DS(), this);
  // 8. The control fills the window and has the focus.
  setCentralWidget(FControl);
  FControl->setFocus();
  // Must follow CreateParamToolBar, whose toolbar the main one is placed before, and come ahead of
  // the first UpdateActions, which uses the action pointers unchecked.
  CreateActions();
  // 9. The settings (the draw mode stays).
  UpdateSettings();
  if (TOvParams* settings = OvParams())
    FNotice = new TSettingsNotice(
        settings->SettingsNotificationMessage(),
        [this] {
          // Asks for the settings anew at each notice instead of capturing the pointer, so a
          // notice without a settings object does nothing.
          if (TOvParams* s = OvParams()) {
            s->Reload();
            UpdateSettings();
          }
        },
        this);
  // 10. The command line's model document. A file that cannot be read is
  // named with the reader's reason once the window shows, so that an empty
  // view is never mistaken for an empty model.
  if (!firstParam.empty()) {
    std::string reason;
    // The zero timer fires once events are processed, after this constructor has returned. That is
    // why the name and the reason are captured by value.
    if (!FControl->OpenFile(firstParam, &reason))
      QTimer::singleShot(0, this, [firstParam, reason] { ReportReadError(firstParam, reason); });
  }
  UpdateActions();
  // The check marks follow what the mouse and the keys change as well.
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, [this] { UpdateActions(); });
  idle->start(200);
}

// The order matters. The materials are saved while the designer that lists them still exists; the
// material editor and the tree windows go before the control whose designer they use; the control
// goes before the panel, because its destructor still removes menu items there. The settings go
// last. Deleting a child widget by hand also takes it off its Qt parent, so the base class does
// not delete it again.
TFrmViewer::~TFrmViewer() {
  // A failed save is reported only in the state lsFailed; in any other state a false result passes
  // without a message.
  if (!FMaterials.Save(*FControl->DS()->MtList()) && FMaterials.State() == TViewerMaterials::lsFailed)
    TDialogs::MsgBox(FMaterials.NotSavedMessage());
  delete FMtForm; // it works on the control's designer
  FMtForm = nullptr;
  // So do the tree views.
  qDeleteAll(findChildren<QWidget*>(TCollisionTreeWindow::WindowName, Qt::FindDirectChildrenOnly));
  if (FTreeViewer) SetCollisionTreeViewer(nullptr);
  delete FNotice;
  FNotice = nullptr;
  delete FControl;
  FControl = nullptr;
  FParamIntf.reset();
  FDynPos.reset();
  FSettings.reset();
}

void TFrmViewer::CreateParamToolBar() {
  ParamToolBar = new QToolBar(Tr("Панель параметров"), this);
  ParamToolBar->setObjectName("ParamToolBar");
  // Pointers to the members, so that one loop can both build the edits and store them.
  QLineEdit** edits[] = {&edX, &edY, &edZ};
  const char* names[] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(names[i], ParamToolBar);
    ParamToolBar->addWidget(label);
    auto* edit = new QLineEdit(ParamToolBar);
    edit->setObjectName(QString("ed") + names[i]);
    // arg replaces every %1, so the hint for X reads "X (Alt+X)".
    edit->setToolTip(QString("%1 (Alt+%1)").arg(names[i]));
    edit->setMinimumWidth(80);
    edit->setMaximumWidth(110);
    // The caption has no '&', so the buddy link alone gives no key. The shortcut below supplies
    // Alt+X and selects the text as well, so that typing replaces the old value.
    label->setBuddy(edit);
    auto* shortcut = new QShortcut(QKeySequence(QString("Alt+%1").arg(names[i])), this);
    connect(shortcut, &QShortcut::activated, edit, [edit] {
      edit->setFocus();
      edit->selectAll();
    });
    ParamToolBar->addWidget(edit);
    *edits[i] = edit;
  }
  addToolBar(Qt::TopToolBarArea, ParamToolBar);
}

// The name serves both as the icon's key and as the object name. With a null handler nothing is
// connected and the caller connects the action itself; a given handler runs inside Run.
QAction* TFrmViewer::AddAction(const char* name, const char* caption, void (TFrmViewer::*handler)()) {
  auto* action = new QAction(ViewerIcon(name), Tr(caption), this);
  action->setObjectName(name);
  if (handler)
    connect(action, &QAction::triggered, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
  return action;
}

// UpdateActions runs after a failure too. It is also needed after success: a click on a checkable
// action flips its mark first, so choosing the view that is already active would otherwise leave
// it unchecked.
void TFrmViewer::Run(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
  UpdateActions();
}

void TFrmViewer::CreateActions() {
  MainToolBar = new QToolBar("MainToolBar", this);
  MainToolBar->setObjectName("MainToolBar");
  MainToolBar->setIconSize(QSize(24, 24));
  // The main toolbar goes ahead of the parameter toolbar, and the break then moves the parameter
  // toolbar to a row of its own.
  insertToolBar(ParamToolBar, MainToolBar);
  insertToolBarBreak(ParamToolBar);

  aOpen = AddAction("aOpen", "Открыть", &TFrmViewer::OpenExecute);
  aOpen->setShortcut(QKeySequence::Open);
  aSave = AddAction("aSave", "Сохранить", &TFrmViewer::SaveExecute);
  aSave->setShortcut(QKeySequence::Save);
  aPrint = AddAction("aPrint", "Печать", &TFrmViewer::PrintExecute);
  aViewAll = AddAction("aViewAll", "Показать всё", nullptr);
  connect(aViewAll, &QAction::triggered, this, [this] { FControl->ViewAll(); });
  MainToolBar->addActions({aOpen, aSave, aPrint});
  MainToolBar->addSeparator();
  MainToolBar->addAction(aViewAll);

  // Each row names the member that receives the action, so the loop below fills the members as it
  // goes. UpdateActions needs every one of them set.
  struct TView {
    QAction** Action;
    const char* Name;
    const char* Caption;
    TProjection3d Projection;
  } views[] = {
      {&aViewLeft, "aViewLeft", "Вид слева", p3dLeft},
      {&aViewFront, "aViewFront", "Вид спереди", p3dFront},
      {&aViewTop, "aViewTop", "Вид сверху", p3dTop},
      {&aViewIsometric, "aViewIsometric", "Изометрия", p3dIsometric},
      {&aViewPerspective, "aViewPerspective", "Перспектива", p3dPerspective},
      {&aViewRight, "aViewRight", "Вид справа", p3dRight},
  };
  for (const TView& v : views) {
    *v.Action = AddAction(v.Name, v.Caption, nullptr);
    (*v.Action)->setCheckable(true);
    // Copied because the table is local and long gone when the action is triggered.
    const TProjection3d p = v.Projection;
    connect(*v.Action, &QAction::triggered, this, [this, p] { Run([this, p] { FControl->SetViewerProjection(p); }); });
    // The right view has an action but no toolbar item.
    if (p != p3dRight) MainToolBar->addAction(*v.Action);
  }
  addAction(aViewRight);
  MainToolBar->addSeparator();

  struct TMode {
    QAction** Action;
    const char* Name;
    const char* Caption;
    TModelDrawMode Mode;
  } modes[] = {
      {&aRenderLines, "aRenderLines", "В линиях", dmLines},
      {&aRenderHiddenLinesGray, "aRenderHiddenLinesGray", "В линиях с невидимыми", dmVisibleAndHideLine},
      {&aRenderVisibleLines, "aRenderVisibleLines", "Видимые линии", dmVisibleLine},
      {&aRenderTexture, "aRenderTexture", "Текстуры", dmShade},
      {&aRenderTextureLines, "aRenderTextureLines", "Текстуры с обводкой", dmShadeAndLines},
  };
  for (const TMode& m : modes) {
    *m.Action = AddAction(m.Name, m.Caption, nullptr);
    (*m.Action)->setCheckable(true);
    // The mode travels as an int; SetDrawMode casts it back.
    const int mode = m.Mode;
    connect(*m.Action, &QAction::triggered, this, [this, mode] { Run([this, mode] { SetDrawMode(mode); }); });
    MainToolBar->addAction(*m.Action);
  }
  MainToolBar->addSeparator();

  // The viewport layouts.
  ViewportMenu = new QMenu("VP", this);
  ViewportMenu->setObjectName("VP");
  const std::pair<const char*, TViewportConfigMode> layouts[] = {
      {"Single", vcmSingle}, {"VSplit", vcmVSplit},        {"HSplit", vcmHSplit},
      {"Four", vcmFour},     {"Top+Preview", vcmOverview}, {"1+3", vcmOneAndThree},
  };
  for (const auto& [caption, mode] : layouts) {
    QAction* item = ViewportMenu->addAction(caption);
    // A plain copy, since a lambda cannot capture a structured binding before C++20 and the array
    // does not outlive this method.
    const TViewportConfigMode m = mode;
    connect(item, &QAction::triggered, this,
            [this, m] { Run([this, m] { FControl->ConfigureViewports(FControl->DS(), m); }); });
  }
  ViewportMenu->menuAction()->setIcon(ViewerIcon("VP"));
  MainToolBar->addAction(ViewportMenu->menuAction());
  // A menu's own action does nothing when clicked. InstantPopup makes the toolbar button open the
  // menu at once.
  if (auto* b = qobject_cast<QToolButton*>(MainToolBar->widgetForAction(ViewportMenu->menuAction())))
    b->setPopupMode(QToolButton::InstantPopup);

  aRender = AddAction("aRender", "Тонирование", &TFrmViewer::RenderExecute);
  MainToolBar->addAction(aRender);

  // The light sources.
  LightMenu = new QMenu(Tr("Источники света"), this);
  LightMenu->setObjectName("LightMenu");
  miEnableLighting = new QAction(Tr("Включить освещение"), LightMenu);
  miEnableLighting->setCheckable(true);
  miCreateLight = new QAction(Tr("Создать источник света"), LightMenu);
  connect(miCreateLight, &QAction::triggered, this, [this] { Run([this] { CreateLight(); }); });
  LightMenu->addSeparator();
  LightMenu->addAction(miEnableLighting);
  LightMenu->addAction(miCreateLight);
  // The light entries are made anew at each opening, so lights added since the last one appear
  // without further notice.
  connect(LightMenu, &QMenu::aboutToShow, this, [this] { RebuildLightMenu(); });
  LightMenu->menuAction()->setIcon(ViewerIcon("LightMenu"));
  MainToolBar->addAction(LightMenu->menuAction());
  if (auto* b = qobject_cast<QToolButton*>(MainToolBar->widgetForAction(LightMenu->menuAction())))
    b->setPopupMode(QToolButton::InstantPopup);

  // How edges without a material of their own are drawn.
  EdgesMenu = new QMenu(Tr("Отображение кромок"), this);
  EdgesMenu->setObjectName("EdgesMenu");
  const std::pair<const char*, TColor> palette[] = {
      {"Чёрный", 0x000000},  {"Серый", 0x808080}, {"Белый", 0xFFFFFF},  {"Красный", 0x0000FF},
      {"Зелёный", 0x008000}, {"Синий", 0xFF0000}, {"Жёлтый", 0x00FFFF}, {"Коричневый", 0x2A2AA5},
  };
  for (const auto& [caption, colour] : palette) {
    QPixmap swatch(16, 16);
    // A TColor here has red in its lowest byte: 0x2A2AA5 splits into red 0xA5, green 0x2A and blue
    // 0x2A, a brown. QColor wants the parts separately, while SetEdgesColor passes the value on
    // whole.
    swatch.fill(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    QAction* item = EdgesMenu->addAction(QIcon(swatch), Tr(caption));
    const TColor c = colour;
    connect(item, &QAction::triggered, this, [this, c] { Run([this, c] { SetEdgesColor(c); }); });
  }
  EdgesMenu->addSeparator();
  miMaterialEdges = EdgesMenu->addAction(Tr("Цветом материала"));
  connect(miMaterialEdges, &QAction::triggered, this, [this] {
    // The counterpart of SetEdgesColor, which turns this flag off. The colour chosen there stays
    // in the null material.
    FControl->Render()->SetDrawNullMaterialAsDefault(true);
    FControl->DS()->Repaint();
  });
  EdgesMenu->menuAction()->setIcon(ViewerIcon("EdgesMenu"));
  MainToolBar->addAction(EdgesMenu->menuAction());
  if (auto* b = qobject_cast<QToolButton*>(MainToolBar->widgetForAction(EdgesMenu->menuAction())))
    b->setPopupMode(QToolButton::InstantPopup);

  aRotate = AddAction("aRotate", "Повернуть", &TFrmViewer::RotateExecute);
  MainToolBar->addAction(aRotate);
  aMove = AddAction("aMove", "Переместить", &TFrmViewer::MoveExecute);
  MainToolBar->addAction(aMove);

  aMtEditor = AddAction("aMtEditor", "Редактор материалов", &TFrmViewer::MtEditorExecute);
  MainToolBar->addAction(aMtEditor);
}

void TFrmViewer::MoveExecute() {
  FControl->SetActionClass(&TPreciseMoveAction::Class());
}

void TFrmViewer::RotateExecute() {
  FControl->SetActionClass(&TPreciseRotateAction::Class());
}

// Show events come again whenever the window is hidden and shown, and FShown keeps those from
// resetting the user's view. The first one frames the command line's model, which the constructor
// opens without a ViewAll of its own.
void TFrmViewer::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FShown) return;
  FShown = true;
  FControl->setFocus();
  FControl->ViewAll();
}

// The running action sees the key first. It sets key to 0 to say that it has used it, and the
// event then ends here; any other value passes on to the main window. Without an action the window
// handles the key alone.
void TFrmViewer::keyPressEvent(QKeyEvent* event) {
  TBaseAction* action = FControl->CurAction();
  if (!action) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  uint16_t key = QtKeyToVirtualKey(event->key());
  action->OnKeyDown(this, key, QtShiftState(event->modifiers(), QApplication::mouseButtons()));
  if (key == 0)
    event->accept();
  else
    QMainWindow::keyPressEvent(event);
}

// ---- Check marks ----

void TFrmViewer::UpdateActions() {
  // Runs after every command and five times a second from the idle timer, so it should stay cheap.
  // setChecked emits toggled but not triggered, and the commands hang on triggered, so setting a
  // mark never starts a command.
  const TProjection3d p = FControl->ViewerProjection();
  const std::pair<QAction*, TProjection3d> views[] = {
      {aViewFront, p3dFront}, {aViewLeft, p3dLeft},           {aViewRight, p3dRight},
      {aViewTop, p3dTop},     {aViewIsometric, p3dIsometric}, {aViewPerspective, p3dPerspective},
  };
  for (const auto& [action, projection] : views)
    action->setChecked(p == projection);
  const TModelDrawMode mode = FControl->DS()->DrawMode();
  const std::pair<QAction*, TModelDrawMode> modes[] = {
      {aRenderTexture, dmShade},
      {aRenderLines, dmLines},
      {aRenderVisibleLines, dmVisibleLine},
      {aRenderHiddenLinesGray, dmVisibleAndHideLine},
      {aRenderTextureLines, dmShadeAndLines},
  };
  for (const auto& [action, m] : modes)
    action->setChecked(mode == m);
  // Moving and rotating work on the selection, so both are offered only while something is
  // selected.
  const bool selected = FControl->Model()->SelectionCount() > 0;
  aMove->setEnabled(selected);
  aRotate->setEnabled(selected);
}

void TFrmViewer::SetDrawMode(int mode) {
  FControl->DS()->SetDrawMode(TModelDrawMode(mode));
  FControl->DS()->Repaint();
}

// The flag must be off for the null material's colour to be used for edges without a material;
// "Цветом материала" turns it on again.
void TFrmViewer::SetEdgesColor(TColor color) {
  TRenderer* render = FControl->Render();
  render->SetDrawNullMaterialAsDefault(false);
  render->NullMaterial()->SetDiffuseColor(color);
  FControl->DS()->Repaint();
}

// ---- Settings ----

void TFrmViewer::UpdateSettings() {
  TOvParams* settings = OvParams();
  // Without a settings object the control keeps its present state.
  if (!settings) return;
  ApplyViewerSettings(*settings, FControl->DS(), FControl->Render(), FControl->Background(), FControl->ViewerOptions(),
                      FControl->CurAction());
  FControl->SetFSAALevel(TFSAALevel(settings->GLPar().SmoothModel));
  // Writes back the level the control reports after the request, so that the settings hold the one
  // in effect even where it differs from the one asked for.
  settings->GLPar().SmoothModel = int32_t(FControl->FSAALevel());
  FControl->update();
}

void TFrmViewer::SaveWindowSize(TXmlNode node) const {
  TFormPlacement p;
  p.WindowState = isMaximized()   ? TWindowState::wsMaximized
                  : isMinimized() ? TWindowState::wsMinimized
                                  : TWindowState::wsNormal;
  // normalGeometry is the place a maximized or minimized window returns to, so the full-screen
  // size is not stored as the normal one. It can be invalid, and the current geometry then stands
  // in.
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  p.Left = r.left();
  p.Top = r.top();
  p.Width = r.width();
  p.Height = r.height();
  SaveFormPosition(p, node);
}

void TFrmViewer::LoadWindowSize(TXmlNode node) {
  // Starts from the present placement, so every field has a usable value before the node is read.
  TFormPlacement p;
  p.Left = geometry().left();
  p.Top = geometry().top();
  p.Width = width();
  p.Height = height();
  p.WindowState = isMaximized() ? TWindowState::wsMaximized : TWindowState::wsNormal;
  LoadFormPosition(p, node);
  // The rectangle is applied in the normal state alone; the other two states just set the window
  // state.
  if (p.WindowState == TWindowState::wsNormal) {
    setGeometry(p.Left, p.Top, p.Width, p.Height);
  } else if (p.WindowState == TWindowState::wsMaximized) {
    setWindowState(Qt::WindowMaximized);
  } else {
    setWindowState(Qt::WindowMinimized);
  }
}

// ---- Open ----

void TFrmViewer::OpenExecute() {
  if (FOpenDialog3D->exec() != QDialog::Accepted || FOpenDialog3D->selectedFiles().isEmpty()) return;
  OpenChosenFile(FOpenDialog3D->selectedFiles().first().toStdString());
}

void TFrmViewer::OpenChosenFile(const std::string& fileName) {
  // Every kind is read in full before the shown model is cleared: a file
  // that cannot be read leaves the model (and the view) as they were.
  bool opened = true;
  switch (ViewerOpenKind(fileName)) {
  case TViewerOpenKind::Drawing: opened = OpenDrawing(fileName); break;
  case TViewerOpenKind::Exchange:
    try {
      // The clearing is handed over as a callback, so that the reader decides the moment, after
      // the document has been read.
      OpenExchangeDocument(FControl->Model(), fileName, [this] { FControl->ClearModel(); });
    } catch (const std::exception& e) {
      // Another kind of file, or one cut short; the reader's words go to
      // the debug log.
      WriteDebugLog("Reading " + fileName + " failed: " + e.what());
      // An ERangeError is reported as an unsupported format, every other exception as a damaged
      // file.
      ReportReadError(fileName, TranslateStr(ImportFailureReason(dynamic_cast<const ERangeError*>(&e)
                                                                     ? T3DImportFailure::UnsupportedFormat
                                                                     : T3DImportFailure::Damaged)));
      opened = false;
    }
    break;
  case TViewerOpenKind::Mesh: opened = OpenMesh(fileName); break;
  case TViewerOpenKind::ModelDocument: {
    std::string reason;
    // Of all the kinds, only a model document that opened becomes FLastFileName; a drawing, an
    // exchange file or a mesh leaves the earlier name in place.
    opened = FControl->OpenFile(fileName, &reason);
    if (opened)
      FLastFileName = fileName;
    else
      ReportReadError(fileName, reason);
    break;
  }
  }
  // Skipped after a failure, so the view stays with the model it shows. For a mesh this is the
  // second framing: OpenMesh frames it before the units are asked, and the scale may have changed
  // its size since.
  if (opened) FControl->ViewAll();
  UpdateActions();
}

void TFrmViewer::ReportReadError(const std::string& fileName, const std::string& reason) {
  TDialogs::ErrBox(TranslateFmt("Ошибка чтения файла %s: %s", {fileName, reason}));
}

bool TFrmViewer::OpenDrawing(const std::string& fileName) {
  TLDWImporter importer;
  // The new document is the current 2D document while it is read and
  // converted.
  if (!Gpr().WydBufer || !Gpr().SpisMarkerov) InitTypebuf();
  std::unique_ptr<TOblOkn> doc = NewOknObl();
  bool read = false;
  try {
    // A false result and an Exception end alike, with one message and the old model untouched.
    // Exceptions of other types leave the method; when it was started from the toolbar, Run shows
    // them.
    read = TRWFiles::ReadLDWFromFile(fileName, doc.get());
  } catch (const Exception&) {
    read = false;
  }
  if (!read) {
    TDialogs::ErrBox(TranslateStr("Ошибка чтения файла"));
    return false;
  }
  // From here on the old model is gone, so everything that can refuse the file has to happen
  // above.
  FControl->ClearModel();
  importer.Convert(*doc, FControl->Model());
  // The importer has its estimate data to give after Convert, so this line must stay below it. The
  // names from the document then go to the control's article.
  FControl->SetEstimateData(importer.EstimateData());
  TFurnArticle* article = FControl->Article();
  article->SetName(doc->SaveNameIzdelie);
  article->SetOrderName(doc->SaveNameZakaz);
  article->SetOrderCode(doc->SaveKodIsdelie);
  FControl->Model()->Build();
  return true;
}

bool TFrmViewer::OpenMesh(const std::string& fileName) {
  // The mesh is read on its own; the model is replaced only by a mesh read.
  std::unique_ptr<TImportedMesh> read = TImportedMesh::Create(FControl->DS());
  try {
    // Until the model takes it, the mesh belongs to the unique_ptr, which frees it on either error
    // return.
    read->LoadFromFile(fileName);
  } catch (const E3DFileReadError& e) {
    // This error's text goes to the user as it stands. Any other exception is written to the debug
    // log and the user gets the general "damaged" reason. The specific handler has to come first
    // to be reached.
    TDialogs::ErrBox(e.what());
    return false;
  } catch (const std::exception& e) {
    WriteDebugLog("Import of " + fileName + " failed: " + e.what());
    ReportReadError(fileName, TranslateStr(ImportFailureReason(T3DImportFailure::Damaged)));
    return false;
  }
  FControl->ClearModel();
  // The model becomes the owner, and release then gives up the unique_ptr's claim; without it the
  // mesh would be deleted on return while the model still holds it.
  read->SetOwner(FControl->Model());
  TImportedMesh* mesh = read.release();
  FControl->Model()->Build();
  // Shows the mesh before the units are asked, so the user can see what the question is about.
  FControl->ViewAll();
  double scale = 1;
  // A false result leaves the mesh at the size it has in the file, and the import still counts as
  // done. With a scale of 10, an edge of 25 becomes 250; SizeChanged follows because Transform has
  // altered the geometry.
  if (TFrmModelUnits::GetModelScale(mesh->GSize(), scale, this)) {
    mesh->Transform(CreateScaleMatrix(scale, scale, scale), false);
    mesh->SizeChanged();
  }
  FControl->Model()->Build();
  return true;
}

// ---- Save ----

void TFrmViewer::SaveExecute() {
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QStringList filters = QtNameFilters(ViewerSaveFilter());
  dialog.setNameFilters(filters);
  HideCompletionsOnClose(&dialog);
  const TViewerSaveStart start = SaveStart();
  if (!start.Folder.empty()) dialog.setDirectory(Q(start.Folder));
  if (!start.FileName.empty()) dialog.selectFile(Q(start.FileName));
  // The remembered index counts from 1 and the Qt list from 0, so index 2 selects filters[1]. An
  // index outside the list leaves the dialog's own choice.
  const int shown = FSaveChoice.FilterIndex();
  if (shown >= 1 && shown <= filters.size()) dialog.selectNameFilter(filters[shown - 1]);
  dialog.setDefaultSuffix(Q(FSaveChoice.DefaultExt()));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [this, &dialog, filters](const QString& filter) {
    // The filter's place is turned back into an index from 1; a filter not in the list gives 0.
    // The suffix is set again afterwards, because it depends on the choice just stored.
    FSaveChoice.FilterChosen(int32_t(filters.indexOf(filter)) + 1);
    dialog.setDefaultSuffix(Q(FSaveChoice.DefaultExt()));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const int32_t index = int32_t(filters.indexOf(dialog.selectedNameFilter())) + 1;
  // If the dialog's filter is not in the list, index is 0 and the remembered choice is used
  // instead.
  SaveChosenFile(dialog.selectedFiles().first().toStdString(), index > 0 ? index : FSaveChoice.FilterIndex());
}

// The name is completed from the remembered choice, while the writer is picked by filterIndex. A
// kind other than picture, VRML or exchange is saved as a model document.
void TFrmViewer::SaveChosenFile(const std::string& chosen, int32_t filterIndex) {
  const std::string fileName = FSaveChoice.CompleteName(chosen);
  const TViewerSaveKind kind = TViewerSaveChoice::KindOf(filterIndex);
  if (kind == TViewerSaveKind::Picture) {
    FControl->SavePicture(fileName, true);
  } else if (kind == TViewerSaveKind::Vrml) {
    SaveVrmlScene(FControl->DS(), fileName);
  } else if (kind == TViewerSaveKind::Exchange) {
    SaveExchangeDocument(FControl->Model(), fileName);
  } else {
    try {
      FControl->SaveFile(fileName);
    } catch (const EStreamError& e) {
      // The name is kept even though the save failed with a stream error. Any other exception
      // skips both assignments and goes to the caller.
      FLastFileName = fileName;
      TDialogs::MsgBox(TranslateFmt("Ошибка сохранения файла: %s", {std::string(e.what())}));
      return;
    }
  }
  FLastFileName = fileName;
}

// ---- Material editor ----

void TFrmViewer::MtEditorExecute() {
  // Made on first use and kept: closing a QDialog merely hides it, so later calls show the same
  // window again. The destructor deletes it before the control.
  if (!FMtForm) {
    FMtForm = new TMtForm(FControl->DS(), std::string(), this);
    FMtForm->OnMatReplaceQuery = [this](TMaterial* mt) { MatReplaceQuery(mt); };
  }
  FMtForm->show();
  FMtForm->raise();
}

void TFrmViewer::MatReplaceQuery(TMaterial* mt) {
  // InputQuery starts with the present name and changes this copy; the material itself is touched
  // only by RenameMaterial. A cancelled query ends here.
  std::string name = mt->MaterialName();
  if (!TDialogs::InputQuery(TranslateStr("Имя материала"), TranslateStr("Введите наименование материала"), name))
    return;
  if (RenameMaterial(FControl->DS(), mt, name)) FControl->DS()->Repaint();
}

// ---- Print, ray tracing, lights ----

void TFrmViewer::PrintExecute() {
  // What is printed is a picture of the view, taken into a bitmap and converted for Qt, not the
  // model itself.
  TPictureBitmap bitmap;
  FControl->DrawPictureToBitmap(bitmap);
  TFormPrint::Print(ToQImage(bitmap), this);
}

void TFrmViewer::RenderExecute() {
  FControl->RayCast(true, true, true, nullptr, 0, 0);
}

void TFrmViewer::CreateLight() {
  AddViewerLight(FControl->DS());
  FControl->update();
}

// Rebuilds the entries for the lights and leaves the permanent ones. Deleting a QAction also takes
// it out of its menu and group, so the old entries vanish here, and the list is cleared so that no
// dangling pointer stays.
void TFrmViewer::RebuildLightMenu() {
  for (QAction* item : FLightItems)
    delete item;
  FLightItems.clear();
  TLightSourceList* lights = FControl->DS()->LightList();
  // Taken after the old entries are gone, so it is the first permanent entry, the separator.
  // Inserting each light before it keeps their order: lights A and B give A, B, separator, then
  // the fixed commands.
  QAction* before = LightMenu->actions().isEmpty() ? nullptr : LightMenu->actions().first();
  // An action group is exclusive by default, so at most one light shows a check mark.
  auto* group = new QActionGroup(LightMenu);
  for (int32_t i = 0; i < lights->Count(); ++i) {
    TLightSource* light = lights->Light(i);
    auto* item = new QAction(Q(light->Name()), LightMenu);
    // A light's name is data of the model, so it is kept out of the translation.
    SetNoTranslate(item);
    item->setCheckable(true);
    item->setChecked(light->Selected());
    item->setData(i);
    group->addAction(item);
    LightMenu->insertAction(before, item);
    FLightItems.push_back(item);
  }
  // Without lights there is nothing to switch, so the entry is hidden; the one that creates a
  // light stays.
  miEnableLighting->setVisible(lights->Count() > 0);
  miEnableLighting->setChecked(lights->EnableLighting());
}

} // namespace orv::quelvin
