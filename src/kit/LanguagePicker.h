#pragma once

#include <QWidget>

class AppLanguage;
class Defaults;
class LocalizedLine;
class QComboBox;

// The language picker of the settings page and the onboarding: the globe tile, a label (a
// Russian key, shown in the interface language) and the eight languages, each under its own
// name. Choosing one stores it in `settings` and switches `language`, the interface's, at once.
class LanguagePicker : public QWidget {
    Q_OBJECT
public:
    LanguagePicker(const char* label, AppLanguage& language, Defaults& settings,
                   QWidget* parent = nullptr);

    QComboBox* control() const { return m_box; }
    // Shows the pop-up menu alone, without the tile and the label (the onboarding's corner).
    void hideLabel();

private:
    void showSetting();

    AppLanguage& m_language;

    QWidget* m_tile;
    LocalizedLine* m_label;
    QComboBox* m_box;
};
