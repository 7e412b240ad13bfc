#pragma once

#include <QHashFunctions>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <optional>

// One case of an enumeration stored as text, with its raw text (UTF-8; the settings keys made
// from a case, Settings::PerCase, take ASCII raw texts only).
template <class Case> struct TextCase {
    Case value;
    const char* raw;
};

// An enumeration stored as text. `Self` holds its case in a public member `value`, is made
// from a case, and lists every case with its raw text, in order, in
//     static constexpr TextCase<Case> cases[] = {...};
// Everything else (the order of allCases, the lookups, the raw texts) comes from that one list.
template <class Self> class TextEnum {
public:
    // Every case, in the order of the list.
    static const QList<Self>& allCases()
    {
        static const QList<Self> all = [] {
            QList<Self> list;
            for (const auto& c : Self::cases)
                list.append(Self(c.value));
            return list;
        }();
        return all;
    }

    // The case whose raw text is exactly `raw` (case-sensitive); none for any other text.
    static std::optional<Self> fromRawValue(const QString& raw)
    {
        for (const auto& c : Self::cases)
            if (raw == QString::fromUtf8(c.raw)) return Self(c.value);
        return std::nullopt;
    }
    // The same, with `fallback` for text that names no case.
    static Self fromRawValue(const QString& raw, Self fallback)
    {
        return fromRawValue(raw).value_or(fallback);
    }

    // The raw text of a case whose raw text is ASCII (the part of a settings key).
    QLatin1StringView rawText() const { return QLatin1StringView(rawUtf8()); }
    const char* rawUtf8() const
    {
        const auto value = static_cast<const Self&>(*this).value;
        for (const auto& c : Self::cases)
            if (c.value == value) return c.raw;
        return "";
    }
    QString rawValue() const { return QString::fromUtf8(rawUtf8()); }
    QString id() const { return rawValue(); }

    constexpr bool operator==(const TextEnum&) const = default;

    friend size_t qHash(const Self& e, size_t seed = 0) { return ::qHash(int(e.value), seed); }
};
