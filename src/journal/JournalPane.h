#pragma once

#include "model/Entry.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>
#include <optional>

// A page of the journal window's detail pane. The window shows its title and subtitle above
// it and its toolbar widgets in the header's trailing corner.
class JournalPane : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual QString title() const = 0;
    virtual QString subtitle() const { return {}; }
    // Widgets for the header's toolbar, owned by the pane.
    virtual QList<QWidget*> toolbarWidgets() const { return {}; }

signals:
    // The title, the subtitle or the toolbar widgets changed.
    void headerChanged();
    // The page asks its window for the entry editor (`focusNote` puts the focus on the
    // comment), the split sheet, or the export dialog (narrowed to a project when it has one).
    void editRequested(const Entry& entry, bool isNew, bool focusNote);
    void splitRequested(const Entry& entry);
    void exportRequested(std::optional<QUuid> projectID);
};

// A page that is not built yet: its title and nothing else.
class TitleOnlyPane : public JournalPane {
    Q_OBJECT
public:
    explicit TitleOnlyPane(QString title, QWidget* parent = nullptr)
        : JournalPane(parent)
        , m_title(std::move(title))
    {
    }
    QString title() const override { return m_title; }

private:
    QString m_title;
};
