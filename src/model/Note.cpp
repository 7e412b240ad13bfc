#include "model/Note.h"

#include "platform/Language.h"
#include "platform/Text.h"

namespace {

// Spaces of any width and tabs: what a line may hold and still count as blank.
bool isSpaceOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool hasInk(const QString& line)
{
    for (const QChar c : line)
        if (!isSpaceOrTab(c)) return true;
    return false;
}

} // namespace

QStringList Note::lines() const
{
    QStringList kept;
    for (const QString& piece : tav::Text::splitLines(text))
        if (hasInk(piece)) kept.append(piece);
    return kept;
}

QString Note::title(const AppLanguage& language) const
{
    const QStringList kept = lines();
    return kept.isEmpty() ? language.translate("Новая заметка") : tav::Text::trimmed(kept.first());
}

QString Note::preview() const
{
    const QStringList kept = lines();
    return kept.size() < 2 ? QString() : tav::Text::trimmed(kept.at(1));
}
