// Label templates: the page parameters of the sheet the labels are printed
// on, the template file ".tv", the legacy template ".tsb" and the new
// empty template.
//
// ".tv": XML, root "TavloDocumnet" (spelled so) with
//   "TavloParam": "DX", "DY" (mm) and "PageParam" with "PrinterOrientation",
//     "Size", "Width", "Height", "MarginLeft", "MarginTop", "MarginRight",
//     "MarginBottom" and "Printer";
//   "TfrxReport": the report, its label page named "Page1".
// Missing values read as: DX, DY 1.0; orientation 0, Size 9 (a stored 281
// reads as 256), 210 x 297, margins 1; the printer: the current one.
//
// ".tsb" (little-endian): a 32-bit count N, N element records of 879 bytes
// (each followed, when its picture flag is set, by a 32-bit byte count and
// that many bytes of a BMP image), then a trailer of 79 bytes; the offsets
// are in TavloTemplate.cpp. Every count and size is checked against the
// bytes left; a short file ends with "Ошибка чтения потока" and what was
// read before stays.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tavlo/TavloReport.h"

namespace orv::tavlo {

constexpr const char* LabelPageName = "Бирка";
constexpr const char* LabelDataSetName = "Параметры";
constexpr int32_t CustomPaperSize = 256;
constexpr const char* LegacyReadError = "Ошибка чтения потока";
constexpr const char* TemplateStructureError = "Ошибка в структуре файла";

struct TPageParam {
  int32_t Orient = 0; // 0 portrait, 1 landscape
  int32_t Size = 0;   // paper-size code: 9 A4, 256 custom
  int32_t Width = 0, Height = 0;
  std::array<int32_t, 4> Margin{}; // left, top, right, bottom
};

struct TParamTavlo {
  double dx = 0, dy = 0;
  TPageParam Page;
  std::string PrinterName;
};

// The printers as the template side sees them.
struct TTemplatePrinters {
  std::function<std::string()> Current;                  // the current printer's name
  std::function<void(const std::string&)> SelectPrinter; // makes it current when it exists
};

class TTavloTemplate {
public:
  TfrxReport Report;
  TParamTavlo Param;
  TTemplatePrinters Printers;

  // The label page (the first report page); nullptr when there is none.
  TReportPage* LabelPage();
  const TReportPage* LabelPage() const;

  // The ".tv" text. The label page is named "Page1" from then on.
  std::string TemplateText();
  void SaveTemplate(const std::string& path);

  // Reads ".tv" or ".tsb" by the extension. A ".tv" without "TfrxReport",
  // or whose report the reader refuses, raises ETemplateError "Ошибка в
  // структуре файла" + the file name and keeps the template as it was. A
  // ".tsb" that ends early raises ETemplateError with what was read kept.
  // false when the file does not exist.
  bool LoadTemplate(const std::string& path);
  void LoadTemplateText(const std::string& text, const std::string& fileName);
  void LoadLegacyTemplate(const std::vector<uint8_t>& bytes);
  void NewTemplate();

private:
  std::string CurrentPrinter() const { return Printers.Current ? Printers.Current() : std::string(); }
};

class ETemplateError : public Exception {
public:
  using Exception::Exception;
};

} // namespace orv::tavlo
