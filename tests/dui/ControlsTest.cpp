#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include "DuiTestSupport.h"
#include "dui/CButtonUI.h"
#include "dui/CComboUI.h"
#include "dui/CContainerUI.h"
#include "dui/CEditUI.h"
#include "dui/CListUI.h"
#include "dui/CProgressUI.h"

namespace dui::test {
namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFixtureSkin();  // before any widget exists
        window = std::make_unique<TestWindow>(QStringLiteral("XML_TEST"));
        ASSERT_TRUE(window->Create(nullptr, "controls"));
        window->Show();
        window->notes.clear();
    }

    // The local centre of a control, for Qt Test's mouse functions.
    static QPoint Centre(CControlUI* control) { return control->rect().center(); }

    std::unique_ptr<TestWindow> window;
};

TEST_F(ControlsTest, ClickOnAButtonArrivesAsClickFromIt) {
    auto* button = window->Find<CButtonUI>("ok_btn");
    QTest::mouseClick(button, Qt::LeftButton, {}, Centre(button));
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_CLICK), std::vector<QString>{"ok_btn"});

    // A press that is released outside the button is no click.
    window->notes.clear();
    QTest::mousePress(button, Qt::LeftButton, {}, Centre(button));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(window->Senders(DUI_MSGTYPE_CLICK).empty());

    button->SetEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, Centre(button));
    EXPECT_TRUE(window->Senders(DUI_MSGTYPE_CLICK).empty());
}

TEST_F(ControlsTest, OptionGroupKeepsOneSelectedAndReportsBothChanges) {
    auto* a = window->Find<COptionUI>("opt_a");
    auto* b = window->Find<COptionUI>("opt_b");
    auto* tabs = window->Find<CTabLayoutUI>("tabs");
    ASSERT_TRUE(a->IsSelected());
    EXPECT_EQ(tabs->GetCurSel(), 0);

    QTest::mouseClick(b, Qt::LeftButton, {}, Centre(b));
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_SELECTCHANGED), (std::vector<QString>{"opt_a", "opt_b"}));
    EXPECT_EQ(tabs->GetCurSel(), 1);  // the bound tab page follows

    // Clicking the selected member of a group changes nothing.
    window->notes.clear();
    QTest::mouseClick(b, Qt::LeftButton, {}, Centre(b));
    EXPECT_TRUE(b->IsSelected());
    EXPECT_TRUE(window->Senders(DUI_MSGTYPE_SELECTCHANGED).empty());

    // Selecting from code without a notification still keeps the group to one.
    a->Selected(true, false);
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(window->Senders(DUI_MSGTYPE_SELECTCHANGED).empty());

    auto* check = window->Find<CCheckBoxUI>("check");
    QTest::mouseClick(check, Qt::LeftButton, {}, Centre(check));
    QTest::mouseClick(check, Qt::LeftButton, {}, Centre(check));
    EXPECT_FALSE(check->IsChecked());
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_CHECKCLICK).size(), 2u);
}

TEST_F(ControlsTest, TabPagesAddedAndRemovedKeepTheShownPage) {
    auto* tabs = window->Find<CTabLayoutUI>("tabs");
    CControlUI* second = window->Find("page1");
    ASSERT_TRUE(tabs->SelectItem(1));
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_TABSELECT), std::vector<QString>{"tabs"});
    auto* inserted = new CLabelUI;  // owned by the tab layout once added
    ASSERT_TRUE(tabs->AddAt(inserted, 0));
    EXPECT_EQ(tabs->GetCurSel(), 2);
    EXPECT_EQ(tabs->GetItemAt(tabs->GetCurSel()), second);
    ASSERT_TRUE(tabs->RemoveAt(0));
    ASSERT_TRUE(tabs->RemoveAt(0));
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_EQ(tabs->GetItemAt(0), second);
    EXPECT_TRUE(second->isVisibleTo(tabs));
    EXPECT_FALSE(tabs->SelectItem(5));
}

TEST_F(ControlsTest, ComboSelectionWithAndWithoutNotification) {
    auto* combo = window->Find<CComboUI>("combo");
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetCurSel(), -1);

    combo->SelectItem(2);
    EXPECT_EQ(combo->GetText(), "two");
    EXPECT_EQ(combo->GetItemAt(2)->GetUserData(), "t");
    ASSERT_EQ(window->notes.size(), 1u);
    EXPECT_EQ(window->notes[0].type, DUI_MSGTYPE_ITEMSELECT);
    EXPECT_EQ(window->notes[0].wParam, 2u);
    EXPECT_EQ(window->notes[0].lParam, -1);

    combo->SelectItem(0, false, false);
    EXPECT_EQ(combo->GetText(), "zero");
    EXPECT_EQ(window->notes.size(), 1u);

    // The drop-down lists the shown items only, in one column, the selected one current;
    // picking one selects it with a notification and closes the list.
    combo->ShowDropDown();
    QListWidget* list = combo->GetDropDown();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->item(1)->text(), "two");
    EXPECT_EQ(list->flow(), QListView::TopToBottom);
    emit list->itemClicked(list->item(1));
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_ITEMSELECT).size(), 2u);
    EXPECT_FALSE(combo->IsDroppedDown());
}

TEST_F(ControlsTest, ListElementsBuiltInCodeReportSelectClickActivateAndMenu) {
    auto* list = window->Find<CListUI>("list");
    for (const char* text : {"first", "second", "third", "fourth"}) {
        auto* row = new CListContainerElementUI;  // owned by the list once added
        auto* label = new CLabelUI;
        label->SetText(text);
        row->Add(label);
        row->SetFixedHeight(24);
        row->SetContextMenuUsed(true);
        row->SetName(QStringLiteral("row_") + text);
        list->Add(row);
    }
    window->GetPaintManager().UpdateLayout();
    auto* third = dynamic_cast<CListContainerElementUI*>(list->GetItemAt(2));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetIndex(), 2);

    // A click on the row's label reaches the row, as the label takes no clicks of its own.
    auto* label = dynamic_cast<CLabelUI*>(third->GetItemAt(0));
    window->GetPaintManager().UpdateLayout();
    list->EnsureVisible(2);
    QTest::mouseClick(label, Qt::LeftButton, {}, Centre(label));
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_TRUE(third->IsSelected());
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_ITEMSELECT), std::vector<QString>{"list"});
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_ITEMCLICK), std::vector<QString>{"row_third"});

    QTest::mouseDClick(third, Qt::LeftButton, {}, Centre(third));
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_ITEMACTIVATE), std::vector<QString>{"row_third"});

    QContextMenuEvent menu(QContextMenuEvent::Mouse, Centre(label),
                           label->mapToGlobal(Centre(label)));
    QApplication::sendEvent(label, &menu);
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_MENU), std::vector<QString>{"row_third"});

    // Removing a row before the selection keeps the same row selected.
    list->RemoveAt(0);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(third->GetIndex(), 1);
    list->SelectItem(0, false, false);
    EXPECT_FALSE(third->IsSelected());
}

TEST_F(ControlsTest, SliderReportsDragMovesThenOneValueChangeAndNothingWhenSetFromCode) {
    auto* slider = window->Find<CSliderUI>("slider");
    slider->SetValue(50);
    EXPECT_EQ(slider->GetValue(), 50);
    EXPECT_TRUE(window->notes.empty());

    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 4, y));
    QTest::mouseMove(slider, QPoint(slider->width() / 2, y));
    QTest::mouseMove(slider, QPoint(slider->width() - 1, y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, y));

    const auto moves = window->Senders(DUI_MSGTYPE_MOVEVALUECHANGED);
    EXPECT_GE(moves.size(), 2u);
    ASSERT_EQ(window->Senders(DUI_MSGTYPE_VALUECHANGED).size(), 1u);
    EXPECT_EQ(window->notes.back().type, DUI_MSGTYPE_VALUECHANGED);
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_EQ(window->notes.back().wParam, 100u);

    slider->SetValue(500);  // clamped to the range
    EXPECT_EQ(slider->GetValue(), 100);
}

TEST_F(ControlsTest, EditReportsFocusUserTextAndReturn) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* a = window->Find<CEditUI>("edit_a");
    auto* b = window->Find<CEditUI>("edit_b");

    b->SetFocus();  // the window may have given the first edit the focus on activation
    QApplication::processEvents();
    window->notes.clear();
    a->SetFocus();
    b->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(b->IsFocused());
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_SETFOCUS), (std::vector<QString>{"edit_a", "edit_b"}));
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_KILLFOCUS), (std::vector<QString>{"edit_b", "edit_a"}));

    a->SetText("from code");
    EXPECT_TRUE(window->Senders(DUI_MSGTYPE_TEXTCHANGED).empty());

    auto* line = b->findChild<QLineEdit*>();
    QTest::keyClicks(line, "4x2");  // digits only
    EXPECT_EQ(b->GetText(), "42");
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_TEXTCHANGED).size(), 2u);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(window->Senders(DUI_MSGTYPE_RETURN), std::vector<QString>{"edit_b"});

    a->SetMaxChar(3);
    a->SetText("");
    QTest::keyClicks(a->findChild<QLineEdit*>(), "abcdef");
    EXPECT_EQ(a->GetText(), "abc");
}

TEST_F(ControlsTest, TimerFiresOncePerIntervalUntilKilled) {
    auto* button = window->Find<CButtonUI>("ok_btn");
    CPaintManagerUI& manager = window->GetPaintManager();
    int ticks = 0;
    window->onNotify = [&](TNotifyUI& msg) {
        if (msg.sType == DUI_MSGTYPE_TIMER && msg.pSender == button && msg.wParam == 7) {
            ++ticks;
            manager.KillTimer(button, 7);  // killing from inside the handler, as controls do
        }
    };
    // Arming an armed id restarts it rather than adding a second timer.
    ASSERT_TRUE(manager.SetTimer(button, 7, 20));
    ASSERT_TRUE(manager.SetTimer(button, 7, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 2000));
    QTest::qWait(80);
    EXPECT_EQ(ticks, 1);

    ASSERT_TRUE(manager.SetTimer(button, 7, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 1; }, 2000));
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(manager.KillTimer(button, 7));  // already killed by the handler
}

}  // namespace
}  // namespace dui::test
