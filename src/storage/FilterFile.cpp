// SPDX-License-Identifier: GPL-3.0-or-later
// The file-type filter's own file, Kesto.flt in the config folder: read at start (the built-in
// list when it gives no entry), written at every exit with the entries it cannot hold left out
// and named, and the menu commands that open the filter's dialog.
#include "app/MPlay.h"

#include "core/formats/TextLines.h"
#include "core/fs/FileIo.h"
#include "core/rules/FileTypeFilter.h"
#include "core/rules/LeftOutNotice.h"
#include "platform/app/GuardedConnect.h"
#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"
#include "storage/FileTypeBox.h"

#include <QAction>

#include <cstdio>

namespace {

// The filter file's reader ends a line at CR or LF and the whole text at a NUL byte.
constexpr std::string_view FilterBreakingBytes{"\r\n\0", 3};

constexpr const char* FilterLeftOutText = QT_TRANSLATE_NOOP(
    "TKestrova",
    "These file types were not saved: the filter file cannot hold a line break or a NUL byte "
    "in an entry.");

} // namespace

void TKestrova::LoadFilter() {
    const std::string path = FServices.ConfigFolder.WindowsDirFile(FilterFileName);
    if (const std::optional<std::string> text = ReadFileIfExists(path))
        *FilterList = ParseFilterText(*text);
    if (FilterList->empty())
        *FilterList = BuiltInFilterList();
}

void TKestrova::SaveFilter() {
    const std::vector<std::size_t> broken = LinesThatBreak(*FilterList, FilterBreakingBytes);
    if (broken.empty()) {
        ReplaceFile(FServices.ConfigFolder.FileForWriting(FilterFileName),
                    FilterFileText(*FilterList));
        return;
    }
    // Written, such an entry would read back as other entries: the rest is saved, and the
    // user is told which were left out.
    std::vector<std::string> kept;
    std::vector<std::string> names;
    std::size_t next = 0;
    for (std::size_t i = 0; i < FilterList->size(); ++i) {
        if (next < broken.size() && broken[next] == i) {
            names.push_back((*FilterList)[i]);
            ++next;
        } else {
            kept.push_back((*FilterList)[i]);
        }
    }
    ReplaceFile(FServices.ConfigFolder.FileForWriting(FilterFileName), FilterFileText(kept));
    const QString notice = LeftOutNotice(tr(FilterLeftOutText), names);
    if (EndingBySignal) {
        // Nobody may be there to answer a box while the session ends.
        std::fprintf(stderr, "%s\n", qPrintable(notice));
        return;
    }
    FServices.Dialogs->MessageBox(this, TApplication::Instance()->Title(), notice,
                                  TMsgIcon::Warning, TMsgButtons::Ok);
}

bool TKestrova::Accepts(const std::string& path) const {
    return FileTypeFilter.Accepts(path);
}

void TKestrova::FileTypes1Click() {
    FServices.Dialogs->ShowModal(*FileTypeBox);
}

void TKestrova::FIleTypeFilter1Click() {
    FileTypes1Click();
}

void TKestrova::ConnectFilter() {
    On(FileTypes1, &QAction::triggered, this, &TKestrova::FileTypes1Click);
    On(FIleTypeFilter1, &QAction::triggered, this, &TKestrova::FIleTypeFilter1Click);
    // The reset stands beside the filter in the menu and takes the filter's file with the rest
    // of the stored state (SettingsFile.cpp).
    On(ResetKestrova1, &QAction::triggered, this, &TKestrova::ResetKestrova1Click);
}
