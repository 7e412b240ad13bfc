#include "store/Store.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Files.h"
#include "platform/Language.h"
#include "store/Backups.h"

#include <QDir>

Store::Store(const Deps& deps, QObject* parent)
    : QObject(parent)
    , m_dataFolder(deps.dataFolder)
    , m_defaults(deps.defaults)
    , m_clock(deps.clock)
    , m_scheduler(deps.scheduler)
    , m_language(deps.language)
    , m_background(deps.background)
{
    // A folder that cannot be made shows up later as a failed save.
    tav::Files::makePrivateFolder(m_dataFolder);
    m_fileURL = dataFileIn(m_dataFolder);
    // A save or a copy cut short by the end of an earlier run leaves its new file behind.
    for (const QString& name : {QStringLiteral("data.json"), QStringLiteral("data.previous.json")})
        tav::Files::removeStaleWrites(QDir(m_dataFolder).filePath(name));
    Backups::removeStaleWrites(m_fileURL);
    DataFileRead read = deps.readAhead ? deps.readAhead() : DataFileRead::read(m_fileURL, now());
    // From here on every announced change schedules the save; loading scheduled none.
    if (load(read)) {
        m_contentsRead = std::move(read.contents);
        // Without a background to make them in, the copies are made here; with one, once the
        // program has settled (completeLoading()).
        if (!m_background && !m_rest) beginCopies();
    } else {
        Backups::run(m_fileURL, now());
    }
    m_hourly = m_scheduler.every(hourlyPeriod, [this] { hourlyTick(); });
}

QString Store::dataFileIn(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("data.json"));
}

Store::~Store()
{
    // A reading of the history still going on ends before the store goes. A file read whole is
    // copied before the store goes, whether it wrote or not; one whose rest was never read, not.
    if (std::exchange(m_rest, nullptr)) m_contentsRead.reset();
    finishCopies();
    for (const auto& id : {m_pendingSave, m_hourly, m_undoWork})
        if (id) m_scheduler.cancel(*id);
}

Moment Store::now() const
{
    return m_clock.now();
}

void Store::willChange()
{
    completeHistory();
    emit aboutToChange();
    if (m_pendingSave) m_scheduler.cancel(*m_pendingSave);
    m_pendingSave = m_scheduler.after(saveDelay, [this] {
        m_pendingSave.reset();
        save();
    });
}

bool Store::saveNow()
{
    if (m_pendingSave) {
        m_scheduler.cancel(*m_pendingSave);
        m_pendingSave.reset();
    }
    return save();
}

void Store::hourlyTick()
{
    finishCopies();
    // The day's backup copies data.json: the file just written, or, after a failed save or
    // while another program's data.json is kept (this run's state then lives in the conflict
    // copy), whatever is there if it reads as JSON.
    if (write() && !m_conflictCopy)
        Backups::runOnWritten(m_fileURL, now());
    else
        Backups::run(m_fileURL, now());
    if (m_hourlyHook) m_hourlyHook(*this, now());
}

std::function<void()> Store::weakly(std::function<void(Store&)> action)
{
    return [store = QPointer<Store>(this), action = std::move(action)] {
        if (store) action(*store);
    };
}
