#pragma once

#include "platform/Defaults.h"
#include "platform/Language.h"

#include <QString>

// The interface texts of every language from the source tree's tables while it lives; then the
// program's own tables again, and the language the settings hold.
struct SourceTables {
    SourceTables()
    {
        AppLanguage::setTableFolder(QStringLiteral(TAVRINE_SOURCE_DIR "/resources/translations"));
    }
    ~SourceTables()
    {
        AppLanguage::setTableFolder(QString());
        AppLanguage::shared().reload(Defaults::standard());
    }
    SourceTables(const SourceTables&) = delete;
    SourceTables& operator=(const SourceTables&) = delete;
};
