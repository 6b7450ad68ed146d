// Barcodes of the label report: the data of a barcode object encoded into
// its modules, kept as the bars (runs of dark modules) that the drawing
// side paints as rectangles. zint encodes every type but EAN-8 and EAN-13,
// which are drawn from their digit sets here, so that a text with its own
// last digit is drawn as it is (zint refuses a check digit it would not
// have computed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace orv::tavlo {

struct TBarcodeBars {
  struct TBar {
    int32_t Start = 0; // modules from the left
    int32_t Width = 0;
  };
  std::vector<TBar> Bars;
  int32_t Modules = 0; // the width of the symbol in modules
  std::string Text;    // the human-readable text, with a computed check digit
  std::string Error;   // why the data cannot be encoded
  // The text does not suit the type (PrepareBarcodeText's message in Error).
  bool BadText = false;
  bool Ok() const { return Error.empty() && Modules > 0; }
};

// A barcode's text that does not suit its type, met while the labels are
// prepared: printing stops with the message.
class EBarcodeTextError : public Exception {
public:
  using Exception::Exception;
};

constexpr const char* BarcodeDigitsOnlyText = "Штрихкод может быть только числовой";
constexpr const char* BarcodeEan8LengthText = "Некорректная длина(EAN8)";
constexpr const char* BarcodeEan13LengthText = "Некорректная длина(EAN13)";

// A barcode's text made ready for its type, or the message why it cannot be.
struct TBarcodeText {
  std::string Text;
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

// The text a barcode of that type encodes, in this order:
// 1. Cyrillic letters transliterated, the result cut back to the number of
//    characters the text had ("Щ1" gives "SC");
// 2. upper case for Code 39, Code 128 A, Code 93 and Codabar; Codabar then
//    loses every character above "D";
// 3. the digits-only types (BarcodeDigitsOnly) trimmed; every character
//    must be a digit, "&FNC1;" of the EAN-128 types apart, else
//    BarcodeDigitsOnlyText;
// 4. EAN-8: with calcCheckSum the last 7 of the text padded with zeros to
//    7, and the check digit; without, the text padded to 8; any other
//    length than 8 fails with BarcodeEan8LengthText;
// 5. EAN-13: 13 characters stay as they are, check sum or not; otherwise
//    padded with zeros to 13, and with calcCheckSum its characters 2 to 13
//    and a new check digit; any other length than 13 fails with
//    BarcodeEan13LengthText.
// Check digits are the EAN modulo-10 ones.
TBarcodeText PrepareBarcodeText(int32_t type, const std::string& text, bool calcCheckSum);

// The EAN modulo-10 check digit of a text of digits.
char EanCheckDigit(const std::string& digits);

// type: the report engine's barcode type (0..22); data: UTF-8, as the
// barcode's text or value stands: it is made ready by PrepareBarcodeText
// first, and its message is the error when that fails. With calcCheckSum
// off, UPC data carry their own check digit; EAN data have theirs after
// the preparation.
TBarcodeBars EncodeBarcode(int32_t type, const std::string& data, bool calcCheckSum);

} // namespace orv::tavlo
