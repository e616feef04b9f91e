#pragma once

#include <QString>
#include <QVariant>

// Where the listening options live that the 40-line settings file has no place for (gapless,
// volume, ReplayGain). GUI thread only.
class TOptionStore {
public:
    virtual ~TOptionStore() = default;
    // The value kept under key, or fallback when none is kept.
    virtual QVariant Value(const QString& key, const QVariant& fallback) const = 0;
    // Keeps value under key from now on, for this run and the runs after it.
    virtual void SetValue(const QString& key, const QVariant& value) = 0;
};
