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

// The lines that hold more than spaces and tabs.
QStringList linesOf(const QString& text)
{
    QStringList kept;
    for (const QString& piece : tav::Text::splitLines(text))
        if (hasInk(piece)) kept.append(piece);
    return kept;
}

} // namespace

QString Note::titleOf(const QString& text, const AppLanguage& language)
{
    const QStringList kept = linesOf(text);
    return kept.isEmpty() ? language.translate("Новая заметка") : tav::Text::trimmed(kept.first());
}

QString Note::previewOf(const QString& text)
{
    const QStringList kept = linesOf(text);
    return kept.size() < 2 ? QString() : tav::Text::trimmed(kept.at(1));
}
