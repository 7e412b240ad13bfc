#include "notch/QuickStart.h"

#include "notch/NotchController.h"
#include "store/Store.h"

void quickStart(Store& store, NotchController& controller, const QString& title,
                std::optional<QUuid> projectID, std::optional<QString> emoji, Given<double> planned)
{
    store.start(title, projectID, std::move(planned), std::move(emoji));
    controller.didStart();
}
