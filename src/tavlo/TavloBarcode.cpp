/*
 * Turns a barcode's text into runs of dark modules, in two stages: PrepareBarcodeText normalises
 * the text and may refuse it, then EncodeBarcode draws what came out. EAN-8 and EAN-13 go to
 * EanBars, which builds a string of '0' and '1' from digit tables; the other types go through
 * zint, and its packed bit row is read back. Both ways end in the same list of start and width
 * pairs. Failures are reported in the Error field of the result, and the functions share no
 * mutable state.
 */
#include "tavlo/TavloBarcode.h"

#include <zint.h>

#include <algorithm>
#include <memory>

#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "tavlo/TavloReport.h"
#include "tavlo/UN_TavloClass.h"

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
  // Both Code 93 types use one zint symbology; they differ in the preparation, where only bcCode93
  // is put into upper case.
  case bcCode93Extended: return BARCODE_CODE93;
  case bcCodeMSI: return BARCODE_MSI_PLESSEY;
  case bcCodePostNet: return BARCODE_POSTNET;
  case bcCodeCodabar: return BARCODE_CODABAR;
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
  // zint's warning codes lie below ZINT_ERROR, so a symbol made with a warning still counts as
  // encoded.
  return r < ZINT_ERROR;
}

bool UpperCaseType(int32_t type) {
  return type == bcCode39 || type == bcCode128A || type == bcCode93 || type == bcCodeCodabar;
}

bool Ean128Type(int32_t type) {
  return type == bcCodeEAN128A || type == bcCodeEAN128B || type == bcCodeEAN128C;
}

// Pads on the left and never shortens, so a text that is too long passes through and has to be
// caught by the caller's length check.
std::string Padded(const std::string& s, size_t length) {
  return s.size() < length ? std::string(length - s.size(), '0') + s : s;
}

// The modules of the EAN digit sets, the leftmost first: set A (odd
// parity); set C is its complement and set B set C reversed.
const char* const EanSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                 "0110001", "0101111", "0111011", "0110111", "0001011"};
// The sets of the six left digits of EAN-13 by its first digit: A or B.
const char* const Ean13Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                     "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// The digit must be '0' to '9', since it indexes the table directly. For '0', set A is 0001101,
// set C its complement 1110010, and set B that reversed, 0100111.
std::string EanDigit(char digit, char set) {
  std::string m = EanSetA[digit - '0'];
  if (set == 'A') return m;
  for (char& c : m)
    c = c == '0' ? '1' : '0';
  if (set == 'B') std::reverse(m.begin(), m.end());
  return m;
}

// EAN-8 and EAN-13 drawn from their digits as they are, the last one
// included whatever it is: the text was made ready for them.
TBarcodeBars EanBars(const std::string& digits) {
  std::string modules = "101";
  const bool ean13 = digits.size() == 13;
  // The first digit of EAN-13 gets no modules of its own: it only picks the A/B pattern of the
  // next six. The length decides the layout, so the text must have exactly 8 or 13 digits. The
  // symbol comes to 95 modules for EAN-13 (3 + 42 + 5 + 42 + 3) and 67 for EAN-8 (3 + 28 + 5 + 28
  // + 3).
  const size_t first = ean13 ? 1 : 0, half = ean13 ? 6 : 4;
  for (size_t i = 0; i < half; ++i)
    modules += EanDigit(digits[first + i], ean13 ? Ean13Parity[digits[0] - '0'][i] : 'A');
  modules += "01010";
  for (size_t i = 0; i < half; ++i)
    modules += EanDigit(digits[first + half + i], 'C');
  modules += "101";
  TBarcodeBars out;
  out.Modules = static_cast<int32_t>(modules.size());
  for (size_t c = 0; c < modules.size();) {
    if (modules[c] != '1') {
      ++c;
      continue;
    }
    // Neighbouring dark modules become one bar, also across digit borders: the opening 101 gives
    // the bars (0, 1) and (2, 1).
    size_t e = c;
    while (e < modules.size() && modules[e] == '1')
      ++e;
    out.Bars.push_back({static_cast<int32_t>(c), static_cast<int32_t>(e - c)});
    c = e;
  }
  out.Text = digits;
  return out;
}

} // namespace

// Weights run 3, 1, 3 and so on from the right, so the last digit weighs 3 whatever the length.
// "1234567" sums to 21 + 6 + 15 + 4 + 9 + 2 + 3 = 60; the outer % 10 then turns 10 - 0 into the
// digit 0 instead of a character past '9'.
char EanCheckDigit(const std::string& digits) {
  int sum = 0;
  int weight = 3;
  for (size_t i = digits.size(); i-- > 0;) {
    sum += (digits[i] - '0') * weight;
    weight = 4 - weight;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

TBarcodeText PrepareBarcodeText(int32_t type, const std::string& text, bool calcCheckSum) {
  TBarcodeText out;
  // Transliterated and cut back to the length it had.
  const size_t length = Utf8ToUtf16(text).size();
  std::u16string latin = Utf8ToUtf16(Transliterate(text));
  // Length is counted in UTF-16 units on both sides; the UTF-8 sizes would not do, as a Cyrillic
  // letter takes two bytes there.
  if (latin.size() > length) latin.resize(length);
  std::string s = Utf16ToUtf8(latin);

  if (UpperCaseType(type))
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Must follow the upper-casing, or "a" to "d" would be dropped instead of kept as "A" to "D".
  // The unsigned cast makes bytes from 0x80 up compare as large, so the parts of multi-byte
  // characters go too.
  if (type == bcCodeCodabar) std::erase_if(s, [](char c) { return static_cast<unsigned char>(c) > 'D'; });

  if (BarcodeDigitsOnly(type)) {
    s = Trim(s);
    // The digit check works on a copy, so removing the "&FNC1;" markers there leaves them in s.
    std::string digits = s;
    if (Ean128Type(type))
      for (size_t at; (at = digits.find("&FNC1;")) != std::string::npos;)
        digits.erase(at, 6);
    for (char c : digits)
      if (c < '0' || c > '9') {
        out.Error = BarcodeDigitsOnlyText;
        return out;
      }
  }

  if (type == bcCodeEAN8) {
    if (calcCheckSum) {
      // "123" becomes "0000123", then "00001236" with its check digit. This branch ends with 8
      // characters in any case, so the length error below can only come from a longer text without
      // calcCheckSum.
      s = Padded(s, 7);
      s = s.substr(s.size() - 7);
      s += EanCheckDigit(s);
    } else {
      s = Padded(s, 8);
    }
    if (s.size() != 8) out.Error = BarcodeEan8LengthText;
  } else if (type == bcCodeEAN13 && s.size() != 13) {
    s = Padded(s, 13);
    if (calcCheckSum) {
      // Twelve digits were just padded with one zero in front, which this drops again:
      // "123456789012" ends as "1234567890128".
      s = s.substr(1, 12);
      s += EanCheckDigit(s);
    }
    if (s.size() != 13) out.Error = BarcodeEan13LengthText;
  }
  // Text is filled on success only; after a length error it stays empty.
  if (out.Ok()) out.Text = std::move(s);
  return out;
}

TBarcodeBars EncodeBarcode(int32_t type, const std::string& data, bool calcCheckSum) {
  TBarcodeBars out;
  // Tested before the preparation, which would pad empty EAN data with zeros into a full code.
  if (data.empty()) {
    out.Error = "no data";
    return out;
  }
  // The deleter frees the symbol on each return below, so whatever is needed from it must be
  // copied out before.
  std::unique_ptr<zint_symbol, TSymbolDeleter> s(ZBarcode_Create());
  if (!s) {
    out.Error = "out of memory";
    return out;
  }
  const TBarcodeText prepared = PrepareBarcodeText(type, data, calcCheckSum);
  if (!prepared.Ok()) {
    out.Error = prepared.Error;
    out.BadText = true;
    return out;
  }
  std::string text = prepared.Text;
  // The preparation can empty a text that was not empty, for example Codabar data made only of
  // characters above "D".
  if (text.empty()) {
    out.Error = "no data";
    return out;
  }
  if (type == bcCodeEAN8 || type == bcCodeEAN13) return EanBars(text);
  // Codabar needs a start and a stop letter from A to D: "123" is encoded as "A123A". Only the
  // first character is looked at, so a text that begins with such a letter is passed on unchanged.
  if (type == bcCodeCodabar && text.find_first_of("ABCDabcd") != 0) text = "A" + text + "A";
  const int symbology = Symbology(type, calcCheckSum);
  if (!Encode(s.get(), symbology, text)) {
    out.Error = s->errtxt;
    return out;
  }
  // A stacked symbol keeps its first row: the label barcodes are linear.
  const int width = s->width;
  // The loops below read byte c >> 3 of the row; the limit of 1152 modules keeps that index within
  // 0 to 143.
  if (width <= 0 || width > 144 * 8 || s->rows <= 0) {
    out.Error = "no modules";
    return out;
  }
  out.Modules = width;
  const int row = 0;
  for (int c = 0; c < width;) {
    // Eight modules share a byte, the lowest bit first: module 10 is bit 2 of byte 1.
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
  // For symbols to which zint gives no readable text, the prepared text stands in, without the
  // Codabar letters added above.
  if (out.Text.empty()) out.Text = prepared.Text;
  return out;
}

} // namespace orv::tavlo
