#pragma once
// One window's control tree and its shared services: controls by name, notifications to the
// window's notifiers, timers on controls, fonts by id, styles, images and the DPI scale.
// Fonts given as shared, the instance and resource paths are process-wide.

#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

#include "dui/CControlUI.h"
#include "dui/UIDefs.h"

namespace dui {

class CControlUI;

struct TFontInfo {
    QString face;
    int size = 14;  // pixels at 96 DPI
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

class CPaintManagerUI : public QObject {
public:
    CPaintManagerUI();
    ~CPaintManagerUI() override;
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    void Init(QWidget* window);
    QWidget* GetPaintWindow() const { return m_window; }
    // Makes root the window's content; the manager's window becomes its parent widget.
    bool AttachDialog(CControlUI* root);
    CControlUI* GetRoot() const { return m_root; }
    // Gives a subtree built elsewhere this manager and the parent in the tree.
    void InitControls(CControlUI* control, CControlUI* parent = nullptr);
    // Forgets a control that is being destroyed or removed.
    void ReapObject(CControlUI* control);

    CControlUI* FindControl(const QString& name) const;
    CControlUI* FindSubControlByName(CControlUI* parent, const QString& name) const;
    CControlUI* FindControl(QPoint windowPoint) const;

    bool AddNotifier(INotifyUI* notifier);
    bool RemoveNotifier(INotifyUI* notifier);
    // Delivers to every notifier; async queues the delivery to the UI thread's loop.
    void SendNotify(TNotifyUI& msg, bool async = false);
    void SendNotify(CControlUI* control, const QString& type, WPARAM wParam = 0, LPARAM lParam = 0,
                    bool async = false);

    // A periodic timer delivered as the control's UIEVENT_TIMER (wParam = id) until killed;
    // arming an armed id restarts it.
    bool SetTimer(CControlUI* control, UINT id, UINT elapseMs);
    bool KillTimer(CControlUI* control, UINT id);
    void KillTimer(CControlUI* control);
    bool HasTimer(const CControlUI* control, UINT id) const {
        return TimerInterval(control, id).has_value();
    }
    // The armed timer's interval; nothing when it is not armed.
    std::optional<UINT> TimerInterval(const CControlUI* control, UINT id) const;
    void RemoveAllTimers();

    // Fonts by id; -1 or an unknown id gives the default font. Private fonts come first.
    void SetDefaultFont(const QString& face, int size, bool bold, bool underline, bool italic,
                        bool shared);
    void AddFont(int id, const QString& face, int size, bool bold, bool underline, bool italic,
                 bool shared);
    void RemoveAllFonts(bool shared);
    QFont GetFont(int id) const;
    // Faces every font falls back to, in order, for glyphs its own face lacks (process-wide).
    static void SetFontFallbacks(const QStringList& families);
    static QStringList GetFontFallbacks();
    const TFontInfo* GetFontInfo(int id) const;

    // Styles declared once, applied by name with style="name"; defaults apply to a class.
    void AddStyle(const QString& name, const QString& attributes, bool shared);
    QString GetStyle(const QString& name) const;
    void AddDefaultAttributeList(const QString& controlClass, const QString& attributes,
                                 bool shared);
    QString GetDefaultAttributeList(const QString& controlClass) const;

    // DPI: 48, 72, 96, 120, 144, 168 or 192; anything else logs and gives 96.
    static int NormalizeDpi(int dpi);
    int GetDPI() const { return m_dpi; }
    void SetDPI(int dpi);
    static void SetAllDPI(int dpi);
    int ScaleValue(int value) const;
    QSize ScaleSize(QSize size) const;
    QRect ScaleRect(const QRect& rc) const;
    QMargins ScaleMargins(const QMargins& margins) const;

    // The layout's own window size, caption band and limits (96 DPI).
    QSize GetInitSize() const { return m_initSize; }
    void SetInitSize(QSize size);
    // Caption band: left and right insets from the window's sides, top and bottom from its top.
    QMargins GetCaptionRect() const { return m_caption; }
    void SetCaptionRect(const QMargins& caption) { m_caption = caption; }
    QSize GetMinInfo() const { return m_minInfo; }
    void SetMinInfo(QSize size);

    // Relayout on the next turn of the loop; UpdateLayout does it now.
    void NeedUpdate();
    void UpdateLayout();
    // Start of a window drag when a press in the caption band reached no control.
    void OnUnhandledButtonDown(QPoint windowPoint);

    QPixmap GetImage(const QString& file) const;

    static void SetInstancePath(const QString& path);
    static QString GetInstancePath();
    static void SetResourcePath(const QString& path);
    static QString GetResourcePath();
    static void SetResourceType(int type);
    static int GetResourceType();
    static std::vector<CPaintManagerUI*> GetManagers();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct TimerInfo {
        QPointer<CControlUI> control;
        UINT id = 0;
        UINT elapseMs = 0;
    };

    void DeliverNotify(TNotifyUI msg);
    void ApplyWindowSize();

    QPointer<QWidget> m_window;
    QPointer<CControlUI> m_root;
    std::vector<INotifyUI*> m_notifiers;
    std::map<int, TimerInfo> m_timers;  // by Qt timer id
    std::map<int, TFontInfo> m_fonts;
    TFontInfo m_defaultFont;
    bool m_hasDefaultFont = false;
    std::map<QString, QString> m_styles;
    std::map<QString, QString> m_defaults;
    int m_dpi = 96;
    QSize m_initSize;
    QSize m_minInfo;
    QMargins m_caption;
    bool m_updatePending = false;
};

}  // namespace dui
