// Renders every control of the kit in the dark and the light scheme, side by side, into
// $TAVRINE_GALLERY_DIR/<control>.png, so a reviewer can look at them.
#include "KitStore.h"
#include "kit/AppIcon.h"
#include "kit/ExpensesSheet.h"
#include "kit/FormCard.h"
#include "kit/IconLabel.h"
#include "kit/IntelligenceGlow.h"
#include "kit/MiniCalendar.h"
#include "kit/Motion.h"
#include "kit/NotchBackground.h"
#include "kit/Pill.h"
#include "kit/PriorityImage.h"
#include "kit/ProjectColorRow.h"
#include "kit/ProjectColors.h"
#include "kit/ProjectEconomyStrip.h"
#include "kit/ProjectLine.h"
#include "kit/SettingIcon.h"
#include "kit/SettingLabel.h"
#include "kit/TavrineSegments.h"
#include "kit/TavrineSheet.h"
#include "kit/ThemeButtons.h"
#include "kit/TimeField.h"
#include "kit/UndoBar.h"
#include "model/Cal.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Returns the directory the PNGs go to, creating it when missing. mkpath also succeeds when the
// directory already exists, and its result is ignored, so a directory that cannot be made only
// shows up later, when the images are read back at the end of the test.
QString galleryDir()
{
    QString dir = qEnvironmentVariable("TAVRINE_GALLERY_DIR");
    if (dir.isEmpty()) // the build folder: <build>/tests/kit/tav_kit_tests -> <build>/gallery
        dir =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../gallery"));
    QDir().mkpath(dir);
    return dir;
}

// Each call builds a fresh frame and calls make once, so make must return a new widget every time.
// The layout reparents that widget to the frame, and it is destroyed with the frame when this
// function returns.
QImage render(Scheme scheme, const std::function<QWidget*()>& make)
{
    QWidget frame;
    frame.setPalette(scheme == Scheme::Dark ? Theme::darkPalette() : Theme::lightPalette());
    // Paints the palette's window colour behind the control, so each half of the PNG shows its own
    // scheme's background.
    frame.setAutoFillBackground(true);
    auto* box = new QVBoxLayout(&frame);
    box->setContentsMargins(16, 16, 16, 16);
    box->addWidget(make());
    // Sizes the frame to the control's size hint plus the 16 px margins before it is shown.
    // processEvents then lets pending layout and paint work run before the grab.
    frame.adjustSize();
    frame.show();
    QApplication::processEvents();
    return frame.grab().toImage();
}

// Writes one PNG with the dark rendering on the left and the light one on the right.
QString shot(const QString& name, const std::function<QWidget*()>& make)
{
    // make runs twice, once for each scheme. Any state a lambda creates is therefore created twice
    // (see the expenses-sheet-empty shot).
    const QImage dark = render(Scheme::Dark, make);
    const QImage light = render(Scheme::Light, make);
    // Width is the sum and height the larger of the two. For example, 200x100 dark and 210x104
    // light give 410x104, and the gray fill shows below the shorter half.
    QImage both(dark.width() + light.width(), std::max(dark.height(), light.height()),
                QImage::Format_ARGB32_Premultiplied);
    both.fill(Qt::gray);
    QPainter p(&both);
    p.drawImage(0, 0, dark);
    p.drawImage(dark.width(), 0, light);
    // Finishes painting before the image is saved.
    p.end();
    const QString path = QDir(galleryDir()).filePath(name + QStringLiteral(".png"));
    // The save result is not checked here. The loop at the end of the test reloads every path
    // instead.
    both.save(path);
    return path;
}

// Every call gets a new random id, so two calls with the same name still make distinct projects.
Project project(const char* name, const char* color, std::optional<QString> emoji = std::nullopt)
{
    Project p;
    p.id = QUuid::createUuid();
    p.name = QString::fromUtf8(name);
    p.color = ProjectColor(QString::fromUtf8(color));
    p.emoji = emoji;
    return p;
}

const QList<Project>& sampleProjects()
{
    static const QList<Project> ps{project("Клиент", "blue", QStringLiteral("🚀")),
                                   project("Дизайн", "pink"), project("Учёба", "#2AB673")};
    return ps;
}

// Stacks the widgets left-aligned with no outer margins. The returned widget owns them through its
// layout.
QWidget* column(const QList<QWidget*>& ws, int spacing = 12)
{
    auto* w = new QWidget;
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    for (QWidget* c : ws)
        box->addWidget(c, 0, Qt::AlignLeft);
    return w;
}

} // namespace

TEST(Gallery, RendersEveryControlInBothSchemes)
{
    Motion::setAnimationsEnabled(false);
    QStringList written;

    written << shot(QStringLiteral("icons"), [] {
        auto* w = new QWidget;
        auto* grid = new QGridLayout(w);
        grid->setSpacing(6);
        int i = 0;
        for (const QString& name : AppIcon::names()) {
            auto* icon = new IconView(name, 20);
            icon->setToolTip(name);
            // Lays the icons out 16 to a row. For example, i = 37 lands in row 2, column 5.
            grid->addWidget(icon, i / 16, i % 16);
            ++i;
        }
        return w;
    });

    written << shot(QStringLiteral("labels"), [] {
        return column(
            {new SettingIcon(QStringLiteral("bell"), 24),
             IconLabel::localized("Настройки", QStringLiteral("settings"), AppLanguage::shared()),
             new SettingLabel(QStringLiteral("sparkles"), "Тема",
                              "Окна и раскрытый Notch. Свёрнутый Notch всегда чёрный",
                              AppLanguage::shared()),
             new ThemePicker(Defaults::standard(), AppLanguage::shared())});
    });

    written << shot(QStringLiteral("segments"), [] {
        using Item = TavrineSegments::Item;
        auto* compact = new TavrineSegments({Item{0, QStringLiteral("День"), {}, {}},
                                             Item{1, QStringLiteral("Неделя"), {}, {}},
                                             Item{2, QStringLiteral("Месяц"), {}, {}}},
                                            TavrineSegments::Size::compact);
        compact->setSelection(1);
        auto* icons = new TavrineSegments({Item{0, {}, QStringLiteral("list"), {}},
                                           Item{1, {}, QStringLiteral("view-columns"), {}}},
                                          TavrineSegments::Size::compact);
        icons->setSelection(0);
        auto* large = new TavrineSegments({Item{0, QStringLiteral("Основные"), {}, {}},
                                           Item{1, QStringLiteral("Notch"), {}, {}},
                                           Item{2, QStringLiteral("Экспорт"), {}, {}}},
                                          TavrineSegments::Size::large);
        large->setSelection(2);
        // Gets no setSelection call, so it renders whatever selection the constructor leaves.
        auto* none = new TavrineSegments(
            {Item{0, QStringLiteral("А"), {}, {}}, Item{1, QStringLiteral("Б"), {}, {}}},
            TavrineSegments::Size::compact);
        return column({compact, icons, large, none});
    });

    written << shot(QStringLiteral("pills"), [] {
        auto* pill = new PillLabel;
        auto* cal = new IconView(QStringLiteral("calendar"), 13);
        cal->setTint(Tint::of(Role::Secondary));
        pill->addWidget(cal);
        pill->addWidget(new TextLine(QStringLiteral("Сегодня")));
        pill->addWidget(new PillChevron);
        auto* dots = new QWidget;
        auto* row = new QHBoxLayout(dots);
        for (int prio = 0; prio <= 3; ++prio) {
            auto* l = new QLabel;
            // The images are made for the dark scheme at scale 2.0 whichever frame they sit in, so
            // both halves show the same dots.
            l->setPixmap(QPixmap::fromImage(Priority::menuImage(prio, Scheme::Dark, 2.0)));
            row->addWidget(l);
        }
        return column({pill, dots});
    });

    written << shot(QStringLiteral("form-card"), [] {
        auto* card = new FormCard;
        auto* line = new ProjectLine([] { return sampleProjects(); }, AppLanguage::shared());
        // Selects the first sample project, so one line shows a chosen project and the line at 191
        // shows an empty one.
        line->setSelection(sampleProjects().first().id);
        card->addRow(line);
        card->addLine();
        // 9 * 60 + 30 = 570, written as hours and minutes.
        card->addRow(new FormRow("Начало", new TimeField(9 * 60 + 30), AppLanguage::shared()));
        card->addLine();
        card->addRow(new ProjectLine([] { return sampleProjects(); }, AppLanguage::shared()));
        card->setFixedWidth(390);
        return card;
    });

    written << shot(QStringLiteral("calendar"), [] {
        // The clock is static so it outlives the lambda. The widgets hold its address until render
        // returns, and both scheme passes share it, which fixes "today" so the images come out the
        // same on every run.
        static FakeClock clock(*Cal::date(2026, 3, 12, 10, 0));
        auto* cal = new MiniCalendar(*Cal::date(2026, 3, 5, 14, 35), AppLanguage::shared(), &clock);
        auto* pill = new DatePill(*Cal::date(2026, 3, 5, 14, 35), true, AppLanguage::shared());
        auto* shortPill = new DatePill(*Cal::date(2026, 3, 11, 9, 0), false, AppLanguage::shared());
        shortPill->setClock(&clock);
        auto* card = new FormCard;
        auto* line = new DateLine(*Cal::date(2026, 3, 12, 9, 0), AppLanguage::shared());
        line->setClock(&clock);
        card->addRow(line);
        card->setFixedWidth(320);
        return column({cal, pill, shortPill, card});
    });

    written << shot(QStringLiteral("project-list"), [] {
        QList<QWidget*> rows;
        // The second sample project is marked selected, so the list shows one selected row among
        // three.
        for (const auto& c : ProjectLine::choices(sampleProjects(), sampleProjects()[1].id)) {
            auto* r = new ProjectPillRow(c.project, c.selected, AppLanguage::shared());
            r->setFixedWidth(228);
            rows << r;
        }
        return column(rows, 2);
    });

    written << shot(QStringLiteral("sheet"), [] {
        auto* card = new FormCard;
        card->addRow(
            new FormRow("Название", new QLabel(QStringLiteral("Созвон")), AppLanguage::shared()));
        card->addLine();
        card->addRow(
            new FormRow("Проект", new QLabel(QStringLiteral("Клиент")), AppLanguage::shared()));
        auto* cancel = new QPushButton(QStringLiteral("Отмена"));
        auto* save = new QPushButton(QStringLiteral("Сохранить"));
        return new TavrineSheet(QStringLiteral("Изменить запись"), 430, card, {cancel, save});
    });

    written << shot(QStringLiteral("undo-bar"), [] {
        auto* notch = new UndoBar(UndoBar::Style::notch, AppLanguage::shared());
        notch->setOffer(QStringLiteral("Задача удалена"));
        notch->setFixedWidth(452);
        auto* window = new UndoBar(UndoBar::Style::window, AppLanguage::shared());
        window->setOffer(QStringLiteral("Записи удалены"));
        return column({notch, window});
    });

    written << shot(QStringLiteral("color-row"), [] {
        return column({new ProjectColorRow(ProjectColor(QStringLiteral("purple")), 18,
                                           Tint::of(Role::Primary, 0.85)),
                       new ProjectColorRow(ProjectColor(QStringLiteral("#E0A030")), 14,
                                           Tint::of(Role::NotchInk))});
    });

    written << shot(QStringLiteral("notch-backdrop"), [] {
        // Insets the rounded rectangle by half a pixel on every side. For a 120x70 view that gives
        // a 119x69 rect at (0.5, 0.5), so a 1 px line centred on the path stays inside the widget.
        auto notch = [](const QSizeF& s) {
            QPainterPath p;
            p.addRoundedRect(QRectF(QPointF(0.5, 0.5), s - QSizeF(1, 1)), 18, 18);
            return p;
        };
        auto* w = new QWidget;
        auto* row = new QHBoxLayout(w);
        // Five combinations of glass, expanded and scheme. Each view gets its scheme explicitly
        // instead of taking it from the frame's palette.
        struct V {
            bool glass, expanded;
            Scheme scheme;
        } vs[] = {{true, false, Scheme::Dark},
                  {false, true, Scheme::Dark},
                  {false, true, Scheme::Light},
                  {true, true, Scheme::Dark},
                  {true, true, Scheme::Light}};
        for (const V& v : vs) {
            auto* bg = new NotchBackgroundView;
            bg->setShape(notch);
            bg->setGlass(v.glass);
            bg->setExpanded(v.expanded);
            bg->setScheme(v.scheme);
            bg->setFixedSize(120, 70);
            row->addWidget(bg);
        }
        auto* glowBox = new NotchBackgroundView;
        glowBox->setShape(notch);
        glowBox->setFixedSize(200, 70);
        // The glow is parented to glowBox and covers its full 200x70. The final false is the same
        // argument GlowTest uses to make a glow that does not turn.
        auto* glow = new IntelligenceGlow(notch, 1, 0.6, false, glowBox);
        glow->setGeometry(0, 0, 200, 70);
        row->addWidget(glowBox);
        return w;
    });

    // The economy strip and the expenses sheet on a store with a few projects and expenses.
    KitStore k;
    k.expensesOn(true);
    // One project billed by rate (1500), one with a fixed price (90000), and one with neither, so
    // the strips cover all three cases.
    const Project rated = k.project("Клиент", 1500.0, std::nullopt, QStringLiteral("🚀"));
    const Project fixed = k.project("Сайт", std::nullopt, 90000.0);
    const Project plain = k.project("Учёба");
    // 5 * 3600 + 25 * 60 = 19500 s, that is 5 h 25 min of work.
    k.work(rated.id, 5 * 3600 + 25 * 60);
    k.work(fixed.id, 12 * 3600);
    k.work(plain.id, 40 * 60);
    const Moment now = k.clock.now();
    // Dates count back whole days from the fake clock's now. Here 86400 * 2 is two days earlier.
    k.expense(rated.id, "Такси", 850, now - 86400 * 2);
    k.expense(rated.id, "Подписка на сервис макетов", 1290.5, now - 86400 * 9);
    k.expense(rated.id, "", 300, now - 86400 * 9);
    k.expense(fixed.id, "Подрядчик", 15000, now - 86400 * 20);
    k.expense(plain.id, "Книги", 2400, now - 86400 * 3);

    written << shot(QStringLiteral("economy-strip"), [&] {
        QList<QWidget*> strips;
        for (const Project& p : {rated, fixed, plain}) {
            auto* strip = new ProjectEconomyStrip(*k, p.id);
            strip->setFixedWidth(560);
            strips << strip;
        }
        return column(strips, 0);
    });

    written << shot(QStringLiteral("expenses-sheet"), [&] {
        // Prefills the entry fields so the sheet renders with typed input. "12,50" uses a comma as
        // the decimal separator.
        auto* sheet = new ExpensesSheet(*k, rated.id, &k.clock);
        sheet->titleField()->setText(QStringLiteral("Такси"));
        sheet->amountField()->setText(QStringLiteral("12,50"));
        return sheet;
    });

    written << shot(QStringLiteral("expenses-sheet-empty"), [&] {
        // Runs once per scheme, so k.project is called twice here, and each sheet opens on a
        // project that was never given any expenses.
        const Project none = k.project("Новый проект");
        return new ExpensesSheet(*k, none.id, &k.clock);
    });

    // Reads every written file back. A null image means the save failed or the file is missing.
    for (const QString& path : written) {
        SCOPED_TRACE(path.toStdString());
        const QImage img(path);
        EXPECT_FALSE(img.isNull());
        EXPECT_GT(img.width(), 32);
    }
    Motion::setAnimationsEnabled(true);
}
