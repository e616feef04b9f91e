// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/FileTimeText.h"

#include <QDateTime>

#include <limits>

namespace {

// Turns a file time in UTC seconds into local date and time text, with caches for offset spans,
// day texts and minute texts. Text adds the offset that OffsetAt gives, splits the local seconds
// into a day number and a minute of that day, and formats only the part whose cached text is
// missing. The formats are set by the constructor and not changed afterwards, so cached texts stay
// valid as long as the object lives.
constexpr std::int64_t SecondsPerDay = 86400;

bool IsSecondsLetter(QChar c) {
    return c == u's' || c == u'z';
}

// Integer division truncates toward zero, which would put times before 1970 in the wrong day: -1 /
// 86400 is 0, while the floor is -1.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

} // namespace

QString TimeFormatWithoutSeconds(const QString& format) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            result += c;
            continue;
        }
        if (quoted || !IsSecondsLetter(c)) {
            result += c;
            continue;
        }
        // The separator that led up to the seconds goes with them.
        while (!result.isEmpty() && !result.back().isLetter() && result.back() != u'\'')
            result.chop(1);
        // Drops the rest of the run. In "h:mm:ss.zzz" the "." is then copied, and chopped again
        // when the z run starts.
        while (i + 1 < format.size() && IsSecondsLetter(format[i + 1]))
            ++i;
        // Keep the gap before what followed the seconds ("h:mm:ss AP" gives "h:mm AP").
        if (i + 1 < format.size() && format[i + 1] == u' ' && !result.isEmpty()) {
            result += u' ';
            ++i;
        }
    }
    return result.trimmed();
}

TFileTimeFormat::TFileTimeFormat()
    : TFileTimeFormat(QLocale::system(), QTimeZone::systemTimeZone()) {}

TFileTimeFormat::TFileTimeFormat(const QLocale& locale, const QTimeZone& zone)
    : FLocale(locale), FZone(zone), FDateFormat(locale.dateFormat(QLocale::ShortFormat)),
      FTimeFormat(TimeFormatWithoutSeconds(locale.timeFormat(QLocale::ShortFormat))),
      FMinutes(24 * 60) {}

int TFileTimeFormat::OffsetAt(std::int64_t utcSeconds) {
    if (!FZone.isValid())
        return 0;
    // upper_bound finds the first span that starts after the moment, so only the one before it can
    // hold the moment; End itself is outside the span.
    auto span = FSpans.upper_bound(utcSeconds);
    if (span != FSpans.begin()) {
        --span;
        if (utcSeconds < span->second.End)
            return span->second.Offset;
    }
    const QDateTime at = QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC);
    const int offset = FZone.offsetFromUtc(at);
    // previousTransition looks strictly before its argument; the added second lets a transition at
    // exactly this moment count as the span's start.
    const QTimeZone::OffsetData before = FZone.previousTransition(at.addSecs(1));
    const QTimeZone::OffsetData after = FZone.nextTransition(at);
    const std::int64_t start = before.atUtc.isValid() ? before.atUtc.toSecsSinceEpoch()
                                                      : std::numeric_limits<std::int64_t>::min();
    const std::int64_t end = after.atUtc.isValid() ? after.atUtc.toSecsSinceEpoch()
                                                   : std::numeric_limits<std::int64_t>::max();
    if (start <= utcSeconds && utcSeconds < end)
        FSpans[start] = {end, offset};
    return offset;
}

std::string TFileTimeFormat::Text(const TFindData::TTime& time) {
    const std::int64_t local = time.Seconds + OffsetAt(time.Seconds);
    const std::int64_t day = FloorDiv(local, SecondsPerDay);
    // The floored day leaves 0 to 86399 seconds, so the index stays within 0 to 1439. Local second
    // -1 gives day -1 and minute 1439, which is 23:59.
    const auto minute = static_cast<std::size_t>((local - day * SecondsPerDay) / 60);

    auto dayText = FDays.find(day);
    if (dayText == FDays.end()) {
        const QDate date = QDate(1970, 1, 1).addDays(day);
        dayText = FDays.emplace(day, FLocale.toString(date, FDateFormat).toStdString()).first;
    }
    std::string& minuteText = FMinutes[minute];
    if (minuteText.empty()) {
        const QTime clock(static_cast<int>(minute / 60), static_cast<int>(minute % 60));
        minuteText = FLocale.toString(clock, FTimeFormat).toStdString();
    }
    std::string text;
    text.reserve(dayText->second.size() + 2 + minuteText.size());
    text += dayText->second;
    text += "  ";
    text += minuteText;
    return text;
}
