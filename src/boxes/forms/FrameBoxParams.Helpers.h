// FrameBoxParams.Helpers: what the parameter frames of the drawer kinds
// (Board, Korob, Sys, Standart) build and do alike: translated captions,
// caption-and-edit rows, the "Рисунок" group with its picture button, and
// the adapter operations that only name the kind's frame and parameter
// classes. For the frames' sources only.
#pragma once

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <string>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/BoxPageServices.h"
#include "boxes/forms/FrameBoxParams.h"

namespace orv::box_frame {

inline QString QTr(const char* s) {
  return QString::fromStdString(TranslateStr(s));
}

// Makes a number edit wide enough for the largest number it takes
// (BoxNumberMax) in its own font.
inline void FitNumberEdit(QLineEdit* edit) {
  const QMargins m = edit->textMargins();
  // The frame and the inner margins of a line edit in the usual styles.
  constexpr int Frame = 12;
  const int text = edit->fontMetrics().horizontalAdvance(QString::number(static_cast<int>(BoxNumberMax)));
  edit->setMinimumWidth(text + m.left() + m.right() + Frame);
}

// A caption and a number edit on the next row of the grid layout; the
// caption names the edit (its buddy).
inline QLineEdit* AddEdit(QGridLayout* l, QWidget* parent, QLabel*& label, const QString& caption) {
  const int row = l->rowCount();
  label = new QLabel(caption, parent);
  auto* edit = new QLineEdit(parent);
  FitNumberEdit(edit);
  label->setBuddy(edit);
  l->addWidget(label, row, 0);
  l->addWidget(edit, row, 1);
  return edit;
}

// The controls of a "Рисунок" group: the read-only file name, the "..."
// button beside it and the picture below (at least width x height).
inline void BuildPictureGroup(QGroupBox* box, QLineEdit*& edit, QToolButton*& button, TBoxImage*& image, int width,
                              int height) {
  auto* l = new QGridLayout(box);
  edit = new QLineEdit(box);
  edit->setReadOnly(true);
  button = new QToolButton(box);
  button->setText("...");
  image = new TBoxImage(box);
  image->setMinimumSize(width, height);
  l->addWidget(edit, 0, 0);
  l->addWidget(button, 0, 1);
  l->addWidget(image, 1, 0, 1, 2);
}

// Shows the copy's picture file: its name in the edit, the picture (or
// none) in the image.
inline void ShowPictureFile(QLineEdit* edit, TBoxImage* image, const std::string& fileName) {
  edit->setText(QString::fromStdString(fileName));
  LoadBoxPictureFile(image, fileName);
}

// The picture button: the open dialog of pictures from the copy's picture
// file; the chosen file goes into the edit, the copy and the image.
inline void ChoosePictureFile(TBoxParamsCustom* params, QLineEdit* edit, TBoxImage* image) {
  if (!params) return;
  std::string fileName = params->FPictureFile;
  if (!TFileDialogTable::ExecuteOpenDialog(2, fileName)) return;
  edit->setText(QString::fromStdString(fileName));
  params->FPictureFile = fileName;
  LoadBoxPictureFile(image, fileName);
}

} // namespace orv::box_frame
