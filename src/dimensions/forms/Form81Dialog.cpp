/*
 * Mirrors the inscription model with one widget per control, where the control's TId is the index
 * in FWidgets, in the model's Controls and in ObjectNames. The model holds the state: a user
 * action goes to one of its handlers, and Sync then copies the result to the widgets. ApplyFocus
 * follows where the model wants the focus to move. FSyncing marks the time when Sync itself
 * changes widgets, so that the event filter does not take the side effects for user actions. The
 * widgets are created and laid out once, and Sync chooses which of them show.
 */
#include "dimensions/forms/Form81Dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"

namespace orv {

namespace {

using F = TForm81;

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The short faces of the form toggles; their hints say what they are.
const char* ToggleFace(F::TId id) {
  // The faces are UTF-8 bytes and must be read with fromUtf8. An id without a face of its own
  // shows three dots.
  switch (id) {
  case F::SBDiam: return "\xE2\x8C\x80";   // diameter sign
  case F::SBRezba: return "M";             // thread
  case F::SBPozDop: return "\xE2\x8C\x96"; // position
  case F::SBFaska:
    // The literal is split here because a hex escape takes in all hex digits that follow it: in
    // one piece, 45 would become part of the escape.
    return "\xC3\x97"
           "45\xC2\xB0"; // chamfer
  default: return "...";
  }
}

// Must keep the order of TId, since the constructor gives widget i the name at i.
const char* ObjectNames[F::ControlCount] = {"LZna",      "LTosRaz",    "LPered",    "LPosle",     "LPod",
                                            "LZvezda",   "LKv",        "LVd",       "LNd",        "SpeedButton1",
                                            "SBDiam",    "SBRezba",    "SBPozDop",  "SBFaska",    "SpeedButtonParR",
                                            "NumZna",    "EditKv",     "NumEditVd", "NumEditNd",  "ZnaGra",
                                            "ZnaMin",    "ZnaSec",     "VdGra",     "VdMin",      "VdSec",
                                            "NdGra",     "NdMin",      "NdSec",     "EditTPered", "EditTPosle",
                                            "EditTPod",  "EditZvezda", "CheckAvto", "CheckPolka", "CBTosLRaz",
                                            "CBTosURaz", "BitBtn1",    "BitBtn2"};

} // namespace

TForm81Dialog::TForm81Dialog(TForm81& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Q(TranslateStr(F::Caption)));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setProperty("helpContext", F::HelpContext);
  for (int32_t i = 0; i < F::ControlCount; ++i) {
    const auto id = static_cast<F::TId>(i);
    const F::TControl& c = model[id];
    QWidget* w = nullptr;
    switch (c.Kind) {
    case F::TKind::Label: w = new QLabel(this); break;
    case F::TKind::Number:
    case F::TKind::Angle:
    case F::TKind::Edit: {
      auto* e = new QLineEdit(this);
      // A MaxLength of 0 sets no limit and leaves the line edit's default.
      if (c.MaxLength > 0) e->setMaxLength(c.MaxLength);
      if (c.Kind == F::TKind::Angle)
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 12);
      // textEdited is not emitted by setText, so text that Sync writes does not come back to the
      // model as an edit.
      connect(e, &QLineEdit::textEdited, this, [this, id](const QString& t) { FModel.UserEdit(id, t.toStdString()); });
      e->installEventFilter(this);
      w = e;
      break;
    }
    case F::TKind::List: {
      auto* b = new QComboBox(this);
      if (id == F::CBTosLRaz)
        b->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
      else
        for (const char* s : {"град.", "мин.", "сек."})
          b->addItem(Q(TranslateStr(s)));
      // activated reports a choice by the user, not setCurrentIndex, so Sync does not set off the
      // handler again. For CBTosLRaz the index equals the digit shown.
      connect(b, &QComboBox::activated, this, [this, id](int index) {
        if (id == F::CBTosLRaz)
          FModel.CBTosLRazChange(index);
        else
          FModel.CBTosURazChange(index);
        Sync();
      });
      w = b;
      break;
    }
    case F::TKind::Toggle: {
      auto* b = new QToolButton(this);
      b->setCheckable(true);
      b->setText(QString::fromUtf8(ToggleFace(id)));
      b->setToolTip(Q(c.Text));
      // clicked, unlike toggled, stays silent when Sync calls setChecked.
      connect(b, &QToolButton::clicked, this, [this, id](bool down) { Clicked(id, down); });
      w = b;
      break;
    }
    case F::TKind::Button: {
      // This button has a fixed face of three dots; its model text becomes the hint.
      if (id == F::SpeedButtonParR) {
        auto* b = new QToolButton(this);
        b->setText(QStringLiteral("..."));
        b->setToolTip(Q(c.Text));
        connect(b, &QToolButton::clicked, this, [this, id] { Clicked(id, false); });
        w = b;
        break;
      }
      auto* b = new QPushButton(Q(c.Text), this);
      // Push buttons in a QDialog are auto-default and could be pressed by Enter, which here moves
      // through the fields.
      b->setAutoDefault(false);
      // These two close the dialog directly and do not go through Clicked; the other buttons do.
      if (id == F::BitBtn1)
        connect(b, &QPushButton::clicked, this, &QDialog::accept);
      else if (id == F::BitBtn2)
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
      else
        connect(b, &QPushButton::clicked, this, [this, id] { Clicked(id, false); });
      w = b;
      break;
    }
    case F::TKind::Check: {
      auto* b = new QCheckBox(Q(c.Text), this);
      connect(b, &QCheckBox::clicked, this, [this, id](bool down) { Clicked(id, down); });
      w = b;
      break;
    }
    }
    w->setObjectName(QString::fromLatin1(ObjectNames[i]));
    // Control, Sync and the layout below find the widget by this index.
    FWidgets[i] = w;
  }
  // Tab walks the fields as Enter does.
  for (int32_t i = F::NumZna; i + 1 < F::ControlCount; ++i)
    setTabOrder(FWidgets[i], FWidgets[i + 1]);

  // The stretch at the end keeps the widgets of a row together at the left.
  auto row = [this](std::initializer_list<F::TId> ids) {
    auto* h = new QHBoxLayout;
    for (F::TId id : ids)
      h->addWidget(FWidgets[id]);
    h->addStretch();
    return h;
  };
  // Hidden widgets take no room in a layout, so one arrangement serves each set of controls the
  // model shows.
  auto* grid = new QGridLayout;
  grid->addWidget(FWidgets[F::LZna], 0, 0);
  grid->addLayout(row({F::NumZna, F::ZnaGra, F::ZnaMin, F::ZnaSec}), 0, 1);
  grid->addLayout(row({F::LTosRaz, F::CBTosLRaz, F::CBTosURaz}), 0, 2);
  grid->addWidget(FWidgets[F::LKv], 1, 0);
  grid->addLayout(row({F::EditKv, F::SpeedButton1}), 1, 1, 1, 2);
  grid->addWidget(FWidgets[F::LVd], 2, 0);
  grid->addLayout(row({F::NumEditVd, F::VdGra, F::VdMin, F::VdSec}), 2, 1, 1, 2);
  grid->addWidget(FWidgets[F::LNd], 3, 0);
  grid->addLayout(row({F::NumEditNd, F::NdGra, F::NdMin, F::NdSec}), 3, 1, 1, 2);
  const std::pair<F::TId, F::TId> texts[4] = {
      {F::LPered, F::EditTPered}, {F::LPosle, F::EditTPosle}, {F::LPod, F::EditTPod}, {F::LZvezda, F::EditZvezda}};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(FWidgets[texts[i].first], 4 + i, 0);
    grid->addWidget(FWidgets[texts[i].second], 4 + i, 1, 1, 2);
  }
  FWidgets[F::EditZvezda]->setMaximumWidth(
      FWidgets[F::EditZvezda]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addLayout(row({F::SBDiam, F::SBRezba, F::SBPozDop, F::SBFaska, F::SpeedButtonParR}));
  main->addLayout(row({F::CheckAvto, F::CheckPolka}));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FWidgets[F::BitBtn1]);
  buttons->addWidget(FWidgets[F::BitBtn2]);
  main->addLayout(buttons);
  // Labels, edits and states are still empty up to here; this first Sync fills them from the
  // model.
  Sync();
}

void TForm81Dialog::Sync() {
  // Hiding or disabling the focused field makes Qt send FocusOut at once. Without the flag the
  // event filter would call the model's Exit in the middle of the copy.
  FSyncing = true;
  for (int32_t i = 0; i < F::ControlCount; ++i) {
    const F::TControl& c = FModel.Controls[i];
    QWidget* w = FWidgets[i];
    w->setHidden(!c.Visible);
    w->setEnabled(c.Enabled);
    const QString text = Q(c.Text);
    if (auto* l = qobject_cast<QLabel*>(w)) {
      l->setText(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // setText moves the cursor to the end and drops the selection, so equal text is left alone;
      // otherwise the cursor would jump after each handler.
      if (e->text() != text) e->setText(text);
      e->setReadOnly(c.ReadOnly);
      QPalette p = e->palette();
      // Grey changes just the text colour; whether the field can be edited depends on Enabled and
      // ReadOnly.
      p.setColor(QPalette::Text, c.Grey ? palette().color(QPalette::Disabled, QPalette::Text)
                                        : palette().color(QPalette::Active, QPalette::Text));
      e->setPalette(p);
    } else if (auto* b = qobject_cast<QComboBox*>(w)) {
      b->setCurrentIndex(c.Index);
    } else if (auto* t = qobject_cast<QAbstractButton*>(w)) {
      // Push buttons and the settings button also arrive here but have no checked state.
      if (t->isCheckable()) t->setChecked(c.Down);
    }
  }
  FSyncing = false;
}

void TForm81Dialog::ApplyFocus() {
  QWidget* w = FWidgets[FModel.Focus];
  // Before the dialog is on the screen isVisible is false and this does nothing, which is why
  // showEvent calls it again.
  if (w->isVisible() && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

void TForm81Dialog::Clicked(F::TId id, bool down) {
  // The new state is stored before Click, so the handler already sees it. Qt has toggled the
  // button by then, and Sync sets it to whatever the model decides.
  FModel[id].Down = down;
  FModel.Click(id);
  Sync();
}

void TForm81Dialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  ApplyFocus();
}

bool TForm81Dialog::eventFilter(QObject* watched, QEvent* e) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (!edit || FSyncing) return QDialog::eventFilter(watched, e);
  // The position in FWidgets is the TId. A line edit that is not in the array gives ControlCount
  // and is passed on by the next test.
  const auto id = static_cast<F::TId>(std::find(FWidgets.begin(), FWidgets.end(), edit) - FWidgets.begin());
  if (id >= F::ControlCount) return QDialog::eventFilter(watched, e);
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Brings the model level with the field before Enter is handled; equal text is not reported
      // a second time.
      if (edit->text().toStdString() != FModel[id].Text) FModel.UserEdit(id, edit->text().toStdString());
      // Enter is given to the model as character 13. The handler may change controls and Focus, so
      // Sync comes first: the new target must be visible and enabled before it can take the focus.
      FModel.KeyPress(id, 13);
      Sync();
      ApplyFocus();
      return true;
    }
    const QString t = k->text();
    // Keys that give no single printable character, such as arrows and Backspace, skip the model's
    // KeyPress, and so does typing in a read-only field.
    if (t.size() == 1 && t[0].unicode() >= 32 && !edit->isReadOnly()) {
      const char32_t key = FModel.KeyPress(id, t[0].unicode());
      if (key == 0) return true;
      // A changed character is inserted in place of the typed one, and the resulting text is given
      // to the model.
      if (key != t[0].unicode()) {
        edit->insert(QString(QChar(static_cast<char16_t>(key))));
        FModel.UserEdit(id, edit->text().toStdString());
        return true;
      }
    }
  } else if (e->type() == QEvent::FocusOut) {
    // When Exit returns false the field has to keep the focus: Focus is set back to this id after
    // Sync, and ApplyFocus returns the focus to it.
    const bool keep = !FModel.Exit(id);
    Sync();
    if (keep) {
      FModel.Focus = id;
      ApplyFocus();
    }
  } else if (e->type() == QEvent::FocusIn) {
    // Keeps the model's Focus right when the user moves by mouse or Tab.
    FModel.Focus = id;
  }
  return QDialog::eventFilter(watched, e);
}

void RegisterForm81Dialog() {
  // Each call gets a new dialog on a model that is already open; the result is true for OK.
  SetForm81Dialog([](TForm81& model) {
    TForm81Dialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
}

} // namespace orv
