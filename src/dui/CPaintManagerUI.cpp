#include "dui/CPaintManagerUI.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>

#include <algorithm>
#include <array>

#include "dui/CControlUI.h"
#include "platform/DebugLog.h"

namespace dui {

namespace {

struct SharedState {
    std::map<int, TFontInfo> fonts;
    TFontInfo defaultFont;
    bool hasDefaultFont = false;
    std::map<QString, QString> styles;
    std::map<QString, QString> defaults;
    std::vector<CPaintManagerUI*> managers;
    QString instancePath;
    QString resourcePath;
    int resourceType = 1;
    std::map<QString, QPixmap> images;
    QStringList fontFallbacks;
};

SharedState& Shared() {
    static SharedState state;
    return state;
}

constexpr std::array<int, 7> kDpiValues = {48, 72, 96, 120, 144, 168, 192};

QFont MakeFont(const TFontInfo& info, int dpi) {
    QFont font;
    // The named face first, then the faces that hold the current language's glyphs.
    QStringList families;
    if (!info.face.isEmpty()) {
        families.append(info.face);
    }
    families.append(Shared().fontFallbacks);
    if (!families.isEmpty()) {
        font.setFamilies(families);
    }
    font.setPixelSize(std::max(1, info.size * dpi / 96));
    font.setBold(info.bold);
    font.setUnderline(info.underline);
    font.setItalic(info.italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace

void CPaintManagerUI::SetFontFallbacks(const QStringList& families) {
    Shared().fontFallbacks = families;
}

QStringList CPaintManagerUI::GetFontFallbacks() {
    return Shared().fontFallbacks;
}

CPaintManagerUI::CPaintManagerUI() {
    Shared().managers.push_back(this);
}

CPaintManagerUI::~CPaintManagerUI() {
    std::erase(Shared().managers, this);
    RemoveAllTimers();
}

std::vector<CPaintManagerUI*> CPaintManagerUI::GetManagers() {
    return Shared().managers;
}

void CPaintManagerUI::Init(QWidget* window) {
    m_window = window;
}

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
    if (root == nullptr || m_window.isNull()) {
        return false;
    }
    m_root = root;
    root->setParent(m_window);
    InitControls(root, nullptr);
    root->UpdateWidgetVisibility();
    UpdateLayout();
    return true;
}

void CPaintManagerUI::InitControls(CControlUI* control, CControlUI* parent) {
    if (control != nullptr) {
        control->SetManager(this, parent);
    }
}

void CPaintManagerUI::ReapObject(CControlUI* control) {
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->second.control == control) {
            killTimer(it->first);
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

CControlUI* CPaintManagerUI::FindControl(const QString& name) const {
    return m_root ? m_root->FindControl(name) : nullptr;
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, const QString& name) const {
    return parent != nullptr ? parent->FindControl(name) : nullptr;
}

CControlUI* CPaintManagerUI::FindControl(QPoint windowPoint) const {
    if (m_window.isNull()) {
        return nullptr;
    }
    for (QWidget* widget = m_window->childAt(windowPoint); widget != nullptr;
         widget = widget->parentWidget()) {
        if (auto* control = dynamic_cast<CControlUI*>(widget)) {
            return control;
        }
    }
    return nullptr;
}

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    if (notifier == nullptr || std::ranges::find(m_notifiers, notifier) != m_notifiers.end()) {
        return false;
    }
    m_notifiers.push_back(notifier);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    return std::erase(m_notifiers, notifier) > 0;
}

void CPaintManagerUI::SendNotify(CControlUI* control, const QString& type, WPARAM wParam,
                                 LPARAM lParam, bool async) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = control;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, async);
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
    if (msg.pSender != nullptr && msg.sVirtualWnd.isEmpty()) {
        msg.sVirtualWnd = msg.pSender->GetVirtualWnd();
    }
    // Asking the display where the pointer is costs a round trip; timers fire many times a
    // second and have nothing to do with the pointer.
    if (!m_window.isNull() && msg.sType != DUI_MSGTYPE_TIMER) {
        msg.ptMouse = m_window->mapFromGlobal(QCursor::pos());
    }
    if (!async) {
        DeliverNotify(msg);
        return;
    }
    QPointer<CControlUI> sender = msg.pSender;
    const bool hadSender = msg.pSender != nullptr;
    QTimer::singleShot(0, this, [this, msg, sender, hadSender] {
        if (!hadSender || sender) {  // a sender destroyed meanwhile has nothing to report
            DeliverNotify(msg);
        }
    });
}

void CPaintManagerUI::DeliverNotify(TNotifyUI msg) {
    const std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* notifier : notifiers) {
        if (std::ranges::find(m_notifiers, notifier) != m_notifiers.end()) {
            notifier->Notify(msg);
        }
    }
}

bool CPaintManagerUI::SetTimer(CControlUI* control, UINT id, UINT elapseMs) {
    if (control == nullptr) {
        return false;
    }
    KillTimer(control, id);
    const int qtId = startTimer(static_cast<int>(elapseMs), Qt::PreciseTimer);
    if (qtId == 0) {
        return false;
    }
    m_timers[qtId] = TimerInfo{control, id, elapseMs};
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT id) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->second.control == control && it->second.id == id) {
            killTimer(it->first);
            m_timers.erase(it);
            return true;
        }
    }
    return false;
}

std::optional<UINT> CPaintManagerUI::TimerInterval(const CControlUI* control, UINT id) const {
    for (const auto& [qtId, timer] : m_timers) {
        if (timer.control == control && timer.id == id) {
            return timer.elapseMs;
        }
    }
    return std::nullopt;
}

void CPaintManagerUI::KillTimer(CControlUI* control) {
    ReapObject(control);
}

void CPaintManagerUI::RemoveAllTimers() {
    for (const auto& [qtId, info] : m_timers) {
        killTimer(qtId);
    }
    m_timers.clear();
}

void CPaintManagerUI::timerEvent(QTimerEvent* event) {
    auto found = m_timers.find(event->timerId());
    if (found == m_timers.end()) {
        return;
    }
    const TimerInfo info = found->second;
    if (info.control.isNull()) {
        killTimer(found->first);
        m_timers.erase(found);
        return;
    }
    TEventUI timerEvent;
    timerEvent.Type = UIEVENT_TIMER;
    timerEvent.pSender = info.control;
    timerEvent.wParam = info.id;
    info.control->DoEvent(timerEvent);
}

void CPaintManagerUI::SetDefaultFont(const QString& face, int size, bool bold, bool underline,
                                     bool italic, bool shared) {
    const TFontInfo info{face, size, bold, underline, italic};
    if (shared) {
        Shared().defaultFont = info;
        Shared().hasDefaultFont = true;
    } else {
        m_defaultFont = info;
        m_hasDefaultFont = true;
    }
}

void CPaintManagerUI::AddFont(int id, const QString& face, int size, bool bold, bool underline,
                              bool italic, bool shared) {
    const TFontInfo info{face, size, bold, underline, italic};
    (shared ? Shared().fonts : m_fonts)[id] = info;
}

void CPaintManagerUI::RemoveAllFonts(bool shared) {
    if (shared) {
        Shared().fonts.clear();
        Shared().hasDefaultFont = false;
    } else {
        m_fonts.clear();
        m_hasDefaultFont = false;
    }
}

const TFontInfo* CPaintManagerUI::GetFontInfo(int id) const {
    if (auto own = m_fonts.find(id); own != m_fonts.end()) {
        return &own->second;
    }
    if (auto shared = Shared().fonts.find(id); shared != Shared().fonts.end()) {
        return &shared->second;
    }
    if (m_hasDefaultFont) {
        return &m_defaultFont;
    }
    return Shared().hasDefaultFont ? &Shared().defaultFont : nullptr;
}

QFont CPaintManagerUI::GetFont(int id) const {
    const TFontInfo* info = GetFontInfo(id);
    return MakeFont(info != nullptr ? *info : TFontInfo{}, m_dpi);
}

void CPaintManagerUI::AddStyle(const QString& name, const QString& attributes, bool shared) {
    (shared ? Shared().styles : m_styles)[name] = attributes;
}

QString CPaintManagerUI::GetStyle(const QString& name) const {
    if (auto own = m_styles.find(name); own != m_styles.end()) {
        return own->second;
    }
    auto shared = Shared().styles.find(name);
    return shared != Shared().styles.end() ? shared->second : QString();
}

void CPaintManagerUI::AddDefaultAttributeList(const QString& controlClass,
                                              const QString& attributes, bool shared) {
    (shared ? Shared().defaults : m_defaults)[controlClass.toLower()] = attributes;
}

QString CPaintManagerUI::GetDefaultAttributeList(const QString& controlClass) const {
    const QString key = controlClass.toLower();
    if (auto own = m_defaults.find(key); own != m_defaults.end()) {
        return own->second;
    }
    auto shared = Shared().defaults.find(key);
    return shared != Shared().defaults.end() ? shared->second : QString();
}

int CPaintManagerUI::NormalizeDpi(int dpi) {
    if (std::ranges::find(kDpiValues, dpi) != kDpiValues.end()) {
        return dpi;
    }
    DebugLog::Write("DPI " + std::to_string(dpi) + " is not supported, using 96");
    return 96;
}

void CPaintManagerUI::SetDPI(int dpi) {
    dpi = NormalizeDpi(dpi);
    if (dpi == m_dpi) {
        return;
    }
    m_dpi = dpi;
    ApplyWindowSize();
    if (m_root) {
        for (CControlUI* control : DescendantsOf<CControlUI>(*m_root)) {
            control->OnResourceChanged();
        }
        m_root->OnResourceChanged();
    }
    UpdateLayout();
}

void CPaintManagerUI::SetAllDPI(int dpi) {
    for (CPaintManagerUI* manager : Shared().managers) {
        manager->SetDPI(dpi);
    }
}

int CPaintManagerUI::ScaleValue(int value) const {
    return static_cast<int>(static_cast<long long>(value) * m_dpi / 96);
}

QSize CPaintManagerUI::ScaleSize(QSize size) const {
    return QSize(ScaleValue(size.width()), ScaleValue(size.height()));
}

QRect CPaintManagerUI::ScaleRect(const QRect& rc) const {
    return QRect(QPoint(ScaleValue(rc.left()), ScaleValue(rc.top())),
                 QSize(ScaleValue(rc.width()), ScaleValue(rc.height())));
}

QMargins CPaintManagerUI::ScaleMargins(const QMargins& m) const {
    return QMargins(ScaleValue(m.left()), ScaleValue(m.top()), ScaleValue(m.right()),
                    ScaleValue(m.bottom()));
}

void CPaintManagerUI::SetInitSize(QSize size) {
    m_initSize = size;
    ApplyWindowSize();
}

void CPaintManagerUI::SetMinInfo(QSize size) {
    m_minInfo = size;
    if (!m_window.isNull() && !m_minInfo.isEmpty()) {
        m_window->setMinimumSize(ScaleSize(m_minInfo));
    }
}

void CPaintManagerUI::ApplyWindowSize() {
    if (m_window.isNull() || m_initSize.isEmpty()) {
        return;
    }
    m_window->resize(ScaleSize(m_initSize));
    if (!m_minInfo.isEmpty()) {
        m_window->setMinimumSize(ScaleSize(m_minInfo));
    }
}

void CPaintManagerUI::NeedUpdate() {
    if (m_updatePending) {
        return;
    }
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_updatePending) {
            UpdateLayout();
        }
    });
}

void CPaintManagerUI::UpdateLayout() {
    m_updatePending = false;
    if (m_root && !m_window.isNull()) {
        m_root->SetPos(QRect(QPoint(0, 0), m_window->size()));
        m_root->update();
    }
}

void CPaintManagerUI::OnUnhandledButtonDown(QPoint windowPoint) {
    if (m_window.isNull() || m_caption.isNull()) {
        return;
    }
    const QMargins caption = ScaleMargins(m_caption);
    const bool inCaption = windowPoint.x() >= caption.left() &&
                           windowPoint.x() < m_window->width() - caption.right() &&
                           windowPoint.y() >= caption.top() && windowPoint.y() < caption.bottom();
    if (inCaption && m_window->windowHandle() != nullptr) {
        m_window->windowHandle()->startSystemMove();
    }
}

QPixmap CPaintManagerUI::GetImage(const QString& file) const {
    if (file.isEmpty()) {
        return {};
    }
    QString path = QDir::fromNativeSeparators(file);
    if (QDir::isRelativePath(path)) {
        path = Shared().resourcePath + path;
    }
    auto& cache = Shared().images;
    if (auto cached = cache.find(path); cached != cache.end()) {
        return cached->second;
    }
    QPixmap image(path);
    if (image.isNull()) {
        DebugLog::Write("image not found: " + path.toStdString());
        return {};
    }
    cache.emplace(path, image);
    return image;
}

void CPaintManagerUI::SetInstancePath(const QString& path) {
    Shared().instancePath = path.isEmpty() || path.endsWith('/') ? path : path + '/';
}

QString CPaintManagerUI::GetInstancePath() {
    if (Shared().instancePath.isEmpty() && QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath() + '/';
    }
    return Shared().instancePath;
}

void CPaintManagerUI::SetResourcePath(const QString& path) {
    Shared().resourcePath =
        path.isEmpty() || path.endsWith('/') ? QDir::fromNativeSeparators(path) : path + '/';
    Shared().images.clear();
}

QString CPaintManagerUI::GetResourcePath() {
    return Shared().resourcePath;
}

void CPaintManagerUI::SetResourceType(int type) {
    Shared().resourceType = type;
}

int CPaintManagerUI::GetResourceType() {
    return Shared().resourceType;
}

}  // namespace dui
