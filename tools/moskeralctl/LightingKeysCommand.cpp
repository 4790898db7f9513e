// moskeralctl lighting keys|palette|modes: per-key colours kept in the profile and written as
// the keyboard's custom colour page, the palette's favourite colours, and the effect list.

#include <json/value.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "CtlDeviceChannel.h"
#include "CtlKeyboard.h"
#include "LightingCommands.h"
#include "devices/keyboard/KeyboardCustomColours.h"
#include "devices/keyboard/KeyboardProfileLighting.h"
#include "lighting/ColourOptionFile.h"
#include "lighting/LightingModes.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"

namespace {

constexpr const char* kKeysUsage =
    "usage: moskeralctl lighting keys set KEY=RRGGBB[,KEY=RRGGBB...]\n"
    "       moskeralctl lighting keys set --all RRGGBB | --off\n"
    "       moskeralctl lighting keys get [--json]\n"
    "KEY: a key position 0-125 or the key's name (esc, f5, a, pageup ...)\n";
constexpr const char* kPaletteUsage = "usage: moskeralctl lighting palette list | add RRGGBB\n";

std::string Hex(uint8_t red, uint8_t green, uint8_t blue) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", red, green, blue);
    return text;
}

KeyColor ColourOf(uint32_t rgb) {
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
            static_cast<uint8_t>(rgb), 0};
}

// What `lighting keys set` is asked to paint, checked in full before the keyboard is opened.
struct KeyPaint {
    std::optional<KeyColor> all;                    // --all / --off: every key
    std::vector<std::pair<size_t, KeyColor>> keys;  // KEY=RRGGBB
};

std::optional<KeyPaint> ParsePaint(CtlContext& context) {
    const auto& args = context.args;
    KeyPaint paint;
    if (args.size() == 3 && args[2] == "--off") {
        paint.all = KeyColor{};
        return paint;
    }
    if (args.size() == 4 && args[2] == "--all") {
        const auto rgb = ParseRgb(args[3]);
        if (!rgb) {
            *context.err << "moskeralctl: not a colour RRGGBB: " << args[3] << '\n';
            return std::nullopt;
        }
        paint.all = ColourOf(*rgb);
        return paint;
    }
    if (args.size() < 3) {
        *context.err << kKeysUsage;
        return std::nullopt;
    }
    for (size_t i = 2; i < args.size(); ++i) {
        std::stringstream list(args[i]);
        std::string item;
        while (std::getline(list, item, ',')) {
            const size_t equals = item.find('=');
            if (equals == std::string::npos) {
                *context.err << "moskeralctl: expected KEY=RRGGBB, got '" << item << "'\n"
                             << kKeysUsage;
                return std::nullopt;
            }
            const std::string key = item.substr(0, equals);
            const auto position = FindKeyPosition(key);
            if (!position) {
                *context.err << "moskeralctl: no key named '" << key << "'\n";
                return std::nullopt;
            }
            const auto rgb = ParseRgb(item.substr(equals + 1));
            if (!rgb) {
                *context.err << "moskeralctl: not a colour RRGGBB for " << key << ": '"
                             << item.substr(equals + 1) << "'\n";
                return std::nullopt;
            }
            paint.keys.emplace_back(*position, ColourOf(*rgb));
        }
    }
    if (paint.keys.empty()) {
        *context.err << kKeysUsage;
        return std::nullopt;
    }
    return paint;
}

int SetKeys(CtlContext& context, const KeyPaint& paint) {
    CtlKeyboard keyboard;
    if (const int status = OpenKeyboard(context, keyboard); status != kExitOk) {
        return status;
    }
    CtlKeyboardProfile profile;
    if (const int status = OpenKeyboardProfile(context, profile); status != kExitOk) {
        return status;
    }
    KeyboardController& controller = keyboard.controller;
    controller.SetProfile(&profile.document);
    LightingState state = keyboard.lighting.Lighting();
    // In the custom mode the keyboard shows its page (read with the settings); otherwise the
    // profile's group is what the user painted last.
    std::vector<KeyColor> colours;
    if (state.mode == KeyboardMode::kCustomColours) {
        for (const LightValue& light : keyboard.lighting.CopyFrame()) {
            colours.push_back({light.red, light.green, light.blue, 0});
        }
    } else {
        colours = profile.document.GetCustomLightColors(state.customPage, kKeyboardLightCount);
    }
    colours.resize(kKeyboardLightCount);
    if (paint.all) {
        colours.assign(kKeyboardLightCount, *paint.all);
    }
    for (const auto& [position, colour] : paint.keys) {
        colours[position] = colour;
    }
    state.mode = KeyboardMode::kCustomColours;
    keyboard.lighting.ApplyLighting(state);
    profile.document.SetLightInfo(ToLightInfo(state, profile.document.GetLightInfo()));
    if (const int result = controller.WriteSystemSettings(); result != kCommandSuccess) {
        return ReportDeviceError(context, "WriteSystemSettings", result);
    }
    if (const int result = controller.StoreCustomColours(colours); result != kCommandSuccess) {
        return ReportDeviceError(context, "WriteCustomColours", result);
    }
    if (paint.all) {
        *context.out << "every key " << Hex(paint.all->red, paint.all->green, paint.all->blue);
    } else {
        *context.out << paint.keys.size() << (paint.keys.size() == 1 ? " key" : " keys")
                     << " painted";
    }
    *context.out << "; custom colours (page " << state.customPage << ") on the keyboard\n";
    return kExitOk;
}

int GetKeys(CtlContext& context) {
    CtlKeyboard keyboard;
    if (const int status = OpenKeyboard(context, keyboard); status != kExitOk) {
        return status;
    }
    const int page = keyboard.lighting.Lighting().customPage;
    const KeyboardKeyMaps& maps = keyboard.controller.Maps();
    KeyboardFrame frame{};
    if (const int result = KeyboardCustomColours::Read(keyboard.channel, maps, page, frame);
        result != kCommandSuccess) {
        return ReportDeviceError(context, "ReadPagedBlock", result);
    }
    std::ostream& out = *context.out;
    Json::Value rows(Json::arrayValue);
    if (!context.json) {
        out << "custom page " << page << "\nposition key light colour\n";
    }
    for (size_t position = 0; position < kKeyboardKeyPositions; ++position) {
        const uint8_t light = maps.LedOfPosition()[position];
        if (light == KeyboardKeyMaps::kNone) {
            continue;
        }
        const std::string name = KeyPositionName(position);
        const std::string colour =
            Hex(frame[position].red, frame[position].green, frame[position].blue);
        if (context.json) {
            Json::Value row;
            row["position"] = static_cast<Json::UInt>(position);
            row["key"] = name;
            row["light"] = light;
            row["colour"] = colour;
            rows.append(row);
            continue;
        }
        out << position << ' ' << (name.empty() ? "-" : name) << ' ' << int{light} << ' ' << colour
            << '\n';
    }
    if (context.json) {
        out << JsonFile::StyledText(rows);
    }
    return kExitOk;
}

// The language file's attribute values with the entities the skin files use replaced.
std::string XmlText(std::string_view value) {
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string text;
    for (size_t i = 0; i < value.size();) {
        const auto entity =
            std::find_if(std::begin(kEntities), std::end(kEntities),
                         [&](const auto& e) { return value.substr(i).starts_with(e.first); });
        if (entity != std::end(kEntities)) {
            text += entity->second;
            i += entity->first.size();
        } else {
            text += value[i++];
        }
    }
    return text;
}

// One <Text key="..." value="..."/> line of a language file.
std::optional<std::pair<std::string, std::string>> LanguageLine(std::string_view line) {
    constexpr std::string_view kKey = "<Text key=\"";
    constexpr std::string_view kValue = "\" value=\"";
    const size_t key = line.find(kKey);
    if (key == std::string_view::npos) {
        return std::nullopt;
    }
    const size_t keyEnd = line.find(kValue, key + kKey.size());
    if (keyEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const size_t value = keyEnd + kValue.size();
    const size_t valueEnd = line.find('"', value);
    if (valueEnd == std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{XmlText(line.substr(key + kKey.size(), keyEnd - key - kKey.size())),
                     XmlText(line.substr(value, valueEnd - value))};
}

std::map<std::string, std::string> EnglishTexts() {
    std::map<std::string, std::string> texts;
    std::ifstream file(DataFolders::ProgramFolder() / "skin" / "lan_en.xml");
    std::string line;
    while (std::getline(file, line)) {
        if (auto text = LanguageLine(line)) {
            texts.insert(std::move(*text));
        }
    }
    return texts;
}

}  // namespace

std::optional<uint32_t> ParseRgb(const std::string& text) {
    if (text.size() != 6) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool lower = c >= 'a' && c <= 'f';
        const bool upper = c >= 'A' && c <= 'F';
        if (!digit && !lower && !upper) {
            return std::nullopt;
        }
        value =
            value * 16 + static_cast<uint32_t>(digit ? c - '0' : (lower ? c - 'a' : c - 'A') + 10);
    }
    return value;
}

std::string ModeDisplayName(const BuiltInEffectList& modes, int mode) {
    static const std::map<std::string, std::string> texts = EnglishTexts();
    if (mode < 0 || static_cast<size_t>(mode) >= modes.Names().size()) {
        return {};
    }
    const auto found = texts.find(modes.Names()[static_cast<size_t>(mode)]);
    return found == texts.end() ? std::string() : found->second;
}

int LightingKeys(CtlContext& context) {
    const auto& args = context.args;
    if (args.size() >= 2 && args[1] == "get" && args.size() == 2) {
        return GetKeys(context);
    }
    if (args.size() >= 2 && args[1] == "set") {
        const auto paint = ParsePaint(context);
        return paint ? SetKeys(context, *paint) : kExitUsage;
    }
    *context.err << kKeysUsage;
    return kExitUsage;
}

int LightingPalette(CtlContext& context) {
    const auto& args = context.args;
    const bool list = args.size() == 2 && args[1] == "list";
    const bool add = args.size() == 3 && args[1] == "add";
    if (!list && !add) {
        *context.err << kPaletteUsage;
        return kExitUsage;
    }
    std::optional<uint32_t> rgb;
    if (add && !(rgb = ParseRgb(args[2]))) {
        *context.err << "moskeralctl: not a colour RRGGBB: " << args[2] << '\n';
        return kExitUsage;
    }
    ColourOptionFile file(DataFolders::ProductDataFolder() / ColourOptionFile::kFileName,
                          DataFolders::DefaultDataFolder() / ColourOptionFile::kFileName);
    file.Load();
    if (add) {
        const auto slot = file.AddFavourite(0xFF000000u | *rgb);
        if (!slot) {
            *context.err << "moskeralctl: every favourite slot is filled or the palette file "
                            "cannot be written\n";
            return kExitDeviceError;
        }
        *context.out << "favourite " << *slot << ": "
                     << ColourOptionFile::ColourText(*rgb).substr(2) << '\n';
        return kExitOk;
    }
    auto text = [](const ColourSlot& slot) {
        return ColourOptionFile::ColourText(slot.colour).substr(2);
    };
    if (context.json) {
        Json::Value root;
        root["presets"] = Json::Value(Json::arrayValue);
        root["favourites"] = Json::Value(Json::arrayValue);
        for (const ColourSlot& slot : file.Presets()) {
            root["presets"].append(text(slot));
        }
        for (const ColourSlot& slot : file.Favourites()) {
            root["favourites"].append(slot.Filled() ? Json::Value(text(slot)) : Json::Value());
        }
        *context.out << JsonFile::StyledText(root);
        return kExitOk;
    }
    *context.out << "presets:";
    for (const ColourSlot& slot : file.Presets()) {
        *context.out << ' ' << text(slot);
    }
    *context.out << "\nfavourites:";
    for (const ColourSlot& slot : file.Favourites()) {
        *context.out << ' ' << (slot.Filled() ? text(slot) : std::string("-"));
    }
    *context.out << '\n';
    return kExitOk;
}

int LightingModes(CtlContext& context) {
    if (context.args.size() != 1) {
        *context.err << "usage: moskeralctl lighting modes\n";
        return kExitUsage;
    }
    BuiltInEffectList modes;
    modes.Load(JsonFile::ReadJson(DataFolders::DefaultDataFolder() / "default_light.json"), 0);
    // The user's own effects follow the built-in ones; their names are shown as they stand.
    const std::vector<std::string> userEffects = KeyboardUserEffects();
    const LightEffectItems items = KeyboardEffectItems(modes, userEffects);
    Json::Value rows(Json::arrayValue);
    for (size_t mode = 0; mode < items.Count(); ++mode) {
        const int number = static_cast<int>(mode);
        const bool user = items.IsUserEffect(number);
        if (!user && !modes.Visible()[mode]) {
            continue;
        }
        const std::string name = EffectName(modes, userEffects, number);
        const std::string shown = user ? name : ModeDisplayName(modes, number);
        if (context.json) {
            Json::Value row;
            row["mode"] = number;
            row["name"] = name;
            row["shown"] = shown;
            rows.append(row);
            continue;
        }
        *context.out << number << ' ' << name << " \"" << shown << "\"\n";
    }
    if (context.json) {
        *context.out << JsonFile::StyledText(rows);
    }
    return kExitOk;
}
