#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The program's main menu: "Tavrine", "Таймер", "Правка" and "Окно", with their items and
// shortcuts, titles in the interface language. It is built from scratch, never patched: once
// at launch and again by rebuild() after every change of language.
//
// Linux has no global menu for a program without a window of its own, so the menu lives in
// the menu bars it fills (the journal window's) and its shortcuts work while the program has
// the keyboard focus: they belong to the windows the menu is attached to.
class MainMenu : public QObject {
    Q_OBJECT
public:
    // What the delegate's items do.
    struct Handlers {
        std::function<void()> openSettings;
        std::function<void()> toggleTimer;
    };

    explicit MainMenu(Handlers handlers, QObject* parent = nullptr);
    ~MainMenu() override;

    // The menu: one item per submenu, in order.
    QMenu* root() const { return m_root; }
    // The submenu "Окно", which lists the program's open windows.
    QMenu* windowsMenu() const { return m_windows; }

    // Builds the whole menu anew in the current language.
    void rebuild();

    // Makes the shortcuts work while `window` (or any window of the program) has the focus, as
    // long as `window` exists and is shown. Kept across rebuilds.
    void attach(QWidget* window);
    // Shows the four submenus in a window's menu bar, kept in step with rebuilds.
    void fill(QMenuBar* bar);

signals:
    void rebuilt();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* build();
    void populate(QMenuBar* bar) const;
    void attachActions(QWidget* window) const;
    QList<QAction*> leafActions() const;

    Handlers m_handlers;
    QMenu* m_root = nullptr;
    QMenu* m_windows = nullptr;
    QList<QPointer<QWidget>> m_windowsAttached;
    QList<QPointer<QMenuBar>> m_bars;
};
