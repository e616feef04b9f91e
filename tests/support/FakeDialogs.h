// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app/TDialogs.h"

#include <QString>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Answers every question the program asks instead of a person, and remembers what was shown.
class TFakeDialogs : public TDialogs {
public:
    struct TShownBox {
        QString Caption;
        QString Text;
        TMsgIcon Icon;
        TMsgButtons Buttons;
    };

    TMsgResult MessageBox(QWidget* owner, const QString& caption, const QString& text,
                          TMsgIcon icon, TMsgButtons buttons) override;
    int ShowModal(QDialog& dialog) override;
    std::optional<std::string> FileName(QWidget* owner, TFileDialogKind kind,
                                        TFileDialog& dialog) override;
    void OpenLink(const QString& url) override { Links.push_back(url); }
    // Every link handed to the desktop.
    std::vector<QString> Links;

    // Answers given in order; once they run out, the default button of the box is chosen (the
    // first one, but No for YesNoDefaultNo), as a person pressing Enter would.
    std::deque<TMsgResult> Answers;
    std::vector<TShownBox> Boxes;
    // A modal dialog is shown, handed to this (the person using it), then closed.
    std::function<void(QDialog&)> OnModal;
    int ModalCount = 0;

    struct TShownFileDialog {
        TFileDialogKind Kind;
        TFileDialog Dialog;
    };
    // File names chosen in order; once they run out, the dialog is cancelled.
    std::deque<std::optional<std::string>> FileNames;
    // Types chosen in order, one per dialog shown; once they run out, the first type stays.
    std::deque<QString> ChosenFilters;
    std::vector<TShownFileDialog> FileDialogs;

    std::vector<std::string> FileNamesToOpen(QWidget* owner, TFileDialog& dialog) override;
    std::optional<std::string> FolderName(QWidget* owner, const QString& title,
                                          const std::string& initialDir) override;
    // Files chosen in order, one list per dialog of many files; once they run out, cancelled.
    std::deque<std::vector<std::string>> FileLists;
    // Folders chosen in order; once they run out, the dialog is cancelled.
    std::deque<std::optional<std::string>> Folders;
    // The titles of the folder dialogs shown, with the folder each started at.
    std::vector<std::pair<QString, std::string>> FolderDialogs;
};
