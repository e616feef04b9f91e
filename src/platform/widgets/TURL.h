// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>

// A web page, a mail address, or a file of the program's own (its documentation).
enum class TURLType { Web, Mail, File };

class TDialogs;

// A link: an address and its type. Opening hands the address, with the type's prefix, to the
// desktop through the dialog interface it is given; an empty address opens nothing, and whether
// the desktop managed is not examined.
class TURL {
public:
    QString Address;
    TURLType Type = TURLType::Web;

    // The address as the desktop is given it, or empty when there is none.
    QString Target() const;
    void Open(TDialogs& dialogs) const;
};

// A label drawn as a hyperlink; a click raises OnClick.
class TMMLabel : public QLabel {
    Q_OBJECT
public:
    explicit TMMLabel(const QString& caption, QWidget* parent = nullptr);

Q_SIGNALS:
    void OnClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
