#include "tavlo/TavloBarcode.h"

#include <zint.h>

#include <memory>

#include "tavlo/TavloReport.h"

namespace orv::tavlo {

namespace {

struct TSymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// zint's symbology for a type, the one with a check digit of the data's
// own when the report computes none.
int Symbology(int32_t type, bool calcCheckSum) {
  switch (type) {
  case bc2_5_interleaved: return BARCODE_C25INTER;
  case bc2_5_industrial: return BARCODE_C25IND;
  case bc2_5_matrix: return BARCODE_C25STANDARD;
  case bcCode39: return BARCODE_CODE39;
  case bcCode39Extended: return BARCODE_EXCODE39;
  case bcCode128B: return BARCODE_CODE128B;
  case bcCode93:
  case bcCode93Extended: return BARCODE_CODE93;
  case bcCodeMSI: return BARCODE_MSI_PLESSEY;
  case bcCodePostNet: return BARCODE_POSTNET;
  case bcCodeCodabar: return BARCODE_CODABAR;
  case bcCodeEAN8:
  case bcCodeEAN13:
  case bcCodeUPC_Supp2:
  case bcCodeUPC_Supp5: return calcCheckSum ? BARCODE_EANX : BARCODE_EANX_CHK;
  case bcCodeUPC_A: return calcCheckSum ? BARCODE_UPCA : BARCODE_UPCA_CHK;
  case bcCodeUPC_E0:
  case bcCodeUPC_E1: return calcCheckSum ? BARCODE_UPCE : BARCODE_UPCE_CHK;
  default: return BARCODE_CODE128; // Code 128 A, C and the EAN-128 sets
  }
}

bool Encode(zint_symbol* s, int symbology, const std::string& data) {
  ZBarcode_Clear(s);
  s->symbology = symbology;
  s->input_mode = UNICODE_MODE;
  const int r = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  return r < ZINT_ERROR;
}

} // namespace

TBarcodeBars EncodeBarcode(int32_t type, const std::string& data, bool calcCheckSum) {
  TBarcodeBars out;
  if (data.empty()) {
    out.Error = "no data";
    return out;
  }
  std::unique_ptr<zint_symbol, TSymbolDeleter> s(ZBarcode_Create());
  if (!s) {
    out.Error = "out of memory";
    return out;
  }
  std::string text = data;
  if (type == bcCodeCodabar && text.find_first_of("ABCDabcd") != 0) text = "A" + text + "A";
  const int symbology = Symbology(type, calcCheckSum);
  if (!Encode(s.get(), symbology, text)) {
    out.Error = s->errtxt;
    return out;
  }
  // A stacked symbol keeps its first row: the label barcodes are linear.
  const int width = s->width;
  if (width <= 0 || width > 144 * 8 || s->rows <= 0) {
    out.Error = "no modules";
    return out;
  }
  out.Modules = width;
  const int row = 0;
  for (int c = 0; c < width;) {
    if (!((s->encoded_data[row][c >> 3] >> (c & 7)) & 1)) {
      ++c;
      continue;
    }
    int e = c;
    while (e < width && ((s->encoded_data[row][e >> 3] >> (e & 7)) & 1))
      ++e;
    out.Bars.push_back({c, e - c});
    c = e;
  }
  out.Text = reinterpret_cast<const char*>(s->text);
  if (out.Text.empty()) out.Text = data;
  return out;
}

} // namespace orv::tavlo
