// The main window's life: creation, the start-up sequence, minimise-to-tray and the ways it ends.
#include "app/MPlay.h"

#include "fileviews/FileListView.h"
#include "platform/Exceptions.h"
#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"
#include "platform/desktop/ShellInfo.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/Toolbar97.h"
#include "shell/AboutBox.h"
#include "storage/FileTypeBox.h"

#include <QCloseEvent>
#include <QLayout>
#include <QScreen>
#include <QTimer>

#include <cstdio>

TKestrova* Kestrova = nullptr;

TKestrova::TKestrova(TKestrovaServices services)
    : FServices(std::move(services)), FShellInfo(std::make_unique<TShellInfo>()) {
    BuildForm();
    ConnectHandlers();
    Guarded([this] { FormCreate(); });
}

// The components go after this destructor has run, when the window is no longer a TKestrova;
// whatever they signal on their way out (an open caption editor committing, rows going) must
// not reach its handlers.
TKestrova::~TKestrova() {
    for (QObject* component : findChildren<QObject*>())
        component->blockSignals(true);
}

void TKestrova::FormCreate() {
    FilterList = std::make_unique<std::vector<std::string>>();
    FilterOn = true;
    FileList->SetHotTrack(true);
    LoopOn = true;
    ShowRemaining = false;
    LCDLabel1->SetShowHint(true);
    WindowsColors = false;
    LoadConfig();
}

void TKestrova::FormClose() {
    SaveConfig();
    FilterList.reset();
}

void TKestrova::CreateDialogs() {
    AboutBox = new TAboutBox(this);
    FileTypeBox = new TFileTypeBox(*this);
}

void TKestrova::Help1Click() {
    FServices.Dialogs->ShowModal(*AboutBox);
}

void TKestrova::closeEvent(QCloseEvent* event) {
    if (Resetting || !FilterList) {
        // Already ended: by a reset, or by a close that saved everything.
        event->accept();
        return;
    }
    if (EndingBySignal) {
        // The session is ending: one attempt to save, then the program ends whatever came of
        // it, for nobody may be there to answer a box and the desktop will not wait.
        int exitCode = 0;
        try {
            FormClose();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", ErrorReportText(error.what()).c_str());
            exitCode = 1;
        }
        FilterList.reset();
        event->accept();
        TApplication::Instance()->Terminate(exitCode);
        return;
    }
    // A close that fails to save is reported and does not complete, so nothing is lost. After
    // the first failure the box also offers to end without saving, so a config folder that
    // cannot be written does not trap the user.
    if (!CloseFailed) {
        if (!Guarded([this] { FormClose(); })) {
            CloseFailed = true;
            event->ignore();
            return;
        }
    } else {
        try {
            FormClose();
        } catch (const std::exception& error) {
            const QString text = QString::fromStdString(ErrorReportText(error.what())) +
                                 QStringLiteral("\n\nExit without saving?");
            if (FServices.Dialogs->MessageBox(this, TApplication::Instance()->Title(), text,
                                              TMsgIcon::Stop,
                                              TMsgButtons::YesNoDefaultNo) != TMsgResult::Yes) {
                event->ignore();
                return;
            }
            FilterList.reset();
        }
    }
    event->accept();
    // Closing the main window ends the program, whether or not it was on screen.
    TApplication::Instance()->Terminate();
}

void TKestrova::Exit1Click() {
    TrayIcon->SetToolTip(QStringLiteral("Closing"));
    close();
}

void TKestrova::Exit2Click() {
    TBExitClick();
}

void TKestrova::TBExitClick() {
    Exit1Click();
}

void TKestrova::CentreOnScreen() {
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void TKestrova::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimise sends the window to the tray; without a tray, hiding would strand it, so there it
    // just minimises.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && TTrayIcon::TrayAvailable()) {
        // The minimised flag stays until the window is shown again: clearing it here would
        // de-iconify a window that is being withdrawn, and window managers keep its frame.
        QTimer::singleShot(0, this, [this] { hide(); });
    }
}

void TKestrova::Show1Click() {
    if (isVisible()) {
        hide();
    } else {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    }
}

void TKestrova::TrayIconClick() {
    Show1Click();
}

void TKestrova::TrayIconDblClick() {}

void TKestrova::TrayIconRightClick() {}

void TKestrova::AlwaysOnTop1Click() {
    const bool on = !(windowFlags() & Qt::WindowStaysOnTopHint);
    AlwaysOnTop1->setChecked(on);
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag re-creates the native window hidden; put it back as it was.
    if (wasVisible)
        show();
}

void TKestrova::FunctionsToolbar1Click() {
    TBFunctions->SetVisible(!TBFunctions->Visible());
    FunctionsToolbar1->setChecked(TBFunctions->Visible());
}

void TKestrova::LoadSaveToolbar1Click() {
    TBSystem->SetVisible(!TBSystem->Visible());
    LoadSaveToolbar1->setChecked(TBSystem->Visible());
}

void TKestrova::OptionsToolbar1Click() {
    TBOPtions->SetVisible(!TBOPtions->Visible());
    OptionsToolbar1->setChecked(TBOPtions->Visible());
}

void TKestrova::FormResize() {
    if (TBTrackBar->Floating())
        return;
    // The display's and the bar's left edges do not depend on the bar's width: let the dock size
    // the toolbar and its layout place them, then read them.
    TBTrackBar->layout()->invalidate();
    TBTrackBar->DockedTo()->ArrangeToolbars();
    TBTrackBar->layout()->activate();
    const int lcdLeft = LCDLabel1->x();
    const int trackLeft = TrackBar->x();
    TrackBar->setFixedWidth(std::max(40, width() - trackLeft - lcdLeft));
    TBTrackBar->layout()->invalidate();
    TBTrackBar->DockedTo()->ArrangeToolbars();
}

void TKestrova::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Guarded([this] { FormResize(); });
}
