// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fs/FindFile.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// The locale's time format with its seconds taken out, separator and all ("h:mm:ss AP" gives
// "h:mm AP"), for times shown to the minute.
QString TimeFormatWithoutSeconds(const QString& format);

// File times as the file list shows them: in local time, the user's short date, two spaces and
// the time without seconds. The time zone and the formats are read once, when this is made, so a
// folder of thousands of files does not read the zone once per file; texts of a day and of a
// minute of the day are made once each. GUI thread only (not shared between threads).
class TFileTimeFormat {
public:
    // The user's locale and the system's time zone, as they are now.
    TFileTimeFormat();
    TFileTimeFormat(const QLocale& locale, const QTimeZone& zone);

    std::string Text(const TFindData::TTime& time);

private:
    // Seconds to add to UTC at the given moment.
    int OffsetAt(std::int64_t utcSeconds);

    struct TSpan {
        std::int64_t End;
        int Offset;
    };
    QLocale FLocale;
    QTimeZone FZone;
    QString FDateFormat;
    QString FTimeFormat;
    // Stretches of time with one offset, keyed by their first second.
    std::map<std::int64_t, TSpan> FSpans;
    std::unordered_map<std::int64_t, std::string> FDays;
    std::vector<std::string> FMinutes;
};
