/*
 * Tests of the notch's floating panel. A table checks which modifier and key pairs map to an
 * editing action. A fixture puts two line edits in a shown panel and checks taking and giving back
 * the keyboard, routing the editing shortcuts, changing the frame, mouse transparency and the
 * visible-area mask. The panel starts as a window that refuses focus. Clicking a field or calling
 * makeKey lets it take the keyboard, and endKey or another window's activation turns the refusal
 * back on. Most checks first call processEvents so that queued window and focus events are
 * handled.
 */
#include "notch/NotchPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using Action = NotchPanel::EditAction;

// Only Control alone, or Control with Shift for redo, maps to an action. An extra Alt, Meta or
// Keypad bit, a missing Control, or a key outside X, C, V, A and Z gives nullopt. So Ctrl+Y is no
// redo, and Ctrl+Shift+X and Ctrl+Shift+C are not cut or copy.
TEST(NotchPanel, EditingShortcutsNeedControlAloneOrWithShift)
{
    struct Case {
        Qt::KeyboardModifiers mods;
        int key;
        std::optional<Action> action;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {ctrl, Qt::Key_X, Action::cut},
        {ctrl, Qt::Key_C, Action::copy},
        {ctrl, Qt::Key_V, Action::paste},
        {ctrl, Qt::Key_A, Action::selectAll},
        {ctrl, Qt::Key_Z, Action::undo},
        {ctrlShift, Qt::Key_Z, Action::redo},
        {ctrlShift, Qt::Key_X, std::nullopt},
        {ctrlShift, Qt::Key_C, std::nullopt},
        {ctrl | Qt::AltModifier, Qt::Key_C, std::nullopt},
        {ctrl | Qt::MetaModifier, Qt::Key_V, std::nullopt},
        {ctrl | Qt::KeypadModifier, Qt::Key_Z, std::nullopt},
        {Qt::NoModifier, Qt::Key_C, std::nullopt},
        {Qt::ShiftModifier, Qt::Key_Z, std::nullopt},
        {Qt::AltModifier, Qt::Key_Z, std::nullopt},
        {ctrl, Qt::Key_B, std::nullopt},
        {ctrl, Qt::Key_Y, std::nullopt},
    };
    for (const Case& c : cases) {
        // The table rows carry no name, so the trace prints the modifier bits and key code of any
        // failing case.
        SCOPED_TRACE(testing::Message() << "mods " << int(c.mods) << " key " << c.key);
        EXPECT_EQ(NotchPanel::editingActionFor(c.mods, c.key), c.action);
    }
}

// A panel with two text fields, shown.
class PanelWithFields : public ::testing::Test {
protected:
    // The content widget is made without a parent and handed to setContent; the layout makes the
    // line edits its children, so the fixture keeps only plain pointers to them.
    void SetUp() override
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        first = new QLineEdit;
        second = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(second);
        panel.setContent(content);
        // A 300 by 120 frame at x 100. Later checks expect the content at (0, 0, 300, 120) and
        // expect setting this same rectangle again to report no change.
        panel.setFrame(QRect(100, 0, 300, 120));
        panel.orderFront();
    }

    // A member rather than a pointer, so each test gets a fresh panel that is built and torn down
    // with the fixture.
    NotchPanel panel;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};

TEST_F(PanelWithFields, TakesNoFocusUntilATextFieldIsClicked)
{
    EXPECT_TRUE(panel.isVisible());
    // Before any click the widget flags refuse focus, so showing the panel takes no keyboard.
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(panel.isKey());
    EXPECT_EQ(panel.content()->geometry(), QRect(0, 0, 300, 120)) << "the content fills it";

    // Clicking a field lifts the refusal on the native window handle, not only in the widget
    // flags, and focuses the clicked field.
    QTest::mouseClick(second, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.isKey());
    EXPECT_FALSE(panel.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(QApplication::focusWidget(), second);

    // endKey gives the keyboard back without hiding the panel and turns the refusal on again.
    panel.endKey();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.isVisible()) << "giving the keyboard back keeps the panel on screen";
    EXPECT_FALSE(panel.isKey());
    EXPECT_TRUE(panel.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST_F(PanelWithFields, ResignsKeyWhenAnotherWindowTakesTheKeyboard)
{
    int resigned = 0;
    // Counts resignedKey emissions, so the test can expect exactly one when another window is
    // activated.
    QObject::connect(&panel, &NotchPanel::resignedKey, [&] { ++resigned; });
    panel.makeKey();
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.isKey());
    // The panel loses key status only because a separate top-level window is activated; the test
    // makes no call on the panel itself.
    QWidget other;
    other.show();
    other.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.isKey());
    EXPECT_EQ(resigned, 1);
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST_F(PanelWithFields, RoutesTheEditingShortcutsToTheFocusedField)
{
    QTest::mouseClick(first, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), first);
    // Typing, select-all, cut, undo, redo and paste all act on the focused field. The clipboard
    // check shows that the cut reached the application clipboard.
    QTest::keyClicks(first, QStringLiteral("abc"));
    QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(first->selectedText(), QStringLiteral("abc"));
    QTest::keyClick(first, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(first->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
    QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first->text(), QStringLiteral("abc")) << "undo";
    QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(first->text(), QString()) << "redo";
    QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier);
    // If both the panel and the field handled the paste, the text would read "abcabc"; a single
    // copy shows the shortcut is delivered once.
    EXPECT_EQ(first->text(), QStringLiteral("abc")) << "pasted once, not twice";

    // Ctrl+Shift+X is no editing command: the field keeps its text.
    QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(first, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(first->text(), QStringLiteral("abc"));
}

TEST_F(PanelWithFields, SendsNothingWithoutAFocusedField)
{
    // With no focused field sendEditingAction returns false; after setFocus it returns true and
    // the action takes effect on that field.
    EXPECT_FALSE(panel.sendEditingAction(Action::paste));
    first->setText(QStringLiteral("xy"));
    first->setFocus();
    EXPECT_TRUE(panel.sendEditingAction(Action::selectAll));
    EXPECT_EQ(first->selectedText(), QStringLiteral("xy"));
}

TEST_F(PanelWithFields, FramesAndMouseTransparency)
{
    // setFrame returns whether the frame changed. The rectangle from SetUp gives false, a new one
    // gives true and becomes frame().
    EXPECT_FALSE(panel.setFrame(QRect(100, 0, 300, 120))) << "the same frame is not set again";
    EXPECT_TRUE(panel.setFrame(QRect(90, 0, 320, 120)));
    EXPECT_EQ(panel.frame(), QRect(90, 0, 320, 120));

    EXPECT_FALSE(panel.ignoresMouse());
    // Ignoring the mouse maps to WindowTransparentForInput on the window handle and is switched
    // while the panel stays visible.
    panel.setIgnoresMouse(true);
    EXPECT_TRUE(panel.ignoresMouse());
    EXPECT_TRUE(panel.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(panel.isVisible()) << "switched on the live window, without hiding it";
    panel.setIgnoresMouse(false);
    EXPECT_FALSE(panel.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));

    // The panel must be a frameless, always-on-top tool window that bypasses the X11 window
    // manager.
    for (Qt::WindowType f : {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                             Qt::X11BypassWindowManagerHint})
        EXPECT_TRUE(panel.windowFlags().testFlag(f)) << f;
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(PanelWithFields, ClipsToItsVisibleAreaOnlyWhenAskedTo)
{
    // Setting a visible area alone sets no mask. With clipping on the area becomes the mask and
    // follows later area changes. nullopt clears the mask, and switching clipping off clears it
    // again.
    panel.setVisibleArea(QRect(10, 0, 100, 24));
    EXPECT_TRUE(panel.mask().isEmpty()) << "a blending desktop shows the see-through parts";
    panel.setClipsToVisibleArea(true);
    EXPECT_EQ(panel.mask(), QRegion(10, 0, 100, 24));
    panel.setVisibleArea(QRect(0, 0, 300, 80));
    EXPECT_EQ(panel.mask(), QRegion(0, 0, 300, 80));
    panel.setVisibleArea(std::nullopt);
    EXPECT_TRUE(panel.mask().isEmpty()) << "no area: all of it";
    panel.setVisibleArea(QRect(0, 0, 30, 20));
    panel.setClipsToVisibleArea(false);
    EXPECT_TRUE(panel.mask().isEmpty());
}

} // namespace
