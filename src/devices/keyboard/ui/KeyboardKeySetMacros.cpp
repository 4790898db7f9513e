// The macro category of the key assignment panel: the macro list that follows the library, the
// play mode and the repeat count.

#include "devices/keyboard/ui/KeyboardKeySetPanel.h"
#include "dui/CComboUI.h"
#include "dui/CEditUI.h"
#include "dui/CListUI.h"
#include "dui/CPaintManagerUI.h"

#include <algorithm>

namespace {

const QString kMacroCombo = QStringLiteral("keyset_macro_combo");
const QString kPlayModeCombo = QStringLiteral("keyset_macro_over_combo");
const QString kRepeatLayout = QStringLiteral("keyset_macro_cycle_layout");
const QString kRepeatEdit = QStringLiteral("keyset_macro_cycle_edit");
constexpr int kMacroItemHeight = 30;
constexpr int kMaxRepeat = 255;

dui::CListLabelElementUI* MacroItem(const std::string& name) {
    auto* item = new dui::CListLabelElementUI;
    item->SetText(QString::fromStdString(name));  // a user's name, shown as it is
    item->SetFixedHeight(kMacroItemHeight);
    return item;
}

}  // namespace

void KeyboardKeySetPanel::FillMacroList(const std::vector<std::string>& names) {
    auto* combo = dynamic_cast<dui::CComboUI*>(Find(kMacroCombo));
    if (combo == nullptr) {
        return;
    }
    combo->RemoveAll();
    for (const std::string& name : names) {
        combo->Add(MacroItem(name));
    }
    combo->SelectItem(-1, false, false);
}

void KeyboardKeySetPanel::AddMacroName(const std::string& name) {
    if (auto* combo = dynamic_cast<dui::CComboUI*>(Find(kMacroCombo))) {
        combo->Add(MacroItem(name));
    }
}

void KeyboardKeySetPanel::RemoveMacroName(int index) {
    auto* combo = dynamic_cast<dui::CComboUI*>(Find(kMacroCombo));
    if (combo != nullptr && index >= 0 && index < combo->GetCount()) {
        combo->RemoveAt(index);
    }
}

void KeyboardKeySetPanel::RenameMacroName(int index, const std::string& name) {
    auto* combo = dynamic_cast<dui::CComboUI*>(Find(kMacroCombo));
    if (combo == nullptr || index < 0 || index >= combo->GetCount() || name.empty()) {
        return;
    }
    if (dui::CControlUI* item = combo->GetItemAt(index)) {
        item->SetText(QString::fromStdString(name));
    }
    combo->Invalidate();
}

size_t KeyboardKeySetPanel::MacroCount() const {
    auto* combo = dynamic_cast<dui::CComboUI*>(Find(kMacroCombo));
    return combo != nullptr ? static_cast<size_t>(combo->GetCount()) : 0;
}

void KeyboardKeySetPanel::ReadMacroFields(KeyAssignmentFields& fields) {
    auto* macros = dynamic_cast<dui::CComboUI*>(Find(kMacroCombo));
    auto* modes = dynamic_cast<dui::CComboUI*>(Find(kPlayModeCombo));
    fields.macroItem = macros != nullptr ? macros->GetCurSel() : -1;
    fields.macroPlayModeItem = modes != nullptr ? modes->GetCurSel() : -1;
    fields.macroRepeatVisible = fields.macroPlayModeItem == kMacroRepeatItem;
    if (dui::CControlUI* layout = Find(kRepeatLayout)) {
        layout->SetVisible(fields.macroRepeatVisible);
    }
    if (auto* edit = dynamic_cast<dui::CEditUI*>(Find(kRepeatEdit))) {
        // Playing a macro zero times would make the key do nothing at all.
        const long long count =
            std::clamp<long long>(ParseDecimal(edit->GetText().toStdString()), 1, kMaxRepeat);
        edit->SetText(QString::number(count));
        fields.macroRepeat = std::to_string(count);
    }
}

void KeyboardKeySetPanel::ShowMacroFields(const KeyAssignmentFields& fields) {
    const bool isMacro = fields.category == KeyCategory::kMacro;
    // Another category shows the macro page at its first macro played once, so choosing the
    // category assigns a macro at once.
    const int macro = isMacro ? fields.macroItem : (MacroCount() > 0 ? 0 : -1);
    const int mode = isMacro ? fields.macroPlayModeItem : 0;
    if (auto* combo = dynamic_cast<dui::CComboUI*>(Find(kMacroCombo))) {
        combo->SelectItem(macro, false, false);
    }
    if (auto* combo = dynamic_cast<dui::CComboUI*>(Find(kPlayModeCombo))) {
        combo->SelectItem(mode, false, false);
    }
    if (auto* edit = dynamic_cast<dui::CEditUI*>(Find(kRepeatEdit))) {
        edit->SetText(isMacro && fields.macroPlayModeItem == kMacroRepeatItem
                          ? QString::fromStdString(fields.macroRepeat)
                          : QStringLiteral("1"));
    }
    if (dui::CControlUI* layout = Find(kRepeatLayout)) {
        layout->SetVisible(isMacro && fields.macroRepeatVisible);
    }
}

bool KeyboardKeySetPanel::IsMacroApplyTrigger(const dui::TNotifyUI& msg) {
    const QString name = msg.pSender->GetName();
    if (msg.sType == dui::DUI_MSGTYPE_ITEMSELECT) {
        return name == kMacroCombo || name == kPlayModeCombo;
    }
    return msg.sType == dui::DUI_MSGTYPE_KILLFOCUS && name == kRepeatEdit;
}
