#pragma once

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "store/Store.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

// What a test needs for a store of its own: a temporary folder for its data, a fake clock at
// `now` and a fake scheduler that runs as the clock is advanced. The store reads the settings
// it is given, or a settings file of its own in the temporary folder, and writes in the
// language it is given (the program's shared one unless told).
struct TestStore {
    explicit TestStore(Moment now, Defaults* settings = nullptr,
                       const AppLanguage& writing = AppLanguage::shared())
        : defaults(settings ? *settings
                            : m_ownSettings.emplace(dir.path() + QStringLiteral("/settings.json")))
        , clock(now)
        , language(writing)
    {
    }
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    // The data folder inside the temporary folder.
    QString dataFolder() const { return dir.path() + QStringLiteral("/data"); }

    // A store on the data folder, or on `folder`; a second one reads what the first has saved.
    std::unique_ptr<Store> open(const QString& folder = QString())
    {
        return std::make_unique<Store>(Store::Deps{folder.isEmpty() ? dataFolder() : folder,
                                                   defaults, clock, scheduler, language});
    }

    QTemporaryDir dir;

private:
    std::optional<Defaults> m_ownSettings;

public:
    Defaults& defaults;
    FakeClock clock;
    FakeScheduler scheduler{clock};
    const AppLanguage& language;
};
