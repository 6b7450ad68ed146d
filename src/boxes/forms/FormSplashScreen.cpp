/*
 * Loads JPEG pictures from the program's compiled-in resources and builds the splash window around
 * one of them. The constructor does all the building, so a picture that can't be loaded raises
 * EResNotFound out of it and no window is made.
 */
#include "boxes/forms/FormSplashScreen.h"

#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "base/Localization.h"

// Stays outside namespace orv: Q_INIT_RESOURCE declares the resource's init function at the place
// of use, and inside a namespace that name would not link.
static void InitPictures() {
  Q_INIT_RESOURCE(TessalornPictures);
}

namespace orv {

QPixmap LoadResourcePicture(const char* name) {
  InitPictures();
  QFile file(QStringLiteral(":/") + QString::fromLatin1(name));
  QPixmap picture;
  if (!file.open(QIODevice::ReadOnly) || !picture.loadFromData(file.readAll(), "JPG"))
    throw EResNotFound(Format("Resource %s not found", name));
  return picture;
}

TFormSplash::TFormSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("TFormSplash");
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  FPanel = new QFrame(this);
  FPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  outer->addWidget(FPanel);
  auto* inner = new QVBoxLayout(FPanel);
  inner->setContentsMargins(1, 1, 1, 1);
  ImageLogo = new QLabel(FPanel);
  ImageLogo->setObjectName("ImageLogo");
  ImageLogo->setScaledContents(true);
  ImageLogo->setPixmap(LoadResourcePicture("IMAGELOGO"));
  inner->addWidget(ImageLogo);
  LabelNotice = new QLabel(ImageLogo);
  LabelNotice->setObjectName("LabelNotice");
  LabelNotice->setText(QString::fromStdString(TranslateStr("Orvel: программы для проектирования мебели")));
  QFont f("Arial", 7);
  f.setBold(true);
  LabelNotice->setFont(f);
  LabelNotice->setStyleSheet("color: white; background: transparent;");
  setFixedSize(424, 254);
  LabelNotice->adjustSize();
  // Needs the height adjustSize has just set: a label 12 pixels high goes to 254 - 8 - 12 = 234,
  // which leaves 8 pixels below it.
  LabelNotice->move(8, 254 - 8 - LabelNotice->height());
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

} // namespace orv
