#pragma once
// Dates in HKP files: the header names the moment it was written in English on the 12-hour clock,
// each item carries a timestamp of the moment it was formatted. Both from local time.

#include <ctime>
#include <string>
#include <string_view>

namespace lorventa::expedition {

struct HkpDate {
  std::string_view weekday;  // "Monday" .. "Sunday"
  std::string_view month;    // "January" .. "December"
  int day = 1;
  int year = 1970;
  int hour = 12;  // 1 .. 12: the midnight hour is 12 AM, the noon hour 12 PM
  int minute = 0;
  std::string_view meridiem;  // "AM" or "PM"
};

std::tm LocalTime(std::time_t moment);
HkpDate HkpDateOf(const std::tm& time);
// "2026/12/22@09:30:05": year, month, day, hour 0 to 23, minute, second.
std::string HkpTimestamp(const std::tm& time);

}  // namespace lorventa::expedition
