#include "app/AppDelegate.h"

#include "diagnostics/DebugSnapshots.h"
#include "notch/NotchController.h"
#include "store/Store.h"

namespace {
AppDelegate* g_shared = nullptr;
}

AppDelegate::AppDelegate() : m_store(Store::shared()) {}

AppDelegate::~AppDelegate()
{
    if (g_shared == this)
        g_shared = nullptr;
}

AppDelegate* AppDelegate::shared()
{
    return g_shared;
}

void AppDelegate::applicationDidFinishLaunching()
{
    g_shared = this;
    m_notch = new NotchController(m_store, this);
    DebugSnapshots::runIfRequested(*this);
}

void AppDelegate::applicationWillTerminate()
{
    m_store.saveNow();
}

void AppDelegate::toggleTimer()
{
    m_store.toggle();
}

void AppDelegate::openSettings() {}
