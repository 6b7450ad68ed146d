// TDateTime: days since 30 December 1899 as a double, the fraction being the
// time of day; conversions to and from the C++ clock and calendar parts.
#pragma once

#include <chrono>
#include <string>

namespace orv {

using TDateTime = double;

TDateTime Now();
// The supported dates are those of the years 1 to 9999. Encoding a date
// outside them, or one that is not in the calendar (31 April), raises
// EConvertError.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
// True for a value within the supported years (false for NaN and infinity).
bool IsValidDateTime(TDateTime dt);
// A value that is not valid raises EConvertError "'%g' is not a valid date
// and time"; so do the conversions to text built on it.
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& minute, int& second, int& msec);
TDateTime FromSystemClock(std::chrono::system_clock::time_point tp);
std::chrono::system_clock::time_point ToSystemClock(TDateTime dt);
// "dd.mm.yyyy hh:nn:ss", the Russian short date with long time.
std::string DateTimeToStr(TDateTime dt);

} // namespace orv
