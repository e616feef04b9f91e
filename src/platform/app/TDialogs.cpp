#include "platform/app/TDialogs.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QShortcut>
#include <QUrl>

namespace {

QMessageBox::Icon QtIcon(TMsgIcon icon) {
    switch (icon) {
    case TMsgIcon::Stop:
        return QMessageBox::Critical;
    case TMsgIcon::Question:
        return QMessageBox::Question;
    case TMsgIcon::Warning:
        return QMessageBox::Warning;
    case TMsgIcon::Information:
        return QMessageBox::Information;
    case TMsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

TMsgResult TQtDialogs::MessageBox(QWidget* owner, const QString& caption, const QString& text,
                                  TMsgIcon icon, TMsgButtons buttons) {
    QMessageBox box(QtIcon(icon), caption, text, QMessageBox::NoButton, owner);
    // As on the desktop the program was first made for, Ctrl+C copies what the box says, so a
    // person can paste an error into a report.
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [caption, text] {
        QGuiApplication::clipboard()->setText(caption + QStringLiteral("\n\n") + text);
    });
    switch (buttons) {
    case TMsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case TMsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case TMsgButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return TMsgResult::Ok;
    case QMessageBox::Yes:
        return TMsgResult::Yes;
    case QMessageBox::No:
        return TMsgResult::No;
    default:
        return buttons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::Cancel;
    }
}

int TQtDialogs::ShowModal(QDialog& dialog) {
    return dialog.exec();
}

std::optional<std::string> TQtDialogs::FileName(QWidget* owner, TFileDialogKind kind,
                                                const TFileDialog& dialog) {
    QFileDialog box(owner, dialog.Title,
                    QFile::decodeName(QByteArray::fromStdString(dialog.InitialDir)), dialog.Filter);
    box.setAcceptMode(kind == TFileDialogKind::Open ? QFileDialog::AcceptOpen
                                                    : QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    box.setDefaultSuffix(dialog.DefaultExt);
    box.setOption(QFileDialog::DontConfirmOverwrite, true);
    box.selectFile(dialog.FileName);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(box.selectedFiles().constFirst()).toStdString();
}

void TQtDialogs::OpenLink(const QString& url) {
    QDesktopServices::openUrl(QUrl(url));
}
