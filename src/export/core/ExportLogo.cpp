#include "export/core/ExportLogo.h"

#include "platform/Files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// 72 dots per inch, so that programs that read the density see one pixel as one point.
constexpr int kDotsPerMeter = 2835;

} // namespace

ExportLogo::ExportLogo(const QString& dataFile)
    : m_path(QFileInfo(dataFile).dir().filePath(QStringLiteral("export-logo.png")))
{
}

namespace {

// The image in a file read whole, or why there is none.
ExportLogo::Loaded decode(const QString& path, QString* reason)
{
    tav::Files::Contents contents;
    if (!contents.read(path, reason, ExportLogo::kLargestFile)) {
        if (!contents.notRegular()) return {{}, ExportLogo::Problem::failed};
        return {{},
                contents.tooLarge() ? ExportLogo::Problem::tooLarge
                                    : ExportLogo::Problem::notAFile};
    }
    QBuffer buffer;
    buffer.setData(contents.bytes());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        if (reason) *reason = reader.errorString();
        return {{}, ExportLogo::Problem::notAnImage};
    }
    return {std::move(image), std::nullopt};
}

} // namespace

ExportLogo::Loaded ExportLogo::load(QString* reason) const
{
    // No logo is no problem.
    if (!tav::Files::exists(m_path)) return {};
    return decode(m_path, reason);
}

std::optional<QSize> ExportLogo::storedSize(QSizeF source)
{
    // Checked before the scale is taken: a height of 0 has no scale.
    if (!(source.width() > 0) || !(source.height() > 0) || !std::isfinite(source.width()) ||
        !std::isfinite(source.height()))
        return std::nullopt;
    const double scale = std::min(1.0, kMaxHeight / source.height());
    // Rounded halves away from zero; a very thin image keeps a line of one point.
    const auto side = [&](double v) { return int(std::max(1.0, std::round(v * scale))); };
    return QSize(side(source.width()), side(source.height()));
}

bool ExportLogo::set(const QString& fromFile, QString* reason, Problem* problem) const
{
    const auto failed = [&](Problem why) {
        if (problem) *problem = why;
        return false;
    };
    const Loaded read = decode(fromFile, reason);
    if (read.problem) return failed(*read.problem);
    const QImage& loaded = read.image;
    const std::optional<QSize> size = storedSize(QSizeF(loaded.size()));
    if (!size) return failed(Problem::notAnImage);

    QImage stored = loaded.size() == *size
                        ? loaded
                        : loaded.scaled(*size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    stored.setDotsPerMeterX(kDotsPerMeter);
    stored.setDotsPerMeterY(kDotsPerMeter);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(stored)) {
        if (reason) *reason = writer.errorString();
        return failed(Problem::failed);
    }

    tav::Files::AtomicFile file(m_path);
    file.append(png);
    return file.commit(reason) || failed(Problem::failed);
}

void ExportLogo::remove() const
{
    QFile::remove(m_path);
}
