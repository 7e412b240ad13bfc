/*
 * Holds the store reference and a visibility flag that setVisible only records.
 */
#include "app/MenuBarItem.h"

MenuBarItem::MenuBarItem(Store& store, QObject* parent) : QObject(parent), m_store(store) {}

MenuBarItem::~MenuBarItem() = default;

void MenuBarItem::setVisible(bool visible)
{
    m_visible = visible;
}
