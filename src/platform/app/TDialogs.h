// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

enum class TMsgIcon { None, Stop, Question, Warning, Information };
// YesNo has Yes as its default button; YesNoDefaultNo has No, for questions where Enter must not
// give up something.
enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoDefaultNo };
enum class TMsgResult { Ok, Cancel, Yes, No };

enum class TFileDialogKind { Open, Save };

// The properties of an open or save dialog, as the form sets them.
struct TFileDialog {
    QString Title;
    QString DefaultExt;     // added to a name typed without an extension
    QString FileName;       // the name the dialog proposes
    QString Filter;         // name patterns, such as "*.mpl"; types separated by ";;"
    std::string InitialDir; // bytes; empty leaves the choice to the dialog
    QString ChosenFilter;   // set by the dialog: the type the person had chosen
};

// Everything that waits for a person goes through this one interface, so that tests can answer
// it and the program shows the real dialogs. All methods run on the GUI thread only; each runs a
// nested event loop while it waits, so timer ticks and player notices go on behind it.
class TDialogs {
public:
    virtual ~TDialogs() = default;

    // Shows a modal message box over owner (may be null) and returns the button chosen; a box
    // closed without a choice answers Cancel, or No for Yes/No, or Ok for a lone Ok button.
    virtual TMsgResult MessageBox(QWidget* owner, const QString& caption, const QString& text,
                                  TMsgIcon icon, TMsgButtons buttons) = 0;

    // Shows one of the program's own dialogs modally and returns its QDialog result code.
    virtual int ShowModal(QDialog& dialog) = 0;

    // Asks for a file name and returns it as bytes, or nothing when cancelled. An open dialog
    // also takes a name that does not exist; a save dialog replaces a file without asking. The
    // type chosen last goes to dialog.ChosenFilter, and a name typed without an extension gets
    // that type's extension (DefaultExt when the type has no single one).
    virtual std::optional<std::string> FileName(QWidget* owner, TFileDialogKind kind,
                                                TFileDialog& dialog) = 0;

    // Hands a link to the desktop (a browser, a mail program) without waiting for it.
    virtual void OpenLink(const QString& url) = 0;
    // Asks for any number of existing files, through the desktop's own dialog where it has one,
    // and returns them as bytes in the order given; empty when cancelled. dialog's Title, Filter
    // and InitialDir are used, and its ChosenFilter is set as with FileName.
    virtual std::vector<std::string> FileNamesToOpen(QWidget* owner, TFileDialog& dialog) = 0;
    // Asks for an existing folder, as FileNamesToOpen does, starting at initialDir (bytes;
    // empty leaves it to the dialog); nothing when cancelled.
    virtual std::optional<std::string> FolderName(QWidget* owner, const QString& title,
                                                  const std::string& initialDir) = 0;
};

// The real dialogs of the desktop.
class TQtDialogs : public TDialogs {
public:
    TMsgResult MessageBox(QWidget* owner, const QString& caption, const QString& text,
                          TMsgIcon icon, TMsgButtons buttons) override;
    int ShowModal(QDialog& dialog) override;
    std::optional<std::string> FileName(QWidget* owner, TFileDialogKind kind,
                                        TFileDialog& dialog) override;
    void OpenLink(const QString& url) override;
    std::vector<std::string> FileNamesToOpen(QWidget* owner, TFileDialog& dialog) override;
    std::optional<std::string> FolderName(QWidget* owner, const QString& title,
                                          const std::string& initialDir) override;
};
