#include "view3d/forms/FormErrorChecking.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"

namespace orv {

namespace {
TErrorCheckingWorkArea& WorkArea() {
  static TErrorCheckingWorkArea area;
  return area;
}
QPointer<QWidget>& MainWindow() {
  static QPointer<QWidget> window;
  return window;
}
QRect CurrentWorkArea() {
  if (WorkArea()) return WorkArea()();
  if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
  return QRect(0, 0, 800, 600);
}
} // namespace

void SetErrorCheckingWorkArea(TErrorCheckingWorkArea area) {
  WorkArea() = std::move(area);
}

void SetErrorCheckingMainWindow(QWidget* window) {
  MainWindow() = window;
}

TFormErrorChecking::TFormErrorChecking(TOvErrorChecking* owner) : TForm(nullptr, Qt::Tool), FOvErrorCheching(owner) {
  setObjectName("FormErrorChecking");
  resize(420, 160);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ToolBar = new QToolBar(this);
  BtnUpdate = new QToolButton(ToolBar);
  BtnUpdate->setObjectName("BtnUpdate");
  BtnUpdate->setText("Проверить");
  ToolBar->addWidget(BtnUpdate);
  ListViewErrors = new QListWidget(this);
  ListViewErrors->setObjectName("ListViewErrors");
  layout->addWidget(ToolBar);
  layout->addWidget(ListViewErrors);
  QObject::connect(BtnUpdate, &QToolButton::clicked, this, [this] { FOvErrorCheching->UpdateClick(); });
  QObject::connect(ListViewErrors, &QListWidget::itemClicked, this, [this] { ListViewErrorsClick(); });
  const QRect area = CurrentWorkArea();
  move(area.left(), area.bottom() + 1 - height());
  AfterCreate();
}

void TFormErrorChecking::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

void TFormErrorChecking::AddItem(const std::string& caption) {
  ListViewErrors->addItem(QString::fromStdString(caption));
}

void TFormErrorChecking::ClearItems() {
  ListViewErrors->clear();
}

void TFormErrorChecking::FocusItem(int32_t index) {
  ListViewErrors->setCurrentRow(index);
}

void TFormErrorChecking::FocusMainForm() {
  if (QWidget* main = MainWindow()) {
    main->activateWindow();
    main->setFocus();
  }
}

void TFormErrorChecking::ListViewErrorsClick() {
  FOvErrorCheching->ListClick(ListViewErrors->currentRow());
}

void TFormErrorChecking::closeEvent(QCloseEvent* event) {
  event->ignore();
  FOvErrorCheching->CloseRequest();
}

void RegisterErrorCheckingWindow() {
  SetErrorCheckingViewFactory([](TOvErrorChecking* owner) -> std::unique_ptr<IErrorCheckingView> {
    return std::make_unique<TFormErrorChecking>(owner);
  });
}

} // namespace orv
