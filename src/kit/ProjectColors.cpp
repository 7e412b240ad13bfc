/*
 * Turns a project colour's text into a drawable colour and a picked colour into such text. Palette
 * names resolve through a table of twelve names and system colours; other texts must be "#" with
 * six hex digits, or fall back to gray.
 */
#include "kit/ProjectColors.h"

#include <QPainter>
#include <cmath>

namespace {
struct Named {
    const char* name;
    SystemColor color;
};
constexpr Named kPalette[] = {
    {"blue", SystemColor::Blue},     {"indigo", SystemColor::Indigo},
    {"purple", SystemColor::Purple}, {"pink", SystemColor::Pink},
    {"red", SystemColor::Red},       {"orange", SystemColor::Orange},
    {"yellow", SystemColor::Yellow}, {"green", SystemColor::Green},
    {"mint", SystemColor::Mint},     {"teal", SystemColor::Teal},
    {"brown", SystemColor::Brown},   {"gray", SystemColor::Gray},
};

int component(float c)
{
    // Also maps NaN to 0, since the comparison is false for it.
    if (!(c > 0)) return 0;
    // For example 0.5 gives 127.5, rounded to 128, written 80.
    return int(std::lround(std::min(double(c), 1.0) * 255.0));
}
} // namespace

QColor ProjectColorGui::color(const ProjectColor& color)
{
    const QString& raw = color.rawValue;
    for (const Named& n : kPalette) {
        if (raw == QLatin1String(n.name)) return Theme::system(n.color);
    }
    if (raw.size() == 7 && raw.startsWith(QLatin1Char('#'))) {
        bool digits = true;
        // Every one of the six characters must be a hex digit; a single other character makes the
        // whole text gray.
        for (QChar ch : QStringView(raw).mid(1)) {
            const char16_t u = ch.unicode();
            digits = digits && ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') ||
                                (u >= u'A' && u <= u'F'));
        }
        const uint v = digits ? QStringView(raw).mid(1).toUInt(nullptr, 16) : 0;
        // For "#1A2B3C" this gives red 26, green 43, blue 60.
        if (digits) return QColor::fromRgb((v >> 16) & 255, (v >> 8) & 255, v & 255);
    }
    return Theme::system(SystemColor::Gray);
}

ProjectColor ProjectColorGui::custom(const QColor& colour)
{
    // Extended RGB keeps components outside 0...1 so component() can clamp them.
    QColor c = colour.isValid() ? colour.toExtendedRgb() : Theme::system(SystemColor::Blue);
    return ProjectColor(QString::asprintf("#%02X%02X%02X", component(c.redF()),
                                          component(c.greenF()), component(c.blueF())));
}
