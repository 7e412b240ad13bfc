/*
 * Tests the icon table: its names and SVG drawings, the SVG form every drawing keeps, that each
 * one decodes and renders visible pixels, how canvas size follows icon size, one cache entry per
 * name and size, the blank template and log line for an unknown name, and tinting. LogCapture
 * redirects log lines into a list for its lifetime, parse reads an SVG's root element and direct
 * children, and anyCoverage checks a rendered image for any non-transparent pixel.
 */
#include "kit/AppIcon.h"
#include "platform/Log.h"

#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Collects the log lines written while it lives.
struct LogCapture {
    // Log lines in the order they were written.
    QStringList lines;
    LogCapture()
    {
        // The sink captures this, so the destructor must replace it before the list goes away.
        tav::Log::setSink([this](const QString& l) { lines << l; });
    }
    // An empty function replaces the sink, so later log calls no longer reach this object.
    ~LogCapture() { tav::Log::setSink({}); }
};

// The root element of an SVG text and its direct children, with their attributes.
struct Element {
    QString tag, ns;
    QHash<QString, QString> attrs;
    // An absent attribute gives an empty string, which fails any comparison with an expected
    // value.
    QString attribute(const QString& k) const { return attrs.value(k); }
};
struct Tree {
    Element root;
    QList<Element> kids;
    // True only when the text parsed without error and held at least one element.
    bool ok = false;
};

Tree parse(const QByteArray& svg)
{
    Tree t;
    QXmlStreamReader r(svg);
    // Number of open elements: 0 outside the root, 1 inside it, so only the root's direct children
    // are recorded and deeper elements are skipped.
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            Element e;
            e.tag = r.name().toString();
            e.ns = r.namespaceUri().toString();
            for (const auto& a : r.attributes())
                e.attrs.insert(a.qualifiedName().toString(), a.value().toString());
            if (depth == 0)
                t.root = e;
            else if (depth == 1)
                t.kids << e;
            // Raised after storing, so each element is classed by how deep its parent was.
            ++depth;
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    t.ok = !r.hasError() && !t.root.tag.isEmpty();
    return t;
}

// Stops at the first pixel with any alpha; an empty image gives false.
bool anyCoverage(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) return true;
    return false;
}

} // namespace

// 64 distinct names share 61 distinct drawings, because each of the three pairs below uses the
// same bytes.
TEST(AppIcon, TableHasSixtyFourNamesAndSixtyOneDrawings)
{
    const QStringList& names = AppIcon::names();
    ASSERT_EQ(names.size(), 64);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 64);
    EXPECT_EQ(names.first(), QStringLiteral("archive"));
    EXPECT_EQ(names.last(), QStringLiteral("x"));
    QSet<QByteArray> drawings;
    for (const QString& n : names)
        drawings.insert(AppIcon::svgs().value(n));
    EXPECT_EQ(drawings.size(), 61);

    const std::pair<const char*, const char*> shared[] = {
        {"clock", "timer"}, {"computer", "laptop"}, {"contrast", "moon-star"}};
    for (const auto& [a, b] : shared) {
        SCOPED_TRACE(a);
        EXPECT_EQ(AppIcon::svgs().value(QString::fromLatin1(a)),
                  AppIcon::svgs().value(QString::fromLatin1(b)));
        // Same bytes must also give the same pixels when rendered at the same size and colour.
        const QImage ia = AppIcon::image(QString::fromLatin1(a), 20).render(Qt::black);
        const QImage ib = AppIcon::image(QString::fromLatin1(b), 20).render(Qt::black);
        EXPECT_EQ(ia, ib);
    }
}

// Every drawing uses a 24-unit view box; the three solid icons fill with the current colour
// through a single even-odd path, the circle is one stroked circle of radius 9 at the centre, and
// every other icon is stroked 1.5 wide with round caps and joins on path children only.
TEST(AppIcon, EveryDrawingFollowsTheCommonForm)
{
    const QSet<QString> solid{QStringLiteral("pause"), QStringLiteral("play"),
                              QStringLiteral("square")};
    for (const QString& name : AppIcon::names()) {
        SCOPED_TRACE(name.toStdString());
        const Tree tree = parse(AppIcon::svgs().value(name));
        ASSERT_TRUE(tree.ok);
        const Element& root = tree.root;
        EXPECT_EQ(root.tag, QStringLiteral("svg"));
        EXPECT_EQ(root.ns, QStringLiteral("http://www.w3.org/2000/svg"));
        EXPECT_EQ(root.attribute(QStringLiteral("viewBox")), QStringLiteral("0 0 24 24"));
        const QList<Element>& kids = tree.kids;
        ASSERT_GT(kids.size(), 0);
        if (solid.contains(name)) {
            EXPECT_EQ(root.attribute(QStringLiteral("fill")), QStringLiteral("currentColor"));
            ASSERT_EQ(kids.size(), 1);
            const Element& path = kids.at(0);
            EXPECT_EQ(path.tag, QStringLiteral("path"));
            EXPECT_EQ(path.attribute(QStringLiteral("fill-rule")), QStringLiteral("evenodd"));
            EXPECT_EQ(path.attribute(QStringLiteral("clip-rule")), QStringLiteral("evenodd"));
            continue;
        }
        EXPECT_EQ(root.attribute(QStringLiteral("fill")), QStringLiteral("none"));
        EXPECT_EQ(root.attribute(QStringLiteral("stroke")), QStringLiteral("currentColor"));
        EXPECT_EQ(root.attribute(QStringLiteral("stroke-width")), QStringLiteral("1.5"));
        if (name == QStringLiteral("circle")) {
            ASSERT_EQ(kids.size(), 1);
            const Element& c = kids.at(0);
            EXPECT_EQ(c.tag, QStringLiteral("circle"));
            EXPECT_EQ(c.attribute(QStringLiteral("cx")), QStringLiteral("12"));
            EXPECT_EQ(c.attribute(QStringLiteral("cy")), QStringLiteral("12"));
            EXPECT_EQ(c.attribute(QStringLiteral("r")), QStringLiteral("9"));
            continue;
        }
        for (int i = 0; i < kids.size(); ++i) {
            const Element& e = kids.at(i);
            EXPECT_EQ(e.tag, QStringLiteral("path"));
            EXPECT_EQ(e.attribute(QStringLiteral("stroke-linecap")), QStringLiteral("round"));
            EXPECT_EQ(e.attribute(QStringLiteral("stroke-linejoin")), QStringLiteral("round"));
        }
    }
}

TEST(AppIcon, EveryDrawingDecodesAndDraws)
{
    // missing() names the drawings that failed to decode; they are joined into the failure
    // message.
    EXPECT_TRUE(AppIcon::missing().isEmpty()) << AppIcon::missing().join(u',').toStdString();
    for (const QString& name : AppIcon::names()) {
        SCOPED_TRACE(name.toStdString());
        const AppIcon::Image& icon = AppIcon::image(name, 24);
        EXPECT_TRUE(icon.hasDrawing());
        EXPECT_TRUE(anyCoverage(icon.render(Qt::black)));
    }
}

// The canvas side is the size times 1.15 rounded up: 15 gives 17.25, so 18; 13 gives 14.95, so 15;
// 24 gives 27.6, so 28.
TEST(AppIcon, CanvasIsSizeTimesOnePointOneFiveRoundedUp)
{
    struct Case {
        double size, side;
    } cases[] = {{15, 18}, {16, 19}, {24, 28}, {14, 17}, {10, 12}, {12, 14}, {13, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(AppIcon::canvasSide(c.size), c.side);
        // The image built at a size must have the canvas side computed for that size.
        EXPECT_EQ(AppIcon::image(QStringLiteral("check"), c.size).side(), c.side);
    }
}

// Counts are taken relative to the start, since earlier tests may already have cached other
// entries; this relies on no earlier test caching this icon at 15 or 16.
TEST(AppIcon, EachSizeIsCachedOnce)
{
    const int before = AppIcon::cacheSize();
    const AppIcon::Image& a = AppIcon::image(QStringLiteral("folder"), 15);
    const AppIcon::Image& b = AppIcon::image(QStringLiteral("folder"), 16);
    EXPECT_EQ(AppIcon::cacheSize(), before + 2);
    EXPECT_EQ(a.side(), 18);
    EXPECT_EQ(b.side(), 19);
    // A second request returns the very same cached object, not an equal copy.
    EXPECT_EQ(&AppIcon::image(QStringLiteral("folder"), 15), &a);
    EXPECT_EQ(AppIcon::cacheSize(), before + 2);
}

// An unknown name still gets a canvas of the normal side (18 for 15), marked as a template and
// blank, and logs once per name and size: a repeat at 15 adds nothing, size 16 adds a second line.
TEST(AppIcon, UnknownNameGivesTransparentTemplateAndLogsOnce)
{
    LogCapture log;
    const AppIcon::Image& icon = AppIcon::image(QStringLiteral("no-such-icon"), 15);
    EXPECT_EQ(icon.side(), 18);
    EXPECT_TRUE(icon.isTemplate());
    EXPECT_FALSE(icon.hasDrawing());
    // The second argument scales the canvas: 18 at scale 2.0 renders 36 by 36.
    const QImage img = icon.render(Qt::red, 2.0);
    EXPECT_EQ(img.size(), QSize(36, 36));
    EXPECT_FALSE(anyCoverage(img));
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines.first(), QStringLiteral("Tavrine: нет иконки no-such-icon"));
    AppIcon::image(QStringLiteral("no-such-icon"), 15);
    EXPECT_EQ(log.lines.size(), 1);
    AppIcon::image(QStringLiteral("no-such-icon"), 16);
    EXPECT_EQ(log.lines.size(), 2);
}

TEST(AppIcon, TintColoursTheCoverageOnly)
{
    // Red tint on the solid square: covered pixels take the tint at full alpha while the corner
    // stays transparent.
    const QImage img = AppIcon::image(QStringLiteral("square"), 24).render(QColor(255, 0, 0));
    // The solid square covers the middle of the canvas.
    const QRgb mid = img.pixel(img.width() / 2, img.height() / 2);
    EXPECT_EQ(qAlpha(mid), 255);
    EXPECT_EQ(qRed(mid), 255);
    EXPECT_EQ(qGreen(mid), 0);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
}
