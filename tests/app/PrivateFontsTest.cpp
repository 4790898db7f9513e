#include "app/PrivateFonts.h"

#include <gtest/gtest.h>
#include <QFontDatabase>

#include "../dui/DuiTestSupport.h"
#include "../support/TempFolder.h"

namespace {

TEST(PrivateFonts, TheShippedFontsAreRegisteredForTheProcessAndRemovedAfterwards) {
    dui::test::App();
    const int familiesBefore = static_cast<int>(QFontDatabase::families().size());
    {
        const PrivateFonts fonts(std::filesystem::path(MOSKERAL_SOURCE_DIR) / "data");
        EXPECT_EQ(fonts.LoadedCount(), 2);
        EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Noto Sans Thai")));
    }
    EXPECT_EQ(static_cast<int>(QFontDatabase::families().size()), familiesBefore);
}

TEST(PrivateFonts, AMissingOrBrokenFontFolderIsSkipped) {
    dui::test::App();
    TempFolder folder;
    std::filesystem::create_directories(folder / "Font");
    std::ofstream(folder / "Font" / "arial.ttf") << "not a font";
    const PrivateFonts broken(folder.path());
    EXPECT_EQ(broken.LoadedCount(), 0);
    const PrivateFonts missing(folder / "nowhere");
    EXPECT_EQ(missing.LoadedCount(), 0);
}

}  // namespace
