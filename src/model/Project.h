#pragma once

#include "model/Hashing.h"
#include "platform/Moment.h"
#include "platform/Uuid.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// A project colour: one of the twelve palette names, or "#" and six hexadecimal digits. Any
// other text is kept as it is (and drawn gray).
struct ProjectColor {
    QString rawValue;

    ProjectColor()
        : rawValue(QStringLiteral("blue"))
    {
    }
    explicit ProjectColor(QString raw)
        : rawValue(std::move(raw))
    {
    }

    const QString& id() const { return rawValue; }
    bool isCustom() const { return rawValue.startsWith(QLatin1Char('#')); }

    // The palette in the order the colour row shows it.
    static const QStringList& allCases();
    // The order in which new projects receive colours.
    static const QStringList& quick();

    bool operator==(const ProjectColor& o) const { return rawValue == o.rawValue; }
};

struct Project {
    QUuid id = tav::Uuid::make(); // a record made without an id gets a fresh one
    QString name;
    ProjectColor color;
    std::optional<QString> emoji;
    std::optional<double> rate;
    std::optional<double> fixedPrice;
    std::optional<Moment> archivedAt;

    bool isArchived() const { return archivedAt.has_value(); }
    // Reads a rate or price typed by the user; absent when it is not a finite number >= 0.
    static std::optional<double> parseRate(const QString& text);

    bool operator==(const Project&) const = default;
};

inline size_t qHash(const ProjectColor& c, size_t seed = 0)
{
    return qHash(c.rawValue, seed);
}

inline size_t qHash(const Project& p, size_t seed = 0)
{
    return RecordHash::combine(seed, p.id, p.name, p.color.rawValue, p.emoji, p.rate, p.fixedPrice,
                               p.archivedAt);
}
