#pragma once

#include "kit/AppTheme.h"
#include "kit/PaintedButton.h"

#include <QList>

class AppLanguage;
class Defaults;

// One theme button: the theme's icon at 16 in a 34 x 30 capsule, accent and white when selected;
// its tooltip names the theme in `language`.
class ThemeButton : public PaintedButton {
    Q_OBJECT
public:
    ThemeButton(AppTheme theme, const AppLanguage& language, QWidget* parent = nullptr);
    AppTheme theme() const { return m_theme; }
    void setSelected(bool on);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return QSize(34, 30); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool inShape(const QPointF& p) const override;

private:
    AppTheme m_theme;
    bool m_selected = false;
};

// The three buttons that pick the theme, in the order system, light, dark. A button is
// selected while "style.theme" holds exactly its raw value. A click writes the value, reads the
// stored theme back and applies it.
class ThemeButtons : public QWidget {
    Q_OBJECT
public:
    ThemeButtons(Defaults& defaults, const AppLanguage& language, QWidget* parent = nullptr);

    const QList<ThemeButton*>& buttons() const { return m_buttons; }
    void pick(AppTheme theme);

private:
    void refresh();
    Defaults& m_defaults;
    QList<ThemeButton*> m_buttons;
};

// The settings row of the theme: the settings label ("contrast", "Тема", its subtitle) at the
// leading side and the theme buttons at the trailing side.
class ThemePicker : public QWidget {
    Q_OBJECT
public:
    ThemePicker(Defaults& defaults, const AppLanguage& language, QWidget* parent = nullptr);
    ThemeButtons* buttons() const { return m_buttons; }

private:
    ThemeButtons* m_buttons;
};
