// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeDialogs.h"

#include <QDialog>

// A queued answer is returned as it is, even if the box has no such button, so tests must queue
// answers that fit.
TMsgResult TFakeDialogs::MessageBox(QWidget*, const QString& caption, const QString& text,
                                    TMsgIcon icon, TMsgButtons buttons) {
    Boxes.push_back({caption, text, icon, buttons});
    if (!Answers.empty()) {
        const TMsgResult answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    switch (buttons) {
    case TMsgButtons::YesNo:
        return TMsgResult::Yes;
    case TMsgButtons::YesNoDefaultNo:
        return TMsgResult::No;
    case TMsgButtons::Ok:
    case TMsgButtons::OkCancel:
        break;
    }
    return TMsgResult::Ok;
}

// Uses show, not exec, so no nested event loop runs and the call returns as soon as OnModal does.
// OnModal has to accept or reject the dialog itself if the caller depends on the result.
int TFakeDialogs::ShowModal(QDialog& dialog) {
    ++ModalCount;
    dialog.show();
    if (OnModal)
        OnModal(dialog);
    dialog.hide();
    return dialog.result();
}

std::optional<std::string> TFakeDialogs::FileName(QWidget*, TFileDialogKind kind,
                                                  TFileDialog& dialog) {
    // The copy is stored before ChosenFilter is changed below, so the record keeps the dialog as
    // the caller passed it.
    FileDialogs.push_back({kind, dialog});
    // "A (*.a);;B (*.b)" gives "A (*.a)".
    dialog.ChosenFilter = dialog.Filter.section(QStringLiteral(";;"), 0, 0);
    if (!ChosenFilters.empty()) {
        dialog.ChosenFilter = ChosenFilters.front();
        ChosenFilters.pop_front();
    }
    // A queued filter is already used up here, even if the dialog is then cancelled. An empty
    // optional in FileNames cancels one dialog and leaves later names in place.
    if (FileNames.empty())
        return std::nullopt;
    std::optional<std::string> name = FileNames.front();
    FileNames.pop_front();
    return name;
}

std::vector<std::string> TFakeDialogs::FileNamesToOpen(QWidget*, TFileDialog& dialog) {
    FileDialogs.push_back({TFileDialogKind::Open, dialog});
    if (FileLists.empty())
        return {};
    std::vector<std::string> files = FileLists.front();
    FileLists.pop_front();
    return files;
}

std::optional<std::string> TFakeDialogs::FolderName(QWidget*, const QString& title,
                                                    const std::string& initialDir) {
    FolderDialogs.emplace_back(title, initialDir);
    if (Folders.empty())
        return std::nullopt;
    std::optional<std::string> folder = Folders.front();
    Folders.pop_front();
    return folder;
}
