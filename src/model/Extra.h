#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

// The optional extras. Each is a Boolean setting "extra.<raw value>", off when absent.
class Extra {
public:
    enum Case {
        smartInput,
        goal,
        dueDates,
        rates,
        clientReport,
        autoReport,
        closeMonths,
        yearReview
    };

    constexpr Extra(Case c)
        : m_case(c) {}

    static const QList<Extra>& allCases();
    // The extra whose raw value is exactly `raw` (case-sensitive).
    static std::optional<Extra> fromRawValue(const QString& raw);

    constexpr Case value() const { return m_case; }
    // The case name.
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // "extra." followed by the raw value.
    QString key() const;
    // The switch as stored in the standard settings, read at every call; false when absent.
    bool isOn() const;

    constexpr bool operator==(const Extra&) const = default;

private:
    Case m_case;
};

inline size_t qHash(Extra e, size_t seed = 0) {
    return qHash(int(e.value()), seed);
}
