// Barcodes of the label report: the data of a barcode object encoded by
// zint into its modules, kept as the bars (runs of dark modules) that the
// drawing side paints as rectangles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::tavlo {

struct TBarcodeBars {
  struct TBar {
    int32_t Start = 0; // modules from the left
    int32_t Width = 0;
  };
  std::vector<TBar> Bars;
  int32_t Modules = 0; // the width of the symbol in modules
  std::string Text;    // the human-readable text, with a computed check digit
  std::string Error;   // zint's text when the data cannot be encoded
  bool Ok() const { return Error.empty() && Modules > 0; }
};

// type: the report engine's barcode type (0..22); data: UTF-8. With
// calcCheckSum off, EAN and UPC data carry their own check digit.
TBarcodeBars EncodeBarcode(int32_t type, const std::string& data, bool calcCheckSum);

} // namespace orv::tavlo
