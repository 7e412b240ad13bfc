#pragma once

#include <QMainWindow>
#include <functional>

class Defaults;
class QTimer;

// The journal's window: an ordinary top-level window (it shows in the taskbar while open) with
// the application's main menu, whose frame is kept in the settings under "Journal". Closing
// hides it; it is kept for the next show.
class JournalWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* frameKey = "Journal";
    static constexpr int contentWidth = 940;
    static constexpr int contentHeight = 640;

    // `fillMenu` puts the application's main menu into the window's menu bar.
    JournalWindow(Defaults& defaults, const std::function<void(QMenuBar*)>& fillMenu,
                  QWidget* parent = nullptr);

    // Centres the window at its first size, then takes a frame saved by an earlier run.
    void placeFirstTime();
    // Writes the frame now.
    void saveFrame();

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Defaults& m_defaults;
    QTimer* m_saveSoon;
    bool m_placed = false;
};
