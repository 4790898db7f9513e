#pragma once
// Shared vocabulary of the UI layer: notification and event records, the notifier interface,
// window-message numbers and the notification types the windows and panels route on.

#include <QPoint>
#include <QString>

#include <cstdint>

#include "platform/qt/WindowMessageQueue.h"

namespace dui {

class CControlUI;

using UINT = unsigned;

constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_USER = 0x0400;
// The owner of a menu receives the picked item as this message; wParam points to a MenuCmd
// that stays valid while the handler runs.
constexpr UINT WM_MENUCLICK = 1145;

// Notification types.
inline const QString DUI_MSGTYPE_WINDOWINIT = QStringLiteral("windowinit");
inline const QString DUI_MSGTYPE_WINDOWSIZE = QStringLiteral("windowsize");
inline const QString DUI_MSGTYPE_CLICK = QStringLiteral("click");
inline const QString DUI_MSGTYPE_SELECTCHANGED = QStringLiteral("selectchanged");
inline const QString DUI_MSGTYPE_VALUECHANGED = QStringLiteral("valuechanged");
inline const QString DUI_MSGTYPE_MOVEVALUECHANGED = QStringLiteral("movevaluechanged");
inline const QString DUI_MSGTYPE_ITEMSELECT = QStringLiteral("itemselect");
inline const QString DUI_MSGTYPE_ITEMACTIVATE = QStringLiteral("itemactivate");
inline const QString DUI_MSGTYPE_ITEMCLICK = QStringLiteral("itemclick");
inline const QString DUI_MSGTYPE_KILLFOCUS = QStringLiteral("killfocus");
inline const QString DUI_MSGTYPE_SETFOCUS = QStringLiteral("setfocus");
inline const QString DUI_MSGTYPE_TEXTCHANGED = QStringLiteral("textchanged");
inline const QString DUI_MSGTYPE_RETURN = QStringLiteral("return");
inline const QString DUI_MSGTYPE_COLORCHANGED = QStringLiteral("colorchanged");
inline const QString DUI_MSGTYPE_CHECKCLICK = QStringLiteral("checkclick");
inline const QString DUI_MSGTYPE_MENU = QStringLiteral("menu");
inline const QString DUI_MSGTYPE_DBCLICK = QStringLiteral("dbclick");
inline const QString DUI_MSGTYPE_MOUSEENTER = QStringLiteral("msenter");
inline const QString DUI_MSGTYPE_MOUSELEAVE = QStringLiteral("msleave");
inline const QString DUI_MSGTYPE_TIMER = QStringLiteral("timer");
inline const QString DUI_MSGTYPE_TABSELECT = QStringLiteral("tabselect");

// Control state bits, as the custom controls test them.
constexpr UINT UISTATE_FOCUSED = 0x01;
constexpr UINT UISTATE_SELECTED = 0x02;
constexpr UINT UISTATE_DISABLED = 0x04;
constexpr UINT UISTATE_HOT = 0x08;
constexpr UINT UISTATE_PUSHED = 0x10;
constexpr UINT UISTATE_CAPTURED = 0x40;

struct TNotifyUI {
    QString sType;
    QString sVirtualWnd;
    CControlUI* pSender = nullptr;
    QPoint ptMouse;  // window coordinates
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI& msg) = 0;
};

enum EventType {
    UIEVENT_MOUSEMOVE,
    UIEVENT_MOUSELEAVE,
    UIEVENT_MOUSEENTER,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
    UIEVENT_RBUTTONDOWN,
    UIEVENT_DBLCLICK,
    UIEVENT_CONTEXTMENU,
    UIEVENT_SCROLLWHEEL,
    UIEVENT_SETFOCUS,
    UIEVENT_KILLFOCUS,
    UIEVENT_TIMER,
};

struct TEventUI {
    EventType Type = UIEVENT_MOUSEMOVE;
    CControlUI* pSender = nullptr;
    QPoint ptMouse;  // window coordinates
    Qt::KeyboardModifiers wKeyState;
    WPARAM wParam = 0;  // timer id; wheel: 1 down, 0 up
    LPARAM lParam = 0;
};

// Supplies a text for a language key the loaded language file does not give.
class IQueryControlText {
public:
    virtual ~IQueryControlText() = default;
    virtual QString QueryControlText(const QString& key, const QString& controlClass) = 0;
};

}  // namespace dui
