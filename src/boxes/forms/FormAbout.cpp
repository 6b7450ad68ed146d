/*
 * Builds a small modal box of fixed size from a version text and a date text, which come either
 * from the running program's file or from the caller. Both constructors end in Build, which
 * creates the picture, the version row, the notices, the links and the button once, from top to
 * bottom. The link labels then work on their own: pointer events switch their look, and a left
 * click hands their address to the desktop.
 */
#include "boxes/forms/FormAbout.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "base/FileVersion.h"
#include "base/Localization.h"
#include "boxes/forms/FormSplashScreen.h"

namespace orv {

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
} // namespace

// The shown text and the opened address are separate, so the mail link can show the bare address
// and open a "mailto:" one. SetHot(false) gives the label its resting look before the pointer
// first enters it.
TLinkLabel::TLinkLabel(const QString& text, QString url, QWidget* parent) : QLabel(text, parent), FUrl(std::move(url)) {
  QFont f = font();
  f.setBold(true);
  setFont(f);
  setCursor(Qt::PointingHandCursor);
  SetHot(false);
}

// Starts from the label's current font and palette and changes one attribute in each, so the bold
// set in the constructor survives every switch.
void TLinkLabel::SetHot(bool hot) {
  QFont f = font();
  f.setUnderline(hot);
  setFont(f);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, hot ? Qt::blue : Qt::black);
  setPalette(p);
}

void TLinkLabel::enterEvent(QEnterEvent* event) {
  SetHot(true);
  QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent* event) {
  SetHot(false);
  QLabel::leaveEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the widget that took the press, wherever the pointer is by then. The
  // rectangle test therefore lets the user drag off the link and release without opening it.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Open();
  QLabel::mouseReleaseEvent(event);
}

void TLinkLabel::Open() const {
  QDesktopServices::openUrl(QUrl(FUrl));
}

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
  std::string version, date;
  GetFileVersionAndDate(ProgramVersionResource(ORV_TESSALORN_FILE_VERSION),
                        QCoreApplication::applicationFilePath().toStdString(), version, date);
  Build(version, date);
}

TFormAbout::TFormAbout(const std::string& version, const std::string& date, QWidget* parent) : QDialog(parent) {
  Build(version, date);
}

void TFormAbout::Build(const std::string& version, const std::string& date) {
  setObjectName("TFormAbout");
  setWindowTitle(Tr("О программе"));
  QFont f("Tahoma");
  // A size in pixels does not follow the font scaling of the screen, which suits the fixed pixel
  // heights used below. The child widgets inherit this font.
  f.setPixelSize(13);
  setFont(f);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFixedHeight(82);
  auto* picLayout = new QVBoxLayout(Panel2);
  picLayout->setContentsMargins(0, 0, 0, 0);
  ImageLogo = new QLabel(Panel2);
  ImageLogo->setObjectName("ImageLogo");
  ImageLogo->setScaledContents(true);
  picLayout->addWidget(ImageLogo);
  layout->addWidget(Panel2);
  // Only a missing resource is tolerated; any other exception leaves the constructor. Panel2 has a
  // fixed height, so the rows below stay in place without the picture.
  try {
    ImageLogo->setPixmap(LoadResourcePicture("IMAGELOGO_2"));
  } catch (const EResNotFound&) {
    // The box is still shown, without its picture.
  }

  PanelVer = new QWidget(this);
  PanelVer->setObjectName("PanelVer");
  PanelVer->setFixedHeight(66);
  auto* verLayout = new QHBoxLayout(PanelVer);
  verLayout->setContentsMargins(12, 8, 12, 8);
  LabelVer = new QLabel(QString::fromStdString(VersionLabelText(version)), PanelVer);
  LabelVer->setObjectName("LabelVer");
  LabelDate = new QLabel(QString::fromStdString(DateLabelText(date)), PanelVer);
  LabelDate->setObjectName("LabelDate");
  verLayout->addWidget(LabelVer, 0, Qt::AlignLeft | Qt::AlignTop);
  verLayout->addStretch();
  verLayout->addWidget(LabelDate, 0, Qt::AlignRight | Qt::AlignTop);
  layout->addWidget(PanelVer);

  auto* notices = new QVBoxLayout;
  notices->setContentsMargins(12, 0, 12, 0);
  LabelCopyright = new QLabel(Tr("© Orvel. Все права защищены."), this);
  LabelCopyright->setObjectName("LabelCopyright");
  QFont bold = LabelCopyright->font();
  bold.setBold(true);
  LabelCopyright->setFont(bold);
  LabelLegal = new QLabel(Tr("Эта программа защищена законами об авторском праве. Её незаконное "
                             "воспроизведение или распространение преследуется по закону."),
                          this);
  LabelLegal->setObjectName("LabelLegal");
  LabelLegal->setWordWrap(true);
  notices->addWidget(LabelCopyright);
  notices->addWidget(LabelLegal);
  layout->addLayout(notices);
  layout->addStretch();

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(12, 0, 12, 0);
  auto* links = new QVBoxLayout;
  LabelWWW = new TLinkLabel(QString::fromLatin1(MakerWebAddress), QString::fromLatin1(MakerWebAddress), this);
  LabelWWW->setObjectName("LabelWWW");
  LabelMail = new TLinkLabel(QString::fromLatin1(MakerMailAddress),
                             QStringLiteral("mailto:") + QString::fromLatin1(MakerMailAddress), this);
  LabelMail->setObjectName("LabelMail");
  links->addWidget(LabelWWW);
  links->addWidget(LabelMail);
  bottom->addLayout(links);
  bottom->addStretch();
  ButtonOK = new QPushButton(Tr("ОК"), this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setFixedSize(80, 24);
  ButtonOK->setDefault(true);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  bottom->addWidget(ButtonOK, 0, Qt::AlignRight | Qt::AlignBottom);
  layout->addLayout(bottom);

  setFixedSize(424, 293);
  // The centre of the free screen area minus the box's own centre gives its top left corner: an
  // area of 1920 x 1040 at 0,0 has its centre at 959,519, the box at 211,146, so it moves to
  // 748,373. The size must be fixed before this, since rect() is read here.
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void TFormAbout::ShowForm() {
  // The box lives on the stack, because exec returns only once it is closed. Its result is not
  // needed: nothing is edited here.
  TFormAbout form(QApplication::activeWindow());
  form.exec();
}

} // namespace orv
