#pragma once

#include "kit/Motion.h"
#include "platform/Haptics.h"
#include "store/Store.h"
#include "support/Input.h"
#include "support/TaskStore.h"

#include <gtest/gtest.h>

// A store of its own on a fake clock (Wednesday 12 March 2025, 10:00 in Berlin) for the task
// widgets; haptic taps are recorded and animations are off.
class TaskWidgetsTest : public ::testing::Test, protected TaskStore {
protected:
    void SetUp() override
    {
        Motion::setAnimationsEnabled(false);
        Haptics::setObserver([this](Haptics::Pattern p) { taps.append(p); });
        store = TestStore::open();
    }

    void TearDown() override
    {
        store.reset();
        Haptics::setObserver({});
        Motion::setAnimationsEnabled(true);
    }

    QList<Haptics::Pattern> taps;
};
