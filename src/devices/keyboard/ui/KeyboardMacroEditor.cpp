// The keyboard page's macro editor: what its library changes mean for the key panel, the
// profiles and the keyboard.

#include "devices/keyboard/KeyboardKeyFlow.h"
#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "devices/keyboard/ui/KeyboardKeySetPanel.h"
#include "macros/MacroReferences.h"
#include "macros/ui/CMacroControlUI.h"

void COstrevanKeyboardDevice::BindMacroEditor() {
    macroEditor = dynamic_cast<CMacroControlUI*>(FindControl(QStringLiteral("macro_control")));
    if (macroEditor == nullptr) {
        return;
    }
    macroEditor->SetFolder(UserFolder());
    macroEditor->LoadMacroNames();
    ConnectMacroEditor();
}

void COstrevanKeyboardDevice::SetMacroDialogs(const MacroEditorHost& dialogs) {
    macroDialogs = std::make_unique<MacroEditorHost>(dialogs);
    ConnectMacroEditor();
}

void COstrevanKeyboardDevice::ConnectMacroEditor() {
    if (macroEditor == nullptr) {
        return;
    }
    MacroEditorHost host = macroDialogs ? *macroDialogs : MacroEditorHost{};
    host.macroAdded = [this](const std::string& name) {
        keySetPanel->AddMacroName(name);
        LoadMacroAndLightLists();
    };
    host.macroRenamed = [this](int index, const std::string& name) {
        keySetPanel->RenameMacroName(index, name);
        LoadMacroAndLightLists();
        RefreshKeyDisplay();
    };
    host.keysPlayMacro = [this](int index) {
        return UsesMacro(profile.GetKeyList(), static_cast<size_t>(index));
    };
    host.forgetMacro = [this](int index) { return ForgetMacro(index); };
    host.macroDeleted = [this](int index) {
        keySetPanel->RemoveMacroName(index);
        LoadMacroAndLightLists();
        if (activeKeysForgotMacro) {
            // The keyboard still plays the old numbering: it gets the rewritten keys at once.
            RefreshKeyDisplay();
            SendKeyAssignments([this](int result) { ReportMacroResult(result); });
        }
    };
    host.macroChanged = [this] { keySetPanel->EnableButtons(true); };
    macroEditor->SetHost(std::move(host));
}

bool COstrevanKeyboardDevice::ForgetMacro(int index) {
    activeKeysForgotMacro = false;
    const auto deleted = static_cast<size_t>(index);
    const ProfileReferenceFix others =
        FixMacroReferencesInProfiles(UserFolder(), DefaultProfileFile(), deleted, GetProfilePath());
    if (others.profilesFailed > 0) {
        return false;
    }
    std::vector<KeyListEntry> keys = profile.GetKeyList();
    if (FixMacroReferences(keys, deleted)) {
        profile.SetKeyList(keys);
        if (!profile.Save()) {
            return false;
        }
        activeKeysForgotMacro = true;
    }
    return true;
}
