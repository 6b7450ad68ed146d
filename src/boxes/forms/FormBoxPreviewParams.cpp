/*
 * Edits the count, heights, depth and active length of the previewed drawers or shelves, working
 * directly on the objects of its caller. LoadPreviewParams fills the controls,
 * UpdatePreviewControls redoes what depends on the kind, the count and the choices, and
 * ApplyPreviewParams writes the controls back for OK and "Применить". A click in the lengths grid
 * is stored at once, without waiting for either button. FShowing and the signal blockers keep the
 * signals of the controls from reacting while code fills them.
 */
#include "boxes/forms/FormBoxPreviewParams.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "base/FiltrKlawChisla.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/NumberText.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Params.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/BoxStringGrid.h"
#include "boxes/forms/FormBoxPreview.h"
#include "boxes/forms/FrameBoxParams.h"

namespace orv {

// While set, it takes the place of the modal loop: GetParams shows the dialog without blocking and
// takes the hook's return value as the dialog result. It is shared by all dialogs and stays in
// force until it is emptied.
std::function<int(TFrmBoxPreviewParams&)> TFrmBoxPreviewParams::ExecHook;

namespace {

QString QTr(const char* s) {
  return QString::fromStdString(TranslateStr(s));
}

// A key press as a character: backspace, Enter or the typed character; 0
// for keys that type nothing.
char32_t KeyChar(const QKeyEvent* ke) {
  // Backspace and Enter get their control codes, 8 and 13, before the text is looked at, since the
  // isPrint test below would turn them into 0.
  if (ke->key() == Qt::Key_Backspace) return 8;
  if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) return 13;
  const QString text = ke->text();
  // Arrow keys have no text and shortcuts such as Ctrl+C give a control character; both become 0,
  // and TKeyFilter passes them on to the edit unfiltered.
  if (text.size() != 1 || !text[0].isPrint()) return 0;
  return text[0].unicode();
}

// Filters the typed characters of a line edit; a character the filter
// changes is typed in its changed form.
class TKeyFilter : public QObject {
public:
  using TFilter = std::function<char32_t(char32_t key, const std::string& text)>;
  TKeyFilter(QObject* parent, TFilter filter) : QObject(parent), FFilter(std::move(filter)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    const char32_t key = KeyChar(ke);
    if (key == 0) return QObject::eventFilter(watched, event);
    auto* line = qobject_cast<QLineEdit*>(watched);
    // The filter sees the text as it is before this key takes effect.
    const char32_t c = FFilter(key, line ? line->text().toStdString() : std::string());
    // A 0 from the filter swallows the key: returning true stops the event before the edit gets
    // it.
    if (c == 0) return true;
    if (line && c != key) {
      // The event still carries the original character, so the changed one is inserted by hand and
      // the event is dropped. If a filter answers "," to a typed ".", the edit receives only the
      // ",". Like typing, insert replaces a selection.
      line->insert(QString(QChar(static_cast<char16_t>(c))));
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TFilter FFilter;
};

// The cell editor of the heights grid: digits, backspace and Enter only;
// an editor opened on "Авто" starts empty.
class THeightsDelegate : public QStyledItemDelegate {
public:
  THeightsDelegate(QObject* parent, std::function<void()> onEnter)
      : QStyledItemDelegate(parent), FOnEnter(std::move(onEnter)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* edit = new QLineEdit(parent);
    // The filter is a child of the editor and goes with it. The view installs the delegate on the
    // editor after this method returns, and Qt runs the filter installed last first, so Enter
    // reaches the delegate's eventFilter before this one.
    edit->installEventFilter(
        new TKeyFilter(edit, [](char32_t key, const std::string&) { return FiltrKlaw(key, false, false); }));
    return edit;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* edit = static_cast<QLineEdit*>(editor);
    const std::string text = index.data().toString().toStdString();
    // Only the editor starts empty; the cell keeps its text until the editor commits. An emptied
    // cell then passes through HeightCellChanged, which decides what is shown.
    edit->setText(IsPreviewAutoText(text) ? QString() : QString::fromStdString(text));
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(event);
      if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        auto* editor = static_cast<QWidget*>(watched);
        // The order matters: the commit writes the typed text into the grid, and only then may
        // FOnEnter run, because HeightsGridEnter reads the cell and can copy it to other rows.
        // NoHint leaves the choice of the next row to that method.
        emit const_cast<THeightsDelegate*>(this)->commitData(editor);
        emit const_cast<THeightsDelegate*>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (FOnEnter) FOnEnter();
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }

private:
  std::function<void()> FOnEnter;
};

// Makes an edit for a number. Its filter gets the text so far as well as the key, so a key can be
// judged by what is already typed. The starting colour is the one ReadHeightEdit restores after a
// valid entry.
QLineEdit* NumberEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->installEventFilter(new TKeyFilter(
      edit, [](char32_t key, const std::string& text) { return FiltrKlawChisla(key, false, text, false, true); }));
  SetBoxEditColor(edit, clWindow);
  return edit;
}

// Climbs the chain of parents, counting w itself; a null w is within nothing. Cell editors are
// descendants of their grid, so focus that moves into one has not left the grid.
bool IsWithin(const QWidget* w, const QWidget* ancestor) {
  for (; w; w = w->parentWidget())
    if (w == ancestor) return true;
  return false;
}

} // namespace

// Keeps the pointer to data and does not copy it, so data and the objects it points to must
// outlive the dialog.
TFrmBoxPreviewParams::TFrmBoxPreviewParams(TBoxesPreviewParamsData* data, QWidget* parent)
    : QDialog(parent), FDataAdr(data) {
  setWindowTitle(QTr("Параметры предпросмотра ящиков"));
  auto* main = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  main->addLayout(top);

  auto* lengthsBox = new QGroupBox(QTr("Длины"), this);
  auto* lengthsLayout = new QVBoxLayout(lengthsBox);
  StringGridDlinsBox = new TStringGrid(2, 0, 0, lengthsBox);
  StringGridDlinsBox->setColumnWidth(0, 28);
  StringGridDlinsBox->setColumnWidth(1, 76);
  StringGridDlinsBox->setSelectionBehavior(QAbstractItemView::SelectRows);
  lengthsLayout->addWidget(StringGridDlinsBox);
  top->addWidget(lengthsBox);

  auto* middle = new QVBoxLayout;
  top->addLayout(middle);
  GroupBoxBoxDepth = new QGroupBox(QTr("Глубина ящика"), this);
  {
    auto* l = new QHBoxLayout(GroupBoxBoxDepth);
    EditGBok = NumberEdit(GroupBoxBoxDepth);
    l->addWidget(EditGBok);
  }
  middle->addWidget(GroupBoxBoxDepth);
  GroupBoxKol = new QGroupBox(QTr("Количество ящиков"), this);
  {
    auto* l = new QHBoxLayout(GroupBoxKol);
    ComboBoxKol = new QComboBox(GroupBoxKol);
    ComboBoxKol->setMaxVisibleItems(25);
    // The entries run from 1 without gaps, so the count is the index plus 1. Loading, updating and
    // applying all rely on this.
    for (int i = 1; i <= 20; ++i)
      ComboBoxKol->addItem(QString::number(i));
    l->addWidget(ComboBoxKol);
  }
  middle->addWidget(GroupBoxKol);
  GroupBoxKakBok = new QGroupBox(QTr("Способ задания высоты ящика"), this);
  {
    auto* l = new QHBoxLayout(GroupBoxKakBok);
    auto* radios = new QVBoxLayout;
    // Both radio buttons have the group box as their parent, and Qt makes radio buttons with the
    // same parent exclusive, whatever layouts they sit in.
    RadioButtonHBok = new QRadioButton(QTr("Явно"), GroupBoxKakBok);
    RadioButtonHBok->setChecked(true);
    LabelHBok = new QLabel("H", GroupBoxKakBok);
    EditHBok = NumberEdit(GroupBoxKakBok);
    RadioButtonSmHBok = new QRadioButton(QTr("Смещением от верха фасада"), GroupBoxKakBok);
    LabelSmHBok = new QLabel("H", GroupBoxKakBok);
    EditSmHBok = NumberEdit(GroupBoxKakBok);
    radios->addWidget(RadioButtonHBok);
    auto* h1 = new QHBoxLayout;
    h1->addWidget(LabelHBok);
    h1->addWidget(EditHBok);
    radios->addLayout(h1);
    radios->addWidget(RadioButtonSmHBok);
    auto* h2 = new QHBoxLayout;
    h2->addWidget(LabelSmHBok);
    h2->addWidget(EditSmHBok);
    radios->addLayout(h2);
    l->addLayout(radios);
    ImageKakBok = new TBoxImage(GroupBoxKakBok);
    ImageKakBok->setMinimumSize(90, 90);
    l->addWidget(ImageKakBok);
  }
  middle->addWidget(GroupBoxKakBok);

  GroupBoxHFas = new QGroupBox(QTr("Высоты фасадов"), this);
  {
    auto* l = new QVBoxLayout(GroupBoxHFas);
    StringGridHfas = new TStringGrid(2, 1, 0, GroupBoxHFas);
    StringGridHfas->SetEditing(true);
    // Enter has two ways to HeightsGridEnter: through this delegate while a cell editor is open,
    // and through the dialog's own eventFilter, installed below, while the grid itself has the
    // focus.
    StringGridHfas->setItemDelegate(new THeightsDelegate(StringGridHfas, [this] { HeightsGridEnter(); }));
    StringGridHfas->installEventFilter(this);
    l->addWidget(StringGridHfas, 1);
    CheckBoxRavni = new QCheckBox(QTr("Все фасады одной высоты"), GroupBoxHFas);
    l->addWidget(CheckBoxRavni);
  }
  top->addWidget(GroupBoxHFas);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ButtonOk = new QPushButton(QTr("ОК"), this);
  ButtonCancel = new QPushButton(QTr("Отмена"), this);
  ButtonApply = new QPushButton(QTr("Применить"), this);
  ButtonOk->setDefault(true);
  for (QPushButton* b : {ButtonOk, ButtonCancel, ButtonApply})
    buttons->addWidget(b);
  main->addLayout(buttons);
  // A fixed border.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(ButtonOk, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(ButtonApply, &QPushButton::clicked, this, [this] { ApplyClick(); });
  connect(StringGridDlinsBox, &QTableWidget::cellClicked, this, [this](int row, int) { StringGridDlinsBoxClick(row); });
  // This signal also fires when code sets the index, so FShowing holds it back during loading. The
  // radio buttons and the check box use clicked, which setChecked does not raise, and need no such
  // guard.
  connect(ComboBoxKol, &QComboBox::currentIndexChanged, this, [this](int) {
    if (!FShowing) UpdatePreviewControls();
  });
  connect(RadioButtonHBok, &QRadioButton::clicked, this, [this] { UpdatePreviewControls(); });
  connect(RadioButtonSmHBok, &QRadioButton::clicked, this, [this] { UpdatePreviewControls(); });
  connect(CheckBoxRavni, &QCheckBox::clicked, this, [this] { UpdatePreviewControls(); });
  connect(StringGridHfas, &QTableWidget::cellChanged, this, [this](int r, int c) { HeightCellChanged(r, c); });
  // Watches the focus of the whole application, because it may leave from a cell editor as well as
  // from the grid itself. Leaving the grid counts as Enter, so equal heights are also copied when
  // the user goes on with the mouse or Tab.
  FFocusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (IsWithin(old, StringGridHfas) && !IsWithin(now, StringGridHfas)) HeightsGridEnter();
  });

  ButtonApply->setVisible(FDataAdr && FDataAdr->OnUpdateViewProc != nullptr);
  LoadPreviewParams();
}

// Without a definition there is nothing to edit, and false asks for no rebuild. The data can live
// on the stack because GetParams returns only when the dialog is done; setup and box are changed
// in place.
bool EditBoxPreviewParams(TBoxesSetupParams& setup, TBoxParamsCustom* box, const std::function<void()>& updateView) {
  if (!box) return false;
  TBoxesPreviewParamsData data;
  data.SetupParams = &setup;
  data.BoxParams = box;
  data.OnUpdateViewProc = updateView;
  return TFrmBoxPreviewParams::GetParams(&data);
}

void ConnectBoxPreviewParams(TFormPreviewBox& form) {
  form.OnEditPreviewParams = &EditBoxPreviewParams;
}

TFrmBoxPreviewParams::~TFrmBoxPreviewParams() {
  // The grid goes before the dialog's own end; leaving it then is no edit.
  disconnect(FFocusConnection);
}

bool TFrmBoxPreviewParams::GetParams(TBoxesPreviewParamsData* data) {
  TFrmBoxPreviewParams form(data, QApplication::activeWindow());
  int result;
  if (ExecHook) {
    form.show();
    result = ExecHook(form);
  } else {
    result = form.exec();
  }
  // After "Отмена" the result is false, but values stored by an earlier "Применить" remain.
  form.hide();
  return result == QDialog::Accepted;
}

void TFrmBoxPreviewParams::LoadPreviewParams() {
  if (!FDataAdr || !FDataAdr->SetupParams || !FDataAdr->BoxParams) return;
  TBoxesSetupParams& setup = *FDataAdr->SetupParams;
  TBoxParamsCustom* box = FDataAdr->BoxParams;
  // Set until the count is filled in. Otherwise the combo box would run UpdatePreviewControls
  // while the controls are only partly loaded; it is called once at the end instead.
  FShowing = true;
  // 1. The lengths.
  TBoxWidthList& list = box->BoxWidthList();
  {
    const QSignalBlocker block(StringGridDlinsBox);
    // The grid keeps at least one row, so an empty list is shown as a single blank one.
    StringGridDlinsBox->SetRowCount(std::max(list.Count(), 1));
    if (list.Count() == 0) {
      StringGridDlinsBox->SetCell(0, 0, "");
      StringGridDlinsBox->SetCell(1, 0, "");
    }
    for (int i = 0; i < list.Count(); ++i) {
      StringGridDlinsBox->SetCell(0, i, std::to_string(i + 1));
      StringGridDlinsBox->SetCell(1, i, PreviewFloatText(list.Items(i).FWidth));
    }
  }
  int row = -1;
  if (list.Count() > 0) {
    // An index outside the list falls back to the first length: with 3 lengths, both -1 and 5
    // select row 0. For an empty list row stays -1, and the call below then fills in the depth
    // without changing the active length.
    row = list.ActiveIndex() >= 0 && list.ActiveIndex() < list.Count() ? list.ActiveIndex() : 0;
    // Selecting from code raises no cellClicked, which is why the click handler is called directly
    // afterwards.
    StringGridDlinsBox->Select(1, row);
  }
  StringGridDlinsBoxClick(row);
  // 2. The drawer height, the equal heights and the count.
  RadioButtonSmHBok->setChecked(setup.FBox->FSizeTop);
  // Qt ignores an attempt to uncheck the checked button of an exclusive pair, so the choice takes
  // effect through whichever of the two calls passes true. With FSizeTop false that is this one.
  RadioButtonHBok->setChecked(!setup.FBox->FSizeTop);
  EditHBok->setText(QString::fromStdString(ChisloToStr(setup.FBox->FHeight)));
  EditSmHBok->setText(QString::fromStdString(ChisloToStr(setup.FBox->FSizeTopValue)));
  CheckBoxRavni->setChecked(setup.FFacade->FAllFacadeEqualsHeight);
  // A stored count of 5 selects index 4. Counts outside the list go to its nearest end: 0 shows 1,
  // and 30 shows 20.
  ComboBoxKol->setCurrentIndex(std::clamp(setup.FBoxCount - 1, 0, ComboBoxKol->count() - 1));
  FShowing = false;
  // 3. The captions by kind.
  const bool board = dynamic_cast<TBoxParamsBoard*>(box) != nullptr;
  GroupBoxBoxDepth->setTitle(QTr(board ? "Глубина полок" : "Глубина ящика"));
  GroupBoxHFas->setTitle(QTr(board ? "Расстояния до полок (считая сверху)" : "Высоты фасадов"));
  GroupBoxKol->setTitle(QTr(board ? "Количество полок" : "Количество ящиков"));
  // The group is only hidden: its edit is still filled, and ApplyPreviewParams still hands its
  // text on.
  GroupBoxBoxDepth->setVisible(dynamic_cast<TBoxParamsSys*>(box) == nullptr);
  StringGridHfas->SetCell(0, 0, TranslateStr("Номер"));
  // 4.
  UpdatePreviewControls();
}

void TFrmBoxPreviewParams::StringGridDlinsBoxClick(int row) {
  if (!FDataAdr || !FDataAdr->BoxParams) return;
  TBoxWidthList& list = FDataAdr->BoxParams->BoxWidthList();
  // The length is made active before the depth text is asked for, so that text is worked out with
  // the new length in force. A row outside the list leaves the active length alone.
  if (row >= 0 && row < list.Count()) list.SetActiveIndex(row);
  EditGBok->setText(QString::fromStdString(PreviewDepthText(FDataAdr->BoxParams)));
}

// Brings the controls in line with the kind, the chosen count, the height method and the
// equal-heights box. The heights are read from the stored setup, not from the cells on screen. It
// can be called again at any time after loading.
void TFrmBoxPreviewParams::UpdatePreviewControls() {
  if (!FDataAdr || !FDataAdr->SetupParams || !FDataAdr->BoxParams) return;
  TBoxParamsCustom* box = FDataAdr->BoxParams;
  const int count = ComboBoxKol->currentIndex() + 1;
  // 1. The heights.
  {
    // Filling the cells would raise cellChanged for each one and send it through
    // HeightCellChanged.
    const QSignalBlocker block(StringGridHfas);
    const int rows = PreviewHeightsRowCount(box, count);
    std::vector<std::string> cells = ShowPreviewHeights(PreviewHeightsList(*FDataAdr->SetupParams, box), rows);
    StringGridHfas->SetRowCount(rows);
    StringGridHfas->SetCell(0, 0, TranslateStr("Номер"));
    StringGridHfas->SetCell(1, 0, PreviewHeightsCaption(box));
    // The row count includes the caption row, so row r shows text r - 1: 4 rows take texts 0 to 2.
    // ShowPreviewHeights has to return at least rows - 1 texts.
    for (int r = 1; r < rows; ++r) {
      StringGridHfas->SetCell(0, r, std::to_string(r));
      StringGridHfas->SetCell(1, r, cells[static_cast<size_t>(r - 1)]);
    }
  }
  // 2. The height edits.
  const bool explicitHeight = RadioButtonHBok->isChecked();
  EditHBok->setEnabled(explicitHeight);
  LabelHBok->setEnabled(explicitHeight);
  EditSmHBok->setEnabled(RadioButtonSmHBok->isChecked());
  LabelSmHBok->setEnabled(RadioButtonSmHBok->isChecked());
  // 3. The equal-heights box.
  const TPreviewEqualHeights equal = PreviewEqualHeights(box, count, CheckBoxRavni->isChecked());
  CheckBoxRavni->setVisible(equal.Visible);
  CheckBoxRavni->setText(QString::fromStdString(equal.Caption));
  // Only the grid is switched here; the check box stays usable, so the user can always turn equal
  // heights off again while it is visible.
  StringGridHfas->setEnabled(equal.GridEnabled);
  // 4. The height method.
  GroupBoxKakBok->setVisible(dynamic_cast<TBoxParamsStandart*>(box) != nullptr);
  TBoxKernel::LoadImageR(ImageKakBok, explicitHeight ? "MainHeightKorob" : "MainHeightFacade");
}

void TFrmBoxPreviewParams::HeightCellChanged(int row, int col) {
  // Row 0 holds the captions and column 0 the numbers; only heights are brought into their shown
  // form.
  if (row < 1 || col != 1) return;
  const std::string text = StringGridHfas->Cell(col, row);
  const std::string shown = PreviewHeightCellText(text);
  if (shown != text) {
    // Without the blocker this write would raise cellChanged and enter the method again.
    const QSignalBlocker block(StringGridHfas);
    StringGridHfas->SetCell(col, row, shown);
  }
}

void TFrmBoxPreviewParams::HeightsGridEnter() {
  const int rows = StringGridHfas->RowCount();
  // With the caption row alone there is no height to copy or select.
  if (rows < 2) return;
  int row = StringGridHfas->Row();
  // The current row is -1 without a current cell and 0 on the captions; both are taken as the
  // first height.
  if (row < 1) row = 1;
  if (CheckBoxRavni->isChecked()) {
    const QSignalBlocker block(StringGridHfas);
    const std::string value = StringGridHfas->Cell(1, row);
    for (int r = 1; r < rows; ++r)
      StringGridHfas->SetCell(1, r, value);
  }
  // Moves down one height and wraps past the last to the first: with 4 rows, row 2 leads to 3 and
  // row 3 back to 1.
  StringGridHfas->Select(1, row + 1 < rows ? row + 1 : 1);
}

bool TFrmBoxPreviewParams::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StringGridHfas && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
      HeightsGridEnter();
      // Passed on, Enter would reach the dialog and press its default button, closing it in the
      // middle of the entry.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

double TFrmBoxPreviewParams::ReadHeightEdit(QLineEdit* edit, std::vector<std::string>& errors) {
  double v = 0;
  if (PreviewStrToFloat(edit->text().toStdString(), v)) {
    SetBoxEditColor(edit, clWindow);
    return v;
  }
  SetBoxEditColor(edit, clAqua);
  // The focus goes to the first edit that fails, since errors is empty only then. If both height
  // edits fail, the focus stays in the first, both are coloured and two messages are collected.
  if (errors.empty()) TBoxKernel::SetFocusControl(edit);
  errors.push_back(TranslateStr("Некорректный ввод параметров"));
  return 0;
}

// Leaves out the caption row, so cell 0 is row 1, matching the way UpdatePreviewControls fills the
// grid.
std::vector<std::string> TFrmBoxPreviewParams::HeightCells() const {
  std::vector<std::string> cells;
  for (int r = 1; r < StringGridHfas->RowCount(); ++r)
    cells.push_back(StringGridHfas->Cell(1, r));
  return cells;
}

// Returns true only if the data is complete and both height edits hold numbers. With incomplete
// data it returns false without a message; otherwise the messages are gathered and shown together
// at the end.
bool TFrmBoxPreviewParams::ApplyPreviewParams() {
  if (!FDataAdr || !FDataAdr->SetupParams || !FDataAdr->BoxParams) return false;
  TBoxesSetupParams& setup = *FDataAdr->SetupParams;
  TBoxParamsCustom* box = FDataAdr->BoxParams;
  // 1, 2. The length and the depth.
  const QList<QTableWidgetItem*> selected = StringGridDlinsBox->selectedItems();
  // A selected row goes before the current cell; with nothing selected the current row is used,
  // which is -1 if there is no current cell.
  const int row = selected.isEmpty() ? StringGridDlinsBox->Row() : selected.front()->row();
  ApplyPreviewDepth(box, row, EditGBok->text().toStdString());
  // 3. The drawer height.
  std::vector<std::string> errors;
  setup.FBox->FSizeTop = RadioButtonSmHBok->isChecked();
  // Both edits are read whichever radio button is checked, so the value of the method not in use
  // is kept too, and each edit must hold a number.
  setup.FBox->FHeight = ReadHeightEdit(EditHBok, errors);
  setup.FBox->FSizeTopValue = ReadHeightEdit(EditSmHBok, errors);
  // 4.
  setup.FFacade->FAllFacadeEqualsHeight = CheckBoxRavni->isChecked();
  setup.FBoxCount = ComboBoxKol->currentIndex() + 1;
  // 5. The heights.
  SavePreviewHeights(PreviewHeightsList(setup, box), HeightCells(), StringGridHfas->RowCount());
  // Without a word the user could not tell why OK does nothing.
  if (errors.empty()) return true;
  std::string text;
  for (const std::string& e : errors)
    text += (text.empty() ? "" : "\n") + e;
  TDialogs::ErrBox(text);
  return false;
}

void TFrmBoxPreviewParams::ApplyClick() {
  // A true result implies that FDataAdr is set, so it can be used without another test. The dialog
  // stays open for further changes.
  if (ApplyPreviewParams() && FDataAdr->OnUpdateViewProc) FDataAdr->OnUpdateViewProc();
}

void TFrmBoxPreviewParams::OkClick() {
  // On failure the dialog stays open with the faulty edit marked. The rebuild after OK is left to
  // the caller, which learns of it from the true result of GetParams.
  if (ApplyPreviewParams()) accept();
}

} // namespace orv
