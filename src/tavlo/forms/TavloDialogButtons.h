// The button rows of Tavlo8's dialogs. No button is a default one (Enter
// stays with the fields); the caller places the row and connects the
// buttons.
#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

namespace orv::tavlo {

inline QHBoxLayout* OkCancelRow(QWidget* parent, QPushButton*& ok, QPushButton*& cancel) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok = new QPushButton("ОК", parent);
  cancel = new QPushButton("Отмена", parent);
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  return buttons;
}

// The command row at the top of a list dialog: the buttons from the left.
inline QHBoxLayout* CommandRow(QWidget* parent, std::initializer_list<std::pair<QPushButton**, const char*>> buttons) {
  auto* row = new QHBoxLayout;
  for (const auto& [button, caption] : buttons) {
    *button = new QPushButton(caption, parent);
    (*button)->setAutoDefault(false);
    row->addWidget(*button);
  }
  row->addStretch(1);
  return row;
}

// The "↑" and "↓" buttons that move the current item, centred one above the
// other.
inline QVBoxLayout* UpDownColumn(QWidget* parent, QPushButton*& up, QPushButton*& down) {
  auto* column = new QVBoxLayout;
  up = new QPushButton("↑", parent);
  up->setObjectName("ButtonUp");
  down = new QPushButton("↓", parent);
  down->setObjectName("ButtonDown");
  column->addStretch(1);
  column->addWidget(up);
  column->addWidget(down);
  column->addStretch(1);
  return column;
}

} // namespace orv::tavlo
