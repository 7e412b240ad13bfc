#pragma once

#include "store/ProjectEconomy.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

class AppLanguage;
class Defaults;
class Store;
class TextLine;

// The line of labelled figures above a project's entries: its net time, what it earns, its
// expenses and what an hour of it earns after them. It reads the store's economy of the project
// whenever the store changes or the strip is shown, and takes no room while there is nothing to
// show (no income and no expenses): it then hides itself, and shows itself again inside its
// parent once there is.
class ProjectEconomyStrip : public QWidget {
    Q_OBJECT
public:
    ProjectEconomyStrip(Store& store, const QUuid& projectID, QWidget* parent = nullptr);

    // One figure: the label (a Russian key, looked up when drawn) and the value's text.
    struct Item {
        const char* label;
        QString value;
    };
    // The figures of an economy in a language and the currency of the settings, left to right;
    // empty when the strip shows nothing.
    static QList<Item> items(const ProjectEconomy& economy, const AppLanguage& language,
                             const Defaults& defaults);

    // What the strip shows now: translated labels and values, in order.
    QStringList labels() const;
    QStringList values() const;
    bool isEmpty() const { return m_count == 0; }

    // Reads the store again (its changes, the language and showing the strip call it).
    void refresh();

    static constexpr int itemSpacing = 22;

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Column {
        QWidget* box;
        TextLine* label;
        TextLine* value;
    };
    QPointer<Store> m_store;
    QUuid m_projectID;
    QList<Column> m_columns;
    int m_count = 0;
};
