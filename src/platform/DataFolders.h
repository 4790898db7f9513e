#pragma once
// Where the program's files live: the per-user product data folder, one device data folder per
// device family inside it, and the read-only program folder with its default data. Paths are
// built afresh on every call; the per-user folders are created when first asked for.

#include <filesystem>
#include <string>
#include <string_view>

class DataFolders {
public:
    static constexpr std::string_view kProductName = "DRAVUN MOSKERAL Device";

    // $XDG_DATA_HOME (when absolute), else ~/.local/share.
    static std::filesystem::path UserDataHome();

    // UserDataHome()/"DRAVUN MOSKERAL Device", created when missing. A folder that cannot be
    // created is not reported: reads then find nothing and writes fail.
    static std::filesystem::path ProductDataFolder();

    // ProductDataFolder()/familyName ("keyboard", "mouse", "MousePad", "HD"), created when
    // missing. Empty for a family name that is not a plain folder name.
    static std::filesystem::path DeviceDataFolder(std::string_view familyName);
    // The same path, created by nobody: for those who only read.
    static std::filesystem::path DeviceDataPath(std::string_view familyName);

    // Why no file can be written in the folder (a reason such as "Read-only file system"),
    // or empty when one can: tried with a file that is removed at once.
    static std::string WriteProblem(const std::filesystem::path& folder);

    // ProgramFolderFor() of the running executable's folder.
    static std::filesystem::path ProgramFolder();

    // The folder holding "skin" and "DefaultData" for a program in `executableFolder`: that
    // folder itself when it holds either (a build tree), else the installed data folder relative
    // to it ("../share/dravun-moskeral"), so a copy installed under any prefix finds its own
    // data. When neither holds data, the configured installed folder if it does, else the
    // relative one, so a report names the folder that belongs to this program.
    static std::filesystem::path ProgramFolderFor(const std::filesystem::path& executableFolder);

    // ProgramFolder()/"DefaultData"; never written.
    static std::filesystem::path DefaultDataFolder();

    // DefaultDataFolder()/(familyName + ".Json").
    static std::filesystem::path DefaultProfileFile(std::string_view familyName);
};
