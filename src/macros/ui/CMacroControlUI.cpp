#include "macros/ui/CMacroControlUI.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>

#include <algorithm>
#include <array>

#include "dui/CButtonUI.h"
#include "dui/CDialogBuilder.h"
#include "dui/CEditUI.h"
#include "dui/CListUI.h"
#include "dui/CMenuWnd.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CResourceManager.h"
#include "dui/WindowImplBase.h"
#include "keys/KeyFunctionCodec.h"
#include "macros/MacroEvent.h"
#include "macros/ui/CRedioMacroButtonUI.h"
#include "macros/ui/QtWindowInputSource.h"
#include "platform/JsonFile.h"

namespace {

// The editor's layout holds one tag of its own: the pulsing record button.
class EditorControls : public dui::IDialogBuilderCallback {
public:
    dui::CControlUI* CreateControl(const QString& className) override {
        if (className.compare(QLatin1String("RedioMacroButton"), Qt::CaseInsensitive) == 0) {
            return new CRedioMacroButtonUI;
        }
        return nullptr;
    }
};

const QString kRowName = QStringLiteral("macro_action");
const QString kDelayEdit = QStringLiteral("macro_delay");
constexpr int kDelayChars = 6;
constexpr int kDelayEditHeight = 25;
constexpr uint32_t kDelayEditColour = 0xFF444444;
// Scrolling after a move keeps a few rows below the moved one in view.
constexpr int kRowsBelowAfterUp = 5;
constexpr int kRowsBelowAfterDown = 7;

// The parts that hold a macro's steps; usable only while a macro is chosen.
constexpr std::array<const char*, 5> kMacroParts = {"macro_action_layout", "mouse_move_layout",
                                                    "macro_btn_export", "macro_btn_name_sub",
                                                    "macro_btn_name_edit"};

struct MenuStep {
    const char* item;
    MouseStep down;
    bool click;  // a down and an up
};
constexpr std::array<MenuStep, 15> kMenuSteps = {{
    {"left_down", MouseStep::LeftDown, false},
    {"left_up", MouseStep::LeftUp, false},
    {"middle_down", MouseStep::MiddleDown, false},
    {"middle_up", MouseStep::MiddleUp, false},
    {"right_down", MouseStep::RightDown, false},
    {"right_up", MouseStep::RightUp, false},
    {"forward_down", MouseStep::ForwardDown, false},
    {"forward_up", MouseStep::ForwardUp, false},
    {"back_down", MouseStep::BackDown, false},
    {"back_up", MouseStep::BackUp, false},
    {"left_click", MouseStep::LeftDown, true},
    {"middle_click", MouseStep::MiddleDown, true},
    {"right_click", MouseStep::RightDown, true},
    {"forward_click", MouseStep::ForwardDown, true},
    {"back_click", MouseStep::BackDown, true},
}};

struct MenuRecording {
    const char* item;
    RecordPlacement placement;
    std::optional<RecordTimeMode> mode;  // none: measured, or fixed when the check box says so
};
constexpr std::array<MenuRecording, 7> kMenuRecordings = {{
    {"redio_previous_record_time", RecordPlacement::Before, std::nullopt},
    {"redio_previous_constant_time", RecordPlacement::Before, RecordTimeMode::Fixed},
    {"redio_previous_ignore_time", RecordPlacement::Before, RecordTimeMode::Zero},
    {"redio_later_record_time", RecordPlacement::After, std::nullopt},
    {"redio_later_constant_time", RecordPlacement::After, RecordTimeMode::Fixed},
    {"redio_later_ignore_time", RecordPlacement::After, RecordTimeMode::Zero},
    {"macro_action_edit", RecordPlacement::Replace, RecordTimeMode::Zero},
}};

struct MoveButton {
    const char* button;
    MouseStep step;
    const char* distance;
};
constexpr std::array<MoveButton, 4> kMoveButtons = {{
    {"macro_inset_moveleftkey_btn", MouseStep::MoveLeft, "mouse_x_left_edit"},
    {"macro_inset_moverightkey_btn", MouseStep::MoveRight, "mouse_x_right_edit"},
    {"macro_inset_moveupkey_btn", MouseStep::MoveUp, "mouse_y_up_edit"},
    {"macro_inset_movedownkey_btn", MouseStep::MoveDown, "mouse_y_down_edit"},
}};

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

// Hands the sources' events to the editor on the user-interface thread, in order. The source
// is stopped before the editor goes, so no event is queued for an editor that is gone.
class CMacroControlUI::Sink : public IInputSink {
public:
    explicit Sink(CMacroControlUI& editor) : editor_(editor) {}
    void OnHookEvent(const HookEvent& event) override {
        QMetaObject::invokeMethod(
            &editor_, [editor = &editor_, event] { editor->OnHookEvent(event); },
            Qt::QueuedConnection);
    }

private:
    CMacroControlUI& editor_;
};

CMacroControlUI::CMacroControlUI() : sink_(std::make_unique<Sink>(*this)) {
    recorder_.SetTimerStarter([this](int id, int milliseconds) {
        if (m_pManager != nullptr) {
            m_pManager->SetTimer(this, static_cast<dui::UINT>(id),
                                 static_cast<dui::UINT>(milliseconds));
        }
    });
}

CMacroControlUI::~CMacroControlUI() {
    if (source_) {
        source_->Stop();
    }
}

void CMacroControlUI::DoInit() {
    if (built_ || m_pManager == nullptr) {
        return;
    }
    built_ = true;
    dui::CDialogBuilder builder;
    EditorControls controls;
    if (builder.Create(QLatin1String(kLayout), {}, &controls, m_pManager, this) == nullptr) {
        return;
    }
    if (auto* edit = dynamic_cast<dui::CEditUI*>(Part("macro_fixed_time_edit"))) {
        edit->SetText(QString::number(recorder_.FixedDelay()));
    }
    SetRecordingLock(true);
    EnableMacroParts(false);
    ShowSource(Text("macro_source_idle_text"), {});
}

void CMacroControlUI::DoEvent(dui::TEventUI& event) {
    if (event.Type == dui::UIEVENT_TIMER &&
        event.wParam == static_cast<WPARAM>(MacroRecorder::kScrollTimerId)) {
        if (m_pManager != nullptr) {
            m_pManager->KillTimer(this, MacroRecorder::kScrollTimerId);
        }
        if (dui::CListUI* list = StepList(); list != nullptr && list->GetCurSel() >= 0) {
            list->EnsureVisible(list->GetCurSel());
        }
        return;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

dui::CControlUI* CMacroControlUI::Part(const char* name) const {
    return const_cast<CMacroControlUI*>(this)->FindControl(QLatin1String(name));
}

dui::CListUI* CMacroControlUI::NameList() const {
    return dynamic_cast<dui::CListUI*>(Part("macro_name_list"));
}

dui::CListUI* CMacroControlUI::StepList() const {
    return dynamic_cast<dui::CListUI*>(Part("macro_action_list"));
}

QString CMacroControlUI::Text(const char* key) const {
    return dui::CResourceManager::GetInstance().GetText(QLatin1String(key));
}

void CMacroControlUI::Tell(const char* key) const {
    if (host_.message) {
        host_.message(QLatin1String(key));
    }
}

void CMacroControlUI::SetFolder(const std::filesystem::path& folder) {
    folder_ = folder;
    library_ = std::make_unique<MacroLibrary>(folder);
}

void CMacroControlUI::LoadMacroNames() {
    dui::CListUI* list = NameList();
    if (list == nullptr || !library_) {
        return;
    }
    showing_ = true;
    list->RemoveAll();
    for (const MacroInfo& macro : library_->Macros()) {
        auto* item = new dui::CListLabelElementUI;
        item->SetText(QString::fromStdString(macro.name));
        item->SetUserData(QString::fromStdString(macro.guid));
        item->SetFixedHeight(kItemHeight);
        list->Add(item);
    }
    list->SelectItem(-1, false, false);
    showing_ = false;
    ShowMacro();
}

int CMacroControlUI::SelectedMacroIndex() const {
    const dui::CListUI* list = NameList();
    return list != nullptr && list->GetCount() > 0 ? list->GetCurSel() : -1;
}

void CMacroControlUI::ShowMacro() {
    const int index = SelectedMacroIndex();
    auto* name = Part("macro_edit_macroname");
    shownMacro_ = index;
    if (index < 0 || !library_) {
        if (name != nullptr) {
            name->SetText(QString());
        }
        steps_.SetEvents({});
        SyncRows({}, -1);
        EnableMacroParts(false);
        return;
    }
    EnableMacroParts(true);
    const std::vector<MacroInfo> macros = library_->Macros();
    if (name != nullptr && static_cast<size_t>(index) < macros.size()) {
        name->SetText(QString::fromStdString(macros[static_cast<size_t>(index)].name));
    }
    steps_.SetEvents(library_->LoadEvents(static_cast<size_t>(index)));
    SyncRows(steps_.Events(), -1);
}

bool CMacroControlUI::SaveSelectedMacro() {
    if (shownMacro_ < 0 || !library_ || IsRecording()) {
        return false;
    }
    CommitRowDelays();
    if (library_->SaveEvents(static_cast<size_t>(shownMacro_), steps_.Events()) !=
        MacroStoreResult::Ok) {
        Tell("macro_save_failed_text");
        return false;
    }
    return true;
}

void CMacroControlUI::CommitRowDelays() {
    dui::CListUI* list = StepList();
    if (list == nullptr) {
        return;
    }
    auto& events = steps_.Events();
    const int rows = std::min(list->GetCount(), static_cast<int>(events.size()));
    for (int i = 0; i < rows; ++i) {
        dui::CControlUI* row = list->GetItemAt(i);
        auto* edit =
            row != nullptr ? dynamic_cast<dui::CEditUI*>(row->FindControl(kDelayEdit)) : nullptr;
        if (edit == nullptr) {
            continue;
        }
        const std::string delay =
            MacroDelayText(ParseDecimal(edit->GetText().toStdString()));  // empty gives "0"
        if (edit->GetText() != QString::fromStdString(delay)) {
            edit->SetText(QString::fromStdString(delay));
        }
        events[static_cast<size_t>(i)]["Delay"] = delay;
        row->SetUserData(
            QString::fromStdString(JsonFile::StyledText(events[static_cast<size_t>(i)])));
    }
}

void CMacroControlUI::SyncRows(const std::vector<Json::Value>& events, int selected) {
    dui::CListUI* list = StepList();
    if (list == nullptr) {
        return;
    }
    showing_ = true;
    const int count = static_cast<int>(events.size());
    while (list->GetCount() > count) {
        list->RemoveAt(list->GetCount() - 1);
    }
    for (int i = 0; i < count; ++i) {
        dui::CControlUI* row = list->GetItemAt(i);
        if (row == nullptr) {
            auto* element = new dui::CListContainerElementUI;
            element->SetName(kRowName);
            element->SetFixedHeight(kItemHeight);
            element->SetContextMenuUsed(true);
            list->Add(element);
            auto* nameLabel = new dui::CLabelUI;
            auto* actionLabel = new dui::CLabelUI;
            auto* delay = new dui::CEditUI;
            element->Add(nameLabel);
            element->Add(actionLabel);
            element->Add(delay);
            delay->SetName(kDelayEdit);
            delay->SetAttribute(QStringLiteral("style"), QStringLiteral("macro_label_text_style"));
            delay->SetBkColor(kDelayEditColour);
            delay->SetFixedHeight(kDelayEditHeight);
            delay->SetMaxChar(kDelayChars);
            delay->SetNumberOnly(true);
            row = element;
        }
        const QString stored =
            QString::fromStdString(JsonFile::StyledText(events[static_cast<size_t>(i)]));
        // A delay typed but not yet saved is shown over too: the row shows what it holds.
        const dui::CControlUI* delay = row->FindControl(kDelayEdit);
        const QString delayText =
            QString::number(MacroEvent::FromJson(events[static_cast<size_t>(i)]).ClampedDelay());
        if (row->GetUserData() != stored || delay == nullptr || delay->GetText() != delayText) {
            row->SetUserData(stored);
            ShowRow(*row, events[static_cast<size_t>(i)]);
        }
    }
    list->SelectItem(selected, false, false);
    showing_ = false;
}

void CMacroControlUI::ShowRow(dui::CControlUI& row, const Json::Value& stored) {
    auto* container = dynamic_cast<dui::CContainerUI*>(&row);
    if (container == nullptr || container->GetCount() < 3) {
        return;
    }
    const MacroEvent event = MacroEvent::FromJson(stored);
    const bool key = event.Type == kMacroEventKey || event.Type == kMacroEventModifier;
    const bool move =
        event.Type == kMacroEventMoveHorizontal || event.Type == kMacroEventMoveVertical;
    dui::CControlUI* nameLabel = container->GetItemAt(0);
    dui::CControlUI* actionLabel = container->GetItemAt(1);
    nameLabel->SetAttribute(QStringLiteral("style"),
                            key ? QStringLiteral("macro_label_keyboard_style")
                                : QStringLiteral("macro_label_mouse_style"));
    const std::string_view nameKey = MacroEventNameKey(stored);
    nameLabel->SetText(nameKey.empty() ? QString() : Text(std::string(nameKey).c_str()));
    if (move) {
        actionLabel->SetAttribute(QStringLiteral("style"),
                                  QStringLiteral("macro_label_text_style"));
        actionLabel->SetText(QString::number(event.Button));
    } else {
        actionLabel->SetAttribute(QStringLiteral("style"),
                                  event.down ? QStringLiteral("macro_label_down_style")
                                             : QStringLiteral("macro_label_up_style"));
        actionLabel->SetText(Text(event.down ? "macro_action_down_text" : "macro_action_up_text"));
    }
    container->GetItemAt(2)->SetText(QString::number(event.ClampedDelay()));
}

void CMacroControlUI::EnableMacroParts(bool enabled) {
    for (const char* name : kMacroParts) {
        if (dui::CControlUI* part = Part(name)) {
            part->SetEnabled(enabled);
        }
    }
}

void CMacroControlUI::SetRecordingLock(bool enabled) {
    for (const char* name : {"macro_name_tab", "macro_action_list"}) {
        if (dui::CControlUI* part = Part(name)) {
            part->SetMouseEnabled(enabled);
            part->SetEnabled(enabled);
        }
    }
    for (const char* name : {"macro_tab_macroaction_edit", "macro_tab_macrodelay_edit",
                             "macro_check_time", "macro_fixed_time_edit"}) {
        if (dui::CControlUI* part = Part(name)) {
            part->SetEnabled(enabled);
        }
    }
    if (dui::CControlUI* moves = Part("mouse_move_layout")) {
        moves->SetEnabled(enabled && shownMacro_ >= 0);
    }
    if (dui::CControlUI* start = Part("macro_btn_starredio")) {
        start->SetVisible(enabled);
    }
    if (dui::CControlUI* stop = Part("macro_btn_stopredio")) {
        stop->SetVisible(!enabled);
        if (auto* pulsing = dynamic_cast<CRedioMacroButtonUI*>(stop)) {
            pulsing->SetPulse(!enabled);
        }
    }
}

void CMacroControlUI::ShowSource(const QString& text, const QString& detail) {
    if (dui::CControlUI* label = Part("macro_source_label")) {
        label->SetText(text);
        label->SetToolTip(detail);
    }
}

bool CMacroControlUI::Notify(const dui::TNotifyUI& msg) {
    if (showing_ || msg.pSender == nullptr) {
        return false;
    }
    const QString name = msg.pSender->GetName();
    if (msg.sType == dui::DUI_MSGTYPE_ITEMSELECT) {
        if (name == QLatin1String("macro_name_list")) {
            // A delay typed into the rows belongs to the macro they show, not the one chosen.
            SaveSelectedMacro();
            ShowMacro();
            return true;
        }
        if (name == QLatin1String("macro_action_list")) {
            steps_.Select(StepList()->GetCurSel());
            return true;
        }
        return false;
    }
    if (msg.sType == dui::DUI_MSGTYPE_KILLFOCUS && name == kDelayEdit) {
        SaveSelectedMacro();
        return true;
    }
    if (msg.sType == dui::DUI_MSGTYPE_MENU && name == kRowName) {
        if (auto* item = dynamic_cast<dui::IListItemUI*>(msg.pSender); item != nullptr) {
            StepList()->SelectItem(item->GetIndex(), false, false);
            steps_.Select(item->GetIndex());
        }
        if (auto* owner = dynamic_cast<dui::WindowImplBase*>(m_pManager->GetPaintWindow())) {
            dui::CMenuWnd::CreateMenu(owner, QLatin1String(kMenu), QCursor::pos());
        }
        return true;
    }
    if (msg.sType != dui::DUI_MSGTYPE_CLICK) {
        return false;
    }
    const std::string button = name.toStdString();
    if (button == "macro_btn_name_add") {
        OnNewMacro();
    } else if (button == "macro_btn_name_sub") {
        OnDelete();
    } else if (button == "macro_btn_name_edit") {
        OnRename();
    } else if (button == "macro_btn_import") {
        OnImport();
    } else if (button == "macro_btn_export") {
        OnExport();
    } else if (button == "macro_btn_save") {
        if (SaveSelectedMacro() && host_.macroChanged) {
            host_.macroChanged();
        }
    } else if (button == "macro_btn_cancel") {
        ShowMacro();
    } else if (button == "macro_btn_starredio") {
        StartFromButton(RecordPlacement::Append, std::nullopt);
    } else if (button == "macro_btn_stopredio") {
        StopRecording();
    } else if (button == "macro_btn_up") {
        CommitRowDelays();
        const int s = steps_.Selected();
        if (steps_.MoveUp()) {
            AfterEdit(s + kRowsBelowAfterUp);
        }
    } else if (button == "macro_btn_down") {
        CommitRowDelays();
        const int s = steps_.Selected();
        if (steps_.MoveDown()) {
            AfterEdit(s + kRowsBelowAfterDown);
        }
    } else if (button == "macro_btn_uptop") {
        CommitRowDelays();
        if (steps_.MoveTop()) {
            AfterEdit(0);
        }
    } else if (button == "macro_btn_downbottom") {
        CommitRowDelays();
        if (steps_.MoveBottom()) {
            AfterEdit(steps_.Count() - 1);
        }
    } else if (button == "macro_btn_delete") {
        CommitRowDelays();
        if (steps_.DeleteSelected()) {
            AfterEdit(-1);
        }
    } else if (button == "macro_btn_deleteall") {
        if (shownMacro_ >= 0) {
            steps_.DeleteAll();
            AfterEdit(-1);
        }
    } else {
        const auto move =
            std::find_if(kMoveButtons.begin(), kMoveButtons.end(),
                         [&button](const MoveButton& b) { return button == b.button; });
        if (move == kMoveButtons.end()) {
            return false;
        }
        InsertMouse(move->step, move->distance);
    }
    return true;
}

bool CMacroControlUI::OnMenuItem(const QString& name) {
    const std::string item = name.toStdString();
    for (const MenuStep& step : kMenuSteps) {
        if (item == step.item) {
            if (shownMacro_ >= 0 && !IsRecording()) {
                CommitRowDelays();
                steps_.InsertMouse(step.down, recorder_.FixedDelay());
                if (step.click) {
                    // The up edge of each button follows its down edge in MouseStep.
                    steps_.InsertMouse(static_cast<MouseStep>(static_cast<int>(step.down) + 1),
                                       recorder_.FixedDelay());
                }
                AfterEdit(steps_.Selected() + 1);
            }
            return true;
        }
    }
    for (const MenuRecording& recording : kMenuRecordings) {
        if (item == recording.item) {
            StartFromButton(recording.placement, recording.mode);
            return true;
        }
    }
    return false;
}

void CMacroControlUI::InsertMouse(MouseStep step, const char* distanceEdit) {
    if (shownMacro_ < 0 || IsRecording()) {
        return;
    }
    CommitRowDelays();
    long long distance = 0;
    if (dui::CControlUI* edit = distanceEdit != nullptr ? Part(distanceEdit) : nullptr) {
        distance = ParseDecimal(edit->GetText().toStdString());
    }
    steps_.InsertMouse(step, recorder_.FixedDelay(), distance);
    AfterEdit(steps_.Selected() + 1);
}

void CMacroControlUI::AfterEdit(int scrollTo) {
    SyncRows(steps_.Events(), steps_.Selected());
    if (dui::CListUI* list = StepList(); list != nullptr && list->GetCount() > 0) {
        list->EnsureVisible(std::clamp(scrollTo, 0, list->GetCount() - 1));
    }
    if (SaveSelectedMacro() && host_.macroChanged) {
        host_.macroChanged();
    }
}

void CMacroControlUI::ShowAddedMacro(const MacroAdded& added, const char* failureKey) {
    if (added.result == MacroStoreResult::LibraryFull) {
        Tell("macro_library_full_text");
        return;
    }
    if (added.result != MacroStoreResult::Ok) {
        Tell(failureKey);
        return;
    }
    LoadMacroNames();
    NameList()->SelectItem(added.index, false, false);
    ShowMacro();
    if (host_.macroAdded) {
        host_.macroAdded(added.name);
    }
}

void CMacroControlUI::OnNewMacro() {
    if (!library_ || (host_.confirm && !host_.confirm(QStringLiteral("message_text_28")))) {
        return;
    }
    SaveSelectedMacro();
    const MacroAdded added = library_->NewMacro();
    ShowAddedMacro(added, "macro_save_failed_text");
}

void CMacroControlUI::OnImport() {
    if (!library_ || !host_.openMacroFile) {
        return;
    }
    const std::filesystem::path path = host_.openMacroFile();
    if (path.empty()) {
        return;
    }
    SaveSelectedMacro();
    const MacroAdded added = library_->ImportMacro(path);
    ShowAddedMacro(added, "macro_import_failed_text");
}

void CMacroControlUI::OnExport() {
    const int index = SelectedMacroIndex();
    if (index < 0 || !library_ || !host_.saveMacroFile) {
        return;
    }
    SaveSelectedMacro();
    const std::filesystem::path path = host_.saveMacroFile();
    if (!path.empty() &&
        library_->ExportMacro(static_cast<size_t>(index), path) != MacroStoreResult::Ok) {
        Tell("macro_export_failed_text");
    }
}

void CMacroControlUI::OnRename() {
    const int index = SelectedMacroIndex();
    dui::CControlUI* edit = Part("macro_edit_macroname");
    if (index < 0 || edit == nullptr || !library_) {
        return;
    }
    const std::string name = Utf8(edit->GetText());
    const MacroStoreResult result = library_->RenameMacro(static_cast<size_t>(index), name);
    if (result == MacroStoreResult::NameBlank) {
        return;
    }
    if (result == MacroStoreResult::NameTaken) {
        Tell("message_text_5");
        return;
    }
    if (result != MacroStoreResult::Ok) {
        Tell("macro_save_failed_text");
        return;
    }
    if (dui::CControlUI* item = NameList()->GetItemAt(index)) {
        item->SetText(edit->GetText());
    }
    if (host_.macroRenamed) {
        host_.macroRenamed(index, name);
    }
}

void CMacroControlUI::OnDelete() {
    const int index = SelectedMacroIndex();
    if (index < 0 || !library_ ||
        (host_.confirm && !host_.confirm(QStringLiteral("message_text_4")))) {
        return;
    }
    if (host_.keysPlayMacro && host_.keysPlayMacro(index) && host_.confirm &&
        !host_.confirm(QStringLiteral("message_text_2"))) {
        return;
    }
    if (host_.forgetMacro && !host_.forgetMacro(index)) {
        Tell("macro_save_failed_text");
        return;
    }
    if (library_->DeleteMacro(static_cast<size_t>(index)) != MacroStoreResult::Ok) {
        Tell("macro_save_failed_text");
        return;
    }
    shownMacro_ = -1;  // its rows must not be saved into the macro that moves up
    LoadMacroNames();
    if (NameList()->GetCount() > 0) {
        NameList()->SelectItem(0, false, false);
        ShowMacro();
    }
    if (host_.macroDeleted) {
        host_.macroDeleted(index);
    }
}

void CMacroControlUI::StartFromButton(RecordPlacement placement,
                                      std::optional<RecordTimeMode> mode) {
    if (!mode) {
        auto* check = dynamic_cast<dui::COptionUI*>(Part("macro_check_time"));
        mode = check != nullptr && check->IsSelected() ? RecordTimeMode::Fixed
                                                       : RecordTimeMode::Measured;
    }
    StartRecording(*mode, placement);
}

void CMacroControlUI::StartRecording(RecordTimeMode mode, RecordPlacement placement) {
    if (shownMacro_ < 0 || IsRecording()) {
        return;
    }
    // Keys pressed for the recording must not also type into an edit of this window.
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    CommitRowDelays();
    if (mode == RecordTimeMode::Fixed) {
        if (auto* edit = dynamic_cast<dui::CEditUI*>(Part("macro_fixed_time_edit"))) {
            const long long typed =
                std::max<long long>(ParseDecimal(edit->GetText().toStdString()), 0);
            recorder_.SetFixedDelay(
                static_cast<uint32_t>(std::min<long long>(typed, kMaxMacroDelay)));
            edit->SetText(QString::number(recorder_.FixedDelay()));
            edit->SetCaretPos(edit->GetText().size());
        }
    }
    recorder_.SetEvents(steps_.Events());
    recorder_.Select(steps_.Selected());
    SetRecordingLock(false);
    if (dui::CControlUI* stop = Part("macro_btn_stopredio")) {
        const QPoint origin = stop->mapToGlobal(QPoint(0, 0));
        recorder_.SetStopButton(ScreenRect{origin.x(), origin.y(), origin.x() + stop->width(),
                                           origin.y() + stop->height()});
    }
    recorder_.StartRecording(mode, placement);
    std::string error;
    if (sourceFactory_) {
        source_ = sourceFactory_();
        if (source_ && !source_->Start(*sink_, error)) {
            source_.reset();
        }
    } else {
        source_ = StartInputSource({}, *sink_, error);
        if (!source_) {
            auto window = std::make_unique<QtWindowInputSource>();
            std::string why;
            if (window->Start(*sink_, why)) {
                source_ = std::move(window);
            } else {
                error += why;
            }
        }
    }
    const QString detail = QString::fromStdString(error).trimmed();
    if (!source_) {
        recorder_.StopRecording();
        SetRecordingLock(true);
        ShowSource(Text("macro_source_none_text"), detail);
        return;
    }
    const std::string name = source_->Name();
    ShowSource(Text(name == "x11"      ? "macro_source_x11_text"
                    : name == "evdev"  ? "macro_source_evdev_text"
                    : name == "window" ? "macro_source_window_text"
                                       : "macro_source_other_text"),
               detail);
}

void CMacroControlUI::StopRecording() {
    if (!IsRecording()) {
        return;
    }
    if (source_) {
        source_->Stop();
        source_.reset();
    }
    // Events the source queued before it stopped still count.
    QCoreApplication::sendPostedEvents(this);
    const int selected = recorder_.Selected();
    recorder_.StopRecording();
    steps_.SetEvents(recorder_.TakeEvents());
    steps_.Select(selected);
    SyncRows(steps_.Events(), steps_.Selected());
    SetRecordingLock(true);
    ShowSource(Text("macro_source_idle_text"), {});
    if (SaveSelectedMacro() && host_.macroChanged) {
        host_.macroChanged();
    }
}

void CMacroControlUI::OnHookEvent(const HookEvent& event) {
    if (!IsRecording()) {
        return;
    }
    if (recorder_.OnHookEvent(event)) {
        SyncRows(recorder_.Events(), recorder_.Selected());
    }
}
