// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TVideoWindow.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(VideoWindow, HasANativeWindowBeforeItIsShownAndClosingItIsReported) {
    TVideoWindow window;
    // Qt creates the native window lazily, so asking for the handle has to force its creation
    // while the widget is still hidden.
    EXPECT_NE(window.NativeHandle(), 0u) << "the sink needs it during preroll, before showing";
    EXPECT_TRUE(window.isWindow());

    // The spy is attached before show(), so a count of one also proves that showing reports
    // nothing.
    QSignalSpy closed(&window, &TVideoWindow::Closed);
    window.show();
    window.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window.isVisible());
}

} // namespace

#include "support/PlaylistFixture.h"

namespace {

class VideoEntries : public PlaylistFixture {};

TEST_F(VideoEntries, APictureGetsTheWindowTitledAfterItsEntryAndClosingItStops) {
    AddEntry("Clip", "/video/clip.avi", 3000);
    AddEntry("Song", "/music/song.wav", 3000);
    // Marks this path as having a picture; the song is not marked and so plays as sound alone.
    Media.Videos["/video/clip.avi"] = true;
    EXPECT_EQ(Media.VideoWindow(), 0u) << "only an X11 window id is handed to the sink";

    Focus(Items().Item(0));
    Window->PlayClick();
    EXPECT_TRUE(Window->VideoWindow->isVisible());
    EXPECT_EQ(Window->VideoWindow->windowTitle(), "Kestrova v1.1 [Clip]");

    Window->VideoWindow->close();
    EXPECT_EQ(Media.Mode(), mpStopped) << "as the Stop command does";

    // The window was closed above, so this checks that playing a song does not open it again.
    Focus(Items().Item(1));
    Window->PlayClick();
    EXPECT_FALSE(Window->VideoWindow->isVisible()) << "sound alone has no picture to show";
}

} // namespace
