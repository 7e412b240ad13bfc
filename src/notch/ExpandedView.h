#pragma once

#include <QWidget>

class Store;
class NotchModel;
class NotchController;

// The expanded panel: header, tab strip, banners, the timer input row, pins and recents.
class ExpandedView : public QWidget {
    Q_OBJECT
public:
    ExpandedView(Store& store, NotchModel& model, NotchController& controller,
                 QWidget* parent = nullptr);

private:
    Store& m_store;
    NotchModel& m_model;
    NotchController& m_controller;
};
