/*
 * Shows the hatch model TForm90 as a Qt dialog with a live sample, the kind, step and angle, and
 * two lists that move line types into or out of the contour. Most user actions go through Run,
 * which copies the number texts into the model, calls the model's handler and then lets ShowModel
 * bring the widgets in line with the model. FUpdating mutes the widget signals while ShowModel
 * writes, so the model does not get its own changes back as user input. Closing goes through done,
 * which lets the model refuse OK and then detaches the sample callback.
 */
#include "commands2d/forms/Form90.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "doc2d/qt/QtCanvas2D.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

// The values the boxes offer in their drop-down lists.
const char* const StepPresets[] = {"0.5", "1", "2", "3", "5", "10"};
const char* const AnglePresets[] = {"0", "15", "30", "45", "60", "90", "135"};

// N is deduced from the array, so a preset can be added to a list without changing a count. Typed
// values are not added to the drop-down list.
template <size_t N> QComboBox* NumberBox(QWidget* parent, const char* name, const char* const (&presets)[N]) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  // No completion from the presets: "0" stays "0".
  box->setCompleter(nullptr);
  for (const char* p : presets)
    box->addItem(QString::fromLatin1(p));
  box->setMinimumWidth(90);
  // Tall enough that the edit field holds its line edit whole.
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = true;
  option.rect = QRect(QPoint(0, 0), box->sizeHint());
  const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  const int need = box->lineEdit()->minimumSizeHint().height();
  // The box grows by what the edit field lacks: with a hint of 22, a field of 16 and a line edit
  // that needs 20, the minimum height becomes 26.
  box->setMinimumHeight(box->sizeHint().height() + std::max(0, need - field.height()));
  return box;
}

} // namespace

// ---- the sample ----

THatchSample::THatchSample(TForm90& model, QWidget* parent)
    : QWidget(parent), FModel(model), FBox(std::make_unique<TQImagePaintBox2D>(SampleWidth, SampleHeight)) {
  setObjectName(QStringLiteral("PaintBox1"));
  setFixedSize(SampleWidth, SampleHeight);
  // paintEvent covers the widget with the image, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

THatchSample::~THatchSample() = default;

void THatchSample::paintEvent(QPaintEvent*) {
  // The model redraws the pattern into FBox on each paint, and the finished image is then copied
  // to the widget. The model must have been given this box through SetPaintBox before.
  FModel.PaintBox1Paint();
  QPainter p(this);
  p.drawImage(0, 0, FBox->Image());
}

// ---- the line-type lists ----

namespace {

// The item of the line-type pictures: line type t is item t - 1.
int ItemOf(const QModelIndex& index) {
  // An item without the role reads as 0 and gives -1, which sends paint to the base delegate.
  return index.data(Qt::UserRole).toInt() - 1;
}

} // namespace

void TNomLinDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int item = ItemOf(index);
  // Items 0 to 9, that is line types 1 to 10, have a picture here; anything else is left to the
  // base class.
  if (item < 0 || item > 9) {
    TLineTypeDelegate::paint(painter, option, index);
    return;
  }
  painter->save();
  const bool selected = option.state & QStyle::State_Selected;
  painter->setBrush(selected ? option.palette.highlight() : option.palette.base());
  DrawItemTLColor(*painter, item, option.rect, Gpr().TablColor, true, option.state & QStyle::State_HasFocus);
  painter->restore();
}

QSize TNomLinDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int text = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
  // The same terms make up the list width in the dialog's constructor; change both together, or
  // long names no longer fit.
  return QSize(LineTypePictureWidth + 24 + text + 8, ItemHeightTL());
}

// ---- the dialog ----

TForm90Dialog::TForm90Dialog(TForm90& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TForm90::Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* kindLabel = new QLabel(Tr("Тип штриховки"), this);
  FKinds = new QListWidget(this);
  FKinds->setObjectName(QStringLiteral("ListBox3"));
  for (const std::string& name : model.ListBox3Items)
    FKinds->addItem(QString::fromStdString(name));
  FKinds->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FKinds->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With both scroll bars off, rows beyond the height would be out of sight, so it is set to
  // KindRows whole rows plus the frame.
  FKinds->setFixedHeight(FKinds->sizeHintForRow(0) * TForm90::KindRows + 2 * FKinds->frameWidth());
  FKinds->setMinimumWidth(FKinds->sizeHintForColumn(0) + 2 * FKinds->frameWidth() + 16);
  kindLabel->setBuddy(FKinds);

  auto* stepLabel = new QLabel(Tr("Шаг"), this);
  FStep = NumberBox(this, "ComboBox1", StepPresets);
  stepLabel->setBuddy(FStep);
  auto* angleLabel = new QLabel(Tr("Угол"), this);
  FAngle = NumberBox(this, "ComboBox2", AnglePresets);
  angleLabel->setBuddy(FAngle);

  // The bevel frames the paint box 2 pixels outside it.
  FBevel = new QFrame(this);
  FBevel->setObjectName(QStringLiteral("Bevel1"));
  FBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  FBevel->setLineWidth(1);
  FBevel->setFixedSize(THatchSample::SampleWidth + 4, THatchSample::SampleHeight + 4);
  FSample = new THatchSample(model, FBevel);
  FSample->move(2, 2);
  // The model draws into a box owned by the sample widget, so it must not use the box after the
  // dialog is gone.
  model.SetPaintBox(&FSample->Box());

  auto* leftLabel = new QLabel(Tr("Не включать в контур"), this);
  auto* rightLabel = new QLabel(Tr("Включать в контур"), this);
  auto lineTypeList = [this](const char* name) {
    auto* list = new QListWidget(this);
    list->setObjectName(QString::fromLatin1(name));
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted.
    list->setItemDelegate(new TNomLinDelegate(list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->installEventFilter(this);
    return list;
  };
  FLeft = lineTypeList("ListBox1");
  FRight = lineTypeList("ListBox2");
  leftLabel->setBuddy(FLeft);
  rightLabel->setBuddy(FRight);
  {
    // Wide enough for the longest line-type name, high enough for all nine.
    QStyleOptionViewItem option;
    option.initFrom(FLeft);
    int width = 0;
    for (const auto* entries : {&model.ListBox1, &model.ListBox2})
      for (const TNomLinEntry& e : *entries)
        width = std::max(width, option.fontMetrics.horizontalAdvance(QString::fromStdString(e.Name)));
    const int w = LineTypePictureWidth + 24 + width + 8 + 2 * FLeft->frameWidth() + 20;
    const int h = ItemHeightTL() * (TForm90::LastLineType - TForm90::FirstLineType + 1) + 2 * FLeft->frameWidth();
    for (QListWidget* list : {FLeft, FRight}) {
      list->setMinimumWidth(w);
      list->setFixedHeight(h);
    }
  }

  auto moveButton = [this](const char* name, const char* arrow, const char* hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(arrow));
    b->setToolTip(Tr(hint));
    // A click on an arrow leaves the keyboard focus where it is, so the button itself causes no
    // FocusIn on a list and no Enter handler.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(28, 28);
    return b;
  };
  FToRight = moveButton("SpeedButtonRight", "→", "Переместить вправо");
  FToLeft = moveButton("SpeedButtonLeft", "←", "Переместить влево");

  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setObjectName(QStringLiteral("Button1"));
  FOk->setDefault(true);
  FCancel = new QPushButton(Tr("Отмена"), this);
  FCancel->setObjectName(QStringLiteral("Button2"));

  // Layout: the kind, step and angle beside the sample; the contour lists
  // below; the buttons at the bottom.
  auto* numbers = new QGridLayout;
  numbers->addWidget(stepLabel, 0, 0);
  numbers->addWidget(FStep, 0, 1);
  numbers->addWidget(angleLabel, 1, 0);
  numbers->addWidget(FAngle, 1, 1);
  auto* kinds = new QVBoxLayout;
  kinds->addWidget(kindLabel);
  kinds->addWidget(FKinds);
  kinds->addStretch();
  auto* side = new QVBoxLayout;
  side->addWidget(FBevel);
  side->addLayout(numbers);
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(kinds);
  top->addLayout(side);
  top->addStretch();

  auto* arrows = new QVBoxLayout;
  arrows->addStretch();
  arrows->addWidget(FToRight);
  arrows->addWidget(FToLeft);
  arrows->addStretch();
  auto* lists = new QGridLayout;
  lists->addWidget(leftLabel, 0, 0);
  lists->addWidget(rightLabel, 0, 2);
  lists->addWidget(FLeft, 1, 0);
  lists->addLayout(arrows, 1, 1);
  lists->addWidget(FRight, 1, 2);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addLayout(lists);
  main->addLayout(buttons);
  main->setSizeConstraint(QLayout::SetMinimumSize);

  for (QComboBox* box : {FStep, FAngle}) {
    // Keys may arrive at the box or at its line edit, and the opening and closing of the drop-down
    // list is seen at its view, so the filter watches all three.
    box->installEventFilter(this);
    if (box->lineEdit()) box->lineEdit()->installEventFilter(this);
    box->view()->installEventFilter(this);
    // A value chosen from the drop-down list; Qt also reports leaving the
    // box with a preset's text as a choice, which is no click.
    connect(box, &QComboBox::activated, this, [this, box](int i) {
      // FChoosing names the box whose list was just open. Clearing it at once means one opening of
      // the list yields one choice at most.
      if (FUpdating || FChoosing != box) return;
      FChoosing = nullptr;
      // The text is set before Run, because Run copies the edit text into the model before it
      // calls the handler.
      box->setEditText(box->itemText(i));
      Run([this] { FModel.ListBox3Click(); });
    });
  }
  connect(FKinds, &QListWidget::currentRowChanged, this, [this](int row) {
    if (FUpdating) return;
    Run([this, row] {
      FModel.ListBox3Index = row;
      FModel.ListBox3Click();
    });
  });
  connect(FLeft, &QListWidget::currentRowChanged, this, [this](int row) {
    // Only the index is stored; nothing else is refreshed until an arrow or another action runs
    // through Run.
    if (!FUpdating) FModel.ListBox1Index = row;
  });
  connect(FRight, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FUpdating) FModel.ListBox2Index = row;
  });
  connect(FToRight, &QToolButton::clicked, this, [this] { Run([this] { FModel.SpeedButtonRightClick(); }); });
  connect(FToLeft, &QToolButton::clicked, this, [this] { Run([this] { FModel.SpeedButtonLeftClick(); }); });
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The callback holds a pointer to this dialog, and the model can outlive the dialog, so done
  // clears it.
  model.OnSampleChanged = [this] { FSample->update(); };
  ShowModel();
}

void TForm90Dialog::FillLineTypeList(QListWidget* list, const std::vector<TNomLinEntry>& entries, int32_t index) {
  // The list is rebuilt only if the line types or their order differ, which keeps the scroll
  // position and selection otherwise. Names are not compared, so a change of name alone would not
  // show.
  bool same = list->count() == static_cast<int>(entries.size());
  for (int i = 0; same && i < list->count(); ++i)
    same = list->item(i)->data(Qt::UserRole).toInt() == entries[static_cast<size_t>(i)].Obj->Tl;
  if (!same) {
    list->clear();
    for (const TNomLinEntry& e : entries) {
      auto* item = new QListWidgetItem(QString::fromStdString(e.Name), list);
      item->setData(Qt::UserRole, e.Obj->Tl);
    }
  }
  if (index < 0) {
    list->setCurrentRow(-1);
    list->clearSelection();
  } else if (list->currentRow() != index) {
    list->setCurrentRow(index);
  }
}

// Each widget is written only when it differs from the model; setting an equal text again would
// move the caret while the user types.
void TForm90Dialog::ShowModel() {
  FUpdating = true;
  if (FKinds->currentRow() != FModel.ListBox3Index) FKinds->setCurrentRow(FModel.ListBox3Index);
  const QString step = QString::fromStdString(FModel.ComboBox1Text);
  if (FStep->currentText() != step) FStep->setEditText(step);
  const QString angle = QString::fromStdString(FModel.ComboBox2Text);
  if (FAngle->currentText() != angle) FAngle->setEditText(angle);
  FillLineTypeList(FLeft, FModel.ListBox1, FModel.ListBox1Index);
  FillLineTypeList(FRight, FModel.ListBox2, FModel.ListBox2Index);
  FToRight->setEnabled(FModel.SpeedButtonRightEnabled);
  FToLeft->setEnabled(FModel.SpeedButtonLeftEnabled);
  FUpdating = false;
  QWidget* focus = nullptr;
  switch (FModel.Focus) {
  case TForm90::ctListBox3: focus = FKinds; break;
  case TForm90::ctComboBox1: focus = FStep; break;
  case TForm90::ctComboBox2: focus = FAngle; break;
  case TForm90::ctListBox1: focus = FLeft; break;
  case TForm90::ctListBox2: focus = FRight; break;
  case TForm90::ctNone: break;
  }
  // The request is used up before setFocus, because focusing a line-type list can enter
  // eventFilter, Run and ShowModel again; a request still pending would be repeated there.
  FModel.Focus = TForm90::ctNone;
  if (focus) focus->setFocus(Qt::OtherFocusReason);
}

// The texts go in first so that the handler works with what is on screen. ShowModel also runs
// after an exception, since the handler may have changed part of the model before it threw.
void TForm90Dialog::Run(const std::function<void()>& action) {
  FModel.ComboBox1Text = FStep->currentText().toStdString();
  FModel.ComboBox2Text = FAngle->currentText().toStdString();
  try {
    action();
  } catch (const std::exception& e) {
    TDialogs::MessageDlg(e.what(), mtError, {mbOK});
  }
  ShowModel();
}

void TForm90Dialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A dialog can be shown again after being hidden, and the model must be activated only once, or
  // a later show would run its start-up over the user's entries.
  if (FActivated) return;
  FActivated = true;
  FModel.FormActivate();
  ShowModel();
  FSample->update();
}

// Returns true when the key is used up here and false when Qt should handle it as usual. Enter is
// taken as key 13, so it does not press the default OK button.
bool TForm90Dialog::ComboKey(QComboBox* box, QKeyEvent* k) {
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
    Run([this] { FModel.ComboBoxKeyPress(13); });
    return true;
  }
  const QString text = k->text();
  // Arrows give no text and Backspace and Delete give control codes, so they pass to the edit
  // field unfiltered.
  if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127) return false;
  const char32_t key = text[0].unicode();
  const char32_t passed = FModel.ComboBoxKeyPress(key);
  if (passed == 0) return true;
  if (passed == key) return false;
  // The filter turned the key into another one (a decimal separator).
  if (QLineEdit* edit = box->lineEdit()) edit->insert(QString(QChar(static_cast<char16_t>(passed))));
  return true;
}

bool TForm90Dialog::eventFilter(QObject* watched, QEvent* e) {
  for (QComboBox* box : {FStep, FAngle})
    if (watched == box->view()) {
      // The list hides before it reports the choice.
      if (e->type() == QEvent::Show) FChoosing = box;
      // The reset waits for the next turn of the event loop, so a choice reported right after
      // hiding still finds FChoosing set, while a list closed without a choice is forgotten.
      if (e->type() == QEvent::Hide) QTimer::singleShot(0, this, [this] { FChoosing = nullptr; });
    }
  if (e->type() == QEvent::KeyPress) {
    for (QComboBox* box : {FStep, FAngle})
      if (watched == box || watched == box->lineEdit()) return ComboKey(box, static_cast<QKeyEvent*>(e));
  }
  // The handler runs first and the event then goes on to the base class, so the list still
  // receives its focus.
  if (e->type() == QEvent::FocusIn && !FUpdating) {
    if (watched == FLeft) Run([this] { FModel.ListBox1Enter(); });
    if (watched == FRight) Run([this] { FModel.ListBox2Enter(); });
  }
  return QDialog::eventFilter(watched, e);
}

// Both accept and reject end here. On OK the model decides: if Button1Click returns false, or
// throws and Run shows the message, close stays false and the dialog remains open for correction.
// FClosed makes a second call do nothing, so FormClose runs once.
void TForm90Dialog::done(int r) {
  if (FClosed) return;
  if (r == QDialog::Accepted) {
    bool close = false;
    Run([this, &close] { close = FModel.Button1Click(); });
    if (!close) return;
  }
  FClosed = true;
  // Cleared before FormClose, so nothing the model does from here on can reach the sample widget.
  FModel.OnSampleChanged = nullptr;
  FModel.FormClose();
  QDialog::done(r);
}

} // namespace orv
