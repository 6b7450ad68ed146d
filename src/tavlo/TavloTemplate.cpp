#include "tavlo/TavloTemplate.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "formats/NativeXml.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"

namespace orv::tavlo {

namespace fs = std::filesystem;

namespace {

// The legacy element record.
constexpr size_t ElementSize = 879;
constexpr size_t ElX = 0, ElY = 8, ElWidth = 16, ElHeight = 24;
constexpr size_t ElBarcode = 37, ElLine = 39, ElLineDir = 40, ElRect = 44, ElEllipse = 45, ElPicture = 46;
constexpr size_t ElBarParams = 47; // +0 check sum, +1 show text, +2 frame, +3 type
constexpr size_t ElDataCell = 71, ElCaption = 327;
constexpr size_t ElBorder = 859, ElBorderWidth = 861, ElBorderColor = 869;
// The trailer.
constexpr size_t TrailerSize = 79;
constexpr size_t TrWidth = 0, TrHeight = 8, TrDx = 16, TrDy = 24, TrFrameSides = 32, TrFrameWidth = 34,
                 TrFrameColor = 46, TrPortrait = 50, TrSize = 51, TrSheetWidth = 55, TrSheetHeight = 59, TrTop = 63,
                 TrLeft = 67, TrBottom = 71, TrRight = 75;

// Fields of a record taken from its bytes, at their offsets.
class TRecord {
public:
  explicit TRecord(const uint8_t* p) : P(p) {}
  double Float(size_t at) const {
    double v = 0;
    std::memcpy(&v, P + at, 8);
    return std::isfinite(v) ? v : 0.0;
  }
  int32_t Int(size_t at) const {
    uint32_t v = 0;
    std::memcpy(&v, P + at, 4);
    return static_cast<int32_t>(v);
  }
  uint16_t Word(size_t at) const { return static_cast<uint16_t>(P[at] | P[at + 1] << 8); }
  uint8_t Byte(size_t at) const { return P[at]; }
  bool Flag(size_t at) const { return P[at] != 0; }
  // A length-prefixed string of 256 bytes in the ANSI code page.
  std::string Str(size_t at) const {
    const size_t n = P[at];
    return AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(P + at + 1), n));
  }

private:
  const uint8_t* P;
};

class TLegacyReader {
public:
  explicit TLegacyReader(const std::vector<uint8_t>& b) : B(b) {}
  size_t Left() const { return B.size() - At; }
  const uint8_t* Take(size_t n) {
    if (n > Left()) throw ETemplateError(LegacyReadError);
    const uint8_t* p = B.data() + At;
    At += n;
    return p;
  }
  int32_t Int() {
    const uint8_t* p = Take(4);
    return TRecord(p).Int(0);
  }

private:
  const std::vector<uint8_t>& B;
  size_t At = 0;
};

double NonNegative(double v) {
  return v > 0 ? v : 0.0;
}

uint8_t LegacySides(uint8_t bits) {
  uint8_t typ = 0;
  if (bits & 8) typ |= ftTop;
  if (bits & 4) typ |= ftLeft;
  if (bits & 2) typ |= ftBottom;
  if (bits & 1) typ |= ftRight;
  return typ;
}

void AddElement(TfrxReport& report, TReportPage& page, const TRecord& r, const std::vector<uint8_t>* picture) {
  TReportObject base;
  base.Left = NonNegative(r.Float(ElX)) * UnitsPerMm;
  base.Top = NonNegative(r.Float(ElY)) * UnitsPerMm;
  base.Width = r.Float(ElWidth) * UnitsPerMm;
  base.Height = r.Float(ElHeight) * UnitsPerMm;
  auto add = [&](TObjectKind kind, const char* prefix) -> TReportObject& {
    TReportObject o = base;
    o.Kind = kind;
    o.Source.Name = ObjectClassName(kind);
    o.Name = FreeObjectName(report, prefix);
    page.Objects.push_back(std::move(o));
    return page.Objects.back();
  };
  const bool barcode = r.Flag(ElBarcode);
  if (barcode) {
    TReportObject& o = add(TObjectKind::okBarcode, "BarCode");
    o.CalcCheckSum = r.Flag(ElBarParams + 0);
    o.ShowText = r.Flag(ElBarParams + 1);
    const uint8_t type = r.Byte(ElBarParams + 3);
    o.BarType = type < BarcodeTypeCount ? static_cast<int32_t>(type) : static_cast<int32_t>(bcCodeEAN13);
    o.Expression = r.Str(ElDataCell);
  }
  if (picture) {
    TReportObject& o = add(TObjectKind::okPicture, "Picture");
    o.Picture = *picture;
  }
  const bool line = r.Flag(ElLine), rect = r.Flag(ElRect), ellipse = r.Flag(ElEllipse);
  if (line || rect || ellipse) {
    TReportObject& o = add(TObjectKind::okShape, "Shape");
    if (rect) o.Shape = TShapeKind::skRectangle;
    if (ellipse) o.Shape = TShapeKind::skEllipse;
    if (line) o.Shape = r.Int(ElLineDir) == 2 ? TShapeKind::skDiagonal2 : TShapeKind::skDiagonal1;
  }
  const std::string caption = r.Str(ElCaption);
  if (!caption.empty() && !barcode) {
    TReportObject& o = add(TObjectKind::okText, "Memo");
    o.Text = caption;
    o.HAlign = THAlign::haCenter;
    const uint16_t border = r.Word(ElBorder);
    const uint8_t side = border & 0xFF;
    static const uint8_t sides[4] = {ftLeft, ftRight, ftTop, ftBottom};
    o.Frame.Typ = border != 0 && side < 4 ? sides[side] : 0;
    o.Frame.Width = r.Float(ElBorderWidth);
    o.Frame.Color = static_cast<uint32_t>(r.Int(ElBorderColor));
  }
}

TXmlNode FirstChild(TXmlNode node, const char* name) {
  return node ? node.NodeByName(name) : TXmlNode();
}

} // namespace

TReportPage* TTavloTemplate::LabelPage() {
  return Report.Pages.empty() ? nullptr : &Report.Pages.front();
}

const TReportPage* TTavloTemplate::LabelPage() const {
  return Report.Pages.empty() ? nullptr : &Report.Pages.front();
}

std::string TTavloTemplate::TemplateText() {
  if (TReportPage* page = LabelPage()) page->Name = "Page1";
  TNativeXml doc("TavloDocumnet");
  TXmlNode root = doc.Root();
  TXmlNode param = root.NodeNew("TavloParam");
  param.WriteFloat("DX", Param.dx);
  param.WriteFloat("DY", Param.dy);
  TXmlNode page = param.NodeNew("PageParam");
  page.WriteInteger("PrinterOrientation", Param.Page.Orient);
  page.WriteInteger("Size", Param.Page.Size);
  page.WriteInteger("Width", Param.Page.Width);
  page.WriteInteger("Height", Param.Page.Height);
  page.WriteInteger("MarginLeft", Param.Page.Margin[0]);
  page.WriteInteger("MarginTop", Param.Page.Margin[1]);
  page.WriteInteger("MarginRight", Param.Page.Margin[2]);
  page.WriteInteger("MarginBottom", Param.Page.Margin[3]);
  page.WriteString("Printer", Param.PrinterName);
  Report.SaveToXml(root.NodeNew("TfrxReport"));
  return EscapeGreaterInAttributes(doc.WriteToString());
}

void TTavloTemplate::SaveTemplate(const std::string& path) {
  const std::string text = TemplateText();
  WriteFileAtomically(path, text.data(), text.size());
}

bool TTavloTemplate::LoadTemplate(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  if (AnsiLowerCase(fs::path(path).extension().string()) == ".tsb") {
    LoadLegacyTemplate(bytes);
  } else {
    LoadTemplateText(std::string(bytes.begin(), bytes.end()), path);
  }
  return true;
}

void TTavloTemplate::LoadTemplateText(const std::string& text, const std::string& fileName) {
  const std::string error = std::string(TemplateStructureError) + " " + fileName;
  TNativeXml doc;
  TfrxReport report;
  try {
    doc.ReadFromString(text);
    TXmlNode frx = doc.Root().NodeByName("TfrxReport");
    if (!frx) throw ETemplateError(error);
    report.LoadFromXml(frx);
  } catch (const EXmlError&) {
    throw ETemplateError(error);
  } catch (const EReportError&) {
    throw ETemplateError(error);
  }
  if (report.Pages.empty()) throw ETemplateError(error);
  report.Pages.front().Name = LabelPageName;

  TParamTavlo p;
  TXmlNode param = FirstChild(doc.Root(), "TavloParam");
  TXmlNode page = FirstChild(param, "PageParam");
  p.dx = param ? param.ReadFloat("DX", 1.0) : 1.0;
  p.dy = param ? param.ReadFloat("DY", 1.0) : 1.0;
  auto integer = [&](const char* name, int32_t def) { return page ? page.ReadInteger(name, def) : def; };
  p.Page.Orient = integer("PrinterOrientation", 0);
  p.Page.Size = integer("Size", 9);
  if (p.Page.Size == 281) p.Page.Size = CustomPaperSize;
  p.Page.Width = integer("Width", 210);
  p.Page.Height = integer("Height", 297);
  p.Page.Margin = {integer("MarginLeft", 1), integer("MarginTop", 1), integer("MarginRight", 1),
                   integer("MarginBottom", 1)};
  const std::string printer = page && page.NodeByName("Printer") ? page.ReadString("Printer") : CurrentPrinter();
  if (Printers.SelectPrinter) Printers.SelectPrinter(printer);
  p.PrinterName = CurrentPrinter();
  Report = std::move(report);
  Param = p;
}

void TTavloTemplate::LoadLegacyTemplate(const std::vector<uint8_t>& bytes) {
  Report.Clear();
  Report.AddDataSet(LabelDataSetName);
  TReportPage* page = &Report.AddPage(LabelPageName);
  page->LeftMargin = page->TopMargin = page->RightMargin = page->BottomMargin = 0;
  page->PaperSize = CustomPaperSize;
  page->PaperWidth = page->PaperHeight = 80;

  TLegacyReader in(bytes);
  const int32_t count = in.Int();
  for (int32_t i = 0; i < count; ++i) {
    const TRecord r(in.Take(ElementSize));
    std::vector<uint8_t> picture;
    const bool hasPicture = r.Flag(ElPicture);
    if (hasPicture) {
      const int32_t size = in.Int();
      if (size < 0) throw ETemplateError(LegacyReadError);
      const uint8_t* p = in.Take(static_cast<size_t>(size));
      picture.assign(p, p + size);
    }
    AddElement(Report, *page, r, hasPicture ? &picture : nullptr);
  }
  const TRecord t(in.Take(TrailerSize));
  page->PaperWidth = t.Float(TrWidth);
  page->PaperHeight = t.Float(TrHeight);
  page->Frame.Typ = LegacySides(t.Byte(TrFrameSides));
  page->Frame.Width = t.Float(TrFrameWidth);
  page->Frame.Color = static_cast<uint32_t>(t.Int(TrFrameColor));
  Param.dx = t.Float(TrDx);
  Param.dy = t.Float(TrDy);
  Param.Page.Orient = t.Byte(TrPortrait) == 0 ? 1 : 0;
  Param.Page.Size = t.Int(TrSize);
  Param.Page.Width = t.Int(TrSheetWidth);
  Param.Page.Height = t.Int(TrSheetHeight);
  Param.Page.Margin = {t.Int(TrLeft), t.Int(TrTop), t.Int(TrRight), t.Int(TrBottom)};
}

void TTavloTemplate::NewTemplate() {
  Param = TParamTavlo{};
  Param.Page.Orient = 0;
  Param.Page.Size = 9;
  Param.Page.Width = 210;
  Param.Page.Height = 297;
  Param.Page.Margin = {5, 5, 5, 5};
  Param.PrinterName = CurrentPrinter();
  Report.Clear();
  TReportPage& page = Report.AddPage(LabelPageName);
  page.LeftMargin = page.TopMargin = page.RightMargin = page.BottomMargin = 0;
  page.PaperSize = CustomPaperSize;
  page.PaperWidth = page.PaperHeight = 80;
}

} // namespace orv::tavlo
