#pragma once
// The profile document of one device: loads the device section of the active profile, hands
// out typed records built from it, takes changes back into the parsed section and rewrites the
// file on Save. Members it does not know, and other elements of "Device", survive every write.

#include <json/value.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/JsonFile.h"
#include "profiles/ProfileRecords.h"

class CBasicProfiledata {
public:
    CBasicProfiledata() = default;
    virtual ~CBasicProfiledata() = default;
    CBasicProfiledata(const CBasicProfiledata&) = delete;
    CBasicProfiledata& operator=(const CBasicProfiledata&) = delete;

    // Writers report false when the file could not be replaced; the old file is then intact.
    virtual bool Save();
    virtual bool WriteSection(const Json::Value& section, const std::filesystem::path& path);
    virtual bool WriteImportSection(const std::filesystem::path& path);
    virtual bool WriteDocument(const Json::Value& document, const std::filesystem::path& path);

    // An empty path is ignored.
    void SetProfilePath(const std::filesystem::path& path);
    const std::filesystem::path& GetProfilePath() const { return profilePath_; }
    void SetDefaultProfilePath(const std::filesystem::path& path);
    const std::filesystem::path& GetDefaultProfilePath() const { return defaultProfilePath_; }
    void SetLightLibraryPath(const std::filesystem::path& path);
    const std::filesystem::path& GetLightLibraryPath() const { return lightLibraryPath_; }
    void SetSectionIndex(int index);

    // Loads "Device"[section index] of the file. A missing or unusable section is taken from
    // the default profile; members and key-list entries the file lacks are completed from it.
    // Loading never writes: the file changes on the next Save, which first sets aside as a
    // backup any content it cannot keep.
    const Json::Value& LoadSection(const std::filesystem::path& path);
    // Loads a file chosen for import without ever writing it.
    const Json::Value& LoadImportSection(const std::filesystem::path& path);
    const Json::Value& LoadLightLibrary(const std::filesystem::path& path);
    // The steps of user light effect `userEffect` of the light library, from its ".light"
    // file; none without an effect.
    std::vector<LEDEffect> LoadLEDEffects(std::optional<std::size_t> userEffect);

    LightInfo GetLightInfo();
    void SetLightInfo(const LightInfo& info);
    AudioLightInfo GetAudioLightInfo();
    void SetAudioLightInfo(const AudioLightInfo& info);
    std::vector<LightListEntry> GetLightList();
    std::vector<KeyListEntry> GetKeyList();
    std::vector<KeyListEntry> GetImportKeyList();
    void SetKeyList(const std::vector<KeyListEntry>& list);
    void SetImportKeyList(const std::vector<KeyListEntry>& list);

    const Json::Value& Section() const { return section_; }
    const Json::Value& ImportSection() const { return importSection_; }

protected:
    // The device section as an object, for writers.
    Json::Value& MutableSection();

private:
    // The default profile's section, parsed again only when the file changes: every load
    // completes the profile from it.
    const Json::Value& DefaultSection();

    // The document to change for path: the one kept from the last read or write while the
    // file is as that left it, else the file read again.
    std::optional<Json::Value> DocumentForUpdate(const std::filesystem::path& path);
    // Writes the document with the section in its device slot and keeps the document. The
    // section is lent, not copied: it is swapped into the slot and back after the write.
    bool WriteLentSection(Json::Value& section, const std::filesystem::path& path);

    // The last profile document read or written and the identity of its file at that moment.
    // Every write replaces its device section, so a load leaves that slot empty.
    struct KeptDocument {
        std::filesystem::path path;
        std::optional<FileIdentity> identity;
        Json::Value document;
    };

    struct DefaultSectionCache {
        std::filesystem::path path;
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        Json::Value section;
    };

    std::filesystem::path profilePath_;
    std::filesystem::path defaultProfilePath_;
    LightInfo lightInfo_;
    LightInfo fallbackLightInfo_;
    AudioLightInfo audioLightInfo_;
    std::vector<LightListEntry> lightList_;
    Json::Value section_;
    Json::Value importSection_;
    std::filesystem::path lightLibraryPath_;
    std::vector<LEDEffect> ledEffects_;
    Json::Value lightLibrary_;
    std::vector<KeyListEntry> keyList_;
    std::vector<KeyListEntry> importKeyList_;
    int sectionIndex_ = 0;
    bool sectionLoaded_ = false;
    DefaultSectionCache defaultCache_;
    KeptDocument kept_;
};
