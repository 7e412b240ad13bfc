#include "notch/QuickStart.h"

#include "notch/NotchController.h"
#include "notch/core/PanelStarts.h"

#include <QTimer>

void quickStart(Store& store, NotchController& controller, const QString& title,
                std::optional<QUuid> projectID, std::optional<QString> emoji, Given<double> planned)
{
    startTemplate(store, {title, std::move(projectID), std::move(emoji), std::move(planned)});
    // The collapse takes the panel's views away: it runs once the click that started the
    // timer has been handled.
    NotchController* c = &controller;
    QTimer::singleShot(0, c, [c] { c->didStart(); });
}
