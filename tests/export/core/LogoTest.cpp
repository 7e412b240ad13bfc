// The logo beside the data file: stored no higher than 240 points, never enlarged; anything that
// is not an image with a width and a height leaves the old logo as it was.

#include "ExportFixture.h"

#include "export/core/ExportLogo.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>

using namespace ExportFixture;

namespace {

class Logo : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ExportLogo logo{dir.filePath(QStringLiteral("data.json"))};

    QString image(int width, int height, const char* name = "picture.png")
    {
        QImage img(width, height, QImage::Format_ARGB32);
        img.fill(QColor(200, 30, 30, 180));
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(img.save(path));
        return path;
    }

    QString file(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

TEST(ExportLogoSize, IsScaledDownTo240PointsAndNeverUp)
{
    const struct {
        QSizeF source;
        std::optional<QSize> stored;
    } cases[] = {
        {{1200, 600}, QSize(480, 240)}, {{300, 100}, QSize(300, 100)},
        {{240, 240}, QSize(240, 240)},  {{1001, 481}, QSize(499, 240)},
        {{10000, 1}, QSize(10000, 1)},  {{1, 10000}, QSize(1, 240)},
        {{0.4, 0.4}, QSize(1, 1)},      {{100, 0}, std::nullopt},
        {{0, 100}, std::nullopt},       {{-5, 100}, std::nullopt},
        {{100, -1}, std::nullopt},      {{0, 0}, std::nullopt},
        {{qInf(), 100}, std::nullopt},  {{100, qQNaN()}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source.width()) + "x" + std::to_string(c.source.height()));
        EXPECT_EQ(ExportLogo::storedSize(c.source), c.stored);
    }
}

TEST_F(Logo, ALargeImageIsStoredAt240PointsHighBesideTheDataFile)
{
    EXPECT_TRUE(logo.image().isNull());
    ASSERT_TRUE(logo.set(image(1200, 600)));
    EXPECT_EQ(logo.path(), dir.filePath(QStringLiteral("export-logo.png")));
    const QImage stored = logo.image();
    EXPECT_EQ(stored.size(), QSize(480, 240));
    EXPECT_EQ(stored.pixelColor(240, 120).alpha(), 180);
    EXPECT_EQ(stored.dotsPerMeterX(), 2835);
    EXPECT_TRUE(readFile(logo.path()).startsWith("\x89PNG"));

    // A smaller one replaces it, at its own size.
    ASSERT_TRUE(logo.set(image(300, 100, "small.jpg")));
    EXPECT_EQ(logo.image().size(), QSize(300, 100));
    // No temporary file stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("export-logo*")}, QDir::Files),
              QStringList{QStringLiteral("export-logo.png")});
}

TEST_F(Logo, WhatIsNoImageLeavesTheOldLogo)
{
    ASSERT_TRUE(logo.set(image(300, 100)));
    const QByteArray before = readFile(logo.path());
    // A PNG whose header gives a height of 0, a text, an empty file and a missing file.
    QByteArray zeroHigh = readFile(image(4, 4, "four.png"));
    zeroHigh.replace(20, 4, QByteArray(4, '\0'));
    for (const QString& path :
         {file("zero.png", zeroHigh), file("text.png", "not an image"), file("empty.png", ""),
          dir.filePath(QStringLiteral("missing.png"))}) {
        SCOPED_TRACE(path.toStdString());
        QString reason;
        EXPECT_FALSE(logo.set(path, &reason));
        EXPECT_EQ(readFile(logo.path()), before);
    }
}

TEST_F(Logo, RemovingDeletesTheFileAndAMissingOneIsNoError)
{
    ASSERT_TRUE(logo.set(image(300, 100)));
    logo.remove();
    EXPECT_FALSE(QFile::exists(logo.path()));
    EXPECT_TRUE(logo.image().isNull());
    logo.remove();
    EXPECT_FALSE(QFile::exists(logo.path()));
}

TEST_F(Logo, AnUnreadableLogoFileIsNoLogo)
{
    file("export-logo.png", "damaged");
    EXPECT_TRUE(logo.image().isNull());
}

} // namespace

// Only a regular file of at most kLargestFile is read, as the stored logo and as the picture it
// is made from: a pipe would hold the program up for good (it is never opened for a wait), a
// device may never end. Each says what it is, and the old logo stays.
TEST_F(Logo, WhatIsNoFileOrTooLargeIsRefusedWithoutWaiting)
{
    using Problem = ExportLogo::Problem;
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        Problem problem;
    };
    const Case cases[] = {
        {"pipe",
         [](const QString& path) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         },
         Problem::notAFile},
        {"device",
         [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); },
         Problem::notAFile},
        {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); },
         Problem::notAFile},
        {"large",
         [](const QString& path) {
             QFile large(path);
             ASSERT_TRUE(large.open(QIODevice::WriteOnly));
             ASSERT_TRUE(large.resize(ExportLogo::kLargestFile + 1)); // sparse: takes no room
         },
         Problem::tooLarge},
        {"text",
         [](const QString& path) {
             QFile text(path);
             ASSERT_TRUE(text.open(QIODevice::WriteOnly));
             text.write("not an image");
         },
         Problem::notAnImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        const ExportLogo stored(data.filePath(QStringLiteral("data.json")));
        c.make(stored.path());
        const ExportLogo::Loaded loaded = stored.load();
        EXPECT_TRUE(loaded.image.isNull());
        EXPECT_EQ(loaded.problem, c.problem);

        ASSERT_TRUE(logo.set(image(300, 100)));
        const QByteArray before = readFile(logo.path());
        Problem problem = Problem::failed;
        EXPECT_FALSE(logo.set(stored.path(), nullptr, &problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(readFile(logo.path()), before);
    }
    // No logo is no problem.
    QTemporaryDir none;
    EXPECT_EQ(ExportLogo(none.filePath(QStringLiteral("data.json"))).load().problem, std::nullopt);
}
