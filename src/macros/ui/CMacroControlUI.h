#pragma once
// The macro editor of a device page: the device's macro library as a list of names, the steps
// of the chosen macro with their delays, recording from the keyboard and mouse, steps and
// moves inserted by hand, and new, rename, delete, import and export. Its content comes from
// its own layout; the store and the step list are MacroLibrary and MacroEventList, the
// recording MacroRecorder fed by an input source.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dui/CContainerUI.h"
#include "macros/InputSource.h"
#include "macros/MacroEventList.h"
#include "macros/MacroLibrary.h"
#include "macros/MacroRecorder.h"

namespace dui {
class CListUI;
struct TNotifyUI;
}  // namespace dui

// What the editor needs from the page around it.
struct MacroEditorHost {
    std::function<bool(const QString& key)> confirm;  // a question; true when accepted
    std::function<void(const QString& key)> message;
    std::function<std::filesystem::path()> openMacroFile;  // empty: cancelled
    std::function<std::filesystem::path()> saveMacroFile;
    // The library's names changed (added, renamed, removed: the index and the new name).
    std::function<void(const std::string& name)> macroAdded;
    std::function<void(int index, const std::string& name)> macroRenamed;
    // Whether a key of the active profile plays the macro; the question before a delete.
    std::function<bool(int index)> keysPlayMacro;
    // Rewrites every profile's assignments before the macro goes; false keeps the macro.
    std::function<bool(int index)> forgetMacro;
    std::function<void(int index)> macroDeleted;
    // The steps of a macro changed and were saved: there is something to send.
    std::function<void()> macroChanged;
};

class CMacroControlUI : public dui::CHorizontalLayoutUI {
public:
    static constexpr const char* kLayout = "XML/CustomControlXML/MacroControl.xml";
    static constexpr const char* kMenu = "XML/Menus/macro_action_menu.xml";
    static constexpr const char* kMacroFilter = "Macro Files(*.mac)";
    static constexpr int kItemHeight = 30;

    using SourceFactory = std::function<std::unique_ptr<IInputSource>()>;

    CMacroControlUI();
    ~CMacroControlUI() override;
    CMacroControlUI(const CMacroControlUI&) = delete;
    CMacroControlUI& operator=(const CMacroControlUI&) = delete;

    QString GetClass() const override { return QStringLiteral("MacroControl"); }
    void DoInit() override;
    void DoEvent(dui::TEventUI& event) override;

    // The device data folder; the page calls it and then LoadMacroNames.
    void SetFolder(const std::filesystem::path& folder);
    void LoadMacroNames();
    void SetHost(MacroEditorHost host) { host_ = std::move(host); }
    // Where recordings come from; without one the desktop (X RECORD, then evdev) and, where
    // neither works, the program's own window.
    void SetSourceFactory(SourceFactory factory) { sourceFactory_ = std::move(factory); }

    // A notification of one of the editor's controls; false for any other.
    bool Notify(const dui::TNotifyUI& msg);
    // An item of the step menu; false for an item of another menu.
    bool OnMenuItem(const QString& name);

    int SelectedMacroIndex() const;
    // Shows the selected macro: its name and its steps from its file.
    void ShowMacro();
    // Writes the shown macro's steps, delays as the rows show them.
    bool SaveSelectedMacro();
    const MacroEventList& Steps() const { return steps_; }

    void StartRecording(RecordTimeMode mode, RecordPlacement placement);
    void StopRecording();
    bool IsRecording() const { return recorder_.IsRecording(); }
    // "x11", "evdev", "window" or a test's source while recording; empty otherwise.
    std::string SourceName() const { return source_ ? source_->Name() : std::string(); }

private:
    class Sink;

    dui::CControlUI* Part(const char* name) const;
    dui::CListUI* NameList() const;
    dui::CListUI* StepList() const;
    QString Text(const char* key) const;
    void Tell(const char* key) const;

    // Selects a macro just added to the library, or says why none was.
    void ShowAddedMacro(const MacroAdded& added, const char* failureKey);
    void OnNewMacro();
    void OnImport();
    void OnExport();
    void OnRename();
    void OnDelete();
    // A list operation or an insert: rows rebuilt, selection shown, macro saved.
    void AfterEdit(int scrollTo);
    void InsertMouse(MouseStep step, const char* distanceEdit = nullptr);
    void StartFromButton(RecordPlacement placement, std::optional<RecordTimeMode> mode);
    void OnHookEvent(const HookEvent& event);

    // The delays typed into the rows become the steps' delays.
    void CommitRowDelays();
    void SyncRows(const std::vector<Json::Value>& events, int selected);
    void ShowRow(dui::CControlUI& row, const Json::Value& event);
    void EnableMacroParts(bool enabled);
    void SetRecordingLock(bool enabled);
    void ShowSource(const QString& text, const QString& detail);

    std::filesystem::path folder_;
    std::unique_ptr<MacroLibrary> library_;
    MacroEditorHost host_;
    MacroEventList steps_;
    MacroRecorder recorder_;
    int shownMacro_ = -1;  // the macro whose steps the rows hold
    bool built_ = false;
    bool showing_ = false;  // the editor itself is changing its controls
    SourceFactory sourceFactory_;
    std::unique_ptr<Sink> sink_;
    std::unique_ptr<IInputSource> source_;
};
