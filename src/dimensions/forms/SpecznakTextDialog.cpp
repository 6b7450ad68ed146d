/*
 * Provides two text dialogs for special signs: four fields with a palette of symbols, and a list
 * with one text per line. In the first, Take copies texts and carets to the model and Put copies
 * them back; each model handler runs between the two, because it works on the model and not on the
 * widgets. FLastField remembers the field used last for when the application reports no focus. The
 * palette pictures are drawn from the strokes of the built-in vector font. The two dialogs treat
 * Cancel differently: the first writes its fields back, the second leaves its model alone.
 */
#include "dimensions/forms/SpecznakTextDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "doc2d/VectorFont.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

} // namespace

QIcon SpecznakSymbolIcon(int32_t Number, int32_t Size) {
  QPixmap pixmap(Size, Size);
  pixmap.fill(Qt::transparent);
  const TGlyph2D glyph = BuiltInGlyph(TBuiltInTable::Special, SpecialSymbolIndex(Number));
  // Strokes in hundredths of the letter height, y upwards: the letter
  // height takes two thirds of the picture, the glyph centred across.
  QPainterPath path;
  bool first = true;
  // Strokes are pairs of x and y; a lone last number is ignored.
  for (size_t i = 0; i + 1 < glyph.Strokes.size(); i += 2) {
    int32_t x = glyph.Strokes[i];
    const int32_t y = glyph.Strokes[i + 1];
    // An x above 1999 ends the glyph.
    if (x > 1999) break;
    // An x of 500 or more means the pen moves without drawing, with 1000 added to the coordinate:
    // 1020 is a move to 20 and 980 a move to -20, while 480 draws a line to 480. The first point
    // is a move in any case.
    const bool move = first || x >= 500;
    if (x >= 500) x -= 1000;
    const QPointF p(x, -y);
    if (move)
      path.moveTo(p);
    else
      path.lineTo(p);
    first = false;
  }
  // A glyph without lines leaves the icon transparent.
  if (!path.isEmpty()) {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = path.boundingRect();
    // Pixels per glyph unit: at Size 24 this is 0.16, so a letter of 100 units is 16 pixels high.
    const double scale = Size * 2.0 / 3.0 / 100.0;
    // The shift is in pixels and comes before the scaling, so the box centre is multiplied by the
    // scale; it lands in the middle of the picture both ways.
    painter.translate(Size / 2.0 - box.center().x() * scale, Size / 2.0 - box.center().y() * scale);
    painter.scale(scale, scale);
    QPen pen(Qt::black);
    // A cosmetic pen keeps its 1.2 pixels whatever the scale; at 0.16 an ordinary one would shrink
    // to about 0.2.
    pen.setCosmetic(true);
    pen.setWidthF(1.2);
    painter.setPen(pen);
    painter.drawPath(path);
  }
  return QIcon(pixmap);
}

TForm47_1Dialog::TForm47_1Dialog(TForm47_1& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TForm47_1::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  static const char* const labels[4] = {"Текст 1", "Текст 2", "Текст 3", "Текст 4"};
  for (int32_t i = 0; i < 4; ++i) {
    const auto k = static_cast<size_t>(i);
    FLabels[k] = new QLabel(Tr(labels[i]), this);
    FFields[k] = new QLineEdit(this);
    FFields[k]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    FFields[k]->setMaxLength(TForm47_1::MaxLength);
    FFields[k]->installEventFilter(this);
    fields->addWidget(FLabels[k], i, 0);
    fields->addWidget(FFields[k], i, 1);
  }
  layout->addLayout(fields);
  auto* palette = new QGridLayout;
  const auto& buttons = SpecznakPalette();
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(buttons[i].Name));
    // A click on the palette must leave the focus in the text field, since PaletteClicked finds
    // its target by the focus.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(SpecznakSymbolIcon(buttons[i].Tag));
    b->setIconSize(QSize(24, 24));
    const int32_t tag = buttons[i].Tag;
    connect(b, &QToolButton::clicked, this, [this, tag] { PaletteClicked(tag); });
    // Ten buttons to a row: button 23 goes to row 2, column 3.
    palette->addWidget(b, static_cast<int>(i / 10), static_cast<int>(i % 10));
    FPalette[i] = b;
  }
  layout->addLayout(palette);
  auto* row = new QHBoxLayout;
  FOk = new QPushButton(Tr("ОК"), this);
  FCancel = new QPushButton(Tr("Отмена"), this);
  FOk->setDefault(false);
  // Keeps Enter from pressing a button while the user steps through the fields with it.
  FOk->setAutoDefault(false);
  FCancel->setAutoDefault(false);
  connect(FOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(FCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  row->addStretch();
  row->addWidget(FOk);
  row->addWidget(FCancel);
  layout->addLayout(row);
  Put();
}

void TForm47_1Dialog::Put() {
  for (size_t i = 0; i < 4; ++i) {
    FFields[i]->setText(QString::fromStdString(FModel.Edit[i]));
    // Set after the text, because setText moves the cursor to the end. The position counts QString
    // characters, not the bytes of the model's UTF-8 string.
    FFields[i]->setCursorPosition(FModel.Caret[i]);
    FFields[i]->setVisible(FModel.Visible[i]);
    FLabels[i]->setVisible(FModel.Visible[i]);
  }
  if (FModel.Active >= 0 && FModel.Active < 4) {
    // Set here as well as on FocusIn, which does not arrive while the dialog is not yet shown.
    // With an Active that is neither a field nor ActiveOk the focus stays where it is.
    FLastField = FModel.Active;
    FFields[static_cast<size_t>(FModel.Active)]->setFocus();
  } else if (FModel.Active == TForm47_1::ActiveOk) {
    FOk->setFocus();
  }
}

void TForm47_1Dialog::Take() {
  for (size_t i = 0; i < 4; ++i) {
    FModel.SetText(static_cast<int32_t>(i), FFields[i]->text().toStdString());
    // Written after SetText, so the caret the model ends up with is the one on the screen.
    FModel.Caret[i] = FFields[i]->cursorPosition();
  }
}

void TForm47_1Dialog::PaletteClicked(int32_t Tag) {
  // The model must have the current text and caret before it handles the symbol; Put would
  // otherwise overwrite what was typed since the last exchange.
  Take();
  QWidget* focus = QApplication::focusWidget();
  // Stays ActiveNone when some other widget, such as OK, has the focus. With no focus widget at
  // all the field used last is taken.
  FModel.Active = TForm47_1::ActiveNone;
  for (int32_t i = 0; i < 4; ++i)
    if (focus == FFields[static_cast<size_t>(i)] || (focus == nullptr && i == FLastField)) FModel.Active = i;
  FModel.PaletteClick(Tag);
  Put();
}

bool TForm47_1Dialog::eventFilter(QObject* watched, QEvent* e) {
  for (int32_t i = 0; i < 4; ++i) {
    if (watched != FFields[static_cast<size_t>(i)]) continue;
    if (e->type() == QEvent::FocusIn) FLastField = i;
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Take();
        // The model chooses where Enter leads, and Put moves the focus there. The key is used up,
        // so the dialog does not act on it too.
        FModel.EnterIn(i);
        Put();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TForm47_1Dialog::done(int r) {
  // The fields go back whatever closes the dialog.
  Take();
  QDialog::done(r);
}

TForm47_19Dialog::TForm47_19Dialog(TForm47_19& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TForm47_19::Caption));
  auto* layout = new QVBoxLayout(this);
  FMemo = new QPlainTextEdit(this);
  FMemo->setObjectName(QStringLiteral("Memo1"));
  // Without wrapping, each line on the screen is one entry of the list.
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QStringList lines;
  for (const std::string& line : FModel.Memo)
    lines << QString::fromStdString(line);
  FMemo->setPlainText(lines.join(QLatin1Char('\n')));
  layout->addWidget(FMemo);
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  connect(ok, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
}

// The list is rebuilt for OK alone; any other way of closing leaves the model as it was.
void TForm47_19Dialog::done(int r) {
  if (r == QDialog::Accepted) {
    FModel.Memo.clear();
    QString text = FMemo->toPlainText();
    // One final line break is dropped, so that a line ended with Enter adds no empty entry: "A",
    // "B" and a break give two entries. Empty lines in between are kept.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    // Splitting an empty string would give one empty entry; the test leaves the list empty
    // instead.
    if (!text.isEmpty())
      for (const QString& line : text.split(QLatin1Char('\n')))
        FModel.Memo.push_back(line.toStdString());
  }
  QDialog::done(r);
}

void RegisterSpecznakTextDialogs() {
  // The runner functions return references, so the assignment installs the callback. The model
  // must outlive the call, as the dialog writes to it while closing.
  SpecznakTextDialogRunner() = [](TForm47_1& model) {
    TForm47_1Dialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  };
  GroupPozicDialogRunner() = [](TForm47_19& model) {
    TForm47_19Dialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  };
}

} // namespace orv
