#include "notch/NotchController.h"

#include "app/MenuBarItem.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "store/Store.h"

NotchController::NotchController(Store& store, QObject* parent)
    : QObject(parent), m_store(store), m_model(new NotchModel(this)), m_panel(new NotchPanel)
{
}

NotchController::~NotchController()
{
    delete m_panel;
}

void NotchController::expand()
{
    m_model->setExpanded(true);
}

void NotchController::collapse()
{
    m_model->setExpanded(false);
}

void NotchController::peek() {}
void NotchController::didStart() {}
void NotchController::applyDisplayMode() {}

void NotchController::shapeSizeChanged(QSizeF size)
{
    m_model->setShapeSize(size);
}

void NotchController::showMoreMenu() {}
void NotchController::showTimerMenu() {}
void NotchController::showProjectMenu() {}
void NotchController::showProjectMenu(std::optional<QUuid>, std::function<void(std::optional<QUuid>)>)
{
}
void NotchController::showProjectMenu(const TodoTask&) {}
void NotchController::showPriorityMenu(int, std::function<void(int)>) {}

MenuBarItem& NotchController::menuBarItem()
{
    if (!m_menuBarItem)
        m_menuBarItem = new MenuBarItem(m_store, this);
    return *m_menuBarItem;
}
