// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TURL.h"

#include "platform/app/TDialogs.h"

#include <QMouseEvent>
#include <QUrl>

// Turns an address and its type into the one string the desktop is asked to open, and gives the
// label that raises a click for a left-button release.
QString TURL::Target() const {
    if (Address.isEmpty())
        return {};
    switch (Type) {
    case TURLType::Mail:
        return QStringLiteral("mailto:") + Address;
    case TURLType::File:
        // Encoded as a URL should be, so a name with "#", "%" or a space still names the file.
        return QUrl::fromLocalFile(Address).toString(QUrl::FullyEncoded);
    case TURLType::Web:
        break;
    }
    // The prefix is added unconditionally, so a web address is held without its scheme.
    return QStringLiteral("http://") + Address;
}

void TURL::Open(TDialogs& dialogs) const {
    const QString target = Target();
    if (!target.isEmpty())
        dialogs.OpenLink(target);
}

TMMLabel::TMMLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setCursor(Qt::PointingHandCursor);
}

void TMMLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the label before release is not a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT OnClick();
    QLabel::mouseReleaseEvent(event);
}
