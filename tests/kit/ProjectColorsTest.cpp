/*
 * Checks ProjectColorGui's mapping from raw project-colour strings to colours and back to
 * upper-case hex, plus the size, fill, stroke and colour of Priority's menu dots.
 */
#include "kit/ProjectColors.h"
#include "kit/PriorityImage.h"

#include <gtest/gtest.h>

TEST(ProjectColorGui, NamedAndCustomColours)
{
    // Only lower-case named colours and six-digit hex in either case are accepted. Wrong length, a
    // non-hex digit, a 0x or + prefix, a capitalised name, an unknown name and the empty string
    // all fall back to gray.
    struct Case {
        const char* raw;
        QColor want;
    } cases[] = {
        {"blue", Theme::system(SystemColor::Blue)},
        {"indigo", Theme::system(SystemColor::Indigo)},
        {"mint", Theme::system(SystemColor::Mint)},
        {"gray", Theme::system(SystemColor::Gray)},
        {"#ff8000", QColor(255, 128, 0)},
        {"#FF8000", QColor(255, 128, 0)},
        {"#12345", Theme::system(SystemColor::Gray)},
        {"#12345G", Theme::system(SystemColor::Gray)},
        {"#0x1234", Theme::system(SystemColor::Gray)},
        {"#+12345", Theme::system(SystemColor::Gray)},
        {"Blue", Theme::system(SystemColor::Gray)},
        {"navy", Theme::system(SystemColor::Gray)},
        {"", Theme::system(SystemColor::Gray)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(ProjectColorGui::color(ProjectColor(QString::fromUtf8(c.raw))), c.want);
    }
}

TEST(ProjectColorGui, CustomIsUpperCaseSrgbHex)
{
    // Out-of-range components are clamped: 1.3 and -0.2 become FF and 00. HSV and CMYK inputs come
    // out as their RGB values, and an invalid QColor yields #007AFF.
    struct Case {
        QColor colour;
        const char* want;
    } cases[] = {
        {QColor::fromRgbF(1, 0, 0), "#FF0000"},
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f), "#808080"},
        {QColor::fromRgbF(1.3f, -0.2f, 0.0f), "#FF0000"},
        {QColor::fromHsv(120, 255, 255), "#00FF00"},
        {QColor::fromCmykF(0, 1, 1, 0), "#FF0000"},
        {QColor(), "#007AFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(ProjectColorGui::custom(c.colour).rawValue, QString::fromLatin1(c.want));
    }
}

TEST(Priority, DotsByPriority)
{
    // Reads the centre pixel (7, 7) of the 14x14 dot.
    auto centre = [](int prio) {
        return Priority::menuImage(prio, Scheme::Light).pixelColor(7, 7);
    };
    const QImage high = Priority::menuImage(3, Scheme::Light);
    EXPECT_EQ(high.size(), QSize(14, 14));
    // Filled at 0.18 of the colour, stroked with the colour itself.
    EXPECT_NEAR(centre(3).alphaF(), 0.18, 0.02);
    // Pixel (2, 7) lies on the stroke, which for priority 3 has a red channel of 255.
    EXPECT_EQ(high.pixelColor(2, 7).red(), 255);
    // Priority 5 draws the same image as 1, and -1 the same as 0, whose centre is fully
    // transparent.
    EXPECT_EQ(Priority::menuImage(5, Scheme::Light), Priority::menuImage(1, Scheme::Light));
    EXPECT_EQ(Priority::menuImage(-1, Scheme::Light), Priority::menuImage(0, Scheme::Light));
    EXPECT_EQ(centre(0).alpha(), 0);
    EXPECT_NE(Priority::menuImage(2, Scheme::Light), Priority::menuImage(1, Scheme::Light));
    EXPECT_EQ(Priority::menuColor(2, Scheme::Light), Theme::system(SystemColor::Orange));
}
