#pragma once

#include "kit/Theme.h"

#include <QColor>
#include <QWidget>
#include <optional>

// How a view picks its colour: a role of the theme (resolved against the widget's own palette,
// so a change of appearance repaints it right) with an opacity, or a fixed colour.
struct Tint {
    Role role = Role::Primary;
    double opacity = 1.0;
    std::optional<QColor> fixed;

    static Tint of(Role r, double opacity = 1.0) { return Tint{r, opacity, std::nullopt}; }
    static Tint exactly(const QColor& c) { return Tint{Role::Primary, 1.0, c}; }
    QColor resolve(const QWidget* w) const
    {
        return fixed ? *fixed : Theme::color(role, w, opacity);
    }
};
