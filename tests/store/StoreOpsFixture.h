#pragma once

#include "StoreFixture.h"
#include "model/Cal.h"

#include <QList>
#include <QStringList>

// A store opened on the fake clock (Monday 2025-03-10, 12:00 in Berlin), with helpers for
// building records and reading lists back as texts.
class StoreOpsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_store = open();
    }

    Store& store() { return *m_store; }
    void setExtra(const char* key, bool on) { m_defaults.set(QString::fromLatin1(key), on); }

    // A wall time in the test's time zone.
    static Moment local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        return *Cal::date(year, month, day, hour, minute, second);
    }

    QString pending() const
    {
        return m_store->undoOffer() ? m_store->undoOffer()->message : QStringLiteral("<none>");
    }

    static TodoTask task(const char* title, int priority = 0)
    {
        TodoTask t;
        t.title = QString::fromUtf8(title);
        t.priority = priority;
        return t;
    }

    template <typename T> static QStringList titles(const QList<T>& list)
    {
        QStringList out;
        for (const T& t : list)
            out << t.title;
        return out;
    }

    const TodoTask* findTask(const QString& title) const
    {
        for (const TodoTask& t : m_store->tasks())
            if (t.title == title) return &t;
        return nullptr;
    }
    QUuid taskId(const char* title) const
    {
        const TodoTask* t = findTask(QString::fromUtf8(title));
        return t ? t->id : QUuid();
    }

    std::unique_ptr<Store> m_store;
};
