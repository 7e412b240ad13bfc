#pragma once

#include "kit/IconView.h"
#include "kit/TextLine.h"

#include <QString>
#include <QWidget>

class AppLanguage;

// A label with an icon of the set at size 15 before its title. The title is either a Russian key
// looked up through L() (and following the language) or a text shown as it is.
class IconLabel : public QWidget {
    Q_OBJECT
public:
    // Shown as it is.
    IconLabel(const QString& text, const QString& icon, QWidget* parent = nullptr);
    // Looked up through L(), following `language`.
    static IconLabel* localized(const char* key, const QString& icon, const AppLanguage& language,
                                QWidget* parent = nullptr);

    QString text() const;
    IconView* iconView() const { return m_icon; }

private:
    IconLabel(TextLine* title, const QString& icon, QWidget* parent);
    IconView* m_icon;
    TextLine* m_title;
};
