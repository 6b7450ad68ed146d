#include "view3d/forms/FormButtReplacement.h"

#include <exception>

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "base/forms/FramePlacement.h"

namespace orv {

namespace {

QString ToQ(const std::string& s) {
  return QString::fromStdString(s);
}

constexpr int kDefaultWidth = 560;
constexpr int kDefaultHeight = 380;

} // namespace

TFormButtReplacement::TFormButtReplacement(std::unique_ptr<TButtReplacement> state, QWidget* parent)
    : TForm(parent), FState(std::move(state)) {
  setWindowTitle(ToQ(TButtReplacement::Caption));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  FPanelOptions = new QWidget(this);
  auto* optionsLayout = new QVBoxLayout(FPanelOptions);
  FGroup = new QGroupBox(ToQ("Изменить"), FPanelOptions);
  auto* groupLayout = new QVBoxLayout(FGroup);
  FRbSelected = new QRadioButton(ToQ("облицовку одного типа на другой выделенных панелей"), FGroup);
  FRbAll = new QRadioButton(ToQ("облицовку одного типа на другой"), FGroup);
  FRbBySelect = new QRadioButton(ToQ("облицовку указанных панелей"), FGroup);
  FRbBySelect->setChecked(true);
  for (QRadioButton* rb : {FRbSelected, FRbAll, FRbBySelect}) {
    groupLayout->addWidget(rb);
    // A mode's click counts when it checks the button (as a click on the
    // chosen mode changes nothing).
    connect(rb, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) RbClick();
    });
  }
  optionsLayout->addWidget(FGroup);
  layout->addWidget(FPanelOptions);

  FTable = new QTableWidget(this);
  FTable->setColumnCount(2);
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTable->setSelectionMode(QAbstractItemView::SingleSelection);
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->verticalHeader()->setVisible(false);
  FTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FTable->verticalHeader()->setDefaultSectionSize(TButtReplacement::RowHeight);
  FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  FTable->horizontalHeader()->setStretchLastSection(false);
  // The cells are the state's texts, translated when they are made.
  SetNoTranslate(FTable);
  layout->addWidget(FTable, 1);

  FPanelEditor = new QWidget(FTable->viewport());
  auto* editorLayout = new QHBoxLayout(FPanelEditor);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  editorLayout->setSpacing(1);
  FBtnChoose = new QPushButton(ToQ("..."), FPanelEditor);
  FBtnCancelMaterial = new QPushButton(ToQ("Отменить"), FPanelEditor);
  for (QPushButton* b : {FBtnChoose, FBtnCancelMaterial}) {
    b->setAutoDefault(false);
    b->setFixedHeight(TButtReplacement::RowHeight - 2);
    editorLayout->addWidget(b);
  }
  FBtnChoose->setFixedWidth(TButtReplacement::RowHeight);
  FPanelEditor->hide();

  FPanelBottom = new QWidget(this);
  auto* bottomLayout = new QHBoxLayout(FPanelBottom);
  bottomLayout->addStretch(1);
  FBtnOK = new QPushButton(ToQ("ОК"), FPanelBottom);
  FBtnOK->setDefault(true);
  FBtnCancel = new QPushButton(ToQ("Отмена"), FPanelBottom);
  FBtnHelp = new QPushButton(ToQ("Справка"), FPanelBottom);
  for (QPushButton* b : {FBtnOK, FBtnCancel, FBtnHelp})
    bottomLayout->addWidget(b);
  layout->addWidget(FPanelBottom);

  connect(FBtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
  connect(FBtnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(FBtnHelp, &QPushButton::clicked, this, [this] {
    if (OnHelp) OnHelp(TButtReplacement::HelpContext);
  });
  connect(FBtnChoose, &QPushButton::clicked, this, [this] { BtnChooseClick(); });
  connect(FBtnCancelMaterial, &QPushButton::clicked, this, [this] { Guard([this] { FState->CancelMaterial(); }); });
  connect(FTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    FState->SetRow(row + 1);
    BtnChooseClick();
  });
  connect(FTable, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (FUpdating) return;
    FState->SetRow(row + 1);
    PlaceEditor();
  });
  connect(FTable->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int index, int, int) {
    if (index == 0) LayoutColumns();
    PlaceEditor();
  });
  connect(FTable->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceEditor(); });
  connect(FTable->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceEditor(); });

  // Key preview: the form sees the keys of every control first.
  for (QWidget* w : findChildren<QWidget*>())
    w->installEventFilter(this);

  resize(kDefaultWidth, kDefaultHeight);
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
  FTable->setColumnWidth(0, width() / 2);
  FTable->setColumnWidth(1, width() / 2);
  if (TOvParams* params = OvParams()) {
    TXmlNode node = params->GetFormParams(TButtReplacement::FormName);
    LoadWindowSize(node);
  }
  LayoutColumns();

  FState->OnChanged = [this] { UpdateView(); };
  UpdateView();
  AfterCreate();
}

TFormButtReplacement::~TFormButtReplacement() {
  FState->OnChanged = nullptr;
  if (TOvParams* params = OvParams()) SaveWindowSize(params->GetFormParams(TButtReplacement::FormName));
}

void TFormButtReplacement::SaveWindowSize(TXmlNode node) const {
  if (!node) return;
  SaveFramePlacement(*this, node);
  SaveButtColumnWidth(node, width(), FTable->columnWidth(0));
}

void TFormButtReplacement::LoadWindowSize(TXmlNode node) {
  if (!node) return;
  LoadFramePlacement(*this, node);
  const int32_t col0 = LoadButtColumnWidth(node, width());
  if (col0 >= 0) {
    FTable->setColumnWidth(0, col0);
    LayoutColumns();
  }
}

void TFormButtReplacement::LayoutColumns() {
  if (FLayingOut) return;
  FLayingOut = true;
  const TButtColumnWidths w = LayoutButtColumns(width(), FTable->columnWidth(0));
  if (FTable->columnWidth(0) != w.Col0) FTable->setColumnWidth(0, w.Col0);
  if (FTable->columnWidth(1) != w.Col1) FTable->setColumnWidth(1, w.Col1);
  FLayingOut = false;
}

void TFormButtReplacement::UpdateView() {
  const TButtReplacement& s = *FState;
  FUpdating = true;
  FPanelOptions->setVisible(s.OptionsVisible());
  FRbSelected->setVisible(s.SelectedVisible());
  QRadioButton* checked = s.Mode() == brmSelected ? FRbSelected : s.Mode() == brmAll ? FRbAll : FRbBySelect;
  if (!checked->isChecked()) checked->setChecked(true);

  FTable->setEnabled(s.TableEnabled());
  FBtnChoose->setEnabled(s.TableEnabled());
  FBtnCancelMaterial->setEnabled(s.TableEnabled());
  FTable->setHorizontalHeaderLabels({ToQ(s.Cell(0, 0)), ToQ(s.Cell(1, 0))});
  const int rows = s.RowCount() - 1;
  if (FTable->rowCount() != rows) FTable->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 2; ++c) {
      const QString text = ToQ(s.Cell(c, r + 1));
      QTableWidgetItem* item = FTable->item(r, c);
      if (!item) {
        item = new QTableWidgetItem(text);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        FTable->setItem(r, c, item);
      } else if (item->text() != text) {
        item->setText(text);
      }
    }
  }
  if (s.IsDataRow(s.Row())) {
    if (FTable->currentRow() != s.Row() - 1) FTable->setCurrentCell(s.Row() - 1, 0);
  } else {
    FTable->setCurrentCell(-1, -1);
  }
  FUpdating = false;
  PlaceEditor();
}

void TFormButtReplacement::PlaceEditor() {
  const TButtReplacement& s = *FState;
  if (!s.EditorVisible() || FTable->rowCount() < s.Row()) {
    FPanelEditor->hide();
    return;
  }
  FBtnCancelMaterial->setVisible(s.CancelMaterialVisible());
  FPanelEditor->adjustSize();
  const QRect cell = FTable->visualRect(FTable->model()->index(s.Row() - 1, 1));
  FPanelEditor->setFixedHeight(TButtReplacement::RowHeight - 2);
  FPanelEditor->move(cell.x() + cell.width() + 1 - FPanelEditor->width(), cell.y() + 1);
  FPanelEditor->show();
  FPanelEditor->raise();
}

void TFormButtReplacement::RbClick() {
  if (FUpdating) return;
  const TButtReplaceMode mode = FRbSelected->isChecked() ? brmSelected : FRbAll->isChecked() ? brmAll : brmBySelect;
  Guard([this, mode] { FState->SetMode(mode); });
}

void TFormButtReplacement::BtnChooseClick() {
  Guard([this] { FState->ChooseNewMaterial(); });
  PlaceEditor();
}

void TFormButtReplacement::BtnOKClick() {
  // The dialog closes with OK also when the replacement fails; the failure
  // is shown first.
  Guard([this] { FState->Ok(); });
  accept();
}

void TFormButtReplacement::Guard(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}

bool TFormButtReplacement::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = key->modifiers();
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool inTable = widget && (widget == FTable || FTable->isAncestorOf(widget)) &&
                         !(widget == FPanelEditor || FPanelEditor->isAncestorOf(widget));
    switch (
        ButtKeyAction(enter, mods & Qt::ControlModifier, mods & Qt::ShiftModifier, mods & Qt::AltModifier, inTable)) {
    case bkaConfirm: BtnOKClick(); return true;
    case bkaChoose: BtnChooseClick(); return true;
    case bkaNone: break;
    }
  } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
             event->type() == QEvent::MouseButtonRelease) {
    if (watched == FTable->viewport())
      QMetaObject::invokeMethod(
          this, [this] { PlaceEditor(); }, Qt::QueuedConnection);
  }
  return TForm::eventFilter(watched, event);
}

void TFormButtReplacement::resizeEvent(QResizeEvent* event) {
  TForm::resizeEvent(event);
  LayoutColumns();
  PlaceEditor();
}

void TFormButtReplacement::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  FBtnHelp->setEnabled(static_cast<bool>(OnHelp));
  LayoutColumns();
  PlaceEditor();
}

void TFormButtReplacement::GTTranslate() {
  // The header and the captions are made in the current language.
  UpdateView();
}

void TFormButtReplacement::Run(std::unique_ptr<TButtReplacement> state, const TShownEvent& onShown) {
  TFormButtReplacement form(std::move(state), QApplication::activeWindow());
  if (onShown)
    QMetaObject::invokeMethod(
        &form, [&form, onShown] { onShown(form); }, Qt::QueuedConnection);
  form.exec();
}

void TFormButtReplacement::Replace(TGetMaterialsEvent get, TReplaceMaterialEvent replace, bool selected,
                                   TReplaceMaterialHandEvent replaceHandEvent, const TShownEvent& onShown) {
  Run(TButtReplacement::ForReplace(std::move(get), std::move(replace), selected, std::move(replaceHandEvent)), onShown);
}

void TFormButtReplacement::ReplaceContourEditor(TGetMaterialsEvent get, TReplaceMaterialEvent replace,
                                                const TShownEvent& onShown) {
  Run(TButtReplacement::ForContourEditor(std::move(get), std::move(replace)), onShown);
}

void TFormButtReplacement::ReplaceForFiles(TGetMaterialsEvent get, TReplaceMaterialEvent replace,
                                           const TShownEvent& onShown) {
  Run(TButtReplacement::ForFiles(std::move(get), std::move(replace)), onShown);
}

} // namespace orv
