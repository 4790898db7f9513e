// The program's own window as an input source: keys by their native scan codes, buttons with
// their screen position, auto-repeat dropped, and nothing once stopped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "macros/ui/QtWindowInputSource.h"

namespace {

// The application lives to the end of the process, as Qt wants.
QApplication& App() {
    static int argc = 1;
    static char name[] = "macros_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class Collect : public IInputSink {
public:
    void OnHookEvent(const HookEvent& event) override { events.push_back(event); }
    std::vector<HookEvent> events;
};

void SendKey(QWidget& widget, QEvent::Type type, quint32 nativeScanCode, bool repeat = false) {
    QKeyEvent key(type, Qt::Key_A, Qt::NoModifier, nativeScanCode, 0, 0, QString(), repeat);
    QApplication::sendEvent(&widget, &key);
}

void SendButton(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPointF global) {
    QMouseEvent mouse(type, QPointF(1, 1), global, button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &mouse);
}

TEST(QtWindowInputSourceTest, ReportsKeysAndButtonsThatReachAWidget) {
    App();
    QWidget widget;
    Collect sink;
    QtWindowInputSource source;
    std::string error;
    ASSERT_TRUE(source.Start(sink, error)) << error;

    SendKey(widget, QEvent::KeyPress, 30 + 8);        // A
    SendKey(widget, QEvent::KeyPress, 30 + 8, true);  // its auto-repeat
    SendKey(widget, QEvent::KeyRelease, 30 + 8);
    SendKey(widget, QEvent::KeyPress, 97 + 8);  // right Ctrl: extended
    SendKey(widget, QEvent::KeyPress, 0);       // no native code (offscreen key clicks)
    SendButton(widget, QEvent::MouseButtonPress, Qt::BackButton, {300, 200});
    SendButton(widget, QEvent::MouseButtonRelease, Qt::LeftButton, {310, 210});

    ASSERT_EQ(sink.events.size(), 5u);
    EXPECT_EQ(sink.events[0].message, kHookKeyDown);
    EXPECT_EQ(sink.events[0].scanCode, 0x1E);
    EXPECT_EQ(sink.events[1].message, kHookKeyUp);
    EXPECT_EQ(sink.events[2].scanCode, 0x1D);
    EXPECT_TRUE(sink.events[2].extended);
    EXPECT_EQ(sink.events[3].message, kHookExtraDown);
    EXPECT_EQ(sink.events[3].extraButton, kExtraButtonBack);
    EXPECT_EQ(sink.events[3].x, 300);
    EXPECT_EQ(sink.events[3].y, 200);
    EXPECT_EQ(sink.events[4].message, kHookLeftUp);

    source.Stop();
    SendKey(widget, QEvent::KeyPress, 31 + 8);
    EXPECT_EQ(sink.events.size(), 5u);
}

}  // namespace
