#pragma once

// Date and time texts in the user's regional formats (ICU): the short date, the
// time with seconds, and the full weekday name.

#include <chrono>
#include <memory>
#include <string>

namespace fern {

using TimePoint = std::chrono::system_clock::time_point;

// The locale that governs dates and times: LC_ALL, else LC_TIME, else LANG.
std::string CurrentTimeLocale();

// The fields of a moment in local time.
struct LocalTime {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
LocalTime ToLocalTime(TimePoint moment);

class DateTimeFormats {
public:
    explicit DateTimeFormats(const std::string &localeName = CurrentTimeLocale());
    ~DateTimeFormats();
    DateTimeFormats(DateTimeFormats &&) noexcept;
    DateTimeFormats &operator=(DateTimeFormats &&) noexcept;

    std::string DateText(TimePoint moment) const;
    std::string TimeText(TimePoint moment) const;
    // Date, a blank and time; the blank and time are left out at exactly 00:00:00.
    std::string DateTimeText(TimePoint moment) const;
    std::string DayName(TimePoint moment) const;

private:
    struct Formatters;
    std::unique_ptr<Formatters> d;
};

} // namespace fern
