#pragma once

#include "kit/TextLine.h"

#include <QString>
#include <QWidget>

class AppLanguage;
class QVBoxLayout;

// The label of a settings row: the icon tile (side 24) and a title over an optional subtitle.
class SettingLabel : public QWidget {
    Q_OBJECT
public:
    SettingLabel(const QString& icon, const char* title, const char* subtitle,
                 const AppLanguage& language, QWidget* parent = nullptr);

    // A subtitle that is no interface text (an account's address), shown as it is in place of
    // the subtitle; empty leaves the title alone.
    void setDetail(const QString& text);
    // The subtitle's line; none without a subtitle.
    TextLine* subtitleLine() const { return m_subtitle; }

private:
    QVBoxLayout* m_texts;
    TextLine* m_subtitle = nullptr;
};
