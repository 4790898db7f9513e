#include "lighting/ui/MusicWnd.h"

#include <array>

#include "dui/CButtonUI.h"
#include "dui/CEditUI.h"
#include "dui/CProgressUI.h"
#include "dui/CResourceManager.h"
#include "platform/DebugLog.h"

namespace {

constexpr int kLevelMax = 9;
const std::array<QString, 3> kSliders{QStringLiteral("audio_r_slider"),
                                      QStringLiteral("audio_g_slider"),
                                      QStringLiteral("audio_b_slider")};
const QString kTabPrefix = QStringLiteral("audio_select_tab");
const QString kNamePrefix = QStringLiteral("audio_edit_name");

// The 1-based number after `prefix` naming one of the four styles, as a 0-based style, or -1.
int StyleAfter(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix)) {
        return -1;
    }
    bool ok = false;
    const int number = name.mid(prefix.size()).toInt(&ok);
    return ok && number >= 1 && number <= static_cast<int>(AudioStyleSet::kStyles) ? number - 1
                                                                                   : -1;
}

}  // namespace

void MusicWnd::SetWindowDpi(int value) {
    constexpr std::array kDpis{48, 72, 96, 120, 144, 168, 192};
    if (std::find(kDpis.begin(), kDpis.end(), value) == kDpis.end()) {
        DebugLog::Write("SET_WND DPI SET ERROR");
        value = 96;
    }
    m_pm.SetDPI(value);
}

void MusicWnd::SetStyles(const AudioStyleSet& set) {
    styles = set;
    styles.selected = static_cast<uint8_t>(styles.selected % AudioStyleSet::kStyles);
}

void MusicWnd::Initialise() {
    for (const QString& name : kSliders) {
        auto* slider = dynamic_cast<dui::CSliderUI*>(m_pm.FindControl(name));
        if (slider == nullptr) {
            layoutError = QStringLiteral("GetAudioLightInfo control is NULL");
            continue;
        }
        slider->SetMinValue(0);
        slider->SetMaxValue(kLevelMax);
    }
    for (size_t style = 0; style < AudioStyleSet::kStyles; ++style) {
        auto* tab = dynamic_cast<dui::COptionUI*>(
            m_pm.FindControl(kTabPrefix + QString::number(style + 1)));
        if (tab == nullptr) {
            layoutError = QStringLiteral("GetAudioLightInfo control is NULL");
        } else if (style == styles.selected) {
            tab->Selected(true, false);
        }
        if (dui::CControlUI* edit = m_pm.FindControl(kNamePrefix + QString::number(style + 1))) {
            edit->SetText(QString::fromStdString(styles.names[style]));
        }
    }
    if (!layoutError.isEmpty()) {
        DebugLog::Write(layoutError.toStdString());
    }
    ShowStyle(styles.selected);
}

size_t MusicWnd::TabStyle() const {
    for (size_t style = 0; style < AudioStyleSet::kStyles; ++style) {
        auto* tab = dynamic_cast<dui::COptionUI*>(
            m_pm.FindControl(kTabPrefix + QString::number(style + 1)));
        if (tab != nullptr && tab->IsSelected()) {
            return style;
        }
    }
    return 0;
}

void MusicWnd::ShowStyle(size_t style) {
    showing = true;
    for (size_t channel = 0; channel < kSliders.size(); ++channel) {
        if (auto* slider = dynamic_cast<dui::CSliderUI*>(m_pm.FindControl(kSliders[channel]))) {
            slider->SetValue(styles.levels[style][channel]);
        }
    }
    showing = false;
}

void MusicWnd::TakeName(size_t style) {
    dui::CControlUI* edit = m_pm.FindControl(kNamePrefix + QString::number(style + 1));
    if (edit == nullptr) {
        return;
    }
    // An emptied name gets its group's default, so no style goes without one.
    if (edit->GetText().isEmpty()) {
        edit->SetText(dui::CResourceManager::GetInstance().GetText(
            QStringLiteral("music_group_%1").arg(style + 1)));
    }
    styles.names[style] = edit->GetText().toStdString();
}

void MusicWnd::Notify(dui::TNotifyUI& msg) {
    if (msg.sType == dui::DUI_MSGTYPE_WINDOWINIT) {
        Initialise();
        return;
    }
    const QString name = msg.pSender != nullptr ? msg.pSender->GetName() : QString();
    if (msg.sType == dui::DUI_MSGTYPE_KILLFOCUS) {
        if (const int style = StyleAfter(name, kNamePrefix); style >= 0) {
            TakeName(static_cast<size_t>(style));
        }
        return;
    }
    if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED) {
        auto* tab = dynamic_cast<dui::COptionUI*>(msg.pSender);
        if (const int style = StyleAfter(name, kTabPrefix);
            style >= 0 && tab != nullptr && tab->IsSelected()) {
            styles.selected = static_cast<uint8_t>(style);
            ShowStyle(static_cast<size_t>(style));
        }
        return;
    }
    if ((msg.sType == dui::DUI_MSGTYPE_VALUECHANGED ||
         msg.sType == dui::DUI_MSGTYPE_MOVEVALUECHANGED) &&
        !showing) {
        for (size_t channel = 0; channel < kSliders.size(); ++channel) {
            if (name == kSliders[channel]) {
                auto* slider = dynamic_cast<dui::CSliderUI*>(msg.pSender);
                styles.levels[TabStyle()][channel] =
                    static_cast<uint8_t>(std::clamp(slider->GetValue(), 0, kLevelMax));
            }
        }
        return;
    }
    WindowImplBase::Notify(msg);
}

void MusicWnd::OnClick(dui::TNotifyUI& msg) {
    const QString name = msg.pSender != nullptr ? msg.pSender->GetName() : QString();
    if (name == QStringLiteral("okbtn")) {
        // An edit that still has the focus has not handed in its name yet.
        for (size_t style = 0; style < AudioStyleSet::kStyles; ++style) {
            TakeName(style);
        }
        Close(kConfirmed);
    } else if (name == QStringLiteral("closebtn")) {
        Close(kClosed);
    } else {
        WindowImplBase::OnClick(msg);
    }
}
