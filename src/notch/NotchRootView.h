#pragma once

#include <QWidget>

class Store;
class NotchModel;
class NotchController;

// The panel's content: the notch shape with the collapsed timer view or the expanded panel.
class NotchRootView : public QWidget {
    Q_OBJECT
public:
    NotchRootView(Store& store, NotchModel& model, NotchController& controller,
                  QWidget* parent = nullptr);

private:
    Store& m_store;
    NotchModel& m_model;
    NotchController& m_controller;
};
