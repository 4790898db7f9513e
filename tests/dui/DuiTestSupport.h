#pragma once
// Shared pieces of the UI layer tests: the application object, a window that records what it
// receives, and a capture of the debug log.

#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

#include "dui/CDialogBuilder.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CResourceManager.h"
#include "dui/WindowImplBase.h"
#include "platform/DebugLog.h"

namespace dui::test {

// The application lives to the end of the process: destroying it from a static destructor
// would run after Qt's own thread storage is gone.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "dui_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The user's session bus, and the panel on it, stay out of the tests; a test that needs a
    // bus starts its own first.
    if (!qEnvironmentVariableIsSet("MOSKERAL_TEST_OWN_BUS")) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/moskeral-tests-have-no-bus");
    }
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline QString FixturePath() {
    return QStringLiteral(MOSKERAL_TEST_FIXTURES "/dui/");
}

// Points the resource folder at the test fixtures and loads their index.
inline void UseFixtureSkin() {
    App();
    CPaintManagerUI::SetResourcePath(FixturePath());
    CResourceManager::GetInstance().LoadResource(QStringLiteral("res.xml"));
}

struct Received {
    QString type;
    QString sender;
    WPARAM wParam;
    LPARAM lParam;
};

// A window over a fixture layout that records notifications and builds "CustomPanel" tags
// from the sub-layout panel.xml.
class TestWindow : public WindowImplBase {
public:
    explicit TestWindow(QString layout) : m_layout(std::move(layout)) {}

    QString GetSkinFile() override { return m_layout; }
    QString GetWindowClassName() const override { return QStringLiteral("TestWnd"); }
    CControlUI* CreateControl(const QString& className) override {
        if (className == "CustomPanel") {
            return CDialogBuilder().Create(QStringLiteral("panel.xml"), {}, this, &m_pm);
        }
        return nullptr;
    }
    void Notify(TNotifyUI& msg) override {
        notes.push_back(
            {msg.sType, msg.pSender ? msg.pSender->GetName() : QString(), msg.wParam, msg.lParam});
        if (onNotify) {
            onNotify(msg);
        }
        WindowImplBase::Notify(msg);
    }
    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                bool& handled) override {
        handled = onMessage != nullptr;
        return handled ? onMessage(message, wParam, lParam) : 0;
    }

    template <typename T = CControlUI>
    T* Find(const QString& name) {
        return dynamic_cast<T*>(m_pm.FindControl(name));
    }
    // Notifications of one type, as "sender" names in order.
    std::vector<QString> Senders(const QString& type) const {
        std::vector<QString> names;
        for (const Received& note : notes) {
            if (note.type == type) {
                names.push_back(note.sender);
            }
        }
        return names;
    }
    void Show() {
        show();
        (void)QTest::qWaitForWindowExposed(this);
        m_pm.UpdateLayout();
    }

    std::vector<Received> notes;
    std::function<void(TNotifyUI&)> onNotify;
    std::function<LRESULT(UINT, WPARAM, LPARAM)> onMessage;

private:
    QString m_layout;
};

// Collects debug lines while alive.
class DebugCapture {
public:
    DebugCapture() {
        DebugLog::SetEnabled(true);
        DebugLog::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~DebugCapture() {
        DebugLog::SetSink({});
        DebugLog::SetEnabled(false);
    }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    bool Contains(const std::string& text) const {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace dui::test
