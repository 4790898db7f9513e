#include "profiles/CBasicProfiledata.h"

#include <string>
#include <system_error>
#include <utility>

#include "platform/JsonFile.h"
#include "profiles/ProfileFile.h"

using JsonAccess::Byte;
using JsonAccess::Element;
using JsonAccess::Flag;
using JsonAccess::Integer;
using JsonAccess::Member;

namespace {

std::uint8_t FlagByte(const Json::Value& object, const char* key) {
    return Flag(Member(object, key)) ? 1 : 0;
}

// Copies the members the section lacks from the default section, and the key-list entries
// beyond the end of its key list.
void CompleteFromDefaults(Json::Value& section, const Json::Value& defaults) {
    if (!defaults.isObject()) {
        return;
    }
    for (const auto& name : defaults.getMemberNames()) {
        if (!section.isMember(name)) {
            section[name] = defaults[name];
        }
    }
    const Json::Value& defaultKeys = Member(defaults, "KeyList");
    if (Member(section, "KeyList").isArray() && defaultKeys.isArray()) {
        Json::Value& keys = section["KeyList"];
        for (Json::ArrayIndex i = keys.size(); i < defaultKeys.size(); ++i) {
            keys.append(defaultKeys[i]);
        }
    }
}

std::vector<KeyListEntry> ReadKeyList(const Json::Value& section) {
    const Json::Value& keys = Member(section, "KeyList");
    std::vector<KeyListEntry> list;
    if (!keys.isArray()) {
        return list;
    }
    list.reserve(keys.size());
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i) {
        const auto index = static_cast<std::uint16_t>(i);
        list.push_back({index, KeyFunction::FromStored(Integer(Member(keys[i], "Assignment"))),
                        index,
                        KeyFunction::FromStored(Integer(Member(keys[i], "DefaultAssignment")))});
    }
    return list;
}

void WriteKeyList(Json::Value& section, const std::vector<KeyListEntry>& list) {
    if (list.empty()) {
        return;
    }
    Json::Value& keys = JsonAccess::ArrayMember(section, "KeyList");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Json::Value& key = JsonAccess::ElementAt(keys, i);
        if (!key.isObject()) {
            key = Json::Value(Json::objectValue);
        }
        key["Assignment"] = Json::Int64(list[i].assignment.ToStored());
    }
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

bool CBasicProfiledata::Save() {
    // A document that never loaded a section would replace the file's section with nothing.
    if (!sectionLoaded_ || profilePath_.empty()) {
        return false;
    }
    return WriteLentSection(section_, profilePath_);
}

bool CBasicProfiledata::WriteSection(const Json::Value& section,
                                     const std::filesystem::path& path) {
    Json::Value copy = section;
    return WriteLentSection(copy, path);
}

bool CBasicProfiledata::WriteLentSection(Json::Value& section, const std::filesystem::path& path) {
    std::optional<Json::Value> document = DocumentForUpdate(path);
    if (!document) {
        return false;
    }
    Json::Value& slot = JsonAccess::ElementAt(JsonAccess::ArrayMember(*document, "Device"),
                                              static_cast<std::size_t>(sectionIndex_));
    // A section of the wrong type is kept in a backup before it is replaced.
    if (!slot.isNull() && !slot.isObject() && JsonFile::SetAside(path).empty()) {
        return false;
    }
    slot.swap(section);
    FileIdentity identity;
    const bool written = JsonFile::WriteJson(path, *document, &identity);
    slot.swap(section);
    if (written) {
        kept_ = {path, identity, std::move(*document)};
    }
    return written;
}

bool CBasicProfiledata::WriteImportSection(const std::filesystem::path& path) {
    if (!importSection_.isObject()) {
        return false;
    }
    return WriteSection(importSection_, path);
}

bool CBasicProfiledata::WriteDocument(const Json::Value& document,
                                      const std::filesystem::path& path) {
    return JsonFile::WriteJson(path, document);
}

std::optional<Json::Value> CBasicProfiledata::DocumentForUpdate(const std::filesystem::path& path) {
    KeptDocument kept = std::exchange(kept_, {});
    if (kept.identity && kept.path == path && FileIdentity::Of(path) == kept.identity) {
        return std::move(kept.document);
    }
    return ProfileFile::ReadForUpdate(path);
}

void CBasicProfiledata::SetProfilePath(const std::filesystem::path& path) {
    if (!path.empty()) {
        profilePath_ = path;
    }
}

void CBasicProfiledata::SetDefaultProfilePath(const std::filesystem::path& path) {
    if (!path.empty()) {
        defaultProfilePath_ = path;
    }
}

void CBasicProfiledata::SetLightLibraryPath(const std::filesystem::path& path) {
    if (!path.empty()) {
        lightLibraryPath_ = path;
    }
}

void CBasicProfiledata::SetSectionIndex(int index) {
    // Every device kind uses the first section; a few more are room enough.
    constexpr int kMaxSectionIndex = 15;
    if (index >= 0 && index <= kMaxSectionIndex) {
        sectionIndex_ = index;
        defaultCache_ = {};
    }
}

const Json::Value& CBasicProfiledata::DefaultSection() {
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(defaultProfilePath_, error);
    const auto size = error ? 0 : std::filesystem::file_size(defaultProfilePath_, error);
    if (error) {
        defaultCache_ = {};
        return defaultCache_.section;
    }
    if (defaultCache_.path != defaultProfilePath_ || defaultCache_.modified != modified ||
        defaultCache_.size != size) {
        const Json::Value root = JsonFile::ReadJson(defaultProfilePath_);
        const Json::Value& section =
            Element(Member(root, "Device"), static_cast<std::size_t>(sectionIndex_));
        defaultCache_ = {defaultProfilePath_, modified, size,
                         section.isObject() ? section : Json::Value()};
    }
    return defaultCache_.section;
}

const Json::Value& CBasicProfiledata::LoadSection(const std::filesystem::path& path) {
    const auto index = static_cast<std::size_t>(sectionIndex_);
    kept_ = {};
    JsonReadResult read = JsonFile::ReadJsonFile(path);
    const Json::Value& defaults = DefaultSection();
    const bool usable =
        read.status == JsonReadStatus::Ok && ProfileFile::IsUsableDocument(read.root);
    if (usable && Element(Member(read.root, "Device"), index).isObject()) {
        // Taken out of the document rather than copied: profiles are large and loads frequent.
        Json::Value& slot = read.root["Device"][static_cast<Json::ArrayIndex>(index)];
        section_.swap(slot);
        slot = Json::Value();
        CompleteFromDefaults(section_, defaults);
    } else {
        section_ = defaults;
    }
    sectionLoaded_ = section_.isObject();
    // Kept so that a save need not read the file again while it is unchanged on disk.
    if (usable) {
        kept_ = {path, read.identity, std::move(read.root)};
    }
    return section_;
}

const Json::Value& CBasicProfiledata::LoadImportSection(const std::filesystem::path& path) {
    const Json::Value root = JsonFile::ReadJson(path);
    const Json::Value& section =
        Element(Member(root, "Device"), static_cast<std::size_t>(sectionIndex_));
    importSection_ = section.isObject() ? section : DefaultSection();
    return importSection_;
}

const Json::Value& CBasicProfiledata::LoadLightLibrary(const std::filesystem::path& path) {
    lightLibrary_ = JsonFile::ReadJson(path);
    return lightLibrary_;
}

std::vector<LEDEffect> CBasicProfiledata::LoadLEDEffects(std::optional<std::size_t> userEffect) {
    ledEffects_.clear();
    if (lightLibrary_.isNull() || !userEffect) {
        return ledEffects_;
    }
    const Json::Value& effects =
        Element(Member(lightLibrary_, "LightInfo"), static_cast<std::size_t>(sectionIndex_));
    const std::string guid = JsonAccess::Text(Member(Element(effects, *userEffect), "Guid"));
    // Effect files lie beside the light library that names them.
    if (!IsPlainFileName(guid)) {
        return ledEffects_;
    }
    const Json::Value steps = Member(
        JsonFile::ReadJson(lightLibraryPath_.parent_path() / (guid + ".light")), "LEDEffectList");
    if (!steps.isArray()) {
        return ledEffects_;
    }
    ledEffects_.reserve(steps.size());
    for (const Json::Value& step : steps) {
        ledEffects_.push_back({Byte(step, "LEDREGMode"), Byte(step, "LEDBrightness"),
                               Byte(step, "LEDSpeed"), Byte(step, "LEDDirection"),
                               Byte(step, "LEDMultiColor"), Byte(step, "red"), Byte(step, "green"),
                               Byte(step, "blue"),
                               static_cast<std::int32_t>(Integer(Member(step, "Time"))),
                               static_cast<std::int32_t>(Integer(Member(step, "Cyle")))});
    }
    return ledEffects_;
}

LightInfo CBasicProfiledata::GetLightInfo() {
    const Json::Value& light = Member(section_, "LightInfo");
    if (!light.isObject()) {
        lightInfo_ = fallbackLightInfo_;
        return lightInfo_;
    }
    LightInfo info;
    info.SelectItem = Byte(light, "SelectItem");
    info.Light = Byte(light, "Light");
    info.Speed = Byte(light, "Speed");
    info.Fx = Byte(light, "Fx");
    info.MultiColor = FlagByte(light, "MultiColor");
    info.Red = Byte(light, "Red");
    info.Green = Byte(light, "Green");
    info.Blue = Byte(light, "Blue");
    info.ZZCCLedMode = Byte(light, "ZZCCLedMode");
    info.CustomGroup = Byte(light, "CustomGroup");
    info.OldLedmode = Byte(light, "OldLedmode");
    lightInfo_ = info;
    return lightInfo_;
}

void CBasicProfiledata::SetLightInfo(const LightInfo& info) {
    lightInfo_ = info;
    Json::Value light(Json::objectValue);
    light["SelectItem"] = info.SelectItem;
    light["Light"] = info.Light;
    light["Speed"] = info.Speed;
    light["Fx"] = info.Fx;
    light["MultiColor"] = info.MultiColor;
    light["Red"] = info.Red;
    light["Green"] = info.Green;
    light["Blue"] = info.Blue;
    light["ZZCCLedMode"] = info.ZZCCLedMode;
    light["CustomGroup"] = info.CustomGroup;
    light["OldLedmode"] = info.OldLedmode;
    MutableSection()["LightInfo"] = std::move(light);
}

AudioLightInfo CBasicProfiledata::GetAudioLightInfo() {
    const Json::Value& audio = Member(section_, "AudioLightInfo");
    if (!audio.isObject()) {
        return audioLightInfo_;
    }
    audioLightInfo_ = {Byte(audio, "AudioMode"),         Byte(audio, "BkColorR"),
                       Byte(audio, "BkColorG"),          Byte(audio, "BkColorB"),
                       Byte(audio, "FgColorR"),          Byte(audio, "FgColorG"),
                       Byte(audio, "FgColorB"),          FlagByte(audio, "7ColorFlags"),
                       FlagByte(audio, "ColorTypeFlags")};
    return audioLightInfo_;
}

void CBasicProfiledata::SetAudioLightInfo(const AudioLightInfo& info) {
    audioLightInfo_ = info;
    Json::Value audio(Json::objectValue);
    audio["AudioMode"] = info.AudioMode;
    audio["BkColorR"] = info.BkColorR;
    audio["BkColorG"] = info.BkColorG;
    audio["BkColorB"] = info.BkColorB;
    audio["FgColorR"] = info.FgColorR;
    audio["FgColorG"] = info.FgColorG;
    audio["FgColorB"] = info.FgColorB;
    audio["7ColorFlags"] = info.SevenColorFlags ? 1 : 0;
    audio["ColorTypeFlags"] = info.ColorTypeFlags ? 1 : 0;
    MutableSection()["AudioLightInfo"] = std::move(audio);
}

std::vector<LightListEntry> CBasicProfiledata::GetLightList() {
    lightList_.clear();
    const Json::Value& lights = Member(section_, "LightList");
    if (!lights.isArray()) {
        return lightList_;
    }
    lightList_.reserve(lights.size());
    for (const Json::Value& light : lights) {
        if (!light.isObject()) {
            lightList_.push_back({});
            continue;
        }
        lightList_.push_back({Byte(light, "LEDREGMode"), Byte(light, "LEDBrightness"),
                              Byte(light, "LEDSpeed"), FlagByte(light, "LEDDirection"),
                              FlagByte(light, "LEDMultiColor"), Byte(light, "red"),
                              Byte(light, "green"), Byte(light, "blue"), 1});
    }
    return lightList_;
}

std::vector<KeyListEntry> CBasicProfiledata::GetKeyList() {
    keyList_ = ReadKeyList(section_);
    return keyList_;
}

std::vector<KeyListEntry> CBasicProfiledata::GetImportKeyList() {
    importKeyList_ = ReadKeyList(importSection_);
    return importKeyList_;
}

void CBasicProfiledata::SetKeyList(const std::vector<KeyListEntry>& list) {
    keyList_ = list;
    WriteKeyList(MutableSection(), list);
}

void CBasicProfiledata::SetImportKeyList(const std::vector<KeyListEntry>& list) {
    importKeyList_ = list;
    if (!importSection_.isObject()) {
        importSection_ = Json::Value(Json::objectValue);
    }
    WriteKeyList(importSection_, list);
}

Json::Value& CBasicProfiledata::MutableSection() {
    if (!section_.isObject()) {
        section_ = Json::Value(Json::objectValue);
    }
    return section_;
}
