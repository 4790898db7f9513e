#include "app/LanguageList.h"

#include "platform/JsonFile.h"

using JsonAccess::Integer;
using JsonAccess::Member;
using JsonAccess::Text;

namespace {
// The stored ID read when the settings file holds none: no shipped language has it.
constexpr std::uint32_t kNoStoredId = 520;
}  // namespace

LanguageList::LanguageList(const std::filesystem::path& file) {
    const Json::Value root = JsonFile::ReadJson(file);
    const Json::Value& languages = Member(root, "Language");
    if (!languages.isArray()) {
        return;
    }
    for (const Json::Value& language : languages) {
        entries_.push_back(
            {Text(Member(language, "Language_name")), Text(Member(language, "Language_file")),
             Text(Member(language, "Language_text")), Integer(Member(language, "Language_ID"))});
    }
}

LanguageEntry LanguageList::At(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) {
        return {};
    }
    return entries_[static_cast<std::size_t>(index)];
}

int LanguageList::IndexForStoredId(std::optional<std::uint32_t> stored) const {
    const std::int64_t id = stored.value_or(kNoStoredId);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return 0;
}
