#pragma once

#include <QWidget>

// The borderless, always-on-top window at the top centre of a screen that hosts the notch's
// views. It never takes the application's focus unless a text field in it is clicked.
class NotchPanel : public QWidget {
    Q_OBJECT
public:
    explicit NotchPanel(QWidget* parent = nullptr);
};
