#pragma once
// The base of every window: a frameless top-level widget built from a layout resource, whose
// controls' notifications arrive in Notify and whose messages (by number, from any thread)
// arrive in HandleCustomMessage on the UI thread. Modal windows return their Close result
// from ShowModal (1 = confirmed).

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include "dui/CDialogBuilder.h"
#include "dui/CNotifyPump.h"
#include "dui/CPaintManagerUI.h"
#include "platform/qt/WindowMessageQueue.h"

namespace dui {

constexpr UINT IDOK = 1;
constexpr UINT IDCANCEL = 2;

class WindowImplBase : public QWidget, public CNotifyPump, public IDialogBuilderCallback {
public:
    WindowImplBase();
    ~WindowImplBase() override;
    WindowImplBase(const WindowImplBase&) = delete;
    WindowImplBase& operator=(const WindowImplBase&) = delete;

    // Builds GetSkinFile() and makes the window (hidden; ShowWindow shows it). False when the
    // layout cannot be built; the builder's error is then in GetLastError().
    bool Create(QWidget* parent, const QString& title);
    QString GetLastError() const { return m_lastError; }

    virtual QString GetSkinFile() = 0;
    virtual QString GetWindowClassName() const = 0;
    // After the layout is attached, before "windowinit" arrives.
    virtual void InitWindow() {}
    // Virtual windows first; then "click" goes to OnClick.
    void Notify(TNotifyUI& msg) override;
    // Default: "closebtn" closes with 0, "minbtn", "maxbtn", "restorebtn" act on the window.
    virtual void OnClick(TNotifyUI& msg);
    virtual LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // After the window has closed, from the event loop: a window that owns itself may
    // deleteLater() here.
    virtual void OnFinalMessage() {}
    CControlUI* CreateControl(const QString& /*className*/) override { return nullptr; }

    // The window's message queue; posts and sends from any thread run HandleMessage here.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    WindowMessageQueue& GetMessageQueue() { return m_queue; }

    void ShowWindow(bool visible = true, bool takeFocus = true);
    void CenterWindow();
    UINT ShowModal();
    void Close(UINT result = IDOK);
    bool IsClosed() const { return m_closed; }
    void Minimize() { showMinimized(); }
    void Maximize() { showMaximized(); }
    void Restore() { showNormal(); }
    void SetTopmost(bool topmost);
    void SetIcon(const QIcon& icon) { setWindowIcon(icon); }
    // A pop-up that closes (result 0) when it loses the focus.
    void SetCloseOnDeactivate(bool close) { m_closeOnDeactivate = close; }
    CPaintManagerUI& GetPaintManager() { return m_pm; }
    // Takes the current look's window colour and tool tip colours, and repaints.
    void ApplyLook();

protected:
    CPaintManagerUI m_pm;

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Finish();

    WindowMessageQueue m_queue;
    QPointer<QEventLoop> m_modalLoop;
    UINT m_result = 0;
    bool m_closed = false;
    bool m_closeOnDeactivate = false;
    QString m_lastError;
};

}  // namespace dui
