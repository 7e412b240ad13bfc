#pragma once

#include "kit/SettingLabel.h"

#include <QString>
#include <QWidget>

class AppLanguage;
class TextLine;

// The label of every settings row: the icon tile (side 24) beside the title and, only when the
// subtitle is not empty, the subtitle under it. Title and subtitle are Russian keys, shown
// through L() and following `language`.
SettingLabel* settingLabel(const QString& icon, const char* title, const char* subtitle,
                           const AppLanguage& language, QWidget* parent = nullptr);

// A settings row: the label on the leading side, the control on the trailing side, padded as
// every row of a settings card.
QWidget* settingRow(QWidget* label, QWidget* control);

// The header of a settings section that may carry another view (the settings page's tab bar)
// above its title: the view stretched to the full width, 18 pt above the title. Without one,
// the title alone. The title is shown as given (already translated).
class SectionHeaderWithTop : public QWidget {
    Q_OBJECT
public:
    SectionHeaderWithTop(QWidget* top, const QString& title, QWidget* parent = nullptr);

    QWidget* top() const { return m_top; }
    TextLine* titleLine() const { return m_title; }

    static constexpr int topSpacing = 18;

private:
    QWidget* m_top;
    TextLine* m_title;
};
