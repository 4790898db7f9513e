#include "macros/ui/QtWindowInputSource.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

constexpr int kLinuxKeyOffset = 8;  // native scan codes of X and Wayland are Linux codes plus 8

int ButtonMessage(Qt::MouseButton button, bool down, int& extraButton) {
    switch (button) {
        case Qt::LeftButton:
            return down ? kHookLeftDown : kHookLeftUp;
        case Qt::RightButton:
            return down ? kHookRightDown : kHookRightUp;
        case Qt::MiddleButton:
            return down ? kHookMiddleDown : kHookMiddleUp;
        case Qt::BackButton:
            extraButton = kExtraButtonBack;
            return down ? kHookExtraDown : kHookExtraUp;
        case Qt::ForwardButton:
            extraButton = kExtraButtonForward;
            return down ? kHookExtraDown : kHookExtraUp;
        default:
            return 0;
    }
}

}  // namespace

QtWindowInputSource::~QtWindowInputSource() {
    Stop();
}

bool QtWindowInputSource::Start(IInputSink& sink, std::string& error) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        error = "the program's window is not running";
        return false;
    }
    Stop();
    sink_ = &sink;
    application->installEventFilter(this);
    return true;
}

void QtWindowInputSource::Stop() {
    if (sink_ != nullptr && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    sink_ = nullptr;
}

bool QtWindowInputSource::eventFilter(QObject* watched, QEvent* event) {
    // The application sees each event once for the window and again for the widget; only
    // what reaches a widget counts, so nothing is reported twice.
    if (sink_ == nullptr || !watched->isWidgetType()) {
        return false;
    }
    const uint32_t now = MacroTickMs();
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->isAutoRepeat()) {
                return false;
            }
            const auto scan =
                ScanCodeOfLinuxKey(static_cast<int>(key->nativeScanCode()) - kLinuxKeyOffset);
            if (scan) {
                sink_->OnHookEvent(HookEvent::Key(event->type() == QEvent::KeyPress, scan->code,
                                                  scan->extended, now));
            }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            int extraButton = 0;
            const int message = ButtonMessage(
                mouse->button(), event->type() == QEvent::MouseButtonPress, extraButton);
            if (message != 0) {
                const QPoint at = mouse->globalPosition().toPoint();
                HookEvent hook = HookEvent::Mouse(message, at.x(), at.y(), now);
                hook.extraButton = extraButton;
                sink_->OnHookEvent(hook);
            }
            return false;
        }
        case QEvent::MouseMove: {
            const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            sink_->OnHookEvent(HookEvent::Mouse(kHookMouseMove, at.x(), at.y(), now));
            return false;
        }
        case QEvent::Wheel: {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint at = wheel->globalPosition().toPoint();
            const QPoint steps = wheel->angleDelta() / 120;
            HookEvent hook = HookEvent::Mouse(steps.y() != 0 ? kHookWheel : kHookHorizontalWheel,
                                              at.x(), at.y(), now);
            hook.wheelDelta = steps.y() != 0 ? steps.y() : steps.x();
            sink_->OnHookEvent(hook);
            return false;
        }
        default:
            return false;
    }
}
