// The opening of the second half: the project editor's picture, the year of the year review
// (built from calendar days), the checks of its statistics, the pictures of the year card and
// the year report, the exported image, and the checks of the click sounds.

#include "diagnostics/SelfCheck.h"
#include "journal/ProjectEditorSheet.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "model/Fmt.h"
#include "model/Period.h"
#include "platform/Settings.h"
#include "platform/Sounds.h"
#include "reports/ReportContent.h"
#include "reports/YearCard.h"
#include "reports/core/YearChecks.h"
#include "reports/core/YearStats.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QtEndian>

#include <cstdlib>

namespace SelfCheck {

namespace {

// The card as a view of its own size.
class CardView : public QWidget {
public:
    CardView(YearStats stats, YearCard::Texts texts)
        : m_stats(std::move(stats))
        , m_texts(std::move(texts))
    {
        setFixedSize(YearCard::size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        YearCard::paint(p, m_stats, m_texts);
    }

private:
    YearStats m_stats;
    YearCard::Texts m_texts;
};

// What a system sound needs of a WAV file: RIFF/WAVE with a PCM format chunk of one channel at
// 44100 Hz and 16 bits, and a data chunk of whole samples that the file holds. (There may be no
// sound device to hand the data to.)
bool playableWav(const QByteArray& wav)
{
    if (wav.size() < 44 || !wav.startsWith("RIFF") || wav.mid(8, 8) != "WAVEfmt ") return false;
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    if (u32(4) != quint32(wav.size() - 8)) return false;
    if (u16(20) != 1 || u16(22) != 1 || u32(24) != 44100 || u16(34) != 16) return false;
    if (wav.mid(36, 4) != "data") return false;
    const quint32 data = u32(40);
    return data > 0 && data % 2 == 0 && qint64(data) + 44 == wav.size();
}

int magnitude(qint16 sample)
{
    return std::abs(int(sample));
}

void sounds(Context& c)
{
    const QList<qint16> a = Sounds::samples(Sounds::Kind::start, 44100);
    const QList<qint16> b = Sounds::samples(Sounds::Kind::stop, 44100);
    const bool quiet =
        std::none_of(a.begin(), a.end(), [](qint16 s) { return magnitude(s) > 32000; });
    const bool heard =
        std::any_of(b.begin(), b.end(), [](qint16 s) { return magnitude(s) >= 5001; });
    c.check(QStringLiteral("звук: короткий и без перегруза"), a.size() == 2205 && quiet && heard);
    c.check(QStringLiteral("звук: затухает к концу"),
            !a.isEmpty() && !b.isEmpty() && magnitude(a.last()) < 200 && magnitude(b.last()) < 400);
    c.check(QStringLiteral("звук: файл читается"),
            playableWav(Sounds::wav(Sounds::Kind::start)) &&
                playableWav(Sounds::wav(Sounds::Kind::stop)));
}

} // namespace

void yearReview(Context& c)
{
    Store& store = c.store;
    picture(c, new ProjectEditorSheet(store, c.defaults, std::nullopt), QSize(440, 340),
            QStringLiteral("project-editor"));

    const std::optional<Moment> base = YearChecks::build(store, Cal::ru());
    if (!base) c.check.missing(QStringLiteral("3 марта 2025, 09:00"));
    const bool ratesOn = Settings::get(c.defaults, Settings::extra[Extra::rates]);
    // A fresh moment, not the run's: the year's running entries count up to now.
    const YearStats stats = YearStats::make({store, 2025, store.now(), ratesOn, Cal::ru()});
    for (const ReportCheck& line : YearChecks::lines(stats, base.value_or(Moment()), Cal::ru()))
        c.check(line.label, line.ok);

    const YearCard::Texts texts{store.language(), Fmt::currency(c.defaults)};
    picture(c, new CardView(stats, texts), YearCard::size, QStringLiteral("year-card"),
            Scheme::Dark);
    auto* content = new ReportContent({store, c.defaults, store.language()});
    content->setContentsMargins(24, 24, 24, 24);
    content->show(Period::year, stats.interval, QStringLiteral("2025"));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(content);
    picture(c, scroll, QSize(980, 880), QStringLiteral("year-report"), Scheme::Dark, Paper::notch);

    const std::optional<QByteArray> png = YearCardExport::png(stats, texts);
    if (png) {
        QDir().mkpath(c.folder);
        QFile file(QDir(c.folder).filePath(QStringLiteral("year-export.png")));
        if (file.open(QIODevice::WriteOnly)) file.write(*png);
    }
    c.check(QStringLiteral("год: картинка 1080 на 1350"),
            png && QImage::fromData(*png, "PNG").size() == QSize(1080, 1350));

    sounds(c);
}

} // namespace SelfCheck
