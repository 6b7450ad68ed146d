// PrintForm: printing a rendered picture on one page. TPrintSettings keeps
// the page margins and the caption font for the whole process (not saved);
// DrawPage lays out the page: the picture scaled to fit the space above the
// caption and centred there, the caption lines below it. The drawing goes
// through IPageCanvas, so that the preview, the printer and the tests share
// one layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace orv {

// A printer error.
class EPrinter : public Exception {
public:
  using Exception::Exception;
};

struct TPrintFont {
  std::string Name = "Arial";
  // Points; the page layout takes it as millimetres.
  double Size = 7;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  uint32_t Color = 0;
};

// Whole millimetres.
struct TPrintMargins {
  int32_t Left = 10;
  int32_t Top = 10;
  int32_t Right = 10;
  int32_t Bottom = 10;
};

class TPrintSettings {
public:
  TPrintFont Font;
  TPrintMargins Margin;
  // The process-wide settings: Arial 7, margins of 10 mm.
  static TPrintSettings& Global();
};

enum TCaptionAlign : uint8_t { caLeft, caCenter, caRight };

struct TPageRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TPageRect&) const = default;
};

// What DrawPage draws with.
class IPageCanvas {
public:
  virtual ~IPageCanvas() = default;
  // The caption font with this cell height in pixels.
  virtual void SetFontHeight(int32_t pixels) = 0;
  virtual int32_t FontHeight() const = 0;
  virtual int32_t TextHeight(const std::string& text) = 0;
  virtual int32_t TextWidth(const std::string& text) = 0;
  virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
  // The picture stretched into the rectangle (right and bottom exclusive).
  virtual void DrawPicture(const TPageRect& dest) = 0;
};

// What the dialog holds when the page is drawn.
struct TPageContent {
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  TPrintMargins Margin;
  // "Подпись" checked.
  bool CaptionOn = false;
  std::vector<std::string> Lines;
  TCaptionAlign Align = caCenter;
  // A font was confirmed or applied in the font dialog: its size counts;
  // else Arial 7.
  bool FontChanged = false;
  double FontSize = 7;
};

// What DrawPage decided (for the tests and the preview).
struct TPageLayout {
  bool Empty = true;
  TPageRect Margins;
  TPageRect Picture;
  int32_t CaptionTop = 0;
  int32_t TextHeight = 0;
  std::vector<std::pair<int32_t, int32_t>> LinePositions;
};

// Lays out and draws the page on a canvas of pageWidth × pageHeight pixels
// with scale pixels per millimetre.
TPageLayout DrawPage(IPageCanvas& canvas, const TPageContent& content, int32_t pageWidth, double scale,
                     int32_t pageHeight);

} // namespace orv
