#pragma once

#include "model/Hashing.h"
#include "platform/Moment.h"
#include "platform/Uuid.h"

#include <QString>
#include <QStringList>
#include <QUuid>

class AppLanguage;

struct Note {
    QUuid id = tav::Uuid::make(); // a record made without an id gets a fresh one
    QString text;
    Moment created;
    Moment updated;

    // The first non-blank line, trimmed; "Новая заметка" in the language when there is none.
    QString title(const AppLanguage& language) const { return titleOf(text, language); }
    // The second non-blank line, trimmed; empty when there is none.
    QString preview() const { return previewOf(text); }
    // The same of a note's text.
    static QString titleOf(const QString& text, const AppLanguage& language);
    static QString previewOf(const QString& text);

    bool operator==(const Note&) const = default;
};

inline size_t qHash(const Note& n, size_t seed = 0)
{
    return RecordHash::combine(seed, n.id, n.text, n.created, n.updated);
}
