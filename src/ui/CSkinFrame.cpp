#include "ui/CSkinFrame.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>

#include "app/SkinRecord.h"
#include "dui/CContainerUI.h"
#include "dui/CRenderEngine.h"
#include "platform/DebugLog.h"
#include "ui/SkinObserver.h"

using dui::CControlUI;

namespace {

// Pictures beyond these bounds are refused: decoding them would take the memory of a window.
constexpr qint64 kMaxPictureBytes = 64LL << 20;
constexpr int kMaxPictureSide = 16384;

void Broadcast(const SkinChangedParam& payload) {
    SkinObserver().SendToAll(payload);
}

QString Name(const CControlUI* control) {
    return control != nullptr ? control->GetName() : QString();
}

}  // namespace

bool ApplyLookByName(const QString& name, bool store) {
    dui::Look look;
    if (name == QLatin1String("dark")) {
        look = dui::Look::Dark;
    } else if (name == QLatin1String("light")) {
        look = dui::Look::Light;
    } else {
        return false;
    }
    dui::CRenderEngine::SetLook(look);
    for (dui::CPaintManagerUI* manager : dui::CPaintManagerUI::GetManagers()) {
        if (auto* window = dynamic_cast<dui::WindowImplBase*>(manager->GetPaintWindow())) {
            window->ApplyLook();
        } else if (QWidget* widget = manager->GetPaintWindow()) {
            widget->update();
        }
    }
    if (store && !SkinRecord().WriteLook(name.toStdString())) {
        DebugLog::Write("main.ini: the look could not be stored");
    }
    return true;
}

CSkinFrame::CSkinFrame(dui::WindowImplBase& owner, CControlUI* anchor)
    : m_owner(owner), m_anchor(anchor), m_chooser([](QWidget* parent) {
          return QFileDialog::getOpenFileName(
              parent, QString(), QString(),
              QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.webp);;All files (*)"));
      }) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

bool CSkinFrame::Open() {
    if (!Create(nullptr, QStringLiteral("skinframe"))) {
        DebugLog::Write("skin.xml: " + GetLastError().toStdString());
        deleteLater();
        return false;
    }
    resize(m_pm.ScaleSize(m_pm.GetInitSize()));
    if (m_anchor != nullptr) {
        const QRect anchor = m_anchor->GetPos();
        const QPoint corner(anchor.right() + 1 - width(), anchor.bottom() + 1);
        move(m_owner.mapToGlobal(corner));
    }
    SetCloseOnDeactivate(true);
    ShowWindow(true, true);
    return true;
}

bool CSkinFrame::IsUsablePicture(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || info.size() > kMaxPictureBytes) {
        return false;
    }
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.width() > kMaxPictureSide ||
        size.height() > kMaxPictureSide) {
        return false;
    }
    return !reader.read().isNull();
}

void CSkinFrame::OnClick(dui::TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    const QString name = Name(sender);
    const auto is = [&name](const char* wanted) {
        return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
    };
    if (is("skin_image_btn")) {
        const QString image = sender->GetUserData();
        Broadcast({false, 0, image});
        SkinRecord().WriteBackground({SkinChoice::Kind::Image, image.toStdString(), 0});
    } else if (is("skin_color_btn")) {
        const uint32_t colour = sender->GetBkColor();
        Broadcast({true, colour, QString()});
        // Kept as well, so the colour outlives the program like a picture does.
        SkinRecord().WriteBackground({SkinChoice::Kind::Colour, {}, colour});
    } else if (is("skin_color") || is("skin_image")) {
        if (auto* tabs =
                dynamic_cast<dui::CTabLayoutUI*>(m_pm.FindControl(QStringLiteral("skin_tab")))) {
            tabs->SelectItem(is("skin_color") ? 1 : 0);
        }
    } else if (is("skin_reset")) {
        Broadcast({false, 0, QLatin1String(kResetImage)});
        SkinRecord().WriteBackground({SkinChoice::Kind::Reset, kResetImage, 0});
    } else if (is("skin_Custom")) {
        ChooseCustomPicture();
    } else if (is("skin_look_dark") || is("skin_look_light")) {
        ApplyLookByName(is("skin_look_dark") ? QStringLiteral("dark") : QStringLiteral("light"),
                        true);
    } else if (is("closebtn")) {
        Close(0);
    }
}

void CSkinFrame::ChooseCustomPicture() {
    // The dialog takes the focus; the picker stays open for its answer.
    SetCloseOnDeactivate(false);
    const QString path = m_chooser ? m_chooser(this) : QString();
    SetCloseOnDeactivate(true);
    if (path.isEmpty()) {
        return;
    }
    if (!IsUsablePicture(path)) {
        DebugLog::Write("custom background refused: " + path.toStdString());
        ShowCustomError(true);
        return;
    }
    ShowCustomError(false);
    Broadcast({false, 0, path});
    SkinRecord().WriteBackground({SkinChoice::Kind::Image, path.toStdString(), 0});
}

void CSkinFrame::ShowCustomError(bool shown) {
    if (CControlUI* tip = m_pm.FindControl(QStringLiteral("skin_custom_error"))) {
        tip->SetVisible(shown);
    }
}
