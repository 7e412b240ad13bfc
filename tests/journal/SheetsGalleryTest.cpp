// Renders the journal's sheets and the archive page in the dark and the light scheme, side by
// side, into $TAVRINE_GALLERY_DIR/<name>.png (by default the build folder's gallery), so a
// reviewer can look at them.
#include "SheetStore.h"
#include "journal/ArchiveView.h"
#include "journal/EntryEditor.h"
#include "journal/SplitEntrySheet.h"
#include "kit/Motion.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"
#include "kit/TimeField.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// Uses TAVRINE_GALLERY_DIR when it is set and non-empty, else a gallery folder two levels above
// the test binary. The folder is created on every call so saves into it can succeed.
QString galleryDir()
{
    QString dir = qEnvironmentVariable("TAVRINE_GALLERY_DIR");
    if (dir.isEmpty())
        dir =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../gallery"));
    QDir().mkpath(dir);
    return dir;
}

// Builds a fresh widget for each scheme through make and owns it, freeing it once grabbed. The
// palette is set on that widget alone, and auto-filled background paints it; show, adjustSize and
// processEvents settle the layout before the grab.
QImage render(Scheme scheme, const std::function<QWidget*()>& make)
{
    std::unique_ptr<QWidget> w(make());
    w->setPalette(scheme == Scheme::Dark ? Theme::darkPalette() : Theme::lightPalette());
    w->setAutoFillBackground(true);
    w->show();
    w->adjustSize();
    QApplication::processEvents();
    return w->grab().toImage();
}

QString shot(const QString& name, const std::function<QWidget*()>& make)
{
    const QImage dark = render(Scheme::Dark, make);
    const QImage light = render(Scheme::Light, make);
    // Dark goes on the left and light on the right after an 8-pixel gray gap, and the height is
    // the taller of the two. For example, 400×300 and 400×320 give 808×320 with gray under the
    // shorter one.
    QImage both(dark.width() + light.width() + 8, std::max(dark.height(), light.height()),
                QImage::Format_ARGB32_Premultiplied);
    both.fill(Qt::gray);
    QPainter p(&both);
    p.drawImage(0, 0, dark);
    p.drawImage(dark.width() + 8, 0, light);
    p.end();
    const QString path = QDir(galleryDir()).filePath(name + QStringLiteral(".png"));
    // The save result is not checked here; the test checks it by loading each returned path.
    both.save(path);
    return path;
}

// The archive page under a header like the journal window's: title, subtitle and toolbar.
QWidget* archiveWithHeader(Store& store)
{
    // The minimum size keeps render's adjustSize from shrinking the frame below 620×760. The
    // layouts reparent the view, lines and toolbar widgets to the frame, so freeing the frame
    // frees them all.
    auto* frame = new QWidget;
    frame->resize(620, 760);
    frame->setMinimumSize(620, 760);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 12, 0, 0);
    auto* view = new ArchiveView(store);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(20, 0, 20, 0);
    auto* title = new TextLine(view->title());
    title->setFont(Theme::font(17, QFont::DemiBold));
    auto* subtitle = new TextLine(view->subtitle());
    subtitle->setTint(Tint::of(Role::Secondary));
    head->addWidget(title);
    head->addWidget(subtitle);
    head->addStretch(1);
    for (QWidget* w : view->toolbarWidgets())
        head->addWidget(w);
    column->addLayout(head);
    column->addWidget(view, 1);
    return frame;
}

} // namespace

TEST(SheetsGallery, RendersTheSheetsAndTheArchiveInBothSchemes)
{
    // Animations are off so each sheet is grabbed in its final state.
    Motion::setAnimationsEnabled(false);
    SheetStore s;
    const Project client = s.project("Клиент", "orange");
    // This entry runs from 23:00 to 00:40 of the next day, so the editor pictures show an entry
    // that crosses midnight.
    const Entry finished = s.add("Созвон с клиентом", SheetStore::at(2026, 3, 11, 23),
                                 SheetStore::at(2026, 3, 12, 0, 40), client.id);
    QStringList written;

    written << shot(QStringLiteral("journal-editor-new"), [&]() -> QWidget* {
        Entry proposal;
        proposal.start = SheetStore::at(2026, 3, 12, 9);
        proposal.end = SheetStore::at(2026, 3, 12, 10);
        auto* e = new EntryEditor(*s, proposal, nullptr);
        e->setClock(&s.clock);
        return e;
    });
    written << shot(QStringLiteral("journal-editor-existing"), [&]() -> QWidget* {
        auto* e = new EntryEditor(*s, finished.id, nullptr);
        e->setClock(&s.clock);
        return e;
    });
    // Start and end both at 9:00 give an entry of no length, so the editor shows its invalid
    // state.
    written << shot(QStringLiteral("journal-editor-invalid"), [&]() -> QWidget* {
        auto* e = new EntryEditor(*s, finished.id, nullptr);
        e->setClock(&s.clock);
        e->setStartMinutes(9 * 60);
        e->setEndMinutes(9 * 60);
        return e;
    });

    // A running entry, 5400 s (1.5 h) in on the fake clock when pictured.
    s->start(QStringLiteral("Вёрстка лендинга"), client.id, Given<double>::none());
    const Entry running = *s->running();
    s.clock.advance(5400);
    written << shot(QStringLiteral("journal-editor-running"), [&]() -> QWidget* {
        auto* e = new EntryEditor(*s, running.id, nullptr);
        e->setClock(&s.clock);
        return e;
    });

    const Entry old = s.add("Отчёт за февраль", SheetStore::at(2026, 2, 20, 14),
                            SheetStore::at(2026, 2, 20, 16, 15), client.id);
    // Months before the clock's month are closed, so the entry added just above lies in a closed
    // month.
    s.closeBefore(SheetStore::at(2026, 3, 1, 0));
    written << shot(QStringLiteral("journal-editor-closed-month"), [&]() -> QWidget* {
        auto* e = new EntryEditor(*s, old.id, nullptr);
        e->setClock(&s.clock);
        return e;
    });
    written << shot(QStringLiteral("journal-split-sheet"),
                    [&]() -> QWidget* { return new SplitEntrySheet(*s, finished.id, nullptr); });

    // The archive is filled and pictured, then erased and its archived projects removed for the
    // empty picture.
    s.fillArchive();
    written << shot(QStringLiteral("journal-archive"),
                    [&]() -> QWidget* { return archiveWithHeader(*s); });
    s->eraseArchive();
    for (const Project& p : s->archivedProjects())
        s->eraseProject(p.id);
    written << shot(QStringLiteral("journal-archive-empty"),
                    [&]() -> QWidget* { return archiveWithHeader(*s); });

    // Loading each path back shows a readable picture was written.
    for (const QString& path : written)
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
}
