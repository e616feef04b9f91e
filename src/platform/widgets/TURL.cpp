#include "platform/widgets/TURL.h"

#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"

#include <QMouseEvent>

QString TURL::Target() const {
    if (Address.isEmpty())
        return {};
    switch (Type) {
    case TURLType::Mail:
        return QStringLiteral("mailto:") + Address;
    case TURLType::File:
        return QStringLiteral("file://") + Address;
    case TURLType::Web:
        break;
    }
    return QStringLiteral("http://") + Address;
}

void TURL::Open() const {
    const QString target = Target();
    TDialogs* dialogs = TApplication::Instance()->Dialogs();
    if (!target.isEmpty() && dialogs)
        dialogs->OpenLink(target);
}

TMMLabel::TMMLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setCursor(Qt::PointingHandCursor);
}

void TMMLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT OnClick();
    QLabel::mouseReleaseEvent(event);
}
