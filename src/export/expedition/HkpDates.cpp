/*
 * Turns a moment into the two date forms of the HKP files: the parts of an English header date and
 * a timestamp whose text sorts by time. Both take the broken-down time that LocalTime returns.
 */
#include "export/expedition/HkpDates.h"

#include "core/Printf.h"

namespace lorventa::expedition {
namespace {

constexpr std::string_view kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
constexpr std::string_view kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};

}  // namespace

std::tm LocalTime(std::time_t moment) {
  std::tm time{};
  // When the moment can't be broken down, midnight of 1 January 1970 in UTC stands in, so callers
  // still get fields in range.
  if (localtime_r(&moment, &time) == nullptr) {
    const std::time_t epoch = 0;
    gmtime_r(&epoch, &time);
  }
  return time;
}

HkpDate HkpDateOf(const std::tm& time) {
  HkpDate date;
  date.weekday = kWeekdays[static_cast<unsigned>(time.tm_wday) % 7];
  date.month = kMonths[static_cast<unsigned>(time.tm_mon) % 12];
  date.day = time.tm_mday;
  date.year = time.tm_year + 1900;
  // Hours 0 and 12 both leave remainder 0 and become 12; 15 becomes 3 and PM.
  date.hour = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
  date.minute = time.tm_min;
  date.meridiem = time.tm_hour < 12 ? "AM" : "PM";
  return date;
}

std::string HkpTimestamp(const std::tm& time) {
  return Sprintf("%i/%02i/%02i@%02i:%02i:%02i", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                 time.tm_hour, time.tm_min, time.tm_sec);
}

}  // namespace lorventa::expedition
