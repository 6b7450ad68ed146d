// The "ОК" and "Отмена" row at the foot of Tavlo8's dialogs: right-aligned,
// neither button a default one (Enter stays with the fields). The caller
// places the row and connects the buttons.
#pragma once

#include <QHBoxLayout>
#include <QPushButton>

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

} // namespace orv::tavlo
