#pragma once

#include <QObject>

class Store;
class NotchController;

// The program's spine: runs the launch sequence, owns the shell's shared objects and the main
// menu, and saves the store when the program ends.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    // Set at the start of the launch sequence; how the rest of the program reaches the shell.
    static AppDelegate* shared();

    Store& store() const { return m_store; }
    // Created by the launch sequence, before any diagnostic mode runs.
    NotchController* notch() const { return m_notch; }

    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    void toggleTimer();
    void openSettings();

private:
    Store& m_store;
    NotchController* m_notch = nullptr;
};
