// Where the window finds its own options.
#include "app/MPlay.h"

#include <QVariantMap>

namespace {

// Kept for the run only, until the program's own option file takes their place.
class TRunOptions final : public TOptionStore {
public:
    QVariant Value(const QString& key, const QVariant& fallback) const override {
        return FValues.value(key, fallback);
    }
    void SetValue(const QString& key, const QVariant& value) override { FValues[key] = value; }

private:
    QVariantMap FValues;
};

} // namespace

TOptionStore& TKestrova::OwnOptions() {
    if (!FOwnOptions)
        FOwnOptions = std::make_unique<TRunOptions>();
    return *FOwnOptions;
}
