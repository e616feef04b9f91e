// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include "platform/widgets/TImage.h"
#include "shell/AboutBox.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class AboutBox : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        CreateWindow();
        // Taken only after CreateWindow(), since the pointer is read from the window.
        Box = Window->AboutBox;
    }
    // Shows the box from the main menu; while it is up, the person does what `using` says.
    void ShowAbout(const std::function<void()>& using_) {
        // The handler has to be set before the trigger: by the time trigger() returns the box is
        // expected to be closed again, so anything done to the open box must happen inside this
        // callback.
        Dialogs.OnModal = [&](QDialog& dialog) {
            EXPECT_EQ(&dialog, Box);
            EXPECT_TRUE(Box->Timer1->isActive()) << "the timer runs while the box shows";
            using_();
        };
        Window->Help1->trigger();
        EXPECT_FALSE(Box->Timer1->isActive()) << "and stops when it closes";
    }
    // Calls the timer's handler directly, so a test moves the box on by a chosen number of steps
    // without waiting for real time.
    void Tick(int ticks) {
        for (int i = 0; i < ticks; ++i)
            Box->Timer1Timer();
    }

    TAboutBox* Box = nullptr;
};

TEST_F(AboutBox, IsMadeOnceAndShowsItsTextsInPlaceTheSecondTime) {
    EXPECT_EQ(Box->windowTitle(), "About");
    EXPECT_EQ(Box->size(), QSize(303, 170));
    EXPECT_TRUE(Box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Box->Build->text(), "Release 1.1.2.0");
    EXPECT_EQ(Box->Label1->text(), "FreeWare");
    EXPECT_EQ(Box->TitleLabel->text(), "Kestrova v1.1");
    // QRect::right() is left + width - 1, so a value below 0 puts the whole label to the left of
    // the box.
    EXPECT_LT(Box->Label1->geometry().right(), 0) << "outside the box before the first showing";

    // 200 ticks must be enough to bring the labels to rest, as the second showing expects 50 more
    // to move nothing.
    ShowAbout([&] { Tick(200); });
    const QRect build = Box->Build->geometry();
    const QRect credit = Box->MMLabel1->geometry();
    EXPECT_TRUE(Box->rect().contains(build)) << "the release line arrived";
    EXPECT_TRUE(Box->rect().contains(credit));
    EXPECT_GE(Box->Panel1->width(), Box->frameGeometry().width());

    ShowAbout([&] {
        EXPECT_EQ(Box->Build->geometry(), build) << "nothing is reset when shown again";
        Tick(50);
        EXPECT_EQ(Box->MMLabel1->geometry(), credit) << "at rest, ticks change nothing";
    });
    EXPECT_EQ(Dialogs.ModalCount, 2);
}

TEST_F(AboutBox, CtrlOnOkRevealsThePictureWhichOpensItsLink) {
    ShowAbout([&] {
        // A press without a release: the reveal is expected on the press itself.
        QTest::mousePress(Box->BitBtn1, Qt::LeftButton, Qt::ControlModifier);
        EXPECT_FALSE(Box->BitBtn1->isVisible());
        EXPECT_FALSE(Box->Panel1->isVisible());
        EXPECT_TRUE(Box->Image3->isVisible());
        EXPECT_TRUE(Box->Label3->isVisible());
        EXPECT_TRUE(Box->isVisible()) << "the press that reveals does not close";
        QTest::mouseClick(Box->Image3, Qt::LeftButton);
    });
    ASSERT_EQ(Dialogs.Links.size(), 1u);
    // Only the scheme and the tail are compared, so the test does not depend on the folder the
    // program runs from.
    EXPECT_TRUE(Dialogs.Links[0].startsWith("file://"));
    EXPECT_TRUE(Dialogs.Links[0].endsWith("/docs/about-picture.png"));

    ShowAbout([&] {
        EXPECT_TRUE(Box->Image3->isVisible()) << "revealed for the rest of the run";
        // The reveal hid the button, so its handler is called directly instead of through a click.
        Box->BitBtn1Click();
        EXPECT_TRUE(Box->isVisible()) << "OK does nothing while the picture shows";
    });
}

TEST_F(AboutBox, OkWithoutCtrlCloses) {
    ShowAbout([&] {
        QTest::mouseClick(Box->BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(Box->isVisible());
        EXPECT_EQ(Box->result(), QDialog::Accepted);
    });
}

TEST_F(AboutBox, EscapeDoesNotCloseItButTheCloseBoxDoes) {
    ShowAbout([&] {
        // QDialog by default rejects on Escape, so staying open is behaviour the box has to add;
        // close() must still work beside it.
        QTest::keyClick(Box, Qt::Key_Escape);
        EXPECT_TRUE(Box->isVisible());
        Box->close();
        EXPECT_FALSE(Box->isVisible());
    });
}

TEST_F(AboutBox, LinksWithoutAnAddressOpenNothing) {
    ShowAbout([&] {
        Box->MMLabel1Click();
        Box->MMLabel2Click();
    });
    EXPECT_TRUE(Dialogs.Links.empty());
    // No link was recorded before this, so the single entry checked next can only come from the
    // title.
    ShowAbout([&] { QTest::mouseClick(Box->TitleLabel, Qt::LeftButton); });
    ASSERT_EQ(Dialogs.Links.size(), 1u);
    EXPECT_TRUE(Dialogs.Links[0].endsWith("/README.md")) << "the program's page is its README";
}

} // namespace
