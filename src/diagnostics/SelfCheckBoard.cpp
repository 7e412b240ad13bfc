// The task board group of the second half: the fixture task "Доска" walks through the kanban
// columns and onto the priority, project and due boards by the columns' own drop actions; then
// three boards are pictured while it is still there, and it is deleted.

#include "diagnostics/SelfCheck.h"
#include "journal/TaskBoardView.h"
#include "journal/core/CoreChecks.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "store/Store.h"

#include <QDir>
#include <QVBoxLayout>

namespace SelfCheck {

namespace {

// The board of a layout on a background of a colour role, written as "<name>.png".
void picture(Context& c, TaskLayout layout, QSize size, Role background, const QString& name)
{
    QWidget frame;
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.setAutoFillBackground(true);
    QPalette p = frame.palette();
    p.setColor(QPalette::Window, background == Role::NotchPaper
                                     ? Theme::color(Role::NotchPaper, &frame)
                                     : frame.palette().color(QPalette::Window));
    frame.setPalette(p);
    auto* box = new QVBoxLayout(&frame);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new TaskBoardView(c.store, layout, &frame));
    frame.resize(size);
    frame.show();
    QDir().mkpath(c.folder);
    frame.grab().save(QDir(c.folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

void taskBoard(Context& c)
{
    const std::optional<QUuid> client =
        c.client ? std::optional<QUuid>(c.client->id) : std::nullopt;
    const CoreChecks::TaskBoardRun run = CoreChecks::taskBoard(c.store, client, Cal::ru());
    // Without the fixture there is nothing to check, picture or remove.
    if (!run.task) return;
    for (const CheckLine& line : run.lines)
        c.check(line.label, line.ok);
    picture(c, TaskLayout::kanban, QSize(860, 460), Role::Primary, QStringLiteral("board-kanban"));
    picture(c, TaskLayout::priority, QSize(1120, 460), Role::NotchPaper,
            QStringLiteral("board-priority"));
    picture(c, TaskLayout::project, QSize(1000, 460), Role::Primary,
            QStringLiteral("board-project"));
    // The pictures are written at once, so the fixture goes right after them.
    c.store.deleteTask(*run.task);
}

} // namespace SelfCheck
