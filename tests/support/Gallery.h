#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

// The folder where tests leave pictures for a reviewer: $TAVRINE_GALLERY_DIR, by default the
// build folder's "gallery" (for a test program two folders below the build folder, as
// <build>/tests/kit/tav_kit_tests), with `sub` below it when given; made if missing.
inline QString galleryDir(const QString& sub = QString())
{
    QString dir = qEnvironmentVariable("TAVRINE_GALLERY_DIR");
    if (dir.isEmpty())
        dir =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../gallery"));
    if (!sub.isEmpty()) dir += QLatin1Char('/') + sub;
    QDir().mkpath(dir);
    return dir;
}
