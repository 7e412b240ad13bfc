#pragma once

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

// The child a view names `name` (its object name), at any depth; a failure when there is none,
// so a test that goes on to use it stops at the missing widget, not at a null pointer.
template <typename T> T* named(const QObject* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child) ADD_FAILURE() << "no child named " << name;
    return child;
}
