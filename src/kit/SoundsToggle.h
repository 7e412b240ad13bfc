#pragma once

#include <QWidget>

class SwitchControl;

// The settings row that switches the click sounds ("sounds.enabled", off by default). Switching
// them on plays the start click once, as a sample.
class SoundsToggle : public QWidget {
    Q_OBJECT
public:
    explicit SoundsToggle(QWidget* parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    SwitchControl* control() const { return m_box; }

private:
    void store(bool on);
    SwitchControl* m_box;
};
