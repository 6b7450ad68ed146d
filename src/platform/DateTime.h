// TDateTime: days since 30 December 1899 as a double, the fraction being the
// time of day; conversions to and from the C++ clock and calendar parts.
#pragma once

#include <chrono>
#include <string>

namespace orv {

using TDateTime = double;

TDateTime Now();
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
// A value before 1 January 0001 or after 31 December 9999 (or not a number)
// raises EConvertError "Invalid argument to date decode".
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& minute, int& second, int& msec);
TDateTime FromSystemClock(std::chrono::system_clock::time_point tp);
std::chrono::system_clock::time_point ToSystemClock(TDateTime dt);
// "dd.mm.yyyy hh:nn:ss", the Russian short date with long time; raises as
// DecodeDateTime.
std::string DateTimeToStr(TDateTime dt);

} // namespace orv
