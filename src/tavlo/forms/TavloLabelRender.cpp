/*
 * Draws label objects with QPainter, both for an image of a label template and for the pages of a
 * prepared report on a printer. Both ways end in one routine for a single object, so screen and
 * paper follow the same rules. Positions and sizes are in report units and become device pixels
 * through the scale, which the caller picks for the image and the printer's resolution sets for
 * paper. Frame sides are drawn after the content and so lie on top of it.
 */
#include "tavlo/forms/TavloLabelRender.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace orv::tavlo {

namespace {

// Red is in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
QColor ColorOf(uint32_t c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void DrawSides(QPainter& p, const TFrame& f, const QRectF& r, double scale) {
  if (f.Typ == 0) return;
  QPen pen(ColorOf(f.Color));
  // The lower bound keeps the width above zero, which Qt would draw as a line one pixel wide at
  // any scale.
  pen.setWidthF(std::max(0.1, f.Width) * scale);
  p.setPen(pen);
  if (f.Typ & ftLeft) p.drawLine(r.topLeft(), r.bottomLeft());
  if (f.Typ & ftRight) p.drawLine(r.topRight(), r.bottomRight());
  if (f.Typ & ftTop) p.drawLine(r.topLeft(), r.topRight());
  if (f.Typ & ftBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}

QFont FontOf(const TReportObject& o, double scale) {
  QFont font(QString::fromStdString(o.FontName));
  // The sign of the height is dropped and the result rounded: -13 at scale 1.5 gives 19.5 and so
  // 20 pixels. The size stays at least 1, because Qt rejects a pixel size of zero.
  const double px = std::max(1, std::abs(o.FontHeight)) * scale;
  font.setPixelSize(std::max(1, static_cast<int>(px + 0.5)));
  // The style is a set of bits, so 3 means bold and italic together.
  font.setBold(o.FontStyle & 1);
  font.setItalic(o.FontStyle & 2);
  font.setUnderline(o.FontStyle & 4);
  font.setStrikeOut(o.FontStyle & 8);
  return font;
}

int AlignOf(const TReportObject& o) {
  int a = 0;
  switch (o.HAlign) {
  case THAlign::haLeft: a |= Qt::AlignLeft; break;
  case THAlign::haRight: a |= Qt::AlignRight; break;
  case THAlign::haCenter: a |= Qt::AlignHCenter; break;
  case THAlign::haBlock: a |= Qt::AlignJustify; break;
  }
  switch (o.VAlign) {
  case TVAlign::vaTop: a |= Qt::AlignTop; break;
  case TVAlign::vaBottom: a |= Qt::AlignBottom; break;
  case TVAlign::vaCenter: a |= Qt::AlignVCenter; break;
  }
  if (o.WordWrap) a |= Qt::TextWordWrap;
  return a;
}

void DrawBars(QPainter& p, const TReportObject& o, QRectF r, double scale, const std::string& text,
              const TBarcodeBars* bars) {
  // Qt turns clockwise for positive angles, so the minus sign makes the rotation
  // counter-clockwise. The origin moves to the centre of the box, and for 90 and 270 the sides are
  // swapped: a box 40 wide and 100 high is drawn as 100 by 40 and covers the same box once turned.
  // Other angles are drawn unturned.
  if (o.Rotation == 90 || o.Rotation == 180 || o.Rotation == 270) {
    p.save();
    p.translate(r.center());
    p.rotate(-o.Rotation);
    const bool across = o.Rotation != 180;
    const QSizeF s = across ? QSizeF(r.height(), r.width()) : r.size();
    r = QRectF(QPointF(-s.width() / 2, -s.height() / 2), s);
  }
  double textHeight = 0;
  if (o.ShowText && !text.empty()) {
    QFont font("Arial");
    font.setPixelSize(std::max(1, static_cast<int>(12 * scale + 0.5)));
    p.setFont(font);
    p.setPen(Qt::black);
    // The caption takes a strip of 14 units at the bottom, and the bars get the rest: a height of
    // 60 at scale 1 leaves 46.
    textHeight = 14 * scale;
    p.drawText(QRectF(r.left(), r.bottom() - textHeight, r.width(), textHeight), Qt::AlignHCenter | Qt::AlignBottom,
               QString::fromStdString(text));
  }
  if (bars && bars->Ok()) {
    // The code fills the full width whatever its length. At 190 pixels and 95 modules a module is
    // 2 pixels, so a bar with start 3 and width 2 reaches from 6 to 10. Without valid bars just
    // the caption is drawn.
    const double module = r.width() / bars->Modules;
    const double h = std::max(0.0, r.height() - textHeight);
    // An outline would widen the bars and narrow the gaps between them.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const TBarcodeBars::TBar& b : bars->Bars)
      p.drawRect(QRectF(r.left() + b.Start * module, r.top(), b.Width * module, h));
  }
  if (o.Rotation == 90 || o.Rotation == 180 || o.Rotation == 270) p.restore();
}

} // namespace

void DrawReportObject(QPainter& p, const TReportObject& o, double x, double y, double scale, const std::string& text,
                      const TBarcodeBars* bars) {
  // The object's position is added to the offset before scaling: offset 10 and Left 5 at scale 2
  // give 30.
  const QRectF r((x + o.Left) * scale, (y + o.Top) * scale, o.Width * scale, o.Height * scale);
  // A shape fills its own outline further down; filling the box here would colour the corners
  // around an ellipse.
  if (o.Color != clNone && o.Kind != TObjectKind::okShape && o.Kind != TObjectKind::okLine)
    p.fillRect(r, ColorOf(o.Color));
  switch (o.Kind) {
  case TObjectKind::okText:
    p.setFont(FontOf(o, scale));
    p.setPen(ColorOf(o.FontColor));
    p.drawText(r, AlignOf(o), QString::fromStdString(text));
    break;
  case TObjectKind::okBarcode: DrawBars(p, o, r, scale, text, bars); break;
  case TObjectKind::okPicture: {
    QImage image;
    // Empty or unreadable picture data leaves the background and the frame. A picture is stretched
    // to the box without keeping its proportions.
    if (!o.Picture.empty() && image.loadFromData(o.Picture.data(), static_cast<int>(o.Picture.size())))
      p.drawImage(r, image);
    break;
  }
  case TObjectKind::okShape: {
    p.setBrush(o.Color == clNone ? QBrush(Qt::NoBrush) : QBrush(ColorOf(o.Color)));
    // This one gets its fill here without an outline; its edges come from the frame sides drawn
    // after the switch.
    if (o.Name == "LabelFrame") {
      p.setPen(Qt::NoPen);
      if (o.Color != clNone) p.drawRect(r);
      break;
    }
    QPen pen(ColorOf(o.Frame.Color));
    pen.setWidthF(std::max(0.1, o.Frame.Width) * scale);
    p.setPen(pen);
    switch (o.Shape) {
    case TShapeKind::skEllipse: p.drawEllipse(r); break;
    case TShapeKind::skRoundRectangle: p.drawRoundedRect(r, 4 * scale, 4 * scale); break;
    case TShapeKind::skTriangle:
      p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
      break;
    case TShapeKind::skDiamond:
      p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                               QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
      break;
    case TShapeKind::skDiagonal1: p.drawLine(r.bottomLeft(), r.topRight()); break;
    case TShapeKind::skDiagonal2: p.drawLine(r.topLeft(), r.bottomRight()); break;
    case TShapeKind::skRectangle: p.drawRect(r); break;
    }
    break;
  }
  case TObjectKind::okLine: {
    QPen pen(ColorOf(o.Frame.Color));
    pen.setWidthF(std::max(0.1, o.Frame.Width) * scale);
    p.setPen(pen);
    // A line that is not diagonal runs down the left edge when the width is 0, else along the top
    // edge. The frame gives only its colour and width, so the return skips the drawing of its
    // sides.
    p.drawLine(r.topLeft(), o.Diagonal ? r.bottomRight() : (o.Width == 0 ? r.bottomLeft() : r.topRight()));
    return;
  }
  case TObjectKind::okOther: return;
  }
  DrawSides(p, o.Frame, r, scale);
}

void DrawPreparedPage(QPainter& p, const TPreparedReport& report, int32_t page, double scale) {
  // A page number out of range draws nothing.
  if (page < 0 || page >= static_cast<int32_t>(report.Pages.size())) return;
  for (const TPreparedItem& item : report.Pages[page].Items) {
    const TReportObject& o = report.Report.Objects[item.Object];
    // A frame width set for this item goes into a copy, since the object is shared by other items
    // and the report is const.
    if (item.FrameWidth && *item.FrameWidth != o.Frame.Width) {
      TReportObject framed = o;
      framed.Frame.Width = *item.FrameWidth;
      DrawReportObject(p, framed, item.X, item.Y, scale, item.Text, item.Bars.get());
      continue;
    }
    DrawReportObject(p, o, item.X, item.Y, scale, item.Text, item.Bars.get());
  }
}

QImage RenderLabelPage(const TReportPage& page, double scale) {
  auto pixels = [scale](double units) {
    const double v = units * scale + 1;
    // The size is kept between 1 and 4000 pixels: 100 units at scale 2 give 201. A NaN would pass
    // through clamp and has no defined conversion to int, so values that are not finite become 1.
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, 1.0, 4000.0)) : 1;
  };
  const int w = pixels(page.WidthUnits()), h = pixels(page.HeightUnits());
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(page.Color == clNone ? Qt::white : ColorOf(page.Color));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (const TReportObject& o : page.Objects) {
    std::string text = o.Text;
    TBarcodeBars bars;
    if (o.Kind == TObjectKind::okBarcode) {
      // The bars are made from the object's text alone. With no text, the expression appears as
      // the caption instead.
      bars = EncodeBarcode(o.BarType, o.Text, o.CalcCheckSum);
      if (text.empty()) text = o.Expression;
    }
    DrawReportObject(p, o, 0, 0, scale, text, &bars);
  }
  DrawSides(p, page.Frame, QRectF(0, 0, page.WidthUnits() * scale, page.HeightUnits() * scale), scale);
  return image;
}

void PrintPrepared(QPrinter& printer, const TPreparedReport& report) {
  const TPrintReport& r = report.Report;
  // With the full page and zero margins the origin is the corner of the sheet, so label positions
  // count from the paper's edge. The layout is set before begin so that the first page already has
  // it.
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(QPageSize(QSizeF(r.SheetWidth, r.SheetHeight), QPageSize::Millimeter),
                                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  QPainter p;
  if (!p.begin(&printer))
    throw ETavloPrintError("Не удалось начать печать на принтере " + printer.printerName().toStdString());
  // Dots per inch divided by 25.4 give dots per millimetre, and the units per millimetre bring
  // that down to one unit.
  const double scale = printer.resolution() / (25.4 * UnitsPerMm);
  for (int32_t i = 0; i < static_cast<int32_t>(report.Pages.size()); ++i) {
    // Starting to paint opens the first page, so a new one is asked for only from the second on:
    // three pages need two calls.
    if (i > 0 && !printer.newPage()) throw ETavloPrintError("Ошибка печати");
    DrawPreparedPage(p, report, i, scale);
  }
  p.end();
}

} // namespace orv::tavlo
