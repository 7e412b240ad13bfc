/*
 * Maps each AppTheme case to its icon, title and forced scheme. Appearance, one shared object,
 * swaps the application palette to match the forced scheme and emits changed.
 */
#include "kit/AppTheme.h"

#include "platform/Settings.h"

#include <QApplication>

AppTheme AppTheme::stored(const Defaults& defaults)
{
    return Settings::get(defaults, Settings::theme);
}

QString AppTheme::icon() const
{
    switch (value) {
    case system:
        return QStringLiteral("computer");
    case light:
        return QStringLiteral("sun");
    case dark:
        return QStringLiteral("contrast");
    }
    // Reached only by a value outside the three cases.
    return {};
}

const char* AppTheme::title() const
{
    switch (value) {
    case system:
        return "Как в системе";
    case light:
        return "Светлая";
    case dark:
        return "Тёмная";
    }
    return "";
}

std::optional<Scheme> AppTheme::forcedScheme() const
{
    switch (value) {
    case light:
        return Scheme::Light;
    case dark:
        return Scheme::Dark;
    case system:
        break;
    }
    return std::nullopt;
}

void AppTheme::apply() const
{
    Appearance::shared().setForced(forcedScheme());
}

Appearance& Appearance::shared()
{
    // Never deleted, so it stays usable to the end of the program.
    static Appearance* a = new Appearance;
    return *a;
}

Appearance::Appearance()
    : m_systemPalette(QGuiApplication::palette())
{
}

void Appearance::setForced(std::optional<Scheme> scheme)
{
    m_forced = scheme;
    if (!scheme)
        QApplication::setPalette(m_systemPalette);
    else if (*scheme == Scheme::Dark)
        QApplication::setPalette(Theme::darkPalette());
    else
        QApplication::setPalette(Theme::lightPalette());
    // Emitted on every call, even when the scheme is unchanged.
    emit changed();
}

Scheme Appearance::scheme() const
{
    // Read from Theme, not from m_forced.
    return Theme::appScheme();
}
