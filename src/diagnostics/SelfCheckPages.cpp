// Pictures of the second half that show pages of the journal and the notch's due picker in
// windows of their own, written a moment after the window came on screen: the tasks page, the
// archive page, and the due picker on black and, in the light scheme, on white.

#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/SelfCheck.h"
#include "journal/ArchiveView.h"
#include "journal/TasksPage.h"
#include "kit/Theme.h"
#include "store/Store.h"
#include "tasks/DuePicker.h"

#include <QDir>
#include <QPointer>
#include <QVBoxLayout>

namespace SelfCheck {

namespace {

QPalette paletteOf(Scheme scheme)
{
    return scheme == Scheme::Dark ? Theme::darkPalette() : Theme::lightPalette();
}

// The due picker 390 wide, padded 16 on every side, on a plain background.
QWidget* duePickerOn(QWidget* picker, const QColor& background, std::optional<Scheme> scheme)
{
    auto* board = new QWidget;
    if (scheme) board->setPalette(paletteOf(*scheme));
    QPalette p = board->palette();
    p.setColor(QPalette::Window, background);
    board->setPalette(p);
    board->setAutoFillBackground(true);
    picker->setFixedWidth(390);
    auto* box = new QVBoxLayout(board);
    box->setContentsMargins(16, 16, 16, 16);
    box->addWidget(picker, 0, Qt::AlignHCenter | Qt::AlignTop);
    box->addStretch(1);
    return board;
}

} // namespace

void hosted(Context& c, QWidget* view, QSize size, const QString& name, double delay,
            std::optional<Scheme> scheme)
{
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowTitle(name);
    window->setPalette(Theme::darkPalette());
    window->setAutoFillBackground(true);
    // A dialog (a sheet of the journal) sits in the window as a plain view.
    if (view->isWindow()) view->setWindowFlags(Qt::Widget);
    if (scheme) {
        view->setPalette(paletteOf(*scheme));
        view->setAutoFillBackground(true);
    }
    auto* box = new QVBoxLayout(window);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(view);
    window->resize(size);
    window->show();
    const QString path = c.folder + u'/' + name + QStringLiteral(".png");
    const QPointer<QWidget> guard(window);
    const auto write = [guard, path] {
        if (!guard) return;
        DebugSnapshots::captureSoon(guard, path);
        guard->hide();
        guard->deleteLater();
    };
    if (c.later)
        c.later(delay, write);
    else
        write();
}

void taskPages(Context& c)
{
    Store& store = c.store;
    hosted(c, new TasksPage(store, c.defaults), QSize(720, 420), QStringLiteral("tasks"), 0.6);
    hosted(c, new ArchiveView(store), QSize(720, 420), QStringLiteral("archive"), 0.6);
    // 14:30 on the day of the run's moment, on black.
    const auto now = [&store] { return store.now(); };
    hosted(c,
           duePickerOn(new DuePicker(c.now, 870, now, store.language()), Qt::black, std::nullopt),
           QSize(440, 430), QStringLiteral("due-picker"), 0.6);
    // No day and no time, in the light scheme on white, inside the dark window.
    hosted(c,
           duePickerOn(new DuePicker(std::nullopt, std::nullopt, now, store.language()), Qt::white,
                       Scheme::Light),
           QSize(440, 430), QStringLiteral("due-light"), 0.6);
}

} // namespace SelfCheck
