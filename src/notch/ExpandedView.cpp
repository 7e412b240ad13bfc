#include "notch/ExpandedView.h"

ExpandedView::ExpandedView(Store& store, NotchModel& model, NotchController& controller,
                           QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(model)
    , m_controller(controller)
{
}
