/*
 * Checks the kit's small widgets one at a time: the segmented control's sizes, help text,
 * selection and sliding highlight; a sheet's cut title; a form row's widths; a pill's hover fill;
 * a settings icon's pixels; a toolbar item's place; a popover's outline mask; emoji ranges and
 * cutting; and a search field's clearing. Each test builds its widget directly and reads geometry,
 * colours, masks or signals. Motion is either driven by a stepped clock or switched off where a
 * slide would delay the result.
 */
#include "kit/AppIcon.h"
#include "kit/EmojiPaint.h"
#include "kit/FormCard.h"
#include "kit/Motion.h"
#include "kit/Pill.h"
#include "kit/Popover.h"
#include "kit/SearchField.h"
#include "kit/SettingIcon.h"
#include "kit/TavrineSegments.h"
#include "kit/TavrineSheet.h"
#include "kit/Theme.h"
#include "platform/Language.h"
#include "support/AnimationClock.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using Size = TavrineSegments::Size;
using Item = TavrineSegments::Item;

namespace {
// Makes a segment that has only a value and a title. The icon and help fields are empty, so the
// segment sizes itself by its title.
Item titled(int v, const char* title)
{
    return Item{v, QString::fromUtf8(title), std::nullopt, std::nullopt};
}
} // namespace

TEST(TavrineSegments, EmptySegmentsAndEmptyControl)
{
    // An empty segment is 22 by 24 when compact and 56 by 34 when large. A control with no
    // segments is only its padding: 2 per side compact, 3 per side large.
    struct Case {
        Size size;
        QSizeF segment;
        QSize control;
    } cases[] = {{Size::compact, {22, 24}, {4, 4}}, {Size::large, {56, 34}, {6, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.size));
        TavrineSegments one({Item{1, std::nullopt, std::nullopt, std::nullopt}}, c.size);
        EXPECT_EQ(one.segmentRects().at(0).size(), c.segment);
        TavrineSegments none({}, c.size);
        EXPECT_EQ(none.sizeHint(), c.control);
    }
}

TEST(TavrineSegments, IconWinsOverTitleAndHelpOverTitle)
{
    Item both{1, QStringLiteral("Список"), QStringLiteral("list"), std::nullopt};
    Item helped{2, QStringLiteral("Доска"), QStringLiteral("view-columns"),
                QStringLiteral("Колонки")};
    TavrineSegments s({both, helped}, Size::compact);
    // A segment with an icon is 30 wide in compact size, even though it also has a title.
    EXPECT_EQ(s.segmentRects().at(0).size(), QSizeF(30, 24));
    // Help text falls back to the title when there is no help, and is empty when neither is set.
    EXPECT_EQ(TavrineSegments::helpText(both), QStringLiteral("Список"));
    EXPECT_EQ(TavrineSegments::helpText(helped), QStringLiteral("Колонки"));
    EXPECT_EQ(TavrineSegments::helpText(Item{3, std::nullopt, std::nullopt, std::nullopt}),
              QString());
    // Padding 2 around, 2 between segments.
    EXPECT_EQ(s.segmentRects().at(1).x(), 2 + 30 + 2);
    // 2 + 30 + 2 + 30 + 2 = 66 wide; the 24 pt segment plus 2 above and 2 below gives 28.
    EXPECT_EQ(s.sizeHint(), QSize(2 + 30 + 2 + 30 + 2, 28));
}

TEST(TavrineSegments, NoMatchingSelectionDrawsNoHighlight)
{
    TavrineSegments s({titled(1, "День"), titled(2, "Неделя")}, Size::large);
    // 7 matches no segment's value, so there is no highlight and every segment keeps the
    // unselected foreground at alpha 0.8.
    s.setSelection(7);
    EXPECT_FALSE(s.highlightRect().has_value());
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(s.foreground(i).alphaF(), 0.8, 0.01);
}

TEST(TavrineSegments, ClickWritesTheValueAndTheHighlightSlides)
{
    // The stepped clock moves animations only when step() is called, so the highlight can be
    // caught mid-slide.
    SteppedAnimationClock animations;
    Motion::setAnimationsEnabled(true);
    TavrineSegments s({titled(1, "День"), titled(2, "Неделя"), titled(3, "Месяц")}, Size::compact);
    s.setSelection(1);
    QList<QVariant> picked;
    QObject::connect(&s, &TavrineSegments::picked, [&](const QVariant& v) { picked << v; });
    s.click(0);
    EXPECT_EQ(picked, (QList<QVariant>{1})); // the selected segment writes its value again
    s.click(2);
    EXPECT_EQ(s.selection(), QVariant(3));
    // The new segment turns white at once while the highlight is still sliding toward it.
    EXPECT_EQ(s.foreground(2), QColor(Qt::white));
    const QRectF target = s.segmentRects().at(2);
    EXPECT_NE(*s.highlightRect(), target); // on its way
    // Stepping past the settle time of the spring with parameters 0.22 and 0.85, plus 20 ms, lets
    // the highlight land exactly on the segment.
    animations.step(int(Motion::settleTime(0.22, 0.85) * 1000) + 20);
    EXPECT_EQ(*s.highlightRect(), target);
}

TEST(TavrineSegments, MouseClickOutsideTheCapsuleMisses)
{
    // With animations off, a click selects at once. The switch is set through a static call, so it
    // is turned back on at the end for the tests that follow.
    Motion::setAnimationsEnabled(false);
    TavrineSegments s({titled(1, "А"), titled(2, "Б")}, Size::compact);
    s.resize(s.sizeHint());
    const QRectF second = s.segmentRects().at(1);
    QTest::mouseClick(&s, Qt::LeftButton, {}, second.center().toPoint());
    EXPECT_EQ(s.selection(), QVariant(2));
    // The rounded end's corner is outside the capsule.
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(int(s.segmentRects().at(0).left()) + 1, 3));
    EXPECT_EQ(s.selection(), QVariant(2));
    Motion::setAnimationsEnabled(true);
}

TEST(TavrineSheet, LongTitleIsCutOnOneLine)
{
    TavrineSheet sheet(
        QStringLiteral("Очень длинное название листа, которое не помещается в ширину"), 300,
        new QLabel(QStringLiteral("…")), {new QPushButton(QStringLiteral("Готово"))});
    sheet.show();
    EXPECT_EQ(sheet.width(), 300);
    // The title stays on one line at the fixed width of 300 and ends in an ellipsis.
    EXPECT_TRUE(sheet.titleLine()->isElided());
    EXPECT_TRUE(sheet.titleLine()->shownText().endsWith(QStringLiteral("…")));
}

TEST(FormRow, TitleIsNeverCutAndTheControlTakesTheRest)
{
    auto* control = new QLineEdit;
    control->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FormRow row("Длинное название строки формы", control, AppLanguage::shared());
    row.resize(260, 44);
    row.show();
    QApplication::processEvents();
    // The title gets its full hinted width even in a narrow row. The expanding control takes what
    // is left.
    EXPECT_EQ(row.title()->width(), row.title()->sizeHint().width());
    EXPECT_FALSE(row.title()->isElided());
    EXPECT_GE(row.height(), FormRow::minHeight);
    // The control ends 12 pt before the row's edge: at a width of 260 its right() is 247.
    EXPECT_EQ(control->geometry().right(), row.width() - 12 - 1);
}

TEST(PillLabel, HoverSwitchesTheFillAtOnce)
{
    PillLabel pill;
    pill.addWidget(new TextLine(QStringLiteral("Сегодня")));
    pill.show();
    EXPECT_EQ(pill.height(), 28);
    // The fill is 0.08 at rest and 0.12 under the pointer. It switches as the enter and leave
    // events arrive, without animating.
    EXPECT_DOUBLE_EQ(pill.fillOpacity(), 0.08);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&pill, &enter);
    EXPECT_DOUBLE_EQ(pill.fillOpacity(), 0.12);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&pill, &leave);
    EXPECT_DOUBLE_EQ(pill.fillOpacity(), 0.08);
}

TEST(SettingIcon, WhiteGlyphOnAnAccentSquare)
{
    SettingIcon icon(QStringLiteral("contrast"), 24);
    EXPECT_EQ(icon.size(), QSize(24, 24));
    EXPECT_EQ(icon.glyphSize(), 14);
    // The 14 pt glyph is drawn on a 17 pt canvas.
    EXPECT_EQ(AppIcon::canvasSide(icon.glyphSize()), 17);
    // 5.76 is 24 × 0.24.
    EXPECT_DOUBLE_EQ(icon.cornerRadius(), 5.76);
    QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    icon.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    // The top-left pixel falls outside the rounded corner and stays transparent. The pixel at (2,
    // 12) lies on the square's accent fill in the light scheme.
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0); // rounded corner
    EXPECT_EQ(img.pixelColor(2, 12), Theme::color(Role::Accent, Scheme::Light));
    bool white = false;
    // Some pixel in the middle 16 by 16 must be near white, with lightness above 240, for the
    // glyph to count as drawn.
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 20; ++x)
            white = white || img.pixelColor(x, y).lightness() > 240;
    EXPECT_TRUE(white);
}

TEST(BareToolbarItem, SwitchStandsAtTheTrailingEndWithoutABackground)
{
    QToolBar bar;
    bar.addAction(QStringLiteral("Назад"));
    auto* segments =
        new TavrineSegments({titled(0, "Список"), titled(1, "Календарь")}, Size::compact);
    QAction* item = BareToolbarItem::add(&bar, segments);
    bar.resize(600, 40);
    bar.show();
    QApplication::processEvents();
    EXPECT_EQ(bar.widgetForAction(item), segments);
    // The item keeps its size hint, sits in the right half, ends within 16 pt of the bar's end and
    // paints no background of its own.
    EXPECT_EQ(segments->geometry().size(), segments->sizeHint()); // not stretched
    // Primary actions sit at the trailing end: nothing of the bar's content lies after it.
    const QRect r = segments->geometry();
    EXPECT_GT(r.left(), bar.width() / 2);
    EXPECT_LT(bar.width() - 1 - r.right(), 16);
    EXPECT_FALSE(segments->autoFillBackground());
}

TEST(Popover, WithoutACompositorTheWindowIsCutToItsOutline)
{
    QWidget source;
    source.setGeometry(300, 300, 40, 20);
    source.show();
    auto* content = new QWidget;
    content->setFixedSize(200, 120);
    QPointer<Popover> pop = new Popover(content);
    pop->showAt(&source, QPointF(0.5, 1.0));
    // Offscreen windows are blended: nothing is cut.
    EXPECT_FALSE(pop->clipsToOutline());
    EXPECT_TRUE(pop->mask().isEmpty());

    pop->setClipsToOutline(true);
    const QRegion mask = pop->mask();
    ASSERT_FALSE(mask.isEmpty());
    const QRect r = pop->rect();
    const int top = Popover::arrowHeight;
    // The body's corners are cut off, on every side; its middle and the arrow's root stay.
    for (const QPoint corner : {QPoint(0, top), QPoint(r.right(), top), QPoint(0, r.bottom()),
                                QPoint(r.right(), r.bottom()), QPoint(1, top + 1)}) {
        SCOPED_TRACE(testing::Message() << corner.x() << "," << corner.y());
        EXPECT_FALSE(mask.contains(corner));
    }
    EXPECT_TRUE(mask.contains(r.center()));
    EXPECT_TRUE(mask.contains(QPoint(r.center().x(), top + 2)));
    // Above the body, only the arrow.
    EXPECT_FALSE(mask.contains(QPoint(Popover::radius, 2)));
    // The edge line sits on the outline: its pixels are inside.
    EXPECT_TRUE(mask.contains(QPoint(r.center().x(), r.bottom())));
    EXPECT_TRUE(mask.contains(QPoint(0, r.center().y())));

    // A new size cuts anew.
    pop->resize(r.width() + 40, r.height());
    // The mask is rebuilt on resize: a point in the new 40 pt of width must be inside.
    EXPECT_TRUE(pop->mask().contains(QPoint(r.width() + 20, r.center().y())));
    pop->setClipsToOutline(false);
    EXPECT_TRUE(pop->mask().isEmpty());
    pop->close();
}

TEST(EmojiPaint, EmojiRangesTakeTheirSelectorsAndJoinersAndLeaveTextAlone)
{
    using R = EmojiPaint::Range;
    const struct {
        const char* text;
        QList<R> ranges;
    } cases[] = {
        {"⚠️ Счёт", {{0, 2}}},    // an emoji by its selector
        {"✅ ok", {{0, 1}}},               // an emoji of emoji presentation
        {"План 123 #1 ©", {}},            // digits, signs and © without a selector are text
        {"a ©️ b", {{2, 2}}},          // © with its selector
        {"👍🏽x", {{0, 4}}},          // a skin tone belongs to its emoji
        {"👨‍💻 код", {{0, 5}}}, // a joined sequence is one emoji
        {"🔥🚀", {{0, 4}}},                 // neighbours make one range
        {"1️⃣ раз", {{0, 3}}},     // a keycap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EmojiPaint::emojiRanges(QString::fromUtf8(c.text)), c.ranges);
    }
    // Text with an emoji is cut whole: never in the middle of the emoji.
    const QFont font = Theme::font(13);
    const QString text =
        QString::fromUtf8("👨‍💻 длинное название задачи");
    const double full = EmojiPaint::width(font, text);
    EXPECT_EQ(EmojiPaint::elided(font, text, full + 1), text);
    // At half the full width, the cut text ends in U+2026, fits the width and still starts with
    // the whole joined emoji.
    const QString cut = EmojiPaint::elided(font, text, full / 2);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
    EXPECT_LE(EmojiPaint::width(font, cut), full / 2);
    EXPECT_TRUE(cut.startsWith(QString::fromUtf8("👨‍💻")));
    // The markup is escaped, not applied. The emoji gets a span with a colour emoji font, and the
    // whole text sits inside a pre-wrap span.
    EXPECT_EQ(EmojiPaint::html(QString::fromUtf8("<b>⭐</b>")),
              QStringLiteral("<span style=\"white-space:pre-wrap\">&lt;b&gt;<span "
                             "style=\"font-family:'Noto Color Emoji'\">") +
                  QString::fromUtf8("⭐") + QStringLiteral("</span>&lt;/b&gt;</span>"));
}

// The clear button shows only while there is text; it and Escape both empty the field, and
// Escape leaves it. Every change of the text is reported once.
TEST(SearchField, ClearButtonAndEscapeEmptyTheFieldAndReportIt)
{
    QWidget window;
    auto* search = new SearchField("Поиск по записям", &window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    // The window is made active so the field can take and lose focus.
    QApplication::setActiveWindow(&window);
    QSignalSpy changes(search, &SearchField::textChanged);
    auto* clear = search->findChild<QToolButton*>();
    ASSERT_TRUE(clear);
    EXPECT_EQ(search->field()->placeholderText(), L("Поиск по записям"));
    EXPECT_FALSE(clear->isVisibleTo(search));

    QTest::keyClicks(search->field(), QStringLiteral("ab"));
    // Each typed key changes the text once, so "ab" gives two reports.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.last().at(0).toString(), QStringLiteral("ab"));
    EXPECT_TRUE(clear->isVisibleTo(search));
    clear->click();
    EXPECT_EQ(search->text(), QString());
    EXPECT_EQ(changes.last().at(0).toString(), QString());
    EXPECT_FALSE(clear->isVisibleTo(search));

    search->setText(QStringLiteral("отчёт"));
    search->field()->setFocus();
    QTest::keyClick(search->field(), Qt::Key_Escape);
    EXPECT_EQ(search->text(), QString());
    EXPECT_FALSE(search->field()->hasFocus());
    // 2 for typing, 1 for the clear button, 1 for setText and 1 for Escape make 5.
    EXPECT_EQ(changes.count(), 5);
}
