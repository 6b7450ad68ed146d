// The text a barcode encodes: transliteration cut back to length, upper
// case and Codabar's character set, the digits-only types, and the EAN
// padding and check digits; the encoder uses it and reports its messages.
#include <gtest/gtest.h>

#include <zint.h>

#include <cstring>

#include "tavlo/TavloBarcode.h"
#include "tavlo/TavloPrint.h"
#include "tavlo/TavloReport.h"

namespace orv::tavlo {
namespace {

TEST(TavloBarcodeText, PreparedForEachType) {
  // One of want and error is set and the other is nullptr; a set error decides which way the loop
  // below checks.
  struct TCase {
    int32_t type;
    const char* text;
    bool checkSum;
    const char* want;  // the prepared text, or
    const char* error; // the message
  };
  // A traced case: " 123\t" is trimmed to "123" and padded to "0000000000123". Characters 2 to 13
  // are "000000000123", their weighted sum is 3*3 + 2*1 + 1*3 = 14, so 6 is appended. For EAN-8,
  // the last seven digits of "123456789" weigh 90 and get a 0.
  const TCase cases[] = {
      {bcCodeEAN13, "460123456789", true, "4601234567893", nullptr},
      {bcCodeEAN13, "4601234567890", true, "4601234567890", nullptr}, // 13 stay, the last digit too
      {bcCodeEAN13, "4601234567893", false, "4601234567893", nullptr},
      {bcCodeEAN13, "123", false, "0000000000123", nullptr},
      {bcCodeEAN13, " 123\t", true, "0000000001236", nullptr}, // trimmed, padded, characters 2 to 13 and check
      {bcCodeEAN13, "12345678901234", true, "2345678901234", nullptr},
      {bcCodeEAN13, "12345678901234", false, nullptr, BarcodeEan13LengthText},
      {bcCodeEAN13, "12A", true, nullptr, BarcodeDigitsOnlyText},
      {bcCodeEAN13, "46012345 6789", true, nullptr, BarcodeDigitsOnlyText},
      {bcCodeEAN8, "7351353", true, "73513537", nullptr},
      {bcCodeEAN8, "123", false, "00000123", nullptr},
      {bcCodeEAN8, "12", true, "00000123", nullptr},
      {bcCodeEAN8, "123456789", true, "34567890", nullptr}, // its last 7
      {bcCodeEAN8, "73513537", false, "73513537", nullptr},
      {bcCodeEAN8, "123456789", false, nullptr, BarcodeEan8LengthText},
      {bcCodeEAN8, "Д12", false, nullptr, BarcodeDigitsOnlyText},
      {bcCode39, "ab-1", false, "AB-1", nullptr},
      {bcCode39, "Ёж", false, "JO", nullptr}, // "JOG" cut back to 2
      {bcCode128A, "ab", false, "AB", nullptr},
      {bcCode128B, "Щ1", false, "SC", nullptr},
      {bcCode128B, "ab Щ", false, "ab S", nullptr},
      {bcCode128C, "ab", false, "ab", nullptr},
      {bcCode93, "x-y", false, "X-Y", nullptr},
      {bcCode93Extended, "x-y", false, "x-y", nullptr},
      {bcCodeCodabar, "a12e3b", false, "A123B", nullptr}, // above "D" removed after upper case
      {bcCodeCodabar, "12-34$:/.+", false, "12-34$:/.+", nullptr},
      {bcCodeCodabar, "ßabcd", false, "ABCD", nullptr},
      {bcCodeEAN128C, " &FNC1;0123&FNC1;45 ", false, "&FNC1;0123&FNC1;45", nullptr},
      {bcCodeEAN128C, "&FNC2;12", false, nullptr, BarcodeDigitsOnlyText},
      {bcCodeEAN128B, "&FNC1;ab", false, "&FNC1;ab", nullptr},
      {bcCodeUPC_A, "Ш12", false, nullptr, BarcodeDigitsOnlyText}, // "S12" after transliteration
      {bc2_5_interleaved, " 1234 ", false, "1234", nullptr},
      {bcCodeMSI, "12.5", false, nullptr, BarcodeDigitsOnlyText},
  };
  for (const TCase& c : cases) {
    const TBarcodeText t = PrepareBarcodeText(c.type, c.text, c.checkSum);
    if (c.error) {
      EXPECT_EQ(t.Error, c.error) << BarcodeTypeName(c.type) << " " << c.text;
      // A refused text must come back empty, so that no half-prepared text can be drawn by
      // mistake.
      EXPECT_EQ(t.Text, "");
    } else {
      EXPECT_EQ(t.Error, "") << BarcodeTypeName(c.type) << " " << c.text;
      EXPECT_EQ(t.Text, c.want) << BarcodeTypeName(c.type) << " " << c.text << " check sum " << c.checkSum;
    }
  }
}

TEST(TavloBarcodeText, EanCheckDigits) {
  // Weights 3 and 1 alternate from the right. These digits add up to 117, and 3 are missing to the
  // next multiple of ten.
  EXPECT_EQ(EanCheckDigit("460123456789"), '3');
  EXPECT_EQ(EanCheckDigit("400638133393"), '1');
  EXPECT_EQ(EanCheckDigit("7351353"), '7');
  // A sum that is already a multiple of ten gives 0 and not 10, so the result is a single digit.
  EXPECT_EQ(EanCheckDigit("0000000"), '0');
  // 9*3 + 1*1 = 28 gives 2. Weighting from the left would happen to agree for 12 digits only if it
  // began with 1, so the 7-digit cases matter as well.
  EXPECT_EQ(EanCheckDigit("000000000019"), '2'); // 9 weighs 3, 1 weighs 1
  EXPECT_EQ(EanCheckDigit("0000012"), '3');
}

TEST(TavloBarcodeText, TheEncoderUsesThePreparedTextAndItsMessages) {
  const TBarcodeBars ean = EncodeBarcode(bcCodeEAN13, "460123456789", true);
  ASSERT_TRUE(ean.Ok()) << ean.Error;
  EXPECT_EQ(ean.Text, "4601234567893");
  // Two outer guards of 3 modules, a centre guard of 5 and twelve digits of 7: 3 + 42 + 5 + 42 + 3
  // = 95.
  EXPECT_EQ(ean.Modules, 95);
  const TBarcodeBars given = EncodeBarcode(bcCodeEAN13, "4601234567893", true);
  ASSERT_TRUE(given.Ok()) << given.Error;
  EXPECT_EQ(given.Text, "4601234567893");
  const TBarcodeBars ean8 = EncodeBarcode(bcCodeEAN8, "123", false);
  ASSERT_TRUE(ean8.Ok()) << ean8.Error;
  EXPECT_EQ(ean8.Text, "00000123");
  // As above with eight digits: 3 + 28 + 5 + 28 + 3 = 67.
  EXPECT_EQ(ean8.Modules, 67);
  const TBarcodeBars cyr = EncodeBarcode(bcCode128B, "Щ1", false);
  ASSERT_TRUE(cyr.Ok()) << cyr.Error;
  EXPECT_EQ(cyr.Text, "SC");
  EXPECT_EQ(EncodeBarcode(bcCodeEAN13, "12A", true).Error, BarcodeDigitsOnlyText);
  EXPECT_EQ(EncodeBarcode(bcCodeEAN8, "123456789", false).Error, BarcodeEan8LengthText);
  // An empty text yields no bars here, yet the preparation of a report in the next test accepts it
  // without an exception.
  EXPECT_FALSE(EncodeBarcode(bcCodeEAN13, "", true).Ok());
}

TEST(TavloBarcodeText, ATextThatDoesNotSuitItsTypeStopsThePreparation) {
  struct TCase {
    int32_t type;
    const char* text;
    bool checkSum;
    const char* error; // nullptr: prepared
  };
  // In the case "[Код]" the field has to be replaced by its value before the text is checked;
  // taken literally, its brackets and letters would be refused as not numeric.
  const TCase cases[] = {
      {bcCodeEAN13, "12A", true, BarcodeDigitsOnlyText},
      {bcCodeEAN13, "12345678901234", false, BarcodeEan13LengthText},
      {bcCodeEAN8, "123456789", false, BarcodeEan8LengthText},
      {bcCodeEAN8, "123456789", true, nullptr},
      {bcCodeEAN13, "[Код]", true, nullptr}, // the value "460123456789"
      {bcCodeEAN13, "", true, nullptr},      // nothing to draw, nothing to say
  };
  for (const TCase& c : cases) {
    TReportPage label;
    label.PaperWidth = 60;
    label.PaperHeight = 30;
    TReportObject bar;
    bar.Kind = TObjectKind::okBarcode;
    bar.Name = "BarCode1";
    bar.BarType = c.type;
    bar.CalcCheckSum = c.checkSum;
    bar.Text = c.text;
    bar.Width = 100;
    bar.Height = 40;
    label.Objects.push_back(bar);
    int32_t labels = 0;
    // The three callables go back to the start, move to the next label and tell whether the end is
    // reached. They share one counter, so the walk covers two labels and can be repeated after a
    // reset.
    const TLabelWalk walk{[&] { labels = 0; }, [&] { ++labels; }, [&] { return labels >= 2; }};
    // The return value tells whether the name is known; value is filled either way, but only "Код"
    // counts as found.
    const TGetValue values = [](const std::string& name, std::string& value) {
      value = "460123456789";
      return name == "Код";
    };
    const TPrintReport report = BuildPrintReport(label, TParamTavlo{});
    if (!c.error) {
      EXPECT_NO_THROW(PrepareReport(report, walk, values)) << c.text;
      continue;
    }
    try {
      PrepareReport(report, walk, values);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test through gtest.
      ADD_FAILURE() << c.text << " was prepared";
    } catch (const EBarcodeTextError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// The modules of a symbol as zint encodes it: 1 dark, 0 light.
std::string ZintModules(int symbology, const std::string& data) {
  // Encodes without drawing a picture and reads the first row of modules. Eight modules share a
  // byte, lowest bit first, so column 10 is bit 2 of byte 1. A failed encoding returns an empty
  // string, and the symbol is freed in both cases.
  zint_symbol* s = ZBarcode_Create();
  s->symbology = symbology;
  std::string modules;
  if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) <
      ZINT_ERROR)
    for (int c = 0; c < s->width; ++c)
      modules += ((s->encoded_data[0][c >> 3] >> (c & 7)) & 1) ? '1' : '0';
  ZBarcode_Delete(s);
  return modules;
}

std::string Modules(const TBarcodeBars& b) {
  // Spells the bars in the form ZintModules uses: all modules start light and the bars are filled
  // in, so a bar with Start 2 and Width 1 sets position 2. at() throws if a bar reaches past the
  // symbol's width.
  std::string m(static_cast<size_t>(std::max(0, b.Modules)), '0');
  for (const TBarcodeBars::TBar& bar : b.Bars)
    for (int32_t i = 0; i < bar.Width; ++i)
      m.at(static_cast<size_t>(bar.Start + i)) = '1';
  return m;
}

TEST(TavloBarcodeText, EanSymbolsAreZintsAndAGivenLastDigitIsDrawnAsItIs) {
  // Every first digit of EAN-13 (its parity pattern) and EAN-8, each
  // with its check digit.
  const char* const stems[] = {"001234567890", "123456789012", "234567890123", "345678901234", "460123456789",
                               "590123412345", "623456789012", "735005385001", "871234567890", "978020137962",
                               "7351353",      "0000012",      "9638507"};
  for (const char* stem : stems) {
    // Twelve digits become 13 and seven become 8, and this length picks the type on the next line.
    // The encoder is told not to compute a check digit because the code already carries it.
    const std::string code = stem + std::string(1, EanCheckDigit(stem));
    const TBarcodeBars b = EncodeBarcode(code.size() == 13 ? bcCodeEAN13 : bcCodeEAN8, code, false);
    ASSERT_TRUE(b.Ok()) << code << ": " << b.Error;
    // BARCODE_EANX_CHK takes the last digit as the check digit and verifies it, so a wrong
    // EanCheckDigit would leave zint's string empty and fail here.
    EXPECT_EQ(Modules(b), ZintModules(BARCODE_EANX_CHK, code)) << code;
    EXPECT_EQ(b.Text, code);
  }
  const TBarcodeBars wrong = EncodeBarcode(bcCodeEAN13, "4601234567890", true);
  ASSERT_TRUE(wrong.Ok()) << wrong.Error;
  EXPECT_EQ(wrong.Text, "4601234567890");
  // Zint refuses a wrong check digit, so the symbol ending in 0 is compared with the valid one
  // ending in 3.
  const std::string right = ZintModules(BARCODE_EANX_CHK, "4601234567893");
  const std::string got = Modules(wrong);
  ASSERT_EQ(got.size(), 95u);
  // The last digit starts at module 3 + 42 + 5 + 5*7 = 85 and is 7 wide; the closing guard follows
  // at 92.
  EXPECT_EQ(got.substr(0, 85), right.substr(0, 85)) << "all but the last digit as zint draws them";
  EXPECT_NE(got.substr(85, 7), right.substr(85, 7));
  EXPECT_EQ(got.substr(85, 7), "1110010") << "a 0 of the right half";
}

} // namespace
} // namespace orv::tavlo
