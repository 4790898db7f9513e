#pragma once
// The base of every control: a Qt widget laid out by its container from the layout's fixed
// sizes, padding and float positions, painted in window coordinates, and reporting user input
// as notifications through its paint manager. Positions (GetPos, SetPos, TEventUI::ptMouse)
// are window coordinates, as the panels and custom controls expect.

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "dui/UIDefs.h"

namespace dui {

class CPaintManagerUI;

class CControlUI : public QWidget {
public:
    CControlUI();
    ~CControlUI() override;
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    virtual QString GetClass() const { return QStringLiteral("Control"); }

    QString GetName() const { return m_sName; }
    void SetName(const QString& name);

    // The shown text: for a control with resource text, the language text of its key.
    virtual QString GetText() const;
    virtual void SetText(const QString& text);
    bool IsResourceText() const { return m_bResourceText; }
    void SetResourceText(bool resourceText);
    // The tool tip: its text for a control with resource text, else its language key. The
    // widget always shows the text.
    QString GetToolTip() const;
    QString ShownToolTip() const;
    void SetToolTip(const QString& tip);

    QString GetUserData() const { return m_sUserData; }
    void SetUserData(const QString& userData) { m_sUserData = userData; }
    std::uintptr_t GetTag() const { return m_tag; }
    void SetTag(std::uintptr_t tag) { m_tag = tag; }
    QString GetVirtualWnd() const;
    void SetVirtualWnd(const QString& name) { m_sVirtualWnd = name; }

    virtual bool IsVisible() const { return m_bVisible; }
    virtual void SetVisible(bool visible);
    // Visibility imposed by the container (tab pages, combo items) without changing the flag.
    virtual void SetInternVisible(bool visible);
    // Shows the widget when both flags allow and it has a parent widget to show in.
    void UpdateWidgetVisibility();
    bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool enabled);
    bool IsMouseEnabled() const { return m_bMouseEnabled; }
    void SetMouseEnabled(bool enabled);
    bool IsContextMenuUsed() const { return m_bMenuUsed; }
    void SetContextMenuUsed(bool used) { m_bMenuUsed = used; }

    uint32_t GetBkColor() const { return m_dwBkColor; }
    void SetBkColor(uint32_t argb);
    QString GetBkImage() const { return m_sBkImage; }
    void SetBkImage(const QString& image);
    QString GetForeImage() const { return m_sForeImage; }
    void SetForeImage(const QString& image);
    uint32_t GetBorderColor() const { return m_dwBorderColor; }
    void SetBorderColor(uint32_t argb);
    int GetBorderSize() const { return m_nBorderSize; }
    void SetBorderSize(int size);
    int GetBorderRound() const { return m_nBorderRound; }
    void SetBorderRound(int round);
    int GetFont() const { return m_iFont; }
    // Colours that are data (a light's colour swatch, a picture of the product) are drawn as
    // given in every look.
    bool IsTrueColours() const { return m_bTrueColours; }
    void SetTrueColours(bool trueColours) { m_bTrueColours = trueColours; }
    void SetFont(int fontId);

    // Sizes and offsets as written in the layout (96 DPI); the manager scales them.
    int GetFixedWidth() const { return m_cxyFixed.width(); }
    void SetFixedWidth(int cx);
    int GetFixedHeight() const { return m_cxyFixed.height(); }
    void SetFixedHeight(int cy);
    QMargins GetPadding() const { return m_rcPadding; }
    void SetPadding(const QMargins& padding);
    bool IsFloat() const { return m_bFloat; }
    void SetFloat(bool floating);
    // Float position relative to the parent's top-left, as "pos" gives it.
    QRect GetFloatPos() const { return m_rcFloat; }
    void SetFloatPos(const QRect& pos);

    QRect GetPos() const { return m_rcItem; }
    virtual void SetPos(const QRect& rc);
    // Preferred size for the available space; (0, 0) leaves the container to decide.
    virtual QSize EstimateSize(QSize available);

    virtual void SetAttribute(const QString& name, const QString& value);
    void ApplyAttributeList(const QString& list);

    CPaintManagerUI* GetManager() const { return m_pManager; }
    CControlUI* GetParent() const { return m_pParent; }
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent);
    // Depth-first search of this control and its children; containers override.
    virtual CControlUI* FindControl(const QString& name);

    virtual bool Activate();
    virtual void DoEvent(TEventUI& event);
    // Called once the control is in its manager's tree.
    virtual void DoInit() {}
    // A language switch or DPI change: refresh cached texts and sizes.
    virtual void OnResourceChanged();

    UINT GetButtonState() const { return m_uButtonState; }
    // Asks for a repaint; a control painted by another (a key of a picture) passes it on.
    virtual void Invalidate() { update(); }
    // Whether the control can be seen: shown, in a window that is neither minimised nor hidden
    // from the screen.
    bool IsShownOnScreen() const;
    void NeedUpdate();
    void NeedParentUpdate();

    virtual void DoPaint(QPainter& painter, const QRect& rcPaint);
    virtual void PaintBkColor(QPainter& painter);
    virtual void PaintBkImage(QPainter& painter);
    virtual void PaintStatusImage(QPainter& painter);
    virtual void PaintText(QPainter& painter);
    virtual void PaintBorder(QPainter& painter);

    // Draws an image string over the control (or dest within it).
    bool DrawImage(QPainter& painter, const QString& image);
    // A layout value scaled to the manager's DPI.
    int Scaled(int value) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    void SendEvent(EventType type, QPoint localPos, Qt::KeyboardModifiers modifiers,
                   WPARAM wParam = 0);
    QPoint ToWindow(QPoint local) const { return local + m_rcItem.topLeft(); }

    QPointer<CPaintManagerUI> m_pManager;
    CControlUI* m_pParent = nullptr;
    QString m_sName;
    QString m_sText;
    QString m_sToolTip;
    QString m_sUserData;
    QString m_sVirtualWnd;
    std::uintptr_t m_tag = 0;
    bool m_bResourceText = false;
    bool m_bVisible = true;
    bool m_bInternVisible = true;
    bool m_bEnabled = true;
    bool m_bMouseEnabled = true;
    bool m_bMenuUsed = false;
    bool m_bFloat = false;
    bool m_bTrueColours = false;
    UINT m_uButtonState = 0;
    QRect m_rcItem;
    QRect m_rcFloat;
    QSize m_cxyFixed;
    QMargins m_rcPadding;
    uint32_t m_dwBkColor = 0;
    uint32_t m_dwBorderColor = 0;
    int m_nBorderSize = 0;
    int m_nBorderRound = 0;
    int m_iFont = -1;
    QString m_sBkImage;
    QString m_sForeImage;
};

// Every widget of type T below root. Controls carry no Q_OBJECT, so Qt's typed search
// (findChildren<T>) cannot tell them apart; this one casts each widget itself.
template <typename T>
std::vector<T*> DescendantsOf(const QWidget& root) {
    std::vector<T*> found;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (auto* typed = dynamic_cast<T*>(widget)) {
            found.push_back(typed);
        }
    }
    return found;
}

}  // namespace dui
