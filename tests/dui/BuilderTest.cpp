#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "DuiTestSupport.h"
#include "dui/CButtonUI.h"
#include "dui/CContainerUI.h"

namespace dui::test {
namespace {

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override { UseFixtureSkin(); }
};

TEST_F(BuilderTest, BuildsALayoutByIdAndFindsControlsByName) {
    TestWindow window(QStringLiteral("XML_TEST"));
    ASSERT_TRUE(window.Create(nullptr, "test")) << window.GetLastError().toStdString();
    auto* button = window.Find<CButtonUI>("ok_btn");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetText(), "OK");
    EXPECT_EQ(button->GetFixedWidth(), 100);  // from the named style
    EXPECT_EQ(button->GetBkColor(), 0xFF202020u);
    EXPECT_NE(window.Find<COptionUI>("opt_a"), nullptr);
    EXPECT_EQ(window.Find("no_such_control"), nullptr);

    CControlUI* row = window.Find("row");
    EXPECT_EQ(window.GetPaintManager().FindSubControlByName(row, "ok_btn"), button);
    EXPECT_EQ(window.GetPaintManager().FindSubControlByName(row, "slider"), nullptr);
    EXPECT_EQ(window.GetPaintManager().GetInitSize(), QSize(400, 300));
}

TEST_F(BuilderTest, CallbackBuildsUnknownTagsIncludingWholeSubLayouts) {
    TestWindow window(QStringLiteral("controls.xml"));
    ASSERT_TRUE(window.Create(nullptr, "test"));
    CControlUI* panel = window.Find("panel1");  // the sub-layout's root takes the tag's name
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetClass(), "HorizontalLayout");
    EXPECT_EQ(panel->GetFixedHeight(), 30);
    EXPECT_NE(window.GetPaintManager().FindSubControlByName(panel, "panel_button"), nullptr);

    TestWindow customRoot(QStringLiteral("custom_root.xml"));
    ASSERT_TRUE(customRoot.Create(nullptr, "test"));
    EXPECT_EQ(customRoot.GetPaintManager().GetRoot(), customRoot.Find("custom_root"));
    EXPECT_NE(customRoot.Find("panel_button"), nullptr);
}

TEST_F(BuilderTest, UnknownTagWithoutCallbackIsLeftOutWithADebugLine) {
    DebugCapture log;
    CPaintManagerUI manager;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(QStringLiteral("unknown.xml"), {}, nullptr, &manager);
    ASSERT_NE(root, nullptr);
    auto* layout = dynamic_cast<CContainerUI*>(root);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetCount(), 1);
    EXPECT_EQ(root->FindControl("mystery"), nullptr);
    EXPECT_EQ(root->FindControl("inside_mystery"), nullptr);
    EXPECT_NE(root->FindControl("after_mystery"), nullptr);
    EXPECT_TRUE(log.Contains("unknown.xml:3: unknown control <Mystery>"));
    delete root;

    CDialogBuilder rootBuilder;
    EXPECT_EQ(rootBuilder.Create(QStringLiteral("<Mystery/>")), nullptr);
    EXPECT_TRUE(rootBuilder.GetLastErrorMessage().contains("unknown root control <Mystery>"));
}

TEST_F(BuilderTest, MalformedOrMissingLayoutFailsWithFileAndLine) {
    CDialogBuilder builder;
    EXPECT_EQ(builder.Create(QStringLiteral("malformed.xml")), nullptr);
    const QString error = builder.GetLastErrorMessage();
    EXPECT_TRUE(error.contains("malformed.xml:4:")) << error.toStdString();

    EXPECT_EQ(builder.Create(QStringLiteral("absent.xml")), nullptr);
    EXPECT_TRUE(builder.GetLastErrorMessage().contains("absent.xml"));

    TestWindow window(QStringLiteral("malformed.xml"));
    EXPECT_FALSE(window.Create(nullptr, "test"));
    EXPECT_TRUE(window.GetLastError().contains("malformed.xml:4:"));
}

// Stands in for the program's own controls, so only the skin's XML and stock tags are checked.
class PlaceholderFactory : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(const QString& /*className*/) override { return new CContainerUI; }
};

QString RootElement(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QXmlStreamReader reader(&file);
    return reader.readNextStartElement() ? reader.name().toString() : QString();
}

// Every layout shipped in the skin folder must build.
TEST_F(BuilderTest, EveryShippedLayoutBuilds) {
    const QString skin = QStringLiteral(MOSKERAL_SOURCE_DIR "/data/skin/");
    CPaintManagerUI::SetResourcePath(skin);
    ASSERT_TRUE(CResourceManager::GetInstance().LoadResource(QStringLiteral("res.xml")));
    int built = 0;
    for (QDirIterator it(skin, {QStringLiteral("*.xml")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString rootTag = RootElement(path);
        if (rootTag == "Res" || rootTag == "Styles" || rootTag == "Menu" || rootTag == "Language") {
            continue;
        }
        PlaceholderFactory placeholders;
        CPaintManagerUI manager;
        CDialogBuilder builder;
        CControlUI* root =
            builder.Create(QDir(skin).relativeFilePath(path), {}, &placeholders, &manager);
        EXPECT_NE(root, nullptr) << builder.GetLastErrorMessage().toStdString();
        delete root;
        ++built;
    }
    EXPECT_GT(built, 0);
    EXPECT_FALSE(CResourceManager::GetInstance().GetXmlPath("XML_DEMO").isEmpty());
}

}  // namespace
}  // namespace dui::test
