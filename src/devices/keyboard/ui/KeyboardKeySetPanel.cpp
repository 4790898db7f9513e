#include "devices/keyboard/ui/KeyboardKeySetPanel.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <array>

#include "dui/CButtonUI.h"
#include "dui/CComboUI.h"
#include "dui/CContainerUI.h"
#include "dui/CEditUI.h"
#include "dui/CListUI.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CResourceManager.h"
#include "keys/KeyTables.h"

namespace {

const QString kLayout = QStringLiteral("keyset_layout");
const QString kHint = QStringLiteral("keyset_hint");
const QString kKeyLabel = QStringLiteral("keyset_key_label");
const QString kFunctionCombo = QStringLiteral("keyset_function_combo");
const QString kPages = QStringLiteral("function_switch_tablayout");
const QString kMouseCombo = QStringLiteral("keyset_mousekey_combo");
const QString kSwingCombo = QStringLiteral("keyset_mouseswing_combo");
const QString kSwingCount = QStringLiteral("keyset_mouseswing_num_edit");
const QString kSwingDelay = QStringLiteral("keyset_mouseswing_delay_edit");
const QString kSwingSpeed = QStringLiteral("keyset_mouseswing_speed_edit");
const QString kWheelCombo = QStringLiteral("keyset_mousewheel_combo");
const QString kWheelCount = QStringLiteral("keyset_mousewheel_num_edit");
const QString kWheelDelay = QStringLiteral("keyset_mousewheel_delay_edit");
const QString kWheelSpeed = QStringLiteral("keyset_mousewheel_speed_edit");
const QString kFireInterval = QStringLiteral("keyset_mousefire_interval_edit");
const QString kFireCount = QStringLiteral("keyset_mousefire_num_edit");
const QString kKeyEdit = QStringLiteral("keyset_keyboard_text_edit");
const QString kMediaCombo = QStringLiteral("keyset_media_combo");
const QString kSystemCombo = QStringLiteral("keyset_system_combo");
const QString kOfficeCombo = QStringLiteral("keyset_combokey_combo");
const QString kModifierOption = QStringLiteral("key_ComBox_check_");
constexpr std::array<const char*, 4> kButtons = {"key_butt_keydefalut", "key_butt_keysave",
                                                 "key_butt_keycancel", "key_butt_prosave"};
constexpr int kItemHeight = 30;

// The categories the keyboard's panel offers, with their page in the page layout. DPI and gun
// keys belong to mice.
struct CategoryPage {
    KeyCategory category;
    int page;
};
constexpr std::array<CategoryPage, 10> kCategories = {{
    {KeyCategory::kNone, 0},
    {KeyCategory::kMouseButton, 1},
    {KeyCategory::kHorizontalRepeat, 2},
    {KeyCategory::kVerticalRepeat, 3},
    {KeyCategory::kFire, 4},
    {KeyCategory::kKeyboard, 5},
    {KeyCategory::kMedia, 6},
    {KeyCategory::kSystem, 7},
    {KeyCategory::kOfficeShortcut, 8},
    {KeyCategory::kMacro, 9},
}};

QString Translated(std::string_view key) {
    return dui::CResourceManager::GetInstance().GetText(
        QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
}

template <typename T>
T* FindIn(dui::CControlUI& page, const QString& name) {
    return dynamic_cast<T*>(page.FindControl(name));
}

void FillCombo(dui::CComboUI* combo, KeyCategory category) {
    if (combo == nullptr) {
        return;
    }
    combo->RemoveAll();
    for (const FunctionTableEntry& entry : FunctionTableOf(category)) {
        auto* item = new dui::CListLabelElementUI;
        item->SetText(QString::fromUtf8(KeyNameTable()[entry.nameIndex].data()));
        item->SetResourceText(true);
        item->SetFixedHeight(kItemHeight);
        combo->Add(item);
    }
}

int ComboItem(dui::CControlUI& page, const QString& name) {
    auto* combo = FindIn<dui::CComboUI>(page, name);
    return combo != nullptr ? combo->GetCurSel() : -1;
}

void SelectComboItem(dui::CControlUI& page, const QString& name, int item) {
    if (auto* combo = FindIn<dui::CComboUI>(page, name)) {
        combo->SelectItem(item, false, false);
    }
}

// An edit's number clamped to its range, written back so the user sees what counts.
std::string ClampedText(dui::CControlUI& page, const QString& name, int high) {
    auto* edit = FindIn<dui::CEditUI>(page, name);
    if (edit == nullptr) {
        return {};
    }
    const long long value =
        std::clamp<long long>(ParseDecimal(edit->GetText().toStdString()), 0, high);
    edit->SetText(QString::number(value));
    return std::to_string(value);
}

void SetEditText(dui::CControlUI& page, const QString& name, const std::string& text) {
    if (auto* edit = FindIn<dui::CEditUI>(page, name)) {
        edit->SetText(QString::fromStdString(text));
    }
}

std::optional<int> PageOf(KeyCategory category) {
    for (const CategoryPage& entry : kCategories) {
        if (entry.category == category) {
            return entry.page;
        }
    }
    return std::nullopt;
}

bool IsOneOf(const QString& name, std::initializer_list<const QString*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&name](const QString* n) { return *n == name; });
}

}  // namespace

KeyboardKeySetPanel::KeyboardKeySetPanel(dui::CControlUI& keyboardPage) : page(keyboardPage) {}

dui::CControlUI* KeyboardKeySetPanel::Find(const QString& name) const {
    return page.FindControl(name);
}

void KeyboardKeySetPanel::Fill(std::function<void(size_t row)> onKey) {
    keyPressed = std::move(onKey);
    if (auto* combo = FindIn<dui::CComboUI>(page, kFunctionCombo)) {
        combo->RemoveAll();
        for (const CategoryPage& entry : kCategories) {
            auto* item = new dui::CListLabelElementUI;
            item->SetText(
                QStringLiteral("keyset_category_%1").arg(static_cast<int>(entry.category)));
            item->SetResourceText(true);
            item->SetUserData(QString::number(static_cast<int>(entry.category)));
            item->SetFixedHeight(kItemHeight);
            combo->Add(item);
        }
    }
    FillCombo(FindIn<dui::CComboUI>(page, kMouseCombo), KeyCategory::kMouseButton);
    FillCombo(FindIn<dui::CComboUI>(page, kMediaCombo), KeyCategory::kMedia);
    FillCombo(FindIn<dui::CComboUI>(page, kSystemCombo), KeyCategory::kSystem);
    FillCombo(FindIn<dui::CComboUI>(page, kOfficeCombo), KeyCategory::kOfficeShortcut);
    if (auto* edit = FindIn<dui::CEditUI>(page, kKeyEdit)) {
        edit->SetReadOnly(true);  // filled by the pressed key, never typed into
        if (auto* line = edit->findChild<QLineEdit*>()) {
            line->installEventFilter(this);
        }
    }
}

void KeyboardKeySetPanel::ShowKey(int key, KeyFunction currentFunction,
                                  KeyFunction defaultKeyFunction) {
    editedKey = key;
    defaultFunction = defaultKeyFunction;
    if (dui::CControlUI* layout = Find(kLayout)) {
        layout->SetVisible(true);
    }
    if (dui::CControlUI* hint = Find(kHint)) {
        hint->SetVisible(false);
    }
    ShowKeyName();
    ShowFunction(currentFunction);
    unchanged = currentFunction;
}

void KeyboardKeySetPanel::ShowKeyName() {
    if (dui::CControlUI* label = Find(kKeyLabel)) {
        const auto row = FindKeyRow(defaultFunction);
        label->SetText(row ? Translated(KeyTableName(*row)) : QString());
    }
}

void KeyboardKeySetPanel::Retranslate() {
    if (editedKey < 0) {
        return;
    }
    ShowKeyName();
    SetKeyText(keyNameKey);
}

void KeyboardKeySetPanel::ShowFunction(KeyFunction function) {
    // The other categories' fields start at their first item, so choosing a category gives
    // a function at once.
    KeyAssignmentFields fields;
    fields.mouseButtonItem = fields.mediaItem = fields.systemItem = fields.officeItem = 0;
    fields.swingDirectionItem = fields.wheelDirectionItem = 0;
    fields.swingCount = fields.wheelCount = "1";
    fields.swingDelay = fields.swingSpeed = fields.wheelDelay = fields.wheelSpeed = "0";
    fields.fireInterval = "50";
    fields.fireCount = "2";
    current = DecodeFunction(function, MacroCount(), fields);
    ShowFields(fields);
}

void KeyboardKeySetPanel::Hide() {
    editedKey = -1;
    if (dui::CControlUI* layout = Find(kLayout)) {
        layout->SetVisible(false);
    }
    if (dui::CControlUI* hint = Find(kHint)) {
        hint->SetVisible(true);
    }
}

void KeyboardKeySetPanel::ShowFields(const KeyAssignmentFields& fields) {
    const std::optional<int> pageIndex =
        fields.category ? PageOf(*fields.category) : std::optional<int>();
    auto* combo = FindIn<dui::CComboUI>(page, kFunctionCombo);
    if (combo != nullptr) {
        const auto item = pageIndex ? std::optional<int>(*pageIndex) : std::nullopt;
        combo->SelectItem(item.value_or(-1), false, false);
    }
    if (auto* pages = FindIn<dui::CTabLayoutUI>(page, kPages)) {
        pages->SetVisible(pageIndex.has_value());
        if (pageIndex) {
            pages->SelectItem(*pageIndex, false);
        }
    }
    SelectComboItem(page, kMouseCombo, fields.mouseButtonItem);
    SelectComboItem(page, kSwingCombo, std::max(fields.swingDirectionItem, 0));
    SelectComboItem(page, kWheelCombo, std::max(fields.wheelDirectionItem, 0));
    SetEditText(page, kSwingCount, fields.swingCount);
    SetEditText(page, kSwingDelay, fields.swingDelay);
    SetEditText(page, kSwingSpeed, fields.swingSpeed);
    SetEditText(page, kWheelCount, fields.wheelCount);
    SetEditText(page, kWheelDelay, fields.wheelDelay);
    SetEditText(page, kWheelSpeed, fields.wheelSpeed);
    SetEditText(page, kFireInterval, fields.fireInterval);
    SetEditText(page, kFireCount, fields.fireCount);
    SelectModifier(fields.modifierOption);
    SetKeyText(fields.keyNameKey);
    SelectComboItem(page, kMediaCombo, fields.mediaItem);
    SelectComboItem(page, kSystemCombo, fields.systemItem);
    SelectComboItem(page, kOfficeCombo, fields.officeItem);
    ShowMacroFields(fields);
}

KeyAssignmentFields KeyboardKeySetPanel::ReadFields() {
    KeyAssignmentFields fields;
    if (auto* combo = FindIn<dui::CComboUI>(page, kFunctionCombo);
        combo != nullptr && combo->GetCurSel() >= 0 &&
        combo->GetCurSel() < static_cast<int>(kCategories.size())) {
        fields.category = kCategories[static_cast<size_t>(combo->GetCurSel())].category;
    }
    fields.mouseButtonItem = ComboItem(page, kMouseCombo);
    fields.swingDirectionItem = ComboItem(page, kSwingCombo);
    fields.swingCount = ClampedText(page, kSwingCount, kMaxRepeatCount);
    fields.swingDelay = ClampedText(page, kSwingDelay, kMaxNibble);
    fields.swingSpeed = ClampedText(page, kSwingSpeed, kMaxNibble);
    fields.wheelDirectionItem = ComboItem(page, kWheelCombo);
    fields.wheelCount = ClampedText(page, kWheelCount, kMaxRepeatCount);
    fields.wheelDelay = ClampedText(page, kWheelDelay, kMaxNibble);
    fields.wheelSpeed = ClampedText(page, kWheelSpeed, kMaxNibble);
    fields.fireInterval = ClampedText(page, kFireInterval, kMaxByte);
    fields.fireCount = ClampedText(page, kFireCount, kMaxByte);
    fields.modifierOption = SelectedModifier();
    fields.keyNameKey = keyNameKey;
    fields.mediaItem = ComboItem(page, kMediaCombo);
    fields.systemItem = ComboItem(page, kSystemCombo);
    fields.officeItem = ComboItem(page, kOfficeCombo);
    ReadMacroFields(fields);
    return fields;
}

KeyFunction KeyboardKeySetPanel::Encode() {
    const KeyAssignmentFields fields = ReadFields();
    if (fields.category) {
        if (auto* pages = FindIn<dui::CTabLayoutUI>(page, kPages)) {
            if (const auto pageIndex = PageOf(*fields.category)) {
                pages->SetVisible(true);
                pages->SelectItem(*pageIndex, false);
            }
        }
    }
    current = EncodeFunction(fields, current, MacroCount());
    return current;
}

std::optional<KeyFunction> KeyboardKeySetPanel::Capture(size_t row) {
    if (row >= KeyTable().size() || KeyTable()[row].function.f2 != kFunctionKeyboard ||
        editedKey < 0) {
        return std::nullopt;
    }
    if (row < kModifierRowCount) {
        SelectModifier(ModifierOptionOfRow(row));
        SetKeyText({});
        return Encode();
    }
    if (SelectedModifier() < 0) {
        SelectModifier(0);
    }
    SetKeyText(std::string(KeyTableName(row)));
    const KeyFunction encoded = Encode();
    current = {kFunctionKeyboard, encoded.f1, KeyTable()[row].function.f0};
    return current;
}

void KeyboardKeySetPanel::SelectModifier(int option) {
    for (int n = 0; n < kModifierOptionCount; ++n) {
        if (auto* box = FindIn<dui::COptionUI>(page, kModifierOption + QString::number(n))) {
            box->Selected(n == option, false);
        }
    }
}

int KeyboardKeySetPanel::SelectedModifier() const {
    for (int n = 0; n < kModifierOptionCount; ++n) {
        auto* box = FindIn<dui::COptionUI>(page, kModifierOption + QString::number(n));
        if (box != nullptr && box->IsSelected()) {
            return n;
        }
    }
    return -1;
}

void KeyboardKeySetPanel::SetKeyText(const std::string& nameKey) {
    keyNameKey = nameKey;
    if (auto* edit = FindIn<dui::CEditUI>(page, kKeyEdit)) {
        edit->SetText(nameKey.empty() ? QString() : Translated(nameKey));
    }
}

void KeyboardKeySetPanel::EnableButtons(bool enabled) {
    for (const char* name : kButtons) {
        if (QLatin1String(name) == QLatin1String("key_butt_keydefalut")) {
            continue;
        }
        if (dui::CControlUI* button = Find(QLatin1String(name))) {
            button->SetEnabled(enabled);
        }
    }
}

bool KeyboardKeySetPanel::IsApplyTrigger(const dui::TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return false;
    }
    const QString name = msg.pSender->GetName();
    if (IsMacroApplyTrigger(msg)) {
        return true;
    }
    if (msg.sType == dui::DUI_MSGTYPE_ITEMSELECT) {
        return IsOneOf(name, {&kFunctionCombo, &kMouseCombo, &kSwingCombo, &kWheelCombo,
                              &kMediaCombo, &kSystemCombo, &kOfficeCombo});
    }
    if (msg.sType == dui::DUI_MSGTYPE_KILLFOCUS) {
        return IsOneOf(name, {&kSwingCount, &kSwingDelay, &kSwingSpeed, &kWheelCount, &kWheelDelay,
                              &kWheelSpeed, &kFireInterval, &kFireCount});
    }
    if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED) {
        return name.startsWith(kModifierOption);
    }
    return msg.sType == dui::DUI_MSGTYPE_CLICK && name == QLatin1String("key_butt_keysave");
}

bool KeyboardKeySetPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const auto row = KeyTableRowOfQtKey(key->key(), key->nativeScanCode());
            row && keyPressed) {
            keyPressed(*row);
        }
        return true;  // the edit shows the key's name, never what was typed
    }
    return QObject::eventFilter(watched, event);
}

std::optional<size_t> KeyTableRowOfQtKey(int qtKey, unsigned nativeScanCode) {
    // Right-hand modifiers by their X11 key codes; Qt names both sides alike.
    constexpr std::array<std::pair<unsigned, uint16_t>, 4> kRightModifiers = {
        {{105, 0xA3}, {62, 0xA1}, {108, 0xA5}, {134, 0x5C}}};
    for (const auto& [code, virtualKey] : kRightModifiers) {
        if (nativeScanCode == code) {
            return FindKeyRowByVirtualKey(virtualKey);
        }
    }
    uint16_t virtualKey = 0;
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        virtualKey = static_cast<uint16_t>(qtKey);
    } else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        virtualKey = static_cast<uint16_t>(0x70 + (qtKey - Qt::Key_F1));
    } else {
        static constexpr std::array<std::pair<int, uint16_t>, 33> kKeys = {{
            {Qt::Key_Control, 0xA2},      {Qt::Key_Shift, 0xA0},       {Qt::Key_Alt, 0xA4},
            {Qt::Key_Meta, 0x5B},         {Qt::Key_Escape, 0x1B},      {Qt::Key_Return, 0x0D},
            {Qt::Key_Enter, 0x0D},        {Qt::Key_Tab, 0x09},         {Qt::Key_Backspace, 0x08},
            {Qt::Key_Space, 0x20},        {Qt::Key_Left, 0x25},        {Qt::Key_Up, 0x26},
            {Qt::Key_Right, 0x27},        {Qt::Key_Down, 0x28},        {Qt::Key_Insert, 0x2D},
            {Qt::Key_Delete, 0x2E},       {Qt::Key_Home, 0x24},        {Qt::Key_End, 0x23},
            {Qt::Key_PageUp, 0x21},       {Qt::Key_PageDown, 0x22},    {Qt::Key_CapsLock, 0x14},
            {Qt::Key_Semicolon, 0xBA},    {Qt::Key_Equal, 0xBB},       {Qt::Key_Comma, 0xBC},
            {Qt::Key_Minus, 0xBD},        {Qt::Key_Period, 0xBE},      {Qt::Key_Slash, 0xBF},
            {Qt::Key_QuoteLeft, 0xC0},    {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC},
            {Qt::Key_BracketRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},  {Qt::Key_Menu, 0x5D},
        }};
        for (const auto& [key, code] : kKeys) {
            if (key == qtKey) {
                virtualKey = code;
                break;
            }
        }
    }
    return FindKeyRowByVirtualKey(virtualKey);
}
