#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

// The switchable parts of the notch panel. Each is a Boolean setting "feature.<raw value>",
// on when absent; only the settings page writes them.
class Feature {
public:
    // In the order of the settings page.
    enum Case { recent, tasks, notes, events, today, comments, countdown };

    constexpr Feature(Case c)
        : m_case(c) {}

    static const QList<Feature>& allCases();
    // The feature whose raw value is exactly `raw` (case-sensitive).
    static std::optional<Feature> fromRawValue(const QString& raw);

    constexpr Case value() const { return m_case; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // "feature." followed by the raw value.
    QString key() const;
    // Read from the standard settings at every call: the stored Boolean, or true when the key
    // is absent or holds a value of another kind.
    bool isOn() const;

    constexpr bool operator==(const Feature&) const = default;

private:
    Case m_case;
};

inline size_t qHash(Feature f, size_t seed = 0) {
    return qHash(int(f.value()), seed);
}
