/*
 * Shows a TFormCopyOnGrid as two editable combos and three edits, and lets the model judge the
 * input while it is typed. An event filter on the fields offers typed characters to the model and
 * reports when a combo loses the focus; OK goes through the model's closing check. Before each of
 * these calls ReadControls copies all five texts over, so the model works on what is on the
 * screen.
 */
#include "commands2d/forms/FormCopyOnGridDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Localization.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

} // namespace

TFormCopyOnGridDialog::TFormCopyOnGridDialog(TFormCopyOnGrid& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TFormCopyOnGrid::Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto combo = [this](const std::string& text) {
    auto* c = new QComboBox(this);
    c->setEditable(true);
    for (const std::string& item : FModel.CountItems)
      c->addItem(Q(item));
    // The text is set after the items, because the first item added to an empty combo becomes
    // current and would replace it.
    c->setEditText(Q(text));
    // Both the combo and its inner line edit are watched, so an event is seen whichever of them
    // receives it; eventFilter treats the two as one field.
    c->lineEdit()->installEventFilter(this);
    c->installEventFilter(this);
    return c;
  };
  FCountX = combo(model.ComboBox1Text);
  FCountY = combo(model.ComboBox2Text);
  auto edit = [this](const std::string& text) {
    auto* e = new QLineEdit(Q(text), this);
    e->installEventFilter(this);
    return e;
  };
  FSx = edit(model.EditSxText);
  FSy = edit(model.EditSyText);
  FF = edit(model.EditfText);
  auto* form = new QFormLayout;
  form->addRow(Tr(TFormCopyOnGrid::CountXCaption), FCountX);
  form->addRow(Tr(TFormCopyOnGrid::CountYCaption), FCountY);
  form->addRow(Tr(TFormCopyOnGrid::SpacingXCaption), FSx);
  form->addRow(Tr(TFormCopyOnGrid::SpacingYCaption), FSy);
  form->addRow(Tr(TFormCopyOnGrid::AngleCaption), FF);
  auto* ok = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(form);
  main->addLayout(buttons);
}

void TFormCopyOnGridDialog::ReadControls() {
  FModel.ComboBox1Text = FCountX->currentText().toStdString();
  FModel.ComboBox2Text = FCountY->currentText().toStdString();
  FModel.EditSxText = FSx->text().toStdString();
  FModel.EditSyText = FSy->text().toStdString();
  FModel.EditfText = FF->text().toStdString();
}

bool TFormCopyOnGridDialog::eventFilter(QObject* watched, QEvent* e) {
  const bool comboX = watched == FCountX || watched == FCountX->lineEdit();
  const bool comboY = watched == FCountY || watched == FCountY->lineEdit();
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QString text = k->text();
    // Only single characters from code 32 up are filtered: "5" (53) goes to the model, while
    // Backspace (8) and keys without text, such as the arrows, work as usual.
    if (text.size() == 1 && text[0].unicode() >= 32) {
      // The filter runs before the field handles the key, so the model sees the texts without the
      // new character.
      ReadControls();
      const char32_t key = text[0].unicode();
      char32_t passed = key;
      if (comboX || comboY)
        passed = FModel.ComboBoxKolPKeyPress(key);
      else if (watched == FSx)
        passed = FModel.EditdxKeyPress(TFormCopyOnGrid::ctEditSx, key);
      else if (watched == FSy)
        passed = FModel.EditdxKeyPress(TFormCopyOnGrid::ctEditSy, key);
      else if (watched == FF)
        passed = FModel.EditdxKeyPress(TFormCopyOnGrid::ctEditf, key);
      // Zero means the model refuses the key; returning true swallows it before it reaches the
      // field.
      if (passed == 0) return true;
    }
  } else if (e->type() == QEvent::FocusOut && (comboX || comboY)) {
    // Leaving a combo lets the model adjust the counts, so both texts are written back. The event
    // then goes on to the base class, as Qt needs it for its own focus handling.
    ReadControls();
    FModel.ComboBoxKolPExit(comboX ? TFormCopyOnGrid::ctComboBox1 : TFormCopyOnGrid::ctComboBox2);
    FCountX->setEditText(Q(FModel.ComboBox1Text));
    FCountY->setEditText(Q(FModel.ComboBox2Text));
  }
  return QDialog::eventFilter(watched, e);
}

void TFormCopyOnGridDialog::done(int r) {
  if (r == QDialog::Accepted) {
    ReadControls();
    // When the model refuses the values, the early return keeps the dialog open with the focus on
    // the field the model names. Cancel bypasses the check.
    if (!FModel.FormCloseQuery(true)) {
      QWidget* w = nullptr;
      switch (FModel.Focus) {
      case TFormCopyOnGrid::ctComboBox1: w = FCountX; break;
      case TFormCopyOnGrid::ctComboBox2: w = FCountY; break;
      case TFormCopyOnGrid::ctEditSx: w = FSx; break;
      case TFormCopyOnGrid::ctEditSy: w = FSy; break;
      case TFormCopyOnGrid::ctEditf: w = FF; break;
      default: break;
      }
      if (w) w->setFocus();
      return;
    }
  }
  QDialog::done(r);
}

} // namespace orv
