/*
 * Shows L() of a stored key and sets it again on each language change. The key is held by pointer,
 * so it must outlive the line.
 */
#include "kit/LocalizedLine.h"

#include "platform/Language.h"

LocalizedLine::LocalizedLine(const char* key, const AppLanguage& language, QWidget* parent)
    : TextLine(L(key), parent)
    , m_key(key)
{
    connect(&language, &AppLanguage::changed, this, [this] { setText(L(m_key)); });
}

void LocalizedLine::setKey(const char* key)
{
    m_key = key;
    setText(L(key));
}
