#include "kit/AppTheme.h"

#include "platform/Defaults.h"

#include <QApplication>

const std::array<AppTheme, 3>& AppTheme::allCases() {
    static const std::array<AppTheme, 3> all{AppTheme{system}, AppTheme{light}, AppTheme{dark}};
    return all;
}

std::optional<AppTheme> AppTheme::fromRaw(const QString& raw) {
    for (const AppTheme& t : allCases()) {
        if (t.rawValue() == raw) return t;
    }
    return std::nullopt;
}

AppTheme AppTheme::stored(const Defaults& defaults) {
    return fromRaw(defaults.string(QString::fromLatin1(settingKey))).value_or(AppTheme{system});
}

AppTheme AppTheme::stored() {
    return stored(Defaults::standard());
}

const QString& AppTheme::id() const {
    static const QString raws[] = {QStringLiteral("system"), QStringLiteral("light"),
                                   QStringLiteral("dark")};
    return raws[value];
}

QString AppTheme::rawValue() const {
    return id();
}

QString AppTheme::icon() const {
    switch (value) {
    case system:
        return QStringLiteral("computer");
    case light:
        return QStringLiteral("sun");
    case dark:
        return QStringLiteral("contrast");
    }
    return {};
}

const char* AppTheme::title() const {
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

std::optional<Scheme> AppTheme::forcedScheme() const {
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

void AppTheme::apply() const {
    Appearance::shared().setForced(forcedScheme());
}

Appearance& Appearance::shared() {
    static Appearance* a = new Appearance;
    return *a;
}

Appearance::Appearance()
    : m_systemPalette(QGuiApplication::palette()) {
}

void Appearance::setForced(std::optional<Scheme> scheme) {
    m_forced = scheme;
    if (!scheme)
        QApplication::setPalette(m_systemPalette);
    else if (*scheme == Scheme::Dark)
        QApplication::setPalette(Theme::darkPalette());
    else
        QApplication::setPalette(Theme::lightPalette());
    emit changed();
}

Scheme Appearance::scheme() const {
    return Theme::appScheme();
}
