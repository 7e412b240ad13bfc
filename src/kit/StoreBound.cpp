/*
 * Binds kit widgets to a Store. Each helper holds the store through a QPointer, so closures kept
 * by the widgets return empty values once the store is gone. Each helper also reacts to
 * Store::changed only when the field flags name the part it shows.
 */
#include "kit/StoreBound.h"

#include "kit/ProjectLine.h"
#include "store/Store.h"

#include <QPointer>

ProjectLine* StoreBound::projectLine(Store& store, QWidget* parent)
{
    QPointer<Store> source(&store);
    auto* line =
        new ProjectLine([source] { return source ? source->projects() : QList<Project>{}; },
                        store.language(), parent);
    // `line` is the connection's context, so the connection ends when the line is destroyed; any
    // other field change is ignored.
    QObject::connect(&store, &Store::changed, line, [line](Store::Fields fields) {
        if (fields & Store::Field::projects) line->refresh();
    });
    return line;
}

void StoreBound::follow(UndoBar* bar, Store& store)
{
    QPointer<Store> source(&store);
    auto show = [bar, source] {
        const std::optional<UndoOffer>& offer =
            source ? source->undoOffer() : std::optional<UndoOffer>{};
        bar->setOffer(offer ? std::optional<QString>(offer->message) : std::nullopt);
    };
    QObject::connect(&store, &Store::changed, bar, [show](Store::Fields fields) {
        if (fields & Store::Field::undoOffer) show();
    });
    // The store is the context, so a press after the store is destroyed reaches nothing; the
    // QPointer check also covers a store that is being torn down.
    QObject::connect(bar, &UndoBar::undoRequested, &store, [source] {
        if (source) source->performUndo();
    });
    // Called once at bind time, so an offer that already exists is shown without waiting for a
    // change.
    show();
}

UndoBar* StoreBound::undoBar(UndoBar::Style style, Store& store, QWidget* parent)
{
    auto* bar = new UndoBar(style, store.language(), parent);
    follow(bar, store);
    return bar;
}
