// The label report: our own engine for the part of a report definition the
// label templates use. One report holds pages; a label page holds text
// objects (texts with bracketed expressions), barcode objects, pictures,
// shapes and lines. Positions and sizes of objects are report units,
// UnitsPerMm to the millimetre; page sizes and margins are millimetres.
//
// The XML form is the report engine's own ("TfrxReport" with its pages and
// objects as child elements, properties as attributes). Every element and
// attribute is kept as read: the known properties are taken into the model
// and written back from it, the rest goes back to the file as it came, so a
// template made elsewhere survives being opened and saved.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Exceptions.h"
#include "tavlo/TavloFrameCondition.h"

namespace orv {
class TXmlNode;
}

namespace orv::tavlo {

constexpr double UnitsPerMm = 3.77953;
// Elements nested deeper than this are refused by the reader.
constexpr int ReportMaxDepth = 64;

constexpr uint32_t clBlack = 0x000000;
constexpr uint32_t clWhite = 0xFFFFFF;
constexpr uint32_t clNone = 0x1FFFFFFF;

// The report XML the reader refuses.
class EReportError : public Exception {
public:
  using Exception::Exception;
};

// An element as it stands in the XML: name, attributes in order, text and
// child elements.
struct TXmlItem {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Attrs;
  std::string Text;
  std::vector<TXmlItem> Children;

  const std::string* Attr(const std::string& name) const;
  void SetAttr(const std::string& name, const std::string& value);
};

// Frame sides, as the report engine numbers them.
enum TFrameSide : uint8_t { ftLeft = 1, ftRight = 2, ftTop = 4, ftBottom = 8 };

struct TFrame {
  uint8_t Typ = 0; // TFrameSide bits
  double Width = 1;
  uint32_t Color = clBlack;
};

enum class TObjectKind { okText, okBarcode, okPicture, okShape, okLine, okOther };

enum class THAlign { haLeft, haRight, haCenter, haBlock };
enum class TVAlign { vaTop, vaBottom, vaCenter };

// The shapes of the report engine, in its order.
enum class TShapeKind { skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2 };

// Barcode types 0..22, the report engine's numbering.
enum TBarcodeType : int32_t {
  bc2_5_interleaved,
  bc2_5_industrial,
  bc2_5_matrix,
  bcCode39,
  bcCode39Extended,
  bcCode128A,
  bcCode128B,
  bcCode128C,
  bcCode93,
  bcCode93Extended,
  bcCodeMSI,
  bcCodePostNet,
  bcCodeCodabar,
  bcCodeEAN8,
  bcCodeEAN13,
  bcCodeUPC_A,
  bcCodeUPC_E0,
  bcCodeUPC_E1,
  bcCodeUPC_Supp2,
  bcCodeUPC_Supp5,
  bcCodeEAN128A,
  bcCodeEAN128B,
  bcCodeEAN128C,
  BarcodeTypeCount
};
// The XML name of a type ("bcCodeEAN13"); -1 from the name when unknown.
std::string BarcodeTypeName(int32_t type);
int32_t BarcodeTypeByName(const std::string& name);
// Types whose data may hold the digits 0-9 only.
bool BarcodeDigitsOnly(int32_t type);

struct TReportObject {
  TObjectKind Kind = TObjectKind::okText;
  std::string Name;
  double Left = 0, Top = 0, Width = 0, Height = 0; // units
  TFrame Frame;
  uint32_t Color = clNone; // fill
  // Text.
  std::string Text;
  std::string FontName = "Arial";
  int32_t FontHeight = -13; // pixels at 96 per inch; negative: character height
  uint32_t FontColor = clBlack;
  uint8_t FontStyle = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out
  THAlign HAlign = THAlign::haLeft;
  TVAlign VAlign = TVAlign::vaTop;
  bool WordWrap = true;
  // The frame widths that depend on the record (text objects only).
  TFrameConditionList FrameConditions;
  // Barcode.
  int32_t BarType = bcCodeEAN13;
  std::string Expression;
  bool CalcCheckSum = false;
  bool ShowText = true;
  double Zoom = 1;         // module width
  double WideBarRatio = 2; // wide to narrow bars
  int32_t Rotation = 0;    // degrees
  // Picture: the image file's bytes (BMP, PNG or JPEG), decoded where drawn.
  std::vector<uint8_t> Picture;
  // Shape.
  TShapeKind Shape = TShapeKind::skRectangle;
  // Line: from the top-left corner of the bounds to the bottom-right one
  // when Diagonal, else along its width or height.
  bool Diagonal = false;
  // The element as read (or only its name for a new object): attributes
  // the model does not know and the children are written back from it.
  TXmlItem Source;

  bool Inside(double pageWidth, double pageHeight) const {
    return Left >= 0 && Top >= 0 && Left + Width <= pageWidth && Top + Height <= pageHeight;
  }
};

// A page of the report. The label page's paper is the label.
struct TReportPage {
  std::string Name;
  double PaperWidth = 210, PaperHeight = 297; // mm
  int32_t PaperSize = 9;
  int32_t Orientation = 0; // 0 portrait, 1 landscape
  double LeftMargin = 10, TopMargin = 10, RightMargin = 10, BottomMargin = 10;
  TFrame Frame;
  uint32_t Color = clNone;
  std::vector<TReportObject> Objects;
  TXmlItem Source;

  double WidthUnits() const { return PaperWidth * UnitsPerMm; }
  double HeightUnits() const { return PaperHeight * UnitsPerMm; }
};

// A child of the report: a page, or an element kept as it is (data page,
// data sets, variables, styles ...).
struct TReportChild {
  TXmlItem Raw;
  int32_t Page = -1; // index into Pages when this child is a page
};

class TfrxReport {
public:
  void Clear();
  bool Empty() const { return Pages.empty() && Children.empty(); }
  TReportPage& AddPage(const std::string& name);
  // Adds the data set of that name to the report's data sets.
  void AddDataSet(const std::string& name);
  // The pages that are report pages (the label pages).
  int32_t PageCount() const { return static_cast<int32_t>(Pages.size()); }
  bool HasDataPage() const;

  // Reads the report from its root element "TfrxReport" (or one of that
  // shape); raises EReportError when the element is not a report.
  void LoadFromXml(const TXmlNode& root);
  // Writes attributes and children into root (named "TfrxReport").
  void SaveToXml(TXmlNode root) const;
  // The report XML as a document of its own, and back.
  std::string SaveToString() const;
  void LoadFromString(const std::string& text);

  TXmlItem Source; // the root as read: its attributes
  std::vector<TReportPage> Pages;
  std::vector<TReportChild> Children;
};

// Copies of elements between the XML library and TXmlItem; deeper nesting
// than ReportMaxDepth raises EReportError.
TXmlItem XmlItemFrom(const TXmlNode& node, int depth = 0);
void XmlItemTo(const TXmlItem& item, TXmlNode node);

// The XML text with every ">" inside an attribute value written "&gt;", as
// the report engine writes its attribute values (the XML library leaves the
// character as it is, which reads the same).
std::string EscapeGreaterInAttributes(const std::string& xml);

// Named object classes of the XML form.
std::string ObjectClassName(TObjectKind kind);

// Names not used by any object of the report: prefix + the first free
// number from 1 on.
std::string FreeObjectName(const TfrxReport& report, const std::string& prefix);

} // namespace orv::tavlo
