/*
 * Tests UndoBar, a bar that appears with a message while an undo offer is set and emits
 * undoRequested from its button, in both its notch and window styles. setOffer with text shows the
 * bar and replaces any earlier message, and setOffer with nullopt hides it, so a host layout gains
 * the style's fixed height only while an offer stands.
 */
#include "kit/UndoBar.h"
#include "platform/Language.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(UndoBar, WithoutAnOfferItTakesNoSpace)
{
    for (UndoBar::Style style : {UndoBar::Style::notch, UndoBar::Style::window}) {
        SCOPED_TRACE(int(style));
        QWidget host;
        auto* box = new QVBoxLayout(&host);
        // Zero margins and spacing make the host's height hint exactly the 10 of top plus the
        // bar's height, so a hidden bar must add nothing.
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        auto* top = new QWidget;
        top->setFixedHeight(10);
        box->addWidget(top);
        auto* bar = new UndoBar(style, AppLanguage::shared());
        box->addWidget(bar);
        host.show();
        EXPECT_EQ(host.sizeHint().height(), 10);
        bar->setOffer(QStringLiteral("Задача удалена"));
        EXPECT_EQ(
            host.sizeHint().height(),
            10 + (style == UndoBar::Style::notch ? UndoBar::notchHeight : UndoBar::windowHeight));
        bar->setOffer(std::nullopt);
        EXPECT_EQ(host.sizeHint().height(), 10);
    }
}

TEST(UndoBar, LongMessageIsCutAndTheNotchButtonKeepsItsSize)
{
    UndoBar bar(UndoBar::Style::notch, AppLanguage::shared());
    bar.setOffer(
        QStringLiteral("Выполненные задачи удалены, и это очень длинное сообщение об отмене"));
    // 220 wide is too narrow for the message, forcing elision while the button keeps its hinted
    // width.
    bar.resize(220, UndoBar::notchHeight);
    bar.show();
    QApplication::processEvents();
    EXPECT_TRUE(bar.messageLine()->isElided());
    EXPECT_EQ(bar.button()->width(), bar.button()->sizeHint().width());
    // The button's right edge sits 6 px in from the bar's right; geometry().right() is x plus
    // width minus 1, hence the extra 1.
    EXPECT_EQ(bar.button()->geometry().right(), bar.width() - 6 - 1);
    EXPECT_EQ(bar.button()->height(), 24);
}

TEST(UndoBar, ButtonAsksForUndoOnceAndANewOfferReplacesTheMessage)
{
    UndoBar bar(UndoBar::Style::notch, AppLanguage::shared());
    int asked = 0;
    QObject::connect(&bar, &UndoBar::undoRequested, [&] {
        ++asked;
        bar.setOffer(std::nullopt); // the store clears its offer
    });
    bar.setOffer(QStringLiteral("Задача удалена"));
    bar.setOffer(QStringLiteral("Заметка удалена"));
    EXPECT_EQ(bar.messageLine()->text(), QStringLiteral("Заметка удалена"));
    bar.show();
    // The handler clears the offer, so one click both asks once and hides the bar.
    static_cast<QAbstractButton*>(bar.button())->click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(bar.isVisible());
}

TEST(UndoBar, WindowLookLeavesCtrlZToTheMainMenu)
{
    // Ctrl+Z belongs to the main menu's "Отменить", which presses this button while the bar
    // shows (see the main menu's tests); a shortcut of the button's own would make the key
    // ambiguous, and then neither would run.
    UndoBar bar(UndoBar::Style::window, AppLanguage::shared());
    bar.setOffer(QStringLiteral("Запись удалена"));
    EXPECT_TRUE(static_cast<QPushButton*>(bar.button())->shortcut().isEmpty());
    EXPECT_EQ(bar.height(), UndoBar::windowHeight);
}
