#include "notch/QuickStart.h"

#include "notch/NotchController.h"
#include "store/Store.h"

#include <QTimer>

void quickStart(Store& store, NotchController& controller, const QString& title,
                std::optional<QUuid> projectID, std::optional<QString> emoji, Given<double> planned)
{
    store.start(title, projectID, std::move(planned), std::move(emoji));
    // The collapse takes the panel's views away: it runs once the click that started the
    // timer has been handled.
    NotchController* c = &controller;
    QTimer::singleShot(0, c, [c] { c->didStart(); });
}
