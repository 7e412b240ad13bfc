#pragma once

#include "StoreFixture.h"

#include "model/Cal.h"
#include "platform/Uuid.h"

#include <QTimeZone>
#include <vector>

// A Berlin wall time (the tests run in that zone).
inline Moment berlinAt(int y, int mo, int d, int h, int mi, int s = 0)
{
    const QDateTime t(QDate(y, mo, d), QTime(h, mi, s), QTimeZone("Europe/Berlin"));
    return Moment(double(t.toSecsSinceEpoch()));
}

// A finished entry (or a running one without `end`).
inline Entry made(Moment start, std::optional<Moment> end, const QString& title = QString(),
                  std::optional<QUuid> projectID = std::nullopt, double pausedTotal = 0)
{
    Entry e;
    e.id = tav::Uuid::make();
    e.start = start;
    e.end = end;
    e.title = title;
    e.projectID = projectID;
    e.pausedTotal = pausedTotal;
    return e;
}

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// An open store on the fixture's fake clock, set to Monday 10 March 2025, 10:00 in Berlin, with
// the clicks switched on and the ones it asks for recorded.
class TimelineTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_clock.set(berlinAt(2025, 3, 10, 10, 0));
        m_defaults.set(QStringLiteral("sounds.enabled"), true);
        m_store = open();
        QObject::connect(m_store.get(), &Store::soundRequested,
                         [this](Store::Sound k) { m_sounds.push_back(k); });
    }

    Store& store() { return *m_store; }
    void at(int h, int mi, int s = 0) { m_clock.set(berlinAt(2025, 3, 10, h, mi, s)); }
    void setting(const char* key, bool on) { m_defaults.set(QString::fromLatin1(key), on); }
    // Puts finished entries in, newest first as the store keeps them.
    void seed(QList<Entry> entries) { store().setEntries(std::move(entries)); }

    QStringList titles() const
    {
        QStringList out;
        for (const Entry& e : m_store->entries())
            out << e.title;
        return out;
    }
    QString offered() const
    {
        return m_store->undoOffer() ? m_store->undoOffer()->message : QStringLiteral("<none>");
    }
    QList<QUuid> archivedIDs() const
    {
        QList<QUuid> out;
        for (const auto& a : m_store->archive().entries)
            out << a.item.id;
        return out;
    }

    std::unique_ptr<Store> m_store;
    std::vector<Store::Sound> m_sounds;
};

using Kinds = std::vector<Store::Sound>;
constexpr Store::Sound kStart = Store::Sound::start;
constexpr Store::Sound kStop = Store::Sound::stop;
