#include "profiles/CRi6533Profiledata.h"

#include "platform/JsonFile.h"

using JsonAccess::Element;
using JsonAccess::Integer;
using JsonAccess::Member;

namespace {

std::int32_t Int32(const Json::Value& object, const char* key) {
    return static_cast<std::int32_t>(Integer(Member(object, key)));
}

int PresetOf(int eqType) {
    return eqType >= 1 && eqType <= 12 ? eqType : 1;
}

// Reads the ten bands at member[index]; a missing element is written as ten zero bands.
std::vector<int> ReadBands(Json::Value& section, const char* member, int index) {
    std::vector<int> bands(CRi6533Profiledata::kBandCount, 0);
    const Json::Value& stored = Element(Member(section, member), static_cast<std::size_t>(index));
    if (stored.isNull()) {
        Json::Value& created = JsonAccess::ElementAt(JsonAccess::ArrayMember(section, member),
                                                     static_cast<std::size_t>(index));
        for (int band = 0; band < CRi6533Profiledata::kBandCount; ++band) {
            created[band]["value"] = 0;
        }
        return bands;
    }
    for (int band = 0; band < CRi6533Profiledata::kBandCount; ++band) {
        bands[static_cast<std::size_t>(band)] = static_cast<int>(
            Integer(Member(Element(stored, static_cast<std::size_t>(band)), "value")));
    }
    return bands;
}

void WriteBands(Json::Value& section, const char* member, int index,
                const std::vector<int>& values) {
    Json::Value& stored = JsonAccess::ElementAt(JsonAccess::ArrayMember(section, member),
                                                static_cast<std::size_t>(index));
    if (!stored.isArray()) {
        stored = Json::Value(Json::arrayValue);
    }
    for (int band = 0; band < CRi6533Profiledata::kBandCount; ++band) {
        Json::Value& object = stored[band];
        if (!object.isObject()) {
            object = Json::Value(Json::objectValue);
        }
        object["value"] = values[static_cast<std::size_t>(band)];
    }
}

}  // namespace

HeadsetSystemSetStages CRi6533Profiledata::GetSystemSetStages() {
    const Json::Value& stages = Member(Section(), "SystemSetStages");
    systemSetStages_ = {Int32(stages, "MagicEnable"),      Int32(stages, "MagicType"),
                        Int32(stages, "EqType"),           Int32(stages, "CustomEqSeletIndex"),
                        Int32(stages, "MicInSelect"),      Int32(stages, "MicInValue"),
                        Int32(stages, "MicMoniterSelect"), Int32(stages, "MicMoniterValue")};
    return systemSetStages_;
}

void CRi6533Profiledata::SetSystemSetStages(const HeadsetSystemSetStages& stages) {
    systemSetStages_ = stages;
    Json::Value& object = JsonAccess::ObjectMember(MutableSection(), "SystemSetStages");
    object["MagicEnable"] = stages.MagicEnable;
    object["MagicType"] = stages.MagicType;
    object["EqType"] = stages.EqType;
    object["CustomEqSeletIndex"] = stages.CustomEqSeletIndex;
    object["MicInSelect"] = stages.MicInSelect;
    object["MicInValue"] = stages.MicInValue;
    object["MicMoniterSelect"] = stages.MicMoniterSelect;
    object["MicMoniterValue"] = stages.MicMoniterValue;
}

std::vector<int> CRi6533Profiledata::GetEqValues(int eqType) {
    if (eqType == kCustomEqType) {
        return {};
    }
    return ReadBands(MutableSection(), "EQHzValueInfo", PresetOf(eqType));
}

bool CRi6533Profiledata::SetEqValues(int eqType, const std::vector<int>& values) {
    if (eqType == kCustomEqType || values.size() < kBandCount) {
        return false;
    }
    WriteBands(MutableSection(), "EQHzValueInfo", PresetOf(eqType), values);
    return true;
}

std::vector<std::string> CRi6533Profiledata::GetCustomEqNames() const {
    std::vector<std::string> names;
    const Json::Value& stored = Member(Section(), "CustomEQNameInfo");
    if (!stored.isArray()) {
        return names;
    }
    for (const Json::Value& entry : stored) {
        names.push_back(JsonAccess::Text(Member(entry, "Name")));
    }
    return names;
}

void CRi6533Profiledata::SetCustomEqNames(const std::vector<std::string>& names) {
    Json::Value list(Json::arrayValue);
    for (const auto& name : names) {
        Json::Value entry(Json::objectValue);
        entry["Name"] = name;
        list.append(std::move(entry));
    }
    MutableSection()["CustomEQNameInfo"] = std::move(list);
}

std::vector<int> CRi6533Profiledata::GetCustomEqValues(int slot) {
    if (slot < 0 || slot >= kMaxCustomSlots) {
        return std::vector<int>(kBandCount, 0);
    }
    return ReadBands(MutableSection(), "CustomEQHzValueInfo", slot);
}

bool CRi6533Profiledata::SetCustomEqValues(const std::vector<int>& values, int slot) {
    if (slot < 0 || slot >= kMaxCustomSlots || values.size() < kBandCount) {
        return false;
    }
    WriteBands(MutableSection(), "CustomEQHzValueInfo", slot, values);
    return true;
}

void CRi6533Profiledata::RemoveCustomEqValues(int slot) {
    Json::Value& section = MutableSection();
    const Json::Value& stored = Member(section, "CustomEQHzValueInfo");
    if (slot < 0 || !stored.isArray() || static_cast<Json::ArrayIndex>(slot) >= stored.size()) {
        return;
    }
    Json::Value kept(Json::arrayValue);
    for (Json::ArrayIndex index = 0; index < stored.size(); ++index) {
        if (index != static_cast<Json::ArrayIndex>(slot)) {
            kept.append(stored[index]);
        }
    }
    section["CustomEQHzValueInfo"] = std::move(kept);
}
