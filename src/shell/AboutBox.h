// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/AboutAnimation.h"
#include "platform/widgets/TURL.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class TDialogs;
class TImage;

// The About dialog: the program's name and release slide into place when it is first shown, and
// Ctrl held while pressing OK reveals a hidden picture. Created once; nothing is reset when it is
// shown again.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // The animation's tick: the 1 ms timer of the original ran at its platform's timer
    // granularity, about 15.6 ms, and the animation was designed at that pace.
    static constexpr int TickMs = 16;

    // Links open through dialogs, which outlives the box. It asks to stay on top only where the
    // desktop honours that (stayOnTop); elsewhere its parent keeps it above the main window.
    TAboutBox(TDialogs& dialogs, QWidget* parent = nullptr, bool stayOnTop = true);

    TImage* Image1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* TitleLabel = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Build = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TMMLabel* MMLabel2 = nullptr;
    TMMLabel* MMLabel1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    TImage* Image3 = nullptr;
    QLabel* Label3 = nullptr;
    TURL URL1;
    TURL URL2;
    TURL URL3;
    TURL URL4;
    QTimer* Timer1 = nullptr;

    void FormShow();
    void FormClose();
    void Timer1Timer();
    void BitBtn1Click();
    void BitBtn1MouseDown(Qt::KeyboardModifiers modifiers);
    void MMLabel1Click();
    void MMLabel2Click();
    void TitleLabelClick();
    void Image3Click();

    // Where the moving parts stand now.
    const TAboutLayout& Layout() const { return FLayout; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape does not close the box: only OK (while the picture is hidden) and the close box do.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ApplyLayout();

    TAboutLayout FLayout;
    bool FCentred = false;
    TDialogs& FDialogs;
};
