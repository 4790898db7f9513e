#pragma once
// The key assignment controls of the keyboard page: the category combo with one page of fields
// per category, the four buttons and the key edit that captures a pressed key. Shows a key's
// function on them and turns the fields back into a function; storing and sending it is the
// device object's job.

#include <QObject>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dui/UIDefs.h"
#include "keys/KeyFunction.h"
#include "keys/KeyFunctionCodec.h"

namespace dui {
class CControlUI;
}

class KeyboardKeySetPanel : public QObject {
public:
    // Field ranges: typed values are clamped to them before encoding.
    static constexpr int kMaxRepeatCount = 127;
    static constexpr int kMaxNibble = 15;
    static constexpr int kMaxByte = 255;

    // `page`: the keyboard page; its controls are looked up by name on every use.
    explicit KeyboardKeySetPanel(dui::CControlUI& page);

    // Fills the category and function combos and hooks the key capture to the key edit. `onKey`
    // gets the KeyTable row of each key pressed while the key edit has the focus.
    void Fill(std::function<void(size_t row)> onKey);

    // Shows the panel for `key` with its current function; both functions are remembered.
    void ShowKey(int key, KeyFunction current, KeyFunction defaultFunction);
    // Shows a function again without changing which key is edited.
    void ShowFunction(KeyFunction function);
    void Hide();
    // The edited key's name and the captured key's name again, in the current language.
    void Retranslate();
    int EditedKey() const { return editedKey; }
    KeyFunction Current() const { return current; }
    KeyFunction Default() const { return defaultFunction; }
    // What the key did when it was chosen or last sent; Cancel goes back to it.
    KeyFunction Unchanged() const { return unchanged; }
    void MarkSent() { unchanged = current; }

    // The function the fields describe (typed values clamped first); it becomes the remembered
    // current function.
    KeyFunction Encode();
    // A key pressed in the key edit: a modifier selects its option, any other key becomes the
    // key; returns the new function to apply, or nothing for a key the panel cannot assign.
    std::optional<KeyFunction> Capture(size_t row);

    // The macro category's list: the library's macro names in library order, kept in step with
    // the macro editor (an index of -1 or an empty name is ignored).
    void FillMacroList(const std::vector<std::string>& names);
    void AddMacroName(const std::string& name);
    void RemoveMacroName(int index);
    void RenameMacroName(int index, const std::string& name);
    size_t MacroCount() const;

    void EnableButtons(bool enabled);
    // Whether `msg` is a change of the fields that takes effect at once.
    static bool IsApplyTrigger(const dui::TNotifyUI& msg);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    dui::CControlUI* Find(const QString& name) const;
    KeyAssignmentFields ReadFields();
    void ShowFields(const KeyAssignmentFields& fields);
    void ShowKeyName();
    void SelectModifier(int option);
    int SelectedModifier() const;
    void SetKeyText(const std::string& nameKey);
    void ReadMacroFields(KeyAssignmentFields& fields);
    void ShowMacroFields(const KeyAssignmentFields& fields);
    static bool IsMacroApplyTrigger(const dui::TNotifyUI& msg);

    dui::CControlUI& page;
    std::function<void(size_t)> keyPressed;
    int editedKey = -1;
    KeyFunction current;
    KeyFunction defaultFunction;
    KeyFunction unchanged;
    std::string keyNameKey;  // the language key of the key the key edit shows
};

// The KeyTable row of a key press in a Qt window: Qt's key code, and the native scan code that
// tells the right modifiers apart where the platform gives one.
std::optional<size_t> KeyTableRowOfQtKey(int qtKey, unsigned nativeScanCode);
