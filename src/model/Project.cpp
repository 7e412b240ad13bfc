#include "model/Project.h"

#include "platform/Text.h"

#include <QByteArray>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

const QStringList& ProjectColor::allCases()
{
    static const QStringList list{
        QStringLiteral("blue"),   QStringLiteral("indigo"), QStringLiteral("purple"),
        QStringLiteral("pink"),   QStringLiteral("red"),    QStringLiteral("orange"),
        QStringLiteral("yellow"), QStringLiteral("green"),  QStringLiteral("mint"),
        QStringLiteral("teal"),   QStringLiteral("brown"),  QStringLiteral("gray")};
    return list;
}

const QStringList& ProjectColor::quick()
{
    static const QStringList list{QStringLiteral("red"),    QStringLiteral("orange"),
                                  QStringLiteral("yellow"), QStringLiteral("green"),
                                  QStringLiteral("teal"),   QStringLiteral("blue"),
                                  QStringLiteral("purple"), QStringLiteral("pink")};
    return list;
}

namespace {

// The POSIX notation of a floating-point number: optional sign, digits with an optional
// fraction (or a fraction alone), optional exponent. ASCII only; no "inf", "nan" or hex, which
// strtod would also take.
bool isPlainDecimal(const QString& s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto isDigit = [&](qsizetype at) { return at < n && s.at(at) >= u'0' && s.at(at) <= u'9'; };
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-')) ++i;
    qsizetype digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && s.at(i) == u'.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
        ++i;
        if (i < n && (s.at(i) == u'+' || s.at(i) == u'-')) ++i;
        if (!isDigit(i)) return false;
        while (isDigit(i))
            ++i;
    }
    return i == n;
}

} // namespace

std::optional<double> Project::parseRate(const QString& text)
{
    QString s = tav::Text::trimmed(text);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!isPlainDecimal(s)) return std::nullopt;
    // The text is plain ASCII now; read it in the C locale whatever the process locale says.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    const QByteArray bytes = s.toLatin1();
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    if (end != bytes.constData() + bytes.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value + 0.0; // -0 reads as 0
}
