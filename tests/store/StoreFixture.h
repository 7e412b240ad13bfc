#pragma once

#include "platform/Log.h"
#include "support/TestStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <unistd.h>

// A moment from UTC text such as "2025-03-10T11:00:00Z" (fractions allowed).
inline Moment utc(const char* text)
{
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    return Moment(double(t.toMSecsSinceEpoch()) / 1000.0);
}

// A list of texts from UTF-8 literals.
inline QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

inline bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// A store on a temporary data folder, its own settings file, a fake clock and a fake
// scheduler, writing Russian; log lines are collected.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tav::Log::setSink([this](const QString& line) { m_log << line; });
    }
    void TearDown() override { tav::Log::setSink({}); }

    QString folder() const { return m_data.dataFolder(); }
    QString path(const QString& name) const { return folder() + QLatin1Char('/') + name; }
    QString dataFile() const { return path(QStringLiteral("data.json")); }

    std::unique_ptr<Store> open() { return m_data.open(); }

    void write(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void writeData(const QByteArray& bytes) { write(QStringLiteral("data.json"), bytes); }
    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray readData() const { return read(QStringLiteral("data.json")); }
    bool exists(const QString& name) const { return QFileInfo::exists(path(name)); }

    // Lets the debounced save run.
    void settle() { m_scheduler.advance(Store::saveDelay); }

    AppLanguage m_language{QStringLiteral("ru")};
    TestStore m_data{utc("2025-03-10T11:00:00Z"), nullptr, m_language};
    QTemporaryDir& m_dir = m_data.dir;
    Defaults& m_defaults = m_data.defaults;
    FakeClock& m_clock = m_data.clock;
    FakeScheduler& m_scheduler = m_data.scheduler;
    QStringList m_log;
};

// Fixed ids for documents written by hand.
inline const char* const kId1 = "11111111-1111-1111-1111-111111111111";
inline const char* const kId2 = "22222222-2222-2222-2222-222222222222";
inline const char* const kId3 = "33333333-3333-3333-3333-333333333333";
