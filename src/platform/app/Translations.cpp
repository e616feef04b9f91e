// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// Loads the program's own texts and Qt's for one locale and keeps both translators alive while the
// application uses them. A static holder owns them, since installing a translator does not pass on
// its ownership. Each install first empties the holder through RemoveTranslations, and Qt's texts
// are tried only once the program's own are in.
struct TInstalled {
    std::unique_ptr<QTranslator> Own;
    std::unique_ptr<QTranslator> Qt;
};

TInstalled& Installed() {
    static TInstalled installed;
    return installed;
}

} // namespace

bool InstallTranslations(const QLocale& locale) {
    RemoveTranslations();
    TInstalled& installed = Installed();
    auto own = std::make_unique<QTranslator>();
    // The C locale's language list names no language, so nothing is found for it.
    if (own->load(locale, QStringLiteral("kestrova"), QStringLiteral("_"),
                  QStringLiteral(":/i18n")) &&
        QCoreApplication::installTranslator(own.get()))
        installed.Own = std::move(own);
    else
        return false;
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(qt.get()))
        installed.Qt = std::move(qt);
    // True even when Qt's texts were not found: they are optional, the program's own are not.
    return true;
}

void RemoveTranslations() {
    TInstalled& installed = Installed();
    for (std::unique_ptr<QTranslator>* translator : {&installed.Own, &installed.Qt})
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
}
