/*
 * Draws the line-type samples shown in combo boxes and lists, and sizes those controls to fit.
 * Each sample is painted once in black on white, cached by row, and recoloured on a copy whenever
 * a row is drawn. The delegate passes its row number down to the drawing routines, so row order
 * and line type must agree: rows 0 to 8 use table entries 1 to 9, and row 9 uses entry 0. A
 * separate routine hands the primary screen's size in pixels and millimetres to the drawing
 * engine.
 */
#include "draw2d/forms/LineTypeLists.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include "base/Localization.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

namespace {

// The lowest byte is red, so 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor ToQColor(uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Dash pattern of a line: lengths of drawn and skipped runs in pixels.
QVector<qreal> Pattern(int lineType, qreal width) {
  // Qt measures dashes in pen widths, so pixel lengths are divided by the width: 10 pixels with a
  // pen 3 wide become 3.33, which Qt multiplies back to 10.
  auto scaled = [width](std::initializer_list<qreal> px) {
    QVector<qreal> v;
    for (qreal p : px)
      v << p / width;
    return v;
  };
  switch (lineType) {
  case 3: return scaled({6, 3});
  case 4:
  case 5: return scaled({10, 3, 2, 3});
  case 7: return scaled({10, 3, 2, 2, 2, 3});
  case 10: return scaled({1, 2});
  default: return {};
  }
}

QImage DrawPicture(int n) {
  QImage img(LineTypePictureWidth, LineTypePictureHeight, QImage::Format_RGB32);
  img.fill(Qt::white);
  // Antialiasing stays off, as is the painter's default, so strokes are pure black with no grey
  // edges. Tinted depends on that, since it replaces only exact black.
  QPainter p(&img);
  int type = ListIndexToLineType(n);
  qreal width = type == 1 || type == 5 ? 3 : type == 8 ? 2 : 1;
  QPen pen(Qt::black, width, Qt::SolidLine, Qt::FlatCap);
  QVector<qreal> dashes = Pattern(type, width);
  if (!dashes.isEmpty()) pen.setDashPattern(dashes);
  p.setPen(pen);
  const int y = LineTypePictureHeight / 2;
  const int x0 = 2, x1 = LineTypePictureWidth - 3;
  if (type == 6) { // wavy
    QPainterPath path(QPointF(x0, y));
    // One wave takes 12 pixels, because the sine's argument grows by pi / 6 per pixel, and it
    // swings 2.5 pixels to either side.
    for (int x = x0; x <= x1; ++x)
      path.lineTo(x, y + 2.5 * std::sin((x - x0) * std::numbers::pi / 6));
    p.drawPath(path);
  } else if (type == 9) { // thin with breaks
    int m = (x0 + x1) / 2;
    QPolygon zig;
    zig << QPoint(x0, y) << QPoint(m - 4, y) << QPoint(m - 2, y - 4) << QPoint(m + 2, y + 4) << QPoint(m + 4, y)
        << QPoint(x1, y);
    p.drawPolyline(zig);
  } else {
    p.drawLine(x0, y, x1, y);
  }
  return img;
}

// The picture with its black pixels in the colour.
QImage Tinted(const QImage& img, const QColor& colour) {
  // Works on a converted copy, so the cached black picture stays usable for other colours.
  QImage r = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x)
      if (r.pixel(x, y) == qRgb(0, 0, 0)) r.setPixel(x, y, colour.rgb());
  return r;
}

std::string ItemName(int i) {
  std::array<std::string, 10> names;
  GetLineTypeNames(names);
  return i == 9 ? names[0] : names[static_cast<size_t>(i + 1)];
}

} // namespace

// Each picture is drawn on first request and then reused. A row outside 0 to 9 gives a null image.
QImage LoadBitmapTL(int n) {
  static std::array<QImage, 10> pictures;
  if (n < 0 || n > 9) return QImage();
  QImage& img = pictures[static_cast<size_t>(n)];
  if (img.isNull()) img = DrawPicture(n);
  return img;
}

int ItemHeightTL() {
  return LoadBitmapTL(0).height() + 2;
}

// The canvas brush serves as the row background, white if there is none, so the caller sets it
// beforehand.
void DrawItemTL(QPainter& canvas, int i, const QRect& rect, uint32_t colour, bool withText, bool focused) {
  if (i < 0 || i > 9) return;
  QBrush brush = canvas.brush();
  canvas.fillRect(rect, brush.style() == Qt::NoBrush ? QBrush(Qt::white) : brush);
  QImage pic = Tinted(LoadBitmapTL(i), ToQColor(colour));
  // Centres the picture vertically, with halves rounded away from zero: 5 spare pixels put it 3
  // below the top.
  int top = rect.top() + static_cast<int>(std::lround((rect.height() - pic.height()) / 2.0));
  canvas.drawImage(rect.left() + 4, top, pic);
  if (focused) {
    canvas.save();
    canvas.setBrush(Qt::white);
    canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    canvas.restore();
  }
  if (withText) {
    canvas.save();
    canvas.setPen(Qt::black);
    QRect text(rect.left() + pic.width() + 24, rect.top(), rect.width(), rect.height());
    canvas.drawText(text, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(ItemName(i)));
    canvas.restore();
  }
  canvas.setBrush(brush.color());
  // The canvas is left without a brush, so a caller painting several rows must set the background
  // again before each one.
  canvas.setBrush(Qt::NoBrush);
}

void DrawItemTLColor(QPainter& canvas, int i, const QRect& rect, const std::array<TPColor, LineTypeColorCount>& colours,
                     bool withText, bool focused) {
  if (i < 0 || i > 9) return;
  // Row 2, for example, takes colours[3], while the last row wraps round to colours[0].
  uint32_t colour = i == 9 ? colours[0].Color : colours[static_cast<size_t>(i + 1)].Color;
  DrawItemTL(canvas, i, rect, colour, withText, focused);
}

TLineTypeDelegate::TLineTypeDelegate(QObject* parent, bool withText)
    : QStyledItemDelegate(parent), FWithText(withText) {}

void TLineTypeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  bool selected = option.state & QStyle::State_Selected;
  painter->setBrush(selected ? option.palette.highlight() : option.palette.base());
  // The colour table is read at each paint, so a changed colour shows at the next repaint without
  // refilling the box.
  DrawItemTLColor(*painter, index.row(), option.rect, Gpr().TablColor, FWithText,
                  option.state & QStyle::State_HasFocus);
  painter->restore();
}

QSize TLineTypeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  int textWidth = FWithText ? option.fontMetrics.horizontalAdvance(QString::fromStdString(ItemName(index.row()))) : 0;
  // 24 pixels separate the picture from the text, matching the offset in DrawItemTL, and 4 more
  // are left behind the text.
  return QSize(std::max(s.width(), LineTypePictureWidth + 24 + textWidth + 4), ItemHeightTL());
}

void InitLineTypeCombo(QComboBox* box, bool withText) {
  if (!box) return;
  box->clear();
  for (int i = 0; i < LineTypeCount; ++i)
    box->addItem(withText ? QString::fromStdString(ItemName(i)) : QString());
  // The box is the delegate's parent, so the delegate is freed with it.
  box->setItemDelegate(new TLineTypeDelegate(box, withText));
}

int SetComboDropWidth(QComboBox* box) {
  // A box that is its own window has not been placed in a form yet, so nothing is set and 0 is
  // returned.
  if (!box || box->window() == box) return 0;
  QFontMetrics fm(box->font());
  int w = box->width();
  for (int i = 0; i < box->count(); ++i)
    w = std::max(w, fm.horizontalAdvance(box->itemText(i)));
  // Adds a margin to the wider of box and longest text: a box 100 wide with a text of 130 gives a
  // list of 150.
  w += 20;
  box->view()->setMinimumWidth(w);
  return w;
}

int SetListBoxExtent(QListWidget* box) {
  if (!box) return 0;
  QFontMetrics fm(box->font());
  int w = 0;
  for (int i = 0; i < box->count(); ++i)
    w = std::max(w, fm.horizontalAdvance(box->item(i)->text()));
  int extent = w + box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The extent is only recorded as a dynamic property for other code to read; the scroll bar
  // itself follows Qt's own measuring.
  box->setProperty("horizontalExtent", extent);
  return extent;
}

void InitEkranMMFromScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the metrics set earlier stay in force.
  if (!screen) return;
  TScreenMetrics m;
  QSize px = screen->size();
  QSizeF mm = screen->physicalSize();
  m.WidthPx = px.width();
  m.HeightPx = px.height();
  m.WidthMM = mm.width();
  m.HeightMM = mm.height();
  InitEkranMM(m);
}

} // namespace orv
