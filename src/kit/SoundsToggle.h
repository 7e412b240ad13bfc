#pragma once

#include <QWidget>

class AppLanguage;
class Defaults;
class SwitchControl;

// The settings row that switches the click sounds ("sounds.enabled" of `defaults`, off by
// default). Switching them on plays the start click once, as a sample.
class SoundsToggle : public QWidget {
    Q_OBJECT
public:
    SoundsToggle(Defaults& defaults, const AppLanguage& language, QWidget* parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    SwitchControl* control() const { return m_box; }

private:
    void store(bool on);

    Defaults& m_defaults;
    SwitchControl* m_box;
};
