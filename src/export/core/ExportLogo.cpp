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

namespace {

// 72 dots per inch, so that programs that read the density see one pixel as one point.
constexpr int kDotsPerMeter = 2835;

} // namespace

ExportLogo::ExportLogo(const QString& dataFile)
    : m_path(QFileInfo(dataFile).dir().filePath(QStringLiteral("export-logo.png")))
{
}

QImage ExportLogo::image() const
{
    QImageReader reader(m_path);
    reader.setAutoTransform(true);
    return reader.read();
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

bool ExportLogo::set(const QString& fromFile, QString* reason) const
{
    QImageReader reader(fromFile);
    reader.setAutoTransform(true);
    const QImage loaded = reader.read();
    if (loaded.isNull()) {
        if (reason) *reason = reader.errorString();
        return false;
    }
    const std::optional<QSize> size = storedSize(QSizeF(loaded.size()));
    if (!size) return false;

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
        return false;
    }

    tav::Files::AtomicFile file(m_path);
    file.append(png);
    return file.commit(reason);
}

void ExportLogo::remove() const
{
    QFile::remove(m_path);
}
