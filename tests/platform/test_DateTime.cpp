#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/DateTime.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

// A date read from a file may be any double: the calendar's ends decode,
// anything beyond them is refused instead of overflowing the day count.
TEST(DateTimeLimits, DecodingStopsAtTheCalendarsEnds) {
  int y, mo, d, h, mi, s, ms;
  DecodeDateTime(EncodeDateTime(1, 1, 1, 0, 0, 0, 0), y, mo, d, h, mi, s, ms);
  EXPECT_EQ(y * 10000 + mo * 100 + d, 10101);
  DecodeDateTime(EncodeDateTime(9999, 12, 31, 23, 59, 59, 999), y, mo, d, h, mi, s, ms);
  EXPECT_EQ(y * 10000 + mo * 100 + d, 99991231);
  EXPECT_EQ(h * 10000 + mi * 100 + s, 235959);
  EXPECT_EQ(DateTimeToStr(EncodeDate(9999, 12, 31)), "31.12.9999 0:00:00");

  for (double bad : {EncodeDate(1, 1, 1) - 1, EncodeDate(9999, 12, 31) + 1, -3.34511e+43, 1e300,
                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(DecodeDateTime(bad, y, mo, d, h, mi, s, ms), EConvertError) << bad;
    EXPECT_THROW(DateTimeToStr(bad), EConvertError) << bad;
  }
}

} // namespace
} // namespace orv
