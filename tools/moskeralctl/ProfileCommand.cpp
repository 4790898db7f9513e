// moskeralctl profile: the profiles of one device family in the user's data folder.

#include <json/value.h>

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "CtlCommand.h"
#include "keys/KeyFunctionName.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CMouseProfiledata.h"
#include "profiles/CRi6533Profiledata.h"
#include "profiles/ProfileListStore.h"

namespace {

struct Family {
    std::string_view name;
    std::optional<KeyFamily> keys;
};

constexpr Family kFamilies[] = {
    {"keyboard", KeyFamily::kKeyboard},
    {"mouse", KeyFamily::kMouse},
    {"MousePad", std::nullopt},
    {"HD", std::nullopt},
};

std::optional<Family> FindFamily(const std::string& name) {
    for (const Family& family : kFamilies) {
        if (family.name.size() == name.size() &&
            std::equal(name.begin(), name.end(), family.name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return family;
        }
    }
    return std::nullopt;
}

std::unique_ptr<CBasicProfiledata> MakeDocument(const Family& family) {
    if (family.name == "keyboard") {
        return std::make_unique<CKeyboardProfiledata>();
    }
    if (family.name == "mouse") {
        return std::make_unique<CMouseProfiledata>();
    }
    if (family.name == "HD") {
        return std::make_unique<CRi6533Profiledata>();
    }
    return std::make_unique<CBasicProfiledata>();
}

std::string LabelText(const FunctionLabel& label) {
    switch (label.kind) {
        case FunctionLabel::Kind::kUnchanged:
            return "";
        case FunctionLabel::Kind::kText:
            return label.text;
        case FunctionLabel::Kind::kLanguageKeys:
            break;
    }
    std::string text;
    for (const auto key : label.keys) {
        text += (text.empty() ? "" : "+") + std::string(key);
    }
    return text;
}

std::string Hex(const KeyFunction& function) {
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << std::setw(6) << std::setfill('0')
         << function.ToStored();
    return text.str();
}

class ProfileCommand {
public:
    ProfileCommand(CtlContext& context, const Family& family) : context_(context), family_(family) {
        store_.SetPaths(DataFolders::DeviceDataPath(family.name),
                        DataFolders::DefaultProfileFile(family.name));
    }

    int Run() {
        auto args = context_.args;
        if (args.empty()) {
            return Usage();
        }
        const std::string action = args[0];
        const auto force = std::find(args.begin(), args.end(), "--force");
        const bool replace = action == "export" && force != args.end();
        if (replace) {
            args.erase(force);
        }
        // Reading writes nothing, so it works on a data folder that cannot be written.
        if (action == "list" || action == "show" || action == "export") {
            const bool wellFormed = (action == "list" && args.size() == 1) ||
                                    (action == "show" && args.size() <= 2) ||
                                    (action == "export" && args.size() == 3);
            if (!wellFormed) {
                return Usage();
            }
            const ProfileListResult opened = store_.OpenProfileList();
            if (action == "list") {
                return List();  // empty until the first profile is made
            }
            if (opened != ProfileListResult::Ok) {
                return Report(opened);
            }
            if (action == "show") {
                return Show(args.size() == 2 ? Find(args[1]) : store_.GetSelectedIndex());
            }
            return Report(store_.ExportProfileAt(Find(args[1]), args[2], replace));
        }
        DataFolders::DeviceDataFolder(family_.name);
        if (const ProfileListResult init = store_.InitProfileList();
            init != ProfileListResult::Ok) {
            return Report(init);
        }
        if (action == "create" && args.size() == 2) {
            return Report(store_.NewProfile(args[1]));
        }
        if (action == "import" && args.size() == 2) {
            return Report(store_.ImportProfile(args[1]));
        }
        if (action == "reset" && args.size() <= 2) {
            return Report(store_.ResetProfileAt(args.size() == 2 ? Find(args[1])
                                                                 : store_.GetSelectedIndex()));
        }
        if (args.size() < 2) {
            return Usage();
        }
        const int index = Find(args[1]);
        if (action == "select" && args.size() == 2) {
            return Report(store_.SelectProfile(index));
        }
        if (action == "copy" && args.size() == 2) {
            return Report(store_.CopyProfileAt(index));
        }
        if (action == "delete" && args.size() == 2) {
            return Report(store_.DeleteProfileAt(index));
        }
        if (action == "rename" && args.size() == 3) {
            return Report(store_.RenameProfileAt(index, args[2]));
        }
        return Usage();
    }

private:
    int Find(const std::string& name) { return store_.FindProfile(name); }

    int Usage() {
        *context_.err << "usage: moskeralctl profile " << kUsage << '\n';
        return kExitUsage;
    }

    int Report(ProfileListResult result) {
        const bool ok = result == ProfileListResult::Ok;
        if (context_.json) {
            Json::Value out;
            out["ok"] = ok;
            out["result"] = static_cast<int>(result);
            out["message"] = ProfileListResultText(result);
            if (!ok && !store_.LastProblem().empty()) {
                out["problem"] = store_.LastProblem();
            }
            *context_.out << JsonFile::StyledText(out);
        } else if (!ok) {
            *context_.err << "moskeralctl profile: " << ProfileListResultText(result)
                          << (store_.LastProblem().empty() ? "" : ": " + store_.LastProblem())
                          << (result == ProfileListResult::ExportTargetExists
                                  ? " (give --force to replace it)"
                                  : "")
                          << '\n';
        }
        return ok ? kExitOk : kExitDeviceError;
    }

    int List() {
        const auto entries = store_.Entries();
        const int selected = store_.GetSelectedIndex();
        if (context_.json) {
            Json::Value out;
            out["family"] = std::string(family_.name);
            out["selected"] = selected;
            out["profiles"] = Json::Value(Json::arrayValue);
            for (const auto& entry : entries) {
                Json::Value item;
                item["name"] = entry.name;
                item["identifier"] = entry.identifier;
                out["profiles"].append(item);
            }
            *context_.out << JsonFile::StyledText(out);
            return kExitOk;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            *context_.out << (static_cast<int>(i) == selected ? "* " : "  ") << entries[i].name
                          << "  (" << entries[i].identifier << ")\n";
        }
        return kExitOk;
    }

    int Show(int index) {
        const auto path = store_.GetProfilePathAt(index);
        if (path.empty()) {
            return Report(ProfileListResult::NotFound);
        }
        const auto document = MakeDocument(family_);
        document->SetDefaultProfilePath(DataFolders::DefaultProfileFile(family_.name));
        document->SetProfilePath(path);
        document->LoadSection(path);
        const LightInfo light = document->GetLightInfo();
        const auto keys = document->GetKeyList();
        const ProfileEntry entry = store_.Entries()[static_cast<std::size_t>(index)];

        Json::Value out;
        out["name"] = entry.name;
        out["identifier"] = entry.identifier;
        out["file"] = path.string();
        out["LightInfo"] = document->Section().get("LightInfo", Json::Value());
        out["keys"] = Json::Value(Json::arrayValue);
        for (const auto& key : keys) {
            Json::Value item;
            item["index"] = key.keyIndex;
            item["assignment"] = Hex(key.assignment);
            item["default"] = Hex(key.defaultAssignment);
            item["function"] =
                family_.keys ? LabelText(FunctionName(key.assignment, {}, *family_.keys)) : "";
            out["keys"].append(item);
        }
        if (context_.json) {
            *context_.out << JsonFile::StyledText(out);
            return kExitOk;
        }
        auto& text = *context_.out;
        text << entry.name << "  (" << entry.identifier << ")\n" << path.string() << '\n';
        text << "light effect " << int{light.SelectItem} << ", brightness " << int{light.Light}
             << ", speed " << int{light.Speed} << ", colour " << int{light.Red} << ','
             << int{light.Green} << ',' << int{light.Blue} << '\n';
        for (const auto& item : out["keys"]) {
            text << std::setw(4) << item["index"].asInt() << "  " << item["assignment"].asString()
                 << "  " << item["function"].asString()
                 << (item["assignment"] == item["default"] ? "" : "  (changed)") << '\n';
        }
        return kExitOk;
    }

    static constexpr const char* kUsage =
        "list|show [NAME]|create NAME|select NAME|copy NAME|rename OLD NEW|delete NAME|"
        "export NAME FILE [--force]|import FILE|reset [NAME]";

    CtlContext& context_;
    Family family_;
    CProfileListStore store_;
};

int HandleProfile(CtlContext& context) {
    const std::optional<Family> family = FindFamily(context.family);
    if (!family) {
        *context.err << "moskeralctl profile: unknown family '" << context.family
                     << "' (keyboard, mouse, MousePad, HD)\n";
        return kExitUsage;
    }
    return ProfileCommand(context, *family).Run();
}

const CtlCommandRegistration reg(
    "profile",
    "list|show [NAME]|create NAME|select NAME|copy NAME|rename OLD NEW|delete NAME|"
    "export NAME FILE [--force]|import FILE|reset [NAME]  (--family keyboard|mouse|MousePad|HD)",
    HandleProfile);

}  // namespace
