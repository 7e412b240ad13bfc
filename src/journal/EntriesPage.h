#pragma once

#include "journal/EntriesList.h"
#include "journal/JournalPane.h"
#include "platform/Moment.h"

#include <optional>

class Defaults;
class Store;
class TavrineSegments;
class QToolButton;

// The entries page's mode: the list grouped by day, or the day calendar. The raw values are
// stored under "journal.mode" and are the names' translation keys.
struct JournalMode {
    enum Case { list, calendar };
    Case value = list;

    static const QList<JournalMode>& allCases();
    // Exactly "Список" or "Календарь"; none for any other text.
    static std::optional<JournalMode> fromRaw(const QString& raw);
    // The stored mode; a missing or unknown value reads as the list.
    static JournalMode stored(const Defaults& defaults);
    const char* rawValue() const;
    bool operator==(const JournalMode&) const = default;
};

// The journal's entries page: all entries as the list or the day calendar, switched by a
// segmented control in the header and remembered in the settings.
class EntriesPage : public JournalPane {
    Q_OBJECT
public:
    // Builds the day calendar for a day; none shows a placeholder until the calendar exists.
    using CalendarFactory = std::function<QWidget*(Moment day)>;

    EntriesPage(Store& store, Defaults& defaults, CalendarFactory calendar = {},
                QWidget* parent = nullptr);

    QString title() const override;
    QString subtitle() const override;
    QList<QWidget*> toolbarWidgets() const override;

    JournalMode mode() const { return m_mode; }
    // What the segmented control does: stores the mode and shows its content anew.
    void setMode(JournalMode mode);
    // The list while the page is in list mode, else null.
    EntriesList* list() const { return m_list; }
    QWidget* content() const { return m_content; }

private:
    void build();

    Store& m_store;
    Defaults& m_defaults;
    CalendarFactory m_calendar;
    JournalMode m_mode;
    TavrineSegments* m_segments;
    QToolButton* m_add;
    QToolButton* m_export;
    EntriesList* m_list = nullptr;
    QWidget* m_content = nullptr;
};
