/*
 * Makes one temporary root per test program, held in a function-local static so it lasts until the
 * program ends, and points the three data locations at folders inside it. root() stays empty until
 * isolate() has run.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir>& dir()
{
    static std::unique_ptr<QTemporaryDir> d;
    return d;
}
} // namespace

void TestEnv::isolate()
{
    // A second call replaces the earlier folder, which its QTemporaryDir deletes as it is
    // destroyed.
    dir() =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavrine-test-XXXXXX"));
    const QString base = dir()->path();
    for (const char* sub : {"config", "data", "tavrine"})
        QDir(base).mkpath(QString::fromLatin1(sub));
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (base + QStringLiteral("/data")).toUtf8());
    qputenv("TAVRINE_DATA_DIR", (base + QStringLiteral("/tavrine")).toUtf8());
}

QString TestEnv::root()
{
    return dir() ? dir()->path() : QString();
}
