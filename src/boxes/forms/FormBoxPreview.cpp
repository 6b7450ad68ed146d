/*
 * Lays out the preview window and serves as the view of TPreviewBoxLogic. Commands of the tool
 * bars go to FLogic, which reads and sets the widgets through the IPreviewBoxView methods. The
 * constructor therefore makes the widgets first and the logic last, and the destructor ends the
 * logic before the widgets go. A rebuild is a round trip: the window asks through OnUpdateView,
 * and the owner's handler is expected to answer with UpdateBox.
 */
#include "boxes/forms/FormBoxPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "kernel/Kernel3D.h"
#include "view3d/OpenGLRender.Background.h"
#include "view3d/qt/Control3D.h"

namespace orv {

namespace {

constexpr TColor PreviewBackground = 0xFFFFFF;

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

} // namespace

TFormPreviewBox::TFormPreviewBox(TXBSNode* node, QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool) {
  setWindowTitle(Tr("Предварительный просмотр ящиков"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FToolBar = new QToolBar(this);
  FToolBar->setIconSize(QSize(20, 20));
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* views = new QActionGroup(this);
  views->setExclusive(true);
  static const char* const viewCaptions[PreviewViewStyleCount] = {"В текстурах", "В текстурах с линиями",
                                                                  "Без невидимых", "Невидимые тонкие", "Каркас"};
  // The buttons' shorter texts: the row fits the window beside the main one.
  static const char* const viewButtons[PreviewViewStyleCount] = {"Текстуры", "С линиями", "Без невидимых", "Тонкие",
                                                                 "Каркас"};
  // Styles count from 1 and the arrays from 0: style 3 takes the texts and the slot at index 2,
  // "Без невидимых". The same shift is made in CheckViewItem and BtnView.
  for (int32_t style = 1; style <= PreviewViewStyleCount; ++style) {
    QAction* item = FToolBar->addAction(Tr(viewCaptions[style - 1]));
    // A text-only tool bar shows the icon text of an action, so the short text goes there and the
    // full one into the tool tip.
    item->setIconText(Tr(viewButtons[style - 1]));
    item->setToolTip(Tr(viewCaptions[style - 1]));
    item->setCheckable(true);
    item->setData(style);
    views->addAction(item);
    // The lambda looks up FLogic only when the item is clicked, so it can be connected before the
    // logic exists. The signal is triggered, not toggled: setChecked does not raise it, so
    // CheckViewItem can mark an item without calling SetViewStyle back.
    connect(item, &QAction::triggered, this, [this, style] { FLogic->SetViewStyle(style); });
    FBtnView[size_t(style - 1)] = item;
  }
  FBtnView[0]->setChecked(true);
  layout->addWidget(FToolBar);
  // The rest in a second row: one row of everything does not fit the
  // window beside the main window, and a tool bar's overflow menu offers no
  // edits.
  FSizeBar = new QToolBar(this);
  FSizeBar->setIconSize(QSize(20, 20));
  FSizeBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FItemSetupParams = FSizeBar->addAction(Tr("Параметры предпросмотра"));
  connect(FItemSetupParams, &QAction::triggered, this, [this] { ItemSetupParamsClick(); });
  FItemNisheVisible = FSizeBar->addAction(Tr("Показывать нишу"));
  FItemNisheVisible->setCheckable(true);
  FItemNisheVisible->setChecked(true);
  // Qt switches a checkable action before it emits triggered, so NisheVisible already gives the
  // new state when the sizes are applied.
  connect(FItemNisheVisible, &QAction::triggered, this, [this] { FLogic->ApplySizes(); });
  FSizeBar->addSeparator();
  FSizeBar->addWidget(new QLabel(Tr("Ширина"), FSizeBar));
  FEditWidth = new QLineEdit(QStringLiteral("600"), FSizeBar);
  FEditWidth->setMaximumWidth(70);
  FSizeBar->addWidget(FEditWidth);
  // The sizes are taken on Enter or by the button, not at each typed character, so a half-typed
  // number starts no build.
  connect(FEditWidth, &QLineEdit::returnPressed, this, [this] { FLogic->ApplySizes(); });
  FSizeBar->addWidget(new QLabel(Tr("Высота"), FSizeBar));
  FEditHeight = new QLineEdit(QStringLiteral("500"), FSizeBar);
  FEditHeight->setMaximumWidth(70);
  FSizeBar->addWidget(FEditHeight);
  connect(FEditHeight, &QLineEdit::returnPressed, this, [this] { FLogic->ApplySizes(); });
  FSizeBar->addSeparator();
  FButtonApply = FSizeBar->addAction(Tr("Обновить"));
  connect(FButtonApply, &QAction::triggered, this, [this] { FLogic->ApplySizes(); });
  FItemSave = FSizeBar->addAction(Tr("Сохранить модель"));
  connect(FItemSave, &QAction::triggered, this, [this] { ItemSaveClick(); });
  layout->addWidget(FSizeBar);

  FControl = new TControl3D(this);
  FControl->Background()->SetColor(PreviewBackground);
  FControl->Background()->SetTopColor(PreviewBackground);
  FControl->Background()->SetMode(bmFillColor);
  FControl->DS()->SetPerspective(false);
  FControl->DS()->SetLineSmooth(true);
  FControl->SetFSAALevel(fsaa2x);
  FControl->DS()->SetAngleX(20);
  FControl->DS()->SetAngleY(-20);
  layout->addWidget(FControl, 1);
  // Whatever changed the view's size (the window placed or resized, the
  // messages shown), the drawers are fitted to it again.
  FControl->OnSurfaceResized = [this] {
    // With an empty model, as before the first build, there is nothing to fit.
    if (FControl->DS()->Model()->Count() > 0) FControl->ViewAll();
  };

  // The messages of the build under the view: a long list scrolls in at
  // most a quarter of the window's height (see resizeEvent).
  FSetupErrorsArea = new QScrollArea(this);
  FSetupErrorsArea->setObjectName("SetupErrorsArea");
  FSetupErrorsArea->setFrameShape(QFrame::NoFrame);
  // The label follows the width of the area, so its word wrap works and no horizontal bar is
  // needed.
  FSetupErrorsArea->setWidgetResizable(true);
  FSetupErrorsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The area never grows beyond its size hint; spare height goes to the 3D view, which alone has a
  // stretch factor in this layout.
  FSetupErrorsArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  FSetupErrors = new QLabel(FSetupErrorsArea);
  FSetupErrors->setObjectName("SetupErrors");
  FSetupErrors->setWordWrap(true);
  FSetupErrors->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FSetupErrors->setStyleSheet("QLabel { color: #b00000; padding: 4px; }");
  FSetupErrorsArea->setWidget(FSetupErrors);
  FSetupErrorsArea->hide();
  layout->addWidget(FSetupErrorsArea);

  // The bar shows a running build only; between builds it is hidden and
  // keeps its place, so that the view keeps its size.
  FProgressBar = new QProgressBar(this);
  FProgressBar->setRange(0, 100);
  FProgressBar->setValue(0);
  QSizePolicy barPolicy = FProgressBar->sizePolicy();
  barPolicy.setRetainSizeWhenHidden(true);
  FProgressBar->setSizePolicy(barPolicy);
  FProgressBar->hide();
  layout->addWidget(FProgressBar);

  // IPreviewBoxView is a private base, so the conversion has to be made here, inside the class;
  // make_unique has no access to it. From here on the logic may call the view methods, so the
  // widgets they use must already exist.
  FLogic = std::make_unique<TPreviewBoxLogic>(static_cast<IPreviewBoxView&>(*this));
  FLogic->LoadFromRoot(node);
  // Fills the sizes; no rebuild, the owner has not connected yet.
  FLogic->ApplySizes();
  FItemSave->setVisible(false);
  // The item is hidden but still counts: NisheVisible reads its check mark, which starts set.
  FItemNisheVisible->setVisible(false);
  resize(640, 520);
}

// The child widgets are deleted later, by the QWidget destructor. While this body runs they are
// alive and the view overrides still work, so a call the logic makes while it ends finds
// everything in place.
TFormPreviewBox::~TFormPreviewBox() {
  // The running builds end before anything of the window goes.
  FLogic.reset();
}

void TFormPreviewBox::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // The base class handles the event first, so a refused close does not reach the owner. OnClosed
  // stays the last step, because the owner may let the window go in it.
  if (event->isAccepted() && OnClosed) OnClosed();
}

void TFormPreviewBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A window 520 high gives the messages at most 130. The lower bound of 1 keeps the area from
  // being squeezed to nothing in a very flat window.
  FSetupErrorsArea->setMaximumHeight(std::max(1, height() / 4));
}

void TFormPreviewBox::UpdateBox(TBoxParamsCustom* params) {
  FLogic->UpdateBox(params);
}

void TFormPreviewBox::RequestUpdateView() {
  if (FLogic->OnUpdateView) FLogic->OnUpdateView();
}

void TFormPreviewBox::ItemSetupParamsClick() {
  FLogic->SelectPanPanSetup();
  if (!OnEditPreviewParams) return;
  // The dialog may call this several times while it is open, once for each "Применить"; a true
  // result then asks for one more rebuild. It captures the window, which must outlive the dialog.
  const TNotifyEvent updateView = [this] { RequestUpdateView(); };
  if (OnEditPreviewParams(FLogic->BoxesSetupParams(), FLogic->BoxParams(), updateView)) RequestUpdateView();
}

void TFormPreviewBox::ItemSaveClick() {
  std::string fileName;
  // A cancelled dialog ends the command before anything is written.
  if (!TFileDialogTable::ExecuteSaveDialog(SB3D, fileName, 1)) return;
  FControl->SaveFile(fileName);
}

// ---- IPreviewBoxView ----

std::string TFormPreviewBox::WidthText() const {
  return FEditWidth->text().toStdString();
}

void TFormPreviewBox::SetWidthText(const std::string& text) {
  FEditWidth->setText(QString::fromStdString(text));
}

std::string TFormPreviewBox::HeightText() const {
  return FEditHeight->text().toStdString();
}

void TFormPreviewBox::SetHeightText(const std::string& text) {
  FEditHeight->setText(QString::fromStdString(text));
}

bool TFormPreviewBox::NisheVisible() const {
  return FItemNisheVisible->isChecked();
}

void TFormPreviewBox::SetNisheVisible(bool value) {
  FItemNisheVisible->setChecked(value);
}

void TFormPreviewBox::CheckViewItem(int32_t style) {
  // Numbers outside the range are ignored, so they cannot reach past the array. Checking one item
  // unchecks the others through the exclusive group.
  if (style >= 1 && style <= PreviewViewStyleCount) FBtnView[size_t(style - 1)]->setChecked(true);
}

void TFormPreviewBox::SetSetupParamsEnabled(bool value) {
  FItemSetupParams->setEnabled(value);
}

void TFormPreviewBox::SetProgress(int32_t position) {
  FProgressBar->setValue(position);
  // A position of 0 or less hides the bar, so a build that reports 0 at its end also clears it
  // away.
  FProgressBar->setVisible(position > 0);
  // repaint draws at once, while update would wait for the event loop; a step is thus visible even
  // if the main thread stays busy after it.
  if (position > 0) FProgressBar->repaint();
}

void TFormPreviewBox::ShowError(const std::string& message) {
  TDialogs::ErrBox(message);
}

TDesigner3D* TFormPreviewBox::Designer() const {
  return FControl->DS();
}

void TFormPreviewBox::ShowSetupErrors(const std::vector<std::string>& texts) {
  QStringList lines;
  for (const std::string& t : texts)
    lines << QString::fromStdString(t);
  FSetupErrors->setText(lines.join('\n'));
  // An empty list clears the old text and hides the area. Showing or hiding it changes the height
  // left for the 3D view, which then fits the drawers again through OnSurfaceResized.
  FSetupErrorsArea->setVisible(!lines.isEmpty());
}

void TFormPreviewBox::ClearModel() {
  FControl->ClearModel();
}

void TFormPreviewBox::ViewAll() {
  FControl->ViewAll();
}

// May be called from a worker thread. The queued connection goes through the event loop even when
// the caller is already on the main thread, so the call does not run inside the caller, and calls
// posted by one thread run in the order they were posted.
void TFormPreviewBox::PostToMainThread(std::function<void()> call) {
  // Queued on the window: a call still waiting when the window goes is
  // dropped with it. An error of the hand-over is shown as the
  // application's handler would.
  QMetaObject::invokeMethod(
      this,
      [call = std::move(call)] {
        // Qt does not support exceptions that pass through its event loop, so they have to end
        // here.
        try {
          call();
        } catch (const std::exception& e) {
          TDialogs::ErrBox(e.what());
        }
      },
      Qt::QueuedConnection);
}

} // namespace orv
