/*
 * Shows a TTaskDialogEmu as a Qt window. The rules and the state stay in the emulated dialog:
 * clicks, keys and timer ticks are passed to it, and Sync copies its state back into the widgets.
 * ShowModal ties the two together for the length of one call, builds the widgets and runs the
 * event loop. Calls into the dialog from input handlers pass through Guard, which keeps an
 * exception until the loop has ended.
 */
#include "base/forms/TaskDialogForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <cmath>

namespace orv {

namespace {

// A carriage return, alone or before a line feed, breaks the line as the
// messages written for the system's dialogs expect.
QString ToQ(const std::string& s) {
  return TaskDialogText(s);
}

constexpr int BevelHeight = 2;

// An icon value without a case of its own gets the information picture.
QStyle::StandardPixmap IconPixmap(uint32_t icon) {
  switch (icon) {
  case TD_WARNING_ICON: return QStyle::SP_MessageBoxWarning;
  case TD_ERROR_ICON: return QStyle::SP_MessageBoxCritical;
  case TD_SHIELD_ICON: return QStyle::SP_VistaShield;
  default: return QStyle::SP_MessageBoxInformation;
  }
}

// Red is in the lowest byte: 0x993300 gives red 0x00, green 0x33 and blue 0x99.
QColor FromTColor(uint32_t c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QWidget* MakePanel(QWidget* parent, QPalette::ColorRole role) {
  auto* panel = new QWidget(parent);
  // Without this a child widget lets its parent's background show and the role has no effect.
  panel->setAutoFillBackground(true);
  panel->setBackgroundRole(role);
  return panel;
}

QFrame* MakeBevel(QWidget* parent) {
  auto* bevel = new QFrame(parent);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  return bevel;
}

// A stopped marquee is an empty bar; the error and paused states colour
// the bar as the system's does.
void SyncProgressBar(const TTaskDialogEmu& d, QProgressBar& bar) {
  if (d.ProgressMarquee()) {
    // Qt draws the range 0 to 0 as a moving busy bar; 0 to 1 with the value 0 is a still, empty
    // one.
    bar.setRange(0, d.ProgressMarqueeRunning() ? 0 : 1);
    bar.setValue(0);
  } else {
    bar.setRange(d.ProgressMin(), d.ProgressMax());
    bar.setValue(d.ProgressPos());
  }
  // Starts from the application's palette each time, so the colour of an earlier error or pause
  // goes when the state returns to normal.
  QPalette p = QApplication::palette(&bar);
  if (d.ProgressState() == PBST_ERROR) p.setColor(QPalette::Highlight, QColor(0xD0, 0x20, 0x20));
  if (d.ProgressState() == PBST_PAUSED) p.setColor(QPalette::Highlight, QColor(0xE0, 0xB0, 0x00));
  bar.setPalette(p);
}

// The handle is taken to be a QWidget pointer. Without one the active window becomes the parent,
// and if there is none either, the dialog has no parent.
QWidget* ResolveParent(const TTaskDialogConfig& config) {
  if (config.hwndParent) return static_cast<QWidget*>(config.hwndParent);
  return QApplication::activeWindow();
}

} // namespace

QString TaskDialogText(const std::string& text) {
  QString result = QString::fromStdString(text);
  if (result.contains(QLatin1Char('\r'))) {
    // Pairs go first: the other order would turn each pair into two line feeds and show an empty
    // line.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  }
  return result;
}

// Only anchors with a quoted href become markup. Targets, captions and all text between are
// escaped, so other tags appear as written. The caption match is the shortest possible, which
// keeps two links in one text apart.
QString TaskDialogLinkHtml(const std::string& text) {
  static const QRegularExpression link(R"re(<a\s+href\s*=\s*"([^"]*)"\s*>(.*?)</a>)re",
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  // Escaping comes before the line breaks are put in; the other way round the break tags
  // themselves would be escaped.
  auto plain = [](const QString& s) { return s.toHtmlEscaped().replace('\n', "<br>"); };
  QString source = ToQ(text), html;
  // The end of the last match: the text from here to the next link is copied as plain text, and
  // the return line adds the rest, or the whole text when it has no link.
  qsizetype pos = 0;
  for (auto it = link.globalMatch(source); it.hasNext();) {
    QRegularExpressionMatch m = it.next();
    html += plain(source.mid(pos, m.capturedStart() - pos));
    html += "<a href=\"" + m.captured(1).toHtmlEscaped() + "\">" + plain(m.captured(2)) + "</a>";
    pos = m.capturedEnd();
  }
  return html + plain(source.mid(pos));
}

// --- Measuring ---------------------------------------------------------------

TQtTaskMeasurer::TQtTaskMeasurer(const QFont& font) : FNormal(font), FTitle(font) {
  // The point size is not positive for a font defined in pixels, which is then scaled by its pixel
  // size. 10 points become 13, 9 become 12 (11.7 rounded), and 20 pixels become 26.
  if (font.pointSizeF() > 0) {
    FTitle.setPointSizeF(std::round(font.pointSizeF() * 1.3));
  } else {
    FTitle.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * 1.3)));
  }
}

int32_t TQtTaskMeasurer::TextHeight(const std::string& text, int32_t width, TTaskFont font) {
  if (text.empty()) return 0;
  QFontMetrics fm(Font(font));
  // The width is what wraps the text; 10240 is only a height large enough not to matter. ToQ is
  // applied as for display, so the same line breaks are counted.
  return fm.boundingRect(QRect(0, 0, width, 10240), Qt::AlignLeft | Qt::TextWordWrap, ToQ(text)).height();
}

TTaskSize TQtTaskMeasurer::TextExtent(const std::string& text, TTaskFont font) {
  if (text.empty()) return {};
  QFontMetrics fm(Font(font));
  // No word wrap here: only the breaks in the text itself start a new line, and the width is that
  // of the longest one.
  QRect r = fm.boundingRect(QRect(0, 0, 10240, 10240), Qt::AlignLeft, ToQ(text));
  return {r.width(), r.height()};
}

TTaskSize TQtTaskMeasurer::ButtonIdealSize(const std::string& caption) {
  TTaskSize text = TextExtent(caption, TTaskFont::Normal);
  // Leaves 8 pixels at each side and 4 above and below: a caption of 50 by 16 needs 66 by 24.
  return {text.Width + 16, text.Height + 8};
}

int32_t TQtTaskMeasurer::CommandLinkHeight(const std::string& caption, const std::string& note, int32_t width) {
  // A temporary button, never shown, lets the current style work out the height of caption and
  // note together.
  QCommandLinkButton link(ToQ(caption), ToQ(note));
  link.setFont(FNormal);
  return link.heightForWidth(width);
}

int32_t TQtTaskMeasurer::IconSize() {
  return QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
}

// --- The window --------------------------------------------------------------

TTaskForm::TTaskForm(const TTaskDialogConfig& config)
    : TForm(ResolveParent(config)), FMeasurer(QApplication::font("QLabel")), FFlags(config.dwFlags) {
  // The texts come from the caller at run time. The mark also covers the controls Build adds
  // later, so a language switch leaves an open dialog alone.
  SetNoTranslate(this);
  setFont(FMeasurer.Font(TTaskFont::Normal));
  FTimer.setInterval(TTaskDialogEmu::TimerInterval);
  QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Guard([this] { FDialog->TimerTick(); }); });
}

TTaskForm::~TTaskForm() = default;

// The dialog is borrowed for this call only. Outside it FDialog is null, which turns Guard and
// Changed into no-ops. An exception kept by Guard is thrown again last, once the timer is stopped
// and the pointer cleared.
void TTaskForm::ShowModal(TTaskDialogEmu& dialog) {
  FDialog = &dialog;
  Build();
  if (dialog.TimerEnabled()) FTimer.start();
  exec();
  FTimer.stop();
  FDialog = nullptr;
  if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
}

void TTaskForm::EndModal() {
  // done() ends exec() directly, without passing through reject() and its CloseRequested question.
  done(FDialog ? FDialog->ModalResult() : 0);
}

void TTaskForm::Changed() {
  // Changes that arrive before the first widget exists are dropped; Build ends with a full Sync
  // and catches up.
  if (FDialog && !FWidgets.empty()) Sync();
}

// An exception must not cross Qt's event loop. The first is stored and closes the window; from
// then on further calls are ignored until ShowModal throws it to its caller.
void TTaskForm::Guard(const std::function<void()>& call) {
  if (!FDialog || FError) return;
  try {
    call();
  } catch (...) {
    FError = std::current_exception();
    done(0);
  }
}

void TTaskForm::Build() {
  const TTaskDialogEmu& d = *FDialog;
  setWindowTitle(ToQ(d.Caption()));
  // CustomizeWindowHint turns off the default title bar buttons, so the close and minimize buttons
  // appear only where they are added below.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (d.CanClose()) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (FFlags & TDF_CAN_BE_MINIMIZED) flags |= Qt::WindowMinimizeButtonHint;
  setWindowFlags(flags);
  setLayoutDirection(d.RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  setSizeGripEnabled(false);

  FWorkArea = MakePanel(this, QPalette::Base);
  FButtonPanel = MakePanel(this, QPalette::Window);
  FButtonBevel = MakeBevel(FButtonPanel);
  // The expand panel lies in the button panel or directly in the form, so the button panel has to
  // exist first. Its bevel is made only in the first case, hence the null test in Sync.
  FExpandPanel = MakePanel(d.ExpandPanelInButtonPanel() ? FButtonPanel : this, QPalette::Base);
  if (d.ExpandPanelInButtonPanel()) FExpandBevel = MakeBevel(FExpandPanel);

  // One widget for each control, in the same order: SyncControl uses a single index for both
  // lists.
  for (const TTaskControl& c : d.Controls())
    FWidgets.push_back(CreateControl(c));
  // Gives the window its size, which PlaceWindow needs to centre it.
  Sync();
  PlaceWindow();
}

QWidget* TTaskForm::PanelWidget(TTaskPanel panel) const {
  switch (panel) {
  case TTaskPanel::WorkArea: return FWorkArea;
  case TTaskPanel::ExpandPanel: return FExpandPanel;
  case TTaskPanel::ButtonPanel: return FButtonPanel;
  }
  return FWorkArea;
}

// Makes the widget and its connections only; text, bounds and state follow in SyncControl. The
// handlers capture the id by value, not the control, so they hold no reference into the dialog's
// list.
QWidget* TTaskForm::CreateControl(const TTaskControl& c) {
  QWidget* parent = PanelWidget(c.Panel);
  const int32_t id = c.Id;
  switch (c.Kind) {
  case TTaskControlKind::MainIcon:
  case TTaskControlKind::FooterIcon:
  case TTaskControlKind::ExpandLabel: return new QLabel(parent);
  case TTaskControlKind::MainInstruction:
  case TTaskControlKind::Content:
  case TTaskControlKind::Footer:
  case TTaskControlKind::ExpandedText: {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(FMeasurer.Font(c.Font));
    // Fixed explicitly, since a label left to itself guesses from the text whether it is rich
    // text.
    label->setTextFormat(c.Links ? Qt::RichText : Qt::PlainText);
    if (c.Kind == TTaskControlKind::MainInstruction) {
      QPalette p = label->palette();
      p.setColor(QPalette::WindowText, FromTColor(TTaskDialogEmu::TitleColor));
      p.setColor(QPalette::Text, FromTColor(TTaskDialogEmu::TitleColor));
      label->setPalette(p);
    }
    if (c.Links) {
      QObject::connect(label, &QLabel::linkActivated, this, [this](const QString& target) {
        Guard([this, target] { FDialog->HyperlinkClicked(target.toStdString()); });
      });
    }
    return label;
  }
  case TTaskControlKind::ProgressBar: {
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    return bar;
  }
  case TTaskControlKind::RadioButton: {
    auto* radio = new QRadioButton(parent);
    // The dialog decides which button is checked. With Qt's own exclusivity, the checked button of
    // a group could not be unchecked from SyncControl.
    radio->setAutoExclusive(false);
    QObject::connect(radio, &QRadioButton::clicked, this,
                     [this, id] { Guard([this, id] { FDialog->RadioButtonClicked(id); }); });
    return radio;
  }
  case TTaskControlKind::CommandLink: {
    auto* link = new QCommandLinkButton(parent);
    // SyncControl does not set the icon of a command link, so removing it once is enough.
    if (FFlags & TDF_USE_COMMAND_LINKS_NO_ICON) link->setIcon(QIcon());
    QObject::connect(link, &QPushButton::clicked, this,
                     [this, id] { Guard([this, id] { FDialog->ButtonClicked(id); }); });
    return link;
  }
  case TTaskControlKind::PushButton: {
    auto* button = new QPushButton(parent);
    QObject::connect(button, &QPushButton::clicked, this,
                     [this, id] { Guard([this, id] { FDialog->ButtonClicked(id); }); });
    return button;
  }
  case TTaskControlKind::Expander: {
    auto* button = new QPushButton(parent);
    // In a dialog a focused auto-default button takes over the Enter key; the expander must not
    // displace the default button that way.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, this, [this] { Guard([this] { FDialog->ExpanderClicked(); }); });
    return button;
  }
  case TTaskControlKind::CheckBox: {
    auto* box = new QCheckBox(parent);
    // clicked is sent for the user's click but not by setChecked, so copying the state back does
    // not call the dialog again.
    QObject::connect(box, &QCheckBox::clicked, this,
                     [this](bool checked) { Guard([this, checked] { FDialog->VerificationClicked(checked); }); });
    return box;
  }
  }
  // A kind without a case still gets a widget, which keeps the indexes of both lists in step.
  return new QWidget(parent);
}

QRect TTaskForm::Place(const TTaskRect& r, int parentWidth) const {
  // Mirrors for right-to-left: in a parent 400 wide, a control at 10 with width 100 goes to 290.
  int left = FDialog->RightToLeft() ? parentWidth - r.Left - r.Width : r.Left;
  return QRect(left, r.Top, r.Width, r.Height);
}

// Copies the whole state at every change. The panels are placed before the controls, because
// SyncControl mirrors against the width of the panel.
void TTaskForm::Sync() {
  const TTaskDialogEmu& d = *FDialog;
  const int width = d.ClientWidth();
  setFixedSize(width, d.ClientHeight());
  FWorkArea->setGeometry(Place(d.PanelRect(TTaskPanel::WorkArea), width));
  FButtonPanel->setGeometry(Place(d.PanelRect(TTaskPanel::ButtonPanel), width));
  FButtonPanel->setVisible(d.ButtonPanel().Visible);
  FButtonBevel->setGeometry(0, 0, width, BevelHeight);
  FExpandPanel->setGeometry(Place(d.PanelRect(TTaskPanel::ExpandPanel), width));
  FExpandPanel->setVisible(d.ExpandPanel().Visible);
  if (FExpandBevel) FExpandBevel->setGeometry(0, 0, width, BevelHeight);
  for (size_t i = 0; i < FWidgets.size(); ++i)
    SyncControl(i);
  // Focus moves only when the dialog names another control; otherwise each update would pull it
  // back from where the user has tabbed. A negative index means no control.
  if (d.ActiveControl() != FFocused) {
    FFocused = d.ActiveControl();
    if (FFocused >= 0) FWidgets[static_cast<size_t>(FFocused)]->setFocus();
  }
}

void TTaskForm::SyncControl(size_t index) {
  const TTaskControl& c = FDialog->Controls()[index];
  QWidget* w = FWidgets[index];
  w->setGeometry(Place(c.Bounds, PanelWidget(c.Panel)->width()));
  w->setVisible(c.Visible);
  w->setEnabled(c.Enabled);
  const QString text = ToQ(c.Text);
  // The tests run from the most derived class down: a command link is also a push button, and both
  // are abstract buttons. Radio buttons and check boxes are left for the third branch.
  if (auto* b = qobject_cast<QCommandLinkButton*>(w)) {
    b->setText(text);
    b->setDescription(ToQ(c.Note));
    b->setDefault(c.Default);
  } else if (auto* b = qobject_cast<QPushButton*>(w)) {
    b->setText(text);
    // The expander is a push button as well and is kept out here, so it does not become the
    // default.
    if (c.Kind == TTaskControlKind::PushButton) b->setDefault(c.Default);
    b->setIcon(c.ElevationRequired ? style()->standardIcon(QStyle::SP_VistaShield) : QIcon());
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    QSignalBlocker block(b);
    b->setText(text);
    b->setChecked(c.Checked);
  } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
    SyncProgressBar(*FDialog, *bar);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    if (c.Kind == TTaskControlKind::MainIcon || c.Kind == TTaskControlKind::FooterIcon) {
      // A picture is used only if it has at least width times height pixels, 1024 for 32 by 32;
      // else the standard icon is shown. The factors are widened first so that the product does
      // not overflow an int.
      if (c.Image && c.Image->Width > 0 && c.Image->Height > 0 &&
          c.Image->Pixels.size() >= static_cast<size_t>(c.Image->Width) * static_cast<size_t>(c.Image->Height)) {
        // QImage wraps the buffer without copying it; each row is four bytes per pixel with no
        // padding.
        QImage image(reinterpret_cast<const uchar*>(c.Image->Pixels.data()), c.Image->Width, c.Image->Height,
                     c.Image->Width * 4, QImage::Format_ARGB32);
        label->setPixmap(QPixmap::fromImage(
            image.scaled(c.Bounds.Width, c.Bounds.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
      } else {
        label->setPixmap(style()->standardIcon(IconPixmap(c.Icon)).pixmap(c.Bounds.Width, c.Bounds.Height));
      }
    } else {
      label->setText(c.Links ? TaskDialogLinkHtml(c.Text) : text);
    }
  }
}

void TTaskForm::PlaceWindow() {
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  QRect area;
  if ((FFlags & TDF_POSITION_RELATIVE_TO_WINDOW) && owner) {
    area = owner->frameGeometry();
  } else {
    // Without an owner the primary screen is used. Its available geometry leaves out task bars and
    // docks.
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) area = screen->availableGeometry();
  }
  // On an area of 1920 by 1080 at the origin, a window of 400 by 200 goes to 759, 439. With no
  // valid area the position is left to the window system.
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void TTaskForm::keyPressEvent(QKeyEvent* event) {
  // Handled here because QDialog would answer Escape with reject(); the dialog is told of the key
  // itself and decides what it does.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Guard([this] { FDialog->EscapePressed(); });
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    Guard([this] { FDialog->HelpRequested(); });
    event->accept();
    return;
  }
  TForm::keyPressEvent(event);
}

// The desktop has one alert sound for the three kinds of the system's.
void TTaskForm::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  // A spontaneous event comes from the window system, as when a minimized window is restored, and
  // must not repeat the sound.
  if (FDialog && !event->spontaneous() && FDialog->Sound() != TTaskSound::None) QApplication::beep();
}

// The close button of the title bar ends up here, and the dialog may refuse by answering false.
// After a stored exception, or with no dialog attached, the window closes without asking.
void TTaskForm::reject() {
  if (FDialog && !FError && !FDialog->CloseRequested()) return;
  TForm::reject();
}

} // namespace orv
