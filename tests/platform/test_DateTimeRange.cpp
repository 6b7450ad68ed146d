// Dates outside the years 1 to 9999 have no calendar form: every conversion
// that is asked for one raises the conversion error instead of computing
// with numbers that do not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/DateTime.h"
#include "platform/Exceptions.h"

using namespace orv;

TEST(DateTimeRange, ValuesWithoutACalendarDateRaiseTheConversionError) {
  const double values[] = {
      std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      1e300,
      -1e300,
      9.3e18,    // beyond the 64-bit day numbers
      2958466.0, // 1 January 10000
      -693594.0, // 31 December of the year 0
      std::numeric_limits<double>::max(),
  };
  for (double v : values) {
    EXPECT_FALSE(IsValidDateTime(v)) << v;
    try {
      DateTimeToStr(v);
      ADD_FAILURE() << "no error for " << v;
    } catch (const EConvertError& e) {
      EXPECT_NE(e.Message().find("is not a valid date and time"), std::string::npos) << e.Message();
    }
    int y, mo, d, h, mi, s, ms;
    EXPECT_THROW(DecodeDateTime(v, y, mo, d, h, mi, s, ms), EConvertError) << v;
  }
  EXPECT_THROW(DateTimeToStr(std::nan("")), EConvertError);
}

TEST(DateTimeRange, TheFirstAndLastSupportedDaysConvert) {
  EXPECT_EQ(EncodeDate(1, 1, 1), -693593.0);
  EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465.0);
  EXPECT_EQ(DateTimeToStr(EncodeDate(1, 1, 1)), "01.01.0001 0:00:00");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(9999, 12, 31, 23, 59, 59, 999)), "31.12.9999 23:59:59");
  // The time of day of a day before 1899 is the fraction's absolute value.
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(1, 1, 1, 12, 0, 0, 0)), "01.01.0001 12:00:00");
  EXPECT_EQ(DateTimeToStr(-0.25), "30.12.1899 6:00:00");
}

TEST(DateTimeRange, EncodingRefusesDatesOutsideTheCalendar) {
  struct Case {
    int y, m, d;
  } bad[] = {{0, 1, 1}, {10000, 1, 1}, {-5, 6, 1}, {2023, 2, 29}, {2024, 4, 31}, {1900, 2, 29}, {2024, 13, 1}};
  for (const auto& c : bad)
    EXPECT_THROW(EncodeDate(c.y, c.m, c.d), EConvertError) << c.y << "-" << c.m << "-" << c.d;
  EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
  EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
}
