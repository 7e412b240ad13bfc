#pragma once

#include "kit/TextLine.h"

class AppLanguage;

// A text shown through L(): it keeps its Russian key and follows the interface language
// (`language`, the one L() translates with).
class LocalizedLine : public TextLine {
    Q_OBJECT
public:
    LocalizedLine(const char* key, const AppLanguage& language, QWidget* parent = nullptr);
    void setKey(const char* key);
    const char* key() const { return m_key; }

private:
    const char* m_key;
};
