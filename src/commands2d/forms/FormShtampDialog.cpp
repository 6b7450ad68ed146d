/*
 * Puts a title block model on the screen: the preview passes mouse presses to the model and shows
 * the image it paints, and the dialog passes on text, Enter and button clicks. User actions on the
 * cell go through Run, which reports errors, repaints the preview and reloads the controls with
 * ShowModel. The model can also ask for a refresh through OnPreviewChanged, which stays connected
 * until done. The model is held by reference and must outlive the dialog.
 */
#include "commands2d/forms/FormShtampDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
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

// The layout keeps the room of a hidden control, so the form does not jump when the model shows or
// hides fields.
void KeepPlaceWhenHidden(QWidget* w) {
  QSizePolicy p = w->sizePolicy();
  p.setRetainSizeWhenHidden(true);
  w->setSizePolicy(p);
}

} // namespace

// ---- the preview ----

TShtampPreview::TShtampPreview(TFormShtamp& model, QWidget* parent)
    : QWidget(parent), FModel(model),
      FBox(std::make_unique<TQImagePaintBox2D>(TFormShtamp::PreviewWidth(), TFormShtamp::PreviewHeight())) {
  setObjectName(QStringLiteral("PaintBox1"));
  // The widget has exactly the size of the image, so mouse positions go to the model without
  // scaling.
  setFixedSize(FBox->Width(), FBox->Height());
  // Qt no longer clears the background before painting; paintEvent must therefore cover the whole
  // widget, which the image of equal size does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TShtampPreview::~TShtampPreview() = default;

void TShtampPreview::paintEvent(QPaintEvent*) {
  // The model draws into the box first, and the finished image is then copied to the widget. The
  // model needs its paint box set before this runs.
  FModel.PaintBox1Paint();
  QPainter p(this);
  p.drawImage(0, 0, FBox->Image());
}

void TShtampPreview::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  FModel.PaintBox1MouseDown(at.x(), at.y());
}

// The second press of a double click comes as this event: the model's
// double click, then the press that it ignores.
void TShtampPreview::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  FModel.PaintBox1DblClick();
  FModel.PaintBox1MouseDown(at.x(), at.y());
}

// ---- the dialog ----

TFormShtampDialog::TFormShtampDialog(TFormShtamp& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TFormShtamp::Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  FPreview = new TShtampPreview(model, this);
  // The box belongs to the preview; the model only gets its address, so it must not use it after
  // the dialog is gone.
  model.SetPaintBox(&FPreview->Box());

  FLabel = new QLabel(this);
  FLabel->setObjectName(QStringLiteral("LabelPodsk"));
  FLabel->setMinimumWidth(300);
  KeepPlaceWhenHidden(FLabel);
  for (int i = 0; i < 3; ++i) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("Editstr%1").arg(i + 1));
    e->setMaxLength(40);
    e->setMinimumWidth(300);
    e->installEventFilter(this);
    KeepPlaceWhenHidden(e);
    // i and text are captured by value, so each edit reports its own index from 0 to 2.
    connect(e, &QLineEdit::textChanged, this,
            [this, i](const QString& text) { Run([this, i, text] { FModel.EditstrChange(i, text.toStdString()); }); });
    FEdits[static_cast<size_t>(i)] = e;
  }
  FWwod = new QPushButton(Tr("Ввод"), this);
  FWwod->setObjectName(QStringLiteral("BitBtnWwod"));
  KeepPlaceWhenHidden(FWwod);
  connect(FWwod, &QPushButton::clicked, this, [this] { Run([this] { FModel.BitBtnWwodClick(); }); });
  FListButton = new QToolButton(this);
  FListButton->setObjectName(QStringLiteral("SpeedButtonMaterialList"));
  FListButton->setText(QStringLiteral("..."));
  FListButton->setToolTip(Tr("Выбор из списка"));
  FListButton->setFocusPolicy(Qt::NoFocus);
  KeepPlaceWhenHidden(FListButton);
  connect(FListButton, &QToolButton::clicked, this, [this] { Run([this] { FModel.SpeedButtonMaterialListClick(); }); });

  FOk = new QPushButton(Tr("ОК"), this);
  FCancel = new QPushButton(Tr("Отмена"), this);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* cell = new QGridLayout;
  cell->addWidget(FLabel, 0, 0, 1, 3);
  cell->addWidget(FEdits[0], 1, 0);
  cell->addWidget(FListButton, 1, 1);
  cell->addWidget(FWwod, 1, 2);
  cell->addWidget(FEdits[1], 2, 0);
  cell->addWidget(FEdits[2], 3, 0);
  cell->setColumnStretch(0, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(FPreview, 0, Qt::AlignHCenter);
  main->addLayout(cell);
  main->addStretch();
  main->addLayout(buttons);
  main->setSizeConstraint(QLayout::SetMinimumSize);

  model.OnPreviewChanged = [this] {
    FPreview->update();
    ShowModel();
  };
  ShowModel();
}

void TFormShtampDialog::ShowModel() {
  FLabel->setText(QString::fromStdString(FModel.LabelPodsk));
  for (size_t i = 0; i < FEdits.size(); ++i) {
    QLineEdit* e = FEdits[i];
    const QString text = QString::fromStdString(FModel.Editstr[i]);
    // Only a differing text is written, because setText moves the cursor to the end and would
    // disturb typing. Signals are blocked so that the model's own text does not come back through
    // textChanged and start Run again.
    if (e->text() != text) {
      const bool blocked = e->blockSignals(true);
      e->setText(text);
      e->blockSignals(blocked);
    }
    e->setVisible(FModel.EditstrVisible[i]);
  }
  FWwod->setVisible(FModel.WwodVisible);
  FListButton->setVisible(FModel.ListButtonVisible);
  QWidget* focus = nullptr;
  switch (FModel.Focus) {
  case TFormShtamp::ctEditstr1: focus = FEdits[0]; break;
  case TFormShtamp::ctEditstr2: focus = FEdits[1]; break;
  case TFormShtamp::ctEditstr3: focus = FEdits[2]; break;
  case TFormShtamp::ctWwod: focus = FWwod; break;
  case TFormShtamp::ctNone: break;
  }
  // Controls are not yet visible when the constructor calls ShowModel, so no focus is set then.
  if (focus && focus->isVisible() && !focus->hasFocus()) focus->setFocus();
}

// Exceptions are caught here because they must not pass through Qt's event handling. The controls
// are reloaded after a failure too, so they show whatever state the model was left in.
void TFormShtampDialog::Run(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    TDialogs::MessageDlg(e.what(), mtError, {mbOK});
  }
  FPreview->update();
  ShowModel();
}

void TFormShtampDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A dialog can get several show events, for example after being hidden; the model is activated
  // on the first only.
  if (FActivated) return;
  FActivated = true;
  FModel.FormActivate();
  FPreview->update();
}

bool TFormShtampDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Return is the main key and Enter the one on the keypad. Both are swallowed in the three
    // edits, since QDialog would otherwise take them as a press of its default button and could
    // close the window.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
      for (int i = 0; i < 3; ++i)
        if (watched == FEdits[static_cast<size_t>(i)]) {
          Run([this, i] { FModel.EditstrKeyPress(i); });
          return true;
        }
  }
  return QDialog::eventFilter(watched, e);
}

void TFormShtampDialog::done(int r) {
  // FormClose runs once, for OK and Cancel alike. The callback is dropped before it, so that
  // FormClose cannot refresh a dialog that is closing.
  if (!FClosed) {
    FClosed = true;
    FModel.OnPreviewChanged = nullptr;
    FModel.FormClose();
  }
  QDialog::done(r);
}

} // namespace orv
