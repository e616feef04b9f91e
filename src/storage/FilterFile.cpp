// The filter's life in the main window: read at start, written at exit, edited in its dialog,
// and the reset that throws all stored state away.
#include "app/MPlay.h"

#include "platform/app/GuardedConnect.h"
#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"
#include "platform/fs/FileIo.h"
#include "platform/widgets/ToolbarButton97.h"
#include "storage/FileTypeBox.h"
#include "storage/FileTypeFilter.h"
#include "storage/LeftOutNotice.h"
#include "storage/TextLines.h"

#include <cstdio>

namespace {

// The filter file's reader ends a line at CR or LF and the whole text at a NUL byte.
constexpr std::string_view FilterBreakingBytes{"\r\n\0", 3};

constexpr const char* FilterLeftOutText =
    "These file types were not saved: the filter file cannot hold a line break or a NUL byte "
    "in an entry.";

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
    const QString notice = LeftOutNotice(QString::fromLatin1(FilterLeftOutText), names);
    if (EndingBySignal) {
        // Nobody may be there to answer a box while the session ends.
        std::fprintf(stderr, "%s\n", qPrintable(notice));
        return;
    }
    FServices.Dialogs->MessageBox(this, TApplication::Instance()->Title(), notice,
                                  TMsgIcon::Warning, TMsgButtons::Ok);
}

bool TKestrova::Accepts(const std::string& path) const {
    return FilterAccepts(path, FilterOn, FilterList ? *FilterList : std::vector<std::string>{});
}

void TKestrova::FileTypes1Click() {
    FServices.Dialogs->ShowModal(*FileTypeBox);
}

void TKestrova::FIleTypeFilter1Click() {
    FileTypes1Click();
}

void TKestrova::ResetKestrova1Click() {
    const TMsgResult answer = FServices.Dialogs->MessageBox(
        this, QStringLiteral("Confirmation"),
        QStringLiteral("Do you really want to reset Kestrova?\n\nNOTE: You will have to Restart "
                       "Kestrova after this operation!"),
        TMsgIcon::Question, TMsgButtons::YesNo);
    if (answer != TMsgResult::Yes)
        return;
    DeleteFileIfExists(FServices.ConfigFolder.WindowsDirFile(SettingsFileName));
    DeleteFileIfExists(FServices.ConfigFolder.WindowsDirFile(FilterFileName));
    ForgetSession();
    // Ends without the close handler, so neither file is written again.
    Resetting = true;
    TApplication::Instance()->Terminate();
}

void TKestrova::ConnectFilter() {
    On(FileTypes1, &QAction::triggered, this, &TKestrova::FileTypes1Click);
    On(FIleTypeFilter1, &QAction::triggered, this, &TKestrova::FIleTypeFilter1Click);
    On(ResetKestrova1, &QAction::triggered, this, &TKestrova::ResetKestrova1Click);
}
