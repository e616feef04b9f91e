// SPDX-License-Identifier: GPL-3.0-or-later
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

// The extension of a dialog type with exactly one pattern "*.<ext>", as in "M3U8 (*.m3u8)".
std::optional<QString> SingleSuffix(QString filter) {
    // For "M3U8 (*.m3u8)" the bracket is at 5 of 13 characters, so mid(6, 6) leaves "*.m3u8" and
    // the result is "m3u8". The last bracket counts, as the type's name may hold brackets too; a
    // filter without them is taken as a bare pattern.
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && filter.endsWith(QLatin1Char(')')))
        filter = filter.mid(open + 1, filter.size() - open - 2);
    filter = filter.trimmed();
    // A space means several patterns, as in "*.m3u *.m3u8", and a second star a wildcard
    // extension, as in "*.*"; neither names one extension to add.
    if (!filter.startsWith(QStringLiteral("*.")) || filter.contains(QLatin1Char(' ')) ||
        filter.indexOf(QLatin1Char('*'), 1) >= 0)
        return std::nullopt;
    return filter.mid(2);
}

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
    // None comes here. With no default label above, a compiler can warn when a new icon is left
    // out.
    return QMessageBox::NoIcon;
}

} // namespace

TMsgResult TQtDialogs::MessageBox(QWidget* owner, const QString& caption, const QString& text,
                                  TMsgIcon icon, TMsgButtons buttons) {
    // Made without buttons, as the switch below sets them.
    QMessageBox box(QtIcon(icon), caption, text, QMessageBox::NoButton, owner);
    // As on the desktop the program was first made for, Ctrl+C copies what the box says, so a
    // person can paste an error into a report.
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    // Caption and text are captured by value, and the connection ends with the box.
    QObject::connect(copy, &QShortcut::activated, &box, [caption, text] {
        QGuiApplication::clipboard()->setText(caption + QStringLiteral("\n\n") + text);
    });
    switch (buttons) {
    case TMsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // Escape and the window's close button count as this button.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case TMsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case TMsgButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        // Enter then picks the answer that gives up nothing.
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
        // Cancel lands here, as does a result that matches no button above. A box with only Ok
        // never answers Cancel, which its caller did not offer.
        return buttons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::Cancel;
    }
}

int TQtDialogs::ShowModal(QDialog& dialog) {
    return dialog.exec();
}

std::optional<std::string> TQtDialogs::FileName(QWidget* owner, TFileDialogKind kind,
                                                TFileDialog& dialog) {
    // InitialDir is bytes in the file system's encoding, so it is decoded here and the chosen name
    // encoded again on return.
    QFileDialog box(owner, dialog.Title,
                    QFile::decodeName(QByteArray::fromStdString(dialog.InitialDir)), dialog.Filter);
    box.setAcceptMode(kind == TFileDialogKind::Open ? QFileDialog::AcceptOpen
                                                    : QFileDialog::AcceptSave);
    // AnyFile lets a name through that does not exist yet, for opening as well as saving.
    box.setFileMode(QFileDialog::AnyFile);
    box.setDefaultSuffix(dialog.DefaultExt);
    // A name typed without an extension gets the one of the type chosen, so the file is written
    // in the format its name says.
    QObject::connect(&box, &QFileDialog::filterSelected, &box, [&box, &dialog](const QString& f) {
        // "M3U8 (*.m3u8)" sets "m3u8"; "All (*.*)" has no single extension and goes back to
        // DefaultExt. The references stay valid because the box ends before this method returns.
        box.setDefaultSuffix(SingleSuffix(f).value_or(dialog.DefaultExt));
    });
    box.setOption(QFileDialog::DontConfirmOverwrite, true);
    box.selectFile(dialog.FileName);
    const bool accepted = box.exec() == QDialog::Accepted && !box.selectedFiles().isEmpty();
    // Stored before the cancel check, so the caller gets the type chosen even when no name comes
    // back.
    dialog.ChosenFilter = box.selectedNameFilter();
    if (!accepted)
        return std::nullopt;
    return QFile::encodeName(box.selectedFiles().constFirst()).toStdString();
}

void TQtDialogs::OpenLink(const QString& url) {
    QDesktopServices::openUrl(QUrl(url));
}

std::vector<std::string> TQtDialogs::FileNamesToOpen(QWidget* owner, TFileDialog& dialog) {
    // The static dialogs are the ones the platform replaces by its own (the portal's) where it
    // has one.
    QString chosenFilter;
    const QStringList files = QFileDialog::getOpenFileNames(
        owner, dialog.Title, QFile::decodeName(QByteArray::fromStdString(dialog.InitialDir)),
        dialog.Filter, &chosenFilter);
    // Set on cancel too, replacing what stood there. The file list is then empty, and so is the
    // result.
    dialog.ChosenFilter = chosenFilter;
    std::vector<std::string> names;
    for (const QString& file : files)
        names.push_back(QFile::encodeName(file).toStdString());
    return names;
}

std::optional<std::string> TQtDialogs::FolderName(QWidget* owner, const QString& title,
                                                  const std::string& initialDir) {
    const QString folder = QFileDialog::getExistingDirectory(
        owner, title, QFile::decodeName(QByteArray::fromStdString(initialDir)));
    // Cancelling gives an empty name, which must not reach the caller as a folder.
    if (folder.isEmpty())
        return std::nullopt;
    return QFile::encodeName(folder).toStdString();
}
