#pragma once

#include "kit/Theme.h"
#include "platform/TextEnum.h"

#include <QObject>
#include <QPalette>
#include <QString>
#include <optional>

class Defaults;

// The user's choice of window appearance, stored under Settings::theme.
struct AppTheme : TextEnum<AppTheme> {
    enum Case { system, light, dark };
    static constexpr TextCase<Case> cases[] = {
        {system, "system"}, {light, "light"}, {dark, "dark"}};

    constexpr AppTheme(Case c = system)
        : value(c)
    {
    }

    // The theme whose raw value is exactly `raw`; none for any other text.
    static std::optional<AppTheme> fromRaw(const QString& raw) { return fromRawValue(raw); }
    // The stored theme: "system", "light" or "dark"; a missing value or any other text is system.
    static AppTheme stored(const Defaults& defaults);

    // The icon of its button and the localizable title ("Как в системе", ...).
    QString icon() const;
    const char* title() const;
    // The forced scheme, none for system.
    std::optional<Scheme> forcedScheme() const;

    // Applies the appearance to the whole application at once.
    void apply() const;

    bool operator==(const AppTheme&) const = default;

    Case value;
};

// The application's appearance: follows the desktop's palette, or forces the light or the dark
// one. The palette the program started with stands for the desktop's.
class Appearance : public QObject {
    Q_OBJECT
public:
    static Appearance& shared();

    void setForced(std::optional<Scheme> scheme);
    std::optional<Scheme> forced() const { return m_forced; }
    // The scheme the application shows now.
    Scheme scheme() const;

signals:
    void changed();

private:
    Appearance();
    QPalette m_systemPalette;
    std::optional<Scheme> m_forced;
};
