#include "platform/widgets/TVideoWindow.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(VideoWindow, HasANativeWindowBeforeItIsShownAndClosingItIsReported) {
    TVideoWindow window;
    EXPECT_NE(window.NativeHandle(), 0u) << "the sink needs it during preroll, before showing";
    EXPECT_TRUE(window.isWindow());

    QSignalSpy closed(&window, &TVideoWindow::Closed);
    window.show();
    window.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
