/*
 * Turns moments into regional date and time texts with ICU, picking the locale from the
 * environment. DateTimeFormats builds its date formatter, time formatter and weekday symbols once
 * per locale in the constructor and keeps them behind a pointer, so every text call reuses them. A
 * formatter that ICU could not create yields an empty text, and missing weekday symbols fall back
 * to English names.
 */
#include "util/date_time.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <ctime>

namespace fern {
namespace {

std::string toUtf8(const icu::UnicodeString &text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

// UDate counts milliseconds since the epoch as a double, so anything finer than a millisecond is
// dropped.
UDate toUDate(TimePoint moment) {
    using namespace std::chrono;
    return static_cast<UDate>(duration_cast<milliseconds>(moment.time_since_epoch()).count());
}

// "de_DE.UTF-8@euro" -> "de_DE"; the C locale has no regional formats of its own.
std::string icuLocaleName(std::string name) {
    // The encoding and modifier are cut off at the first '.' or '@'; what is left is passed on as
    // it stands, and an unknown name is left to ICU to resolve.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return "en_US_POSIX";
    return name;
}

} // namespace

std::string CurrentTimeLocale() {
    // An empty variable counts as unset: LC_ALL="" with LC_TIME=fr_FR gives fr_FR.
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

LocalTime ToLocalTime(TimePoint moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm fields {};
    ::localtime_r(&seconds, &fields);
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
            fields.tm_hour,        fields.tm_min,     fields.tm_sec};
}

struct DateTimeFormats::Formatters {
    std::unique_ptr<icu::DateFormat> date;
    std::unique_ptr<icu::DateFormat> time;
    std::unique_ptr<icu::DateFormatSymbols> symbols;
};

DateTimeFormats::DateTimeFormats(const std::string &localeName)
    : d(std::make_unique<Formatters>()) {
    const icu::Locale locale(icuLocaleName(localeName).c_str());
    d->date.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    // The medium style is the time with seconds and without the zone.
    d->time.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
    UErrorCode status = U_ZERO_ERROR;
    d->symbols = std::make_unique<icu::DateFormatSymbols>(locale, status);
    // Without symbols DayName uses its English names.
    if (U_FAILURE(status))
        d->symbols.reset();
}

DateTimeFormats::~DateTimeFormats() = default;
DateTimeFormats::DateTimeFormats(DateTimeFormats &&) noexcept = default;
DateTimeFormats &DateTimeFormats::operator=(DateTimeFormats &&) noexcept = default;

std::string DateTimeFormats::DateText(TimePoint moment) const {
    icu::UnicodeString text;
    // A formatter ICU failed to create leaves the text empty.
    if (d->date)
        d->date->format(toUDate(moment), text);
    return toUtf8(text);
}

std::string DateTimeFormats::TimeText(TimePoint moment) const {
    icu::UnicodeString text;
    if (d->time)
        d->time->format(toUDate(moment), text);
    return toUtf8(text);
}

std::string DateTimeFormats::DateTimeText(TimePoint moment) const {
    const LocalTime local = ToLocalTime(moment);
    // The midnight test uses local time fields, so 00:00:00 gives the date alone while 00:00:01
    // gives both.
    if (local.hour == 0 && local.minute == 0 && local.second == 0)
        return DateText(moment);
    return DateText(moment) + " " + TimeText(moment);
}

std::string DateTimeFormats::DayName(TimePoint moment) const {
    static const char *const english[]
        = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm fields {};
    ::localtime_r(&seconds, &fields);
    if (d->symbols) {
        int32_t count = 0;
        // ICU's weekday array is indexed from 1 (Sunday).
        const icu::UnicodeString *names = d->symbols->getWeekdays(count);
        // tm_wday runs from 0 to 6, so it needs indexes 1 to 7; the check against count falls back
        // to English when ICU gives fewer names.
        if (names && fields.tm_wday + 1 < count)
            return toUtf8(names[fields.tm_wday + 1]);
    }
    return english[fields.tm_wday];
}

} // namespace fern
