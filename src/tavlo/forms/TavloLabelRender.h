// Drawing the label report with QPainter: a prepared page of labels on a
// printer or an image, and the template's label page for the page "Бирка".
// One report unit is 1/96 inch; barcodes are drawn as vector bars.
#pragma once

#include <QImage>

#include "tavlo/TavloPrint.h"

class QPainter;
class QPrinter;

namespace orv::tavlo {

// Draws one object at (x, y) + its own position; scale: device pixels per
// report unit; text: what a text or barcode object shows.
void DrawReportObject(QPainter& p, const TReportObject& o, double x, double y, double scale, const std::string& text,
                      const TBarcodeBars* bars);
void DrawPreparedPage(QPainter& p, const TPreparedReport& report, int32_t page, double scale);
// The label page alone, with its frame and the texts as written.
QImage RenderLabelPage(const TReportPage& page, double scale);
// Every prepared page on the printer, one sheet a page; the page size is
// set from the report. Raises ETavloPrintError when the printer cannot be
// started.
void PrintPrepared(QPrinter& printer, const TPreparedReport& report);

class ETavloPrintError : public Exception {
public:
  using Exception::Exception;
};

} // namespace orv::tavlo
