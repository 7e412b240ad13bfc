#pragma once

#include <QToolButton>
#include <QWidget>

class AppLanguage;
class IconLabel;
class LocalizedLine;
class QPushButton;

// What a page shows where it has nothing to show: an icon and a label, optionally a description
// under it and one action button, centred in all the room it gets. Texts are Russian keys shown
// through L().
class Placeholder : public QWidget {
    Q_OBJECT
public:
    Placeholder(const QString& icon, const char* label, const AppLanguage& language,
                const char* description = nullptr, const char* action = nullptr,
                QWidget* parent = nullptr);

    void setLabel(const char* label);
    QString labelText() const;
    QString descriptionText() const;
    // Null without an action.
    QPushButton* actionButton() const { return m_action; }

private:
    QString m_icon;
    const AppLanguage& m_language;
    QWidget* m_labelBox;
    IconLabel* m_label = nullptr;
    LocalizedLine* m_description = nullptr;
    QPushButton* m_action = nullptr;
};

// A button of a page's toolbar: the icon of the set at 15 beside its title (a Russian key), with
// a tooltip (also a key; none leaves it without).
class ToolbarButton : public QToolButton {
    Q_OBJECT
public:
    ToolbarButton(const char* title, const QString& icon, const char* tooltip = nullptr,
                  QWidget* parent = nullptr);
    void setTitle(const char* title, const char* tooltip = nullptr);
    void setIconName(const QString& icon);
    // Draws the title and tooltip in a red tint (destructive actions).
    void setDestructive(bool destructive);

protected:
    void changeEvent(QEvent* e) override;

private:
    void refreshIcon();
    QString m_icon;
    bool m_destructive = false;
};
