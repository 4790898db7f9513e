#include "platform/SettingsStore.h"

#include <limits>
#include <utility>

#include "platform/DataFolders.h"
#include "platform/JsonFile.h"

namespace {

std::optional<std::uint32_t> UnsignedMember(const Json::Value& root, const char* key) {
    const Json::Value& value = JsonAccess::Member(root, key);
    if (!value.isIntegral() || value.isBool()) {
        return std::nullopt;
    }
    const std::int64_t number = JsonAccess::Integer(value);
    if (number < 0 || number > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

}  // namespace

SettingsStore::SettingsStore() : file_(DataFolders::ProductDataFolder() / kFileName) {}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<std::uint32_t> SettingsStore::Language() const {
    return UnsignedMember(JsonFile::ReadJson(file_), "LANGUAGE");
}

bool SettingsStore::SetLanguage(std::uint32_t languageId) const {
    Json::Value root = JsonFile::ReadJson(file_);
    if (!root.isObject()) {
        root = Json::Value(Json::objectValue);
    }
    root["LANGUAGE"] = languageId;
    return JsonFile::WriteJson(file_, root);
}

std::uint32_t SettingsStore::DisplayVersion() const {
    return UnsignedMember(JsonFile::ReadJson(file_), "DisplayVersion").value_or(0);
}
