#pragma once

#include <QWidget>

class QComboBox;

// The language picker of the settings page and the onboarding: the globe tile, a label (a
// Russian key, shown in the interface language) and the eight languages, each under its own
// name. Choosing one stores it and switches the interface at once.
class LanguagePicker : public QWidget {
    Q_OBJECT
public:
    explicit LanguagePicker(const char* label, QWidget* parent = nullptr);

    QComboBox* control() const { return m_box; }

private:
    void showSetting();

    QComboBox* m_box;
};
