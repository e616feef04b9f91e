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

void TKestrova::LoadFilter() {
    const std::string path = FServices.ConfigFolder.WindowsDirFile(FilterFileName);
    if (const std::optional<std::string> text = ReadFileIfExists(path))
        *FilterList = ParseFilterText(*text);
    if (FilterList->empty())
        *FilterList = BuiltInFilterList();
}

void TKestrova::SaveFilter() {
    ReplaceFile(FServices.ConfigFolder.FileForWriting(FilterFileName), FilterFileText(*FilterList));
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
    // Ends without the close handler, so neither file is written again.
    Resetting = true;
    TApplication::Instance()->Terminate();
}

void TKestrova::ConnectFilter() {
    On(FileTypes1, &QAction::triggered, this, &TKestrova::FileTypes1Click);
    On(FIleTypeFilter1, &QAction::triggered, this, &TKestrova::FIleTypeFilter1Click);
    On(ResetKestrova1, &QAction::triggered, this, &TKestrova::ResetKestrova1Click);
}
