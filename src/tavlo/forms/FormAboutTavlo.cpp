/*
 * Shows the program's version and file date in a modal box of fixed size. The version comes from a
 * constant compiled into the program, while the date is looked up through the path of the running
 * executable. One constructor gathers both texts and delegates to the other, which only lays out
 * what it is given.
 */
#include "tavlo/forms/FormAboutTavlo.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "TavloVersion.h"
#include "base/FileVersion.h"

namespace orv::tavlo {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

std::pair<std::string, std::string> ProgramVersionAndDate() {
  std::string version, date;
  GetFileVersionAndDate(ProgramVersionResource(ORV_TAVLO_FILE_VERSION),
                        QCoreApplication::applicationFilePath().toStdString(), version, date);
  return {version, date};
}

} // namespace

std::string TavloFileVersion() {
  return FileVersionOf(ProgramVersionResource(ORV_TAVLO_FILE_VERSION));
}

// Each call gathers both values, and one half of each is used.
TFormAbout::TFormAbout(QWidget* parent)
    : TFormAbout(ProgramVersionAndDate().first, ProgramVersionAndDate().second, parent) {}

// Accepts any version and date texts, so the box can be built without reading the program file.
// The widgets are children of the dialog, which deletes them.
TFormAbout::TFormAbout(const std::string& version, const std::string& date, QWidget* parent) : QDialog(parent) {
  setObjectName("FormAbout");
  setWindowTitle("О программе");
  auto* v = new QVBoxLayout(this);
  ImageLogo = new QLabel("Орвел-Тавло", this);
  ImageLogo->setObjectName("ImageLogo");
  QFont big = ImageLogo->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  ImageLogo->setFont(big);
  ImageLogo->setAlignment(Qt::AlignCenter);
  ImageLogo->setMinimumHeight(80);
  v->addWidget(ImageLogo);
  v->addWidget(new QLabel("Печать бирок деталей", this), 0, Qt::AlignCenter);
  auto* bar = new QHBoxLayout;
  LabelVer = new QLabel(Q(VersionLabelText(version)), this);
  LabelVer->setObjectName("LabelVer");
  LabelDate = new QLabel(Q(DateLabelText(date)), this);
  LabelDate->setObjectName("LabelDate");
  bar->addWidget(LabelVer);
  bar->addStretch(1);
  bar->addWidget(LabelDate);
  v->addLayout(bar);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ButtonOK = new QPushButton("ОК", this);
  buttons->addWidget(ButtonOK);
  v->addLayout(buttons);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  // Must come after the last widget is added, as the size hint is computed from the finished
  // layout.
  setFixedSize(sizeHint());
}

void TFormAbout::ShowForm(QWidget* parent) {
  // The dialog lives on the stack; exec blocks until it is closed.
  TFormAbout d(parent);
  d.exec();
}

} // namespace orv::tavlo
