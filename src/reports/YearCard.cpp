/*
 * Paints the year review card in its own logical coordinates and uses it three ways.
 * YearCardExport renders it at twice its size into an image and PNG bytes, CardPreview draws it
 * scaled with rounded corners, and YearReviewSheet shows that preview in a window-modal sheet
 * whose buttons close, copy the image or save the PNG. YearCard::paint first measures each block
 * (header, total, facts grid, heatmap, clock row), then shares the leftover height among four gaps
 * and draws from top to bottom. The card is always painted in the dark scheme.
 */
#include "reports/YearCard.h"

#include "kit/FileDialogs.h"
#include "kit/ProjectColors.h"
#include "kit/Shapes.h"
#include "kit/TavrineSheet.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "model/Fmt.h"
#include "platform/Files.h"
#include "platform/Language.h"
#include "reports/ShrinkText.h"
#include "reports/YearViews.h"
#include "reports/core/YearGrid.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kInset = 34;
// The content column runs from kInset to 540 - kInset, so it is 472 wide.
constexpr double kWidth = 540 - 2 * kInset;
constexpr double kColumnGap = 20;
constexpr double kRowGap = 14;
constexpr double kClock = 118;
// The heatmap's cell side and gap go both to YearGrid::frame for measuring and to
// YearHeatmap::paint for drawing, so the two agree.
constexpr double kHeatSide = 6.8;
constexpr double kHeatGap = 2;

// Colours come from the dark scheme whatever the app's scheme, so the card looks the same in the
// preview and in every export.
QColor white(double opacity = 1)
{
    return Theme::color(Role::Primary, Scheme::Dark, opacity);
}
QColor secondary()
{
    return Theme::color(Role::Secondary, Scheme::Dark);
}

// One fact: the title, a value (shrinking to 60 % of 21 and then cut) with an optional dot, and
// an optional line under it.
struct Fact {
    QString title;
    QString value;
    std::optional<QString> sub;
    std::optional<QColor> dot;

    // Must match paint's layout: the title line, 2, the value row (at least 10 tall for the dot)
    // and, with a sub line, 2 more plus its height.
    static double height(bool withSub)
    {
        const double small = QFontMetricsF(Theme::font(12)).height();
        const double value =
            std::max(QFontMetricsF(Theme::font(21, QFont::DemiBold)).height(), 10.0);
        return small + 2 + value + (withSub ? 2 + small : 0);
    }
    double height() const { return height(sub.has_value()); }

    void paint(QPainter& p, double x, double y, double width) const
    {
        const QFont small = Theme::font(12);
        const double smallHeight = QFontMetricsF(small).height();
        p.setFont(small);
        p.setPen(secondary());
        p.drawText(QRectF(x, y, width, smallHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(small).elidedText(title, Qt::ElideRight, width));
        y += smallHeight + 2;
        const QFont big = Theme::font(21, QFont::DemiBold);
        // The row is at least 10 tall so the 10 wide dot always fits; the dot is centred in it.
        const double rowHeight = std::max(QFontMetricsF(big).height(), 10.0);
        double left = x;
        if (dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(*dot);
            p.drawEllipse(QRectF(left, y + (rowHeight - 10) / 2, 10, 10));
            // A dot takes 10 plus a 7 gap from the value's width.
            left += 10 + 7;
        }
        // Clamped so a column narrower than the dot gives the value no room rather than a negative
        // width.
        const double room = std::max(0.0, x + width - left);
        const auto [font, text] = ShrinkText::fit(big, 0.6, value, room);
        p.setFont(font);
        p.setPen(white());
        p.drawText(QRectF(left, y, room, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += rowHeight;
        if (sub) {
            p.setFont(small);
            p.setPen(secondary());
            p.drawText(QRectF(x, y + 2, width, smallHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(small).elidedText(*sub, Qt::ElideRight, width));
        }
    }
};

// The rows of the facts grid, two columns each; a missing fact leaves its cell empty.
QList<std::pair<std::optional<Fact>, std::optional<Fact>>> factRows(const YearStats& s,
                                                                    const YearCard::Texts& t)
{
    const AppLanguage& lang = t.language;
    QList<std::pair<std::optional<Fact>, std::optional<Fact>>> rows;
    // The first row is always present, so rows is never empty and the grid's gap count is never
    // negative.
    rows.append({Fact{lang.translate("Дней в работе"), QString::number(s.dayCount()), {}, {}},
                 Fact{lang.translate("Дней подряд"), QString::number(s.longestStreak()), {}, {}}});
    std::optional<Fact> longest, top;
    // The sub line of the longest day is its date in the dMMM pattern.
    if (const std::optional<YearStats::Day> day = s.longestDay())
        longest = Fact{lang.translate("Самый длинный день"),
                       Fmt::short_(lang, day->seconds),
                       Fmt::formatter(lang, QString(), QStringLiteral("dMMM")).format(day->day),
                       {}};
    if (s.topProject)
        top = Fact{lang.translate("Главный проект"), s.topProject->name,
                   Fmt::short_(lang, s.topProject->seconds),
                   ProjectColorGui::color(s.topProject->color)};
    // The second row appears when either fact exists; a missing fact leaves its column blank.
    if (longest || top) rows.append({longest, top});
    // Income, when there is any, fills only the left cell of a last row.
    if (s.income)
        rows.append(
            {Fact{lang.translate("Заработано"), Fmt::money(lang, t.currency, *s.income), {}, {}},
             std::nullopt});
    return rows;
}

} // namespace

void YearCard::paint(QPainter& p, const YearStats& s, const Texts& t)
{
    // The outer save and restore hand the painter back to the caller as it was.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF frame(QPointF(0, 0), QSizeF(size));
    // A grey of 0.055 under a faint white glow from the top trailing corner.
    p.fillRect(frame, QColor::fromRgbF(0.055f, 0.055f, 0.055f));
    // The glow is centred on the top right corner with radius 460; the colour stays at 0.09 out to
    // 10 units, then fades to transparent at the radius.
    QRadialGradient glow(frame.topRight(), 460);
    glow.setColorAt(10.0 / 460, white(0.09));
    glow.setColorAt(1, white(0));
    p.fillRect(frame, glow);

    const AppLanguage& lang = t.language;
    const QFont brand = Theme::font(15, QFont::DemiBold);
    const QFont yearFont = Theme::font(15, QFont::Medium);
    const double headerHeight = QFontMetricsF(brand).height();
    // The total shrinks to half its size at most to fit the whole content width, and its height is
    // measured with the font it is drawn in.
    const auto [totalFont, total] =
        ShrinkText::fit(Theme::font(68, QFont::DemiBold), 0.5, Fmt::short_(lang, s.total), kWidth);
    const double totalHeight = QFontMetricsF(totalFont).height();
    const QFont subFont = Theme::font(15);
    const double subHeight = QFontMetricsF(subFont).height();
    const auto rows = factRows(s, t);
    double gridHeight = 0;
    for (const auto& [a, b] : rows)
        gridHeight += std::max(a ? a->height() : 0.0, b ? b->height() : 0.0);
    // n rows have n - 1 gaps between them.
    gridHeight += kRowGap * (rows.size() - 1);
    // The heatmap's height comes from the same column count and cell metrics the heatmap paints
    // with.
    const double heatHeight =
        YearGrid::frame(YearGrid::layout(s).columns, kHeatSide, kHeatGap).height();
    const Fact when{lang.translate("Когда идёт работа"),
                    lang.translate(YearStats::rhythmKey(s.rhythm())),
                    s.peakHour() ? std::optional<QString>(WorkClock::peakText(s, lang))
                                 : std::nullopt,
                    {}};
    // The bottom row is as tall as the clock or the fact beside it, whichever is taller.
    const double bottomHeight = std::max(kClock, when.height());

    // The four flexible spaces share what the content leaves, each at least its minimum.
    const double fixed =
        headerHeight + totalHeight + subHeight + gridHeight + heatHeight + bottomHeight;
    // Example: if 40 is left over, share is 10 and the minimums give 14, 14, 14 and 12, which is
    // 54; the blocks then run 14 into the bottom inset.
    const double share = (size.height() - 2 * kInset - fixed) / 4;
    const double spaces[] = {std::max(share, 14.0), std::max(share, 14.0), std::max(share, 14.0),
                             std::max(share, 12.0)};

    double y = kInset;
    const double x = kInset;
    // The brand and the year share one line, aligned to opposite sides of the same rect.
    p.setFont(brand);
    p.setPen(white());
    p.drawText(QRectF(x, y, kWidth, headerHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tavrine"));
    p.setFont(yearFont);
    p.setPen(secondary());
    p.drawText(QRectF(x, y, kWidth, headerHeight), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(s.year));
    y += headerHeight + spaces[0];

    p.setFont(totalFont);
    p.setPen(white());
    p.drawText(QRectF(x, y, kWidth, totalHeight), Qt::AlignLeft | Qt::AlignVCenter, total);
    y += totalHeight;
    p.setFont(subFont);
    p.setPen(secondary());
    p.drawText(QRectF(x, y, kWidth, subHeight), Qt::AlignLeft | Qt::AlignVCenter,
               lang.translate("в работе за год"));
    y += subHeight + spaces[1];

    const double column = (kWidth - kColumnGap) / 2;
    for (const auto& [a, b] : rows) {
        if (a) a->paint(p, x, y, column);
        if (b) b->paint(p, x + column + kColumnGap, y, column);
        // Each row is as tall as its taller cell; kRowGap follows every row, the last one
        // included.
        y += std::max(a ? a->height() : 0.0, b ? b->height() : 0.0) + kRowGap;
    }
    // Taking back the trailing gap leaves only spaces[2] between the grid and the heatmap.
    y += spaces[2] - kRowGap;

    p.save();
    // The heatmap and the clock draw from their own origin, so the painter is moved to each block
    // and restored afterwards.
    p.translate(x, y);
    YearHeatmap::paint(p, s, kHeatSide, kHeatGap, std::nullopt, Scheme::Dark, lang);
    p.restore();
    y += heatHeight + spaces[3];

    p.save();
    // The clock is centred vertically in the bottom row.
    p.translate(x, y + (bottomHeight - kClock) / 2);
    WorkClock::paint(p, s, kClock, false, Scheme::Dark, lang);
    p.restore();
    // The fact starts 18 to the right of the clock and gets the rest of the width: 472 - 118 - 18
    // = 336.
    when.paint(p, x + kClock + 18, y + (bottomHeight - when.height()) / 2, kWidth - kClock - 18);
    p.restore();
}

QImage YearCardExport::image(const YearStats& stats, const YearCard::Texts& texts)
{
    // Twice the logical size; if the allocation fails, the null image is returned as it is.
    QImage image(YearCard::size * 2, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    // A QImage's pixels start uninitialised, so it is filled before painting.
    image.fill(Qt::black);
    QPainter p(&image);
    // Scaling by 2 lets paint keep working in logical coordinates.
    p.scale(2, 2);
    YearCard::paint(p, stats, texts);
    return image;
}

std::optional<QByteArray> YearCardExport::png(const YearStats& stats, const YearCard::Texts& texts)
{
    const QImage picture = image(stats, texts);
    // A null image, a buffer that does not open or a failed PNG write all give nullopt.
    if (picture.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return std::nullopt;
    return bytes;
}

// ---- YearReviewSheet

namespace {

// The card drawn at the sheet's scale, its corners rounded.
class CardPreview : public QWidget {
public:
    CardPreview(const YearStats& stats, const YearCard::Texts& texts, double scale)
        : m_stats(stats)
        , m_texts(texts)
        , m_scale(scale)
    {
        // The widget's size is the card's size times the scale, rounded to whole pixels.
        setFixedSize(int(std::round(YearCard::size.width() * scale)),
                     int(std::round(YearCard::size.height() * scale)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The clip is set before scaling, so the corner radius of 14 is in widget pixels at any
        // scale.
        p.setClipPath(roundedPath(QRectF(rect()), 14));
        p.scale(m_scale, m_scale);
        YearCard::paint(p, m_stats, m_texts);
    }

private:
    YearStats m_stats;
    YearCard::Texts m_texts;
    double m_scale;
};

} // namespace

YearReviewSheet::YearReviewSheet(Deps deps, double scale, QWidget* parent)
    : QDialog(parent)
    , m_deps(std::move(deps))
    , m_scale(scale)
    , m_preview(new CardPreview(m_deps.stats, m_deps.texts, scale))
    , m_close(new QPushButton(L("Закрыть")))
    , m_copy(new QPushButton(L("Скопировать")))
    , m_save(new QPushButton(L("Сохранить картинкой…")))
{
    // An unset render falls back to YearCardExport::png; save always calls through m_deps.render.
    if (!m_deps.render) m_deps.render = YearCardExport::png;
    // The sheet's width is 540 scaled plus 40, for example 310 at scale 0.5.
    auto* sheet = new TavrineSheet(QString(), int(std::round(540 * scale + 40)), m_preview,
                                   {m_close, m_copy, m_save});
    sheet->titleLine()->hide();
    // The stretch after the first button pushes copy and save to the side away from close.
    sheet->buttonRow()->insertStretch(1, 1);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    // SetFixedSize makes the dialog exactly the sheet's size, so it cannot be resized.
    frame->setSizeConstraint(QLayout::SetFixedSize);
    frame->addWidget(sheet);

    // Return saves, Escape closes (the dialog's own reject); the copy button has no key.
    m_close->setAutoDefault(false);
    m_copy->setAutoDefault(false);
    m_save->setAutoDefault(false);
    m_save->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_copy, &QPushButton::clicked, this, &YearReviewSheet::copy);
    connect(m_save, &QPushButton::clicked, this, &YearReviewSheet::save);
}

YearReviewSheet* YearReviewSheet::present(Deps deps, QWidget* window)
{
    auto* sheet = new YearReviewSheet(std::move(deps), pageScale, window);
    // Deleted once it is closed, so the returned pointer is only good until then.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // open returns at once; the sheet blocks only its parent window and does not run an event loop
    // of its own.
    sheet->open();
    return sheet;
}

QString YearReviewSheet::suggestedName() const
{
    // The brand name, a space, the year and .png.
    return QStringLiteral("Tavrine ") + QString::number(m_deps.stats.year) + QStringLiteral(".png");
}

void YearReviewSheet::copy()
{
    // Copying always uses YearCardExport::image, never m_deps.render; a null image leaves the
    // clipboard, m_copied and the label unchanged.
    const QImage image = YearCardExport::image(m_deps.stats, m_deps.texts);
    if (image.isNull()) return;
    QGuiApplication::clipboard()->setImage(image);
    m_copied = true;
    m_copy->setText(L("Скопировано"));
}

void YearReviewSheet::save()
{
    // The picture is made before the file dialog, so a failure is reported without first asking
    // for a path.
    const std::optional<QByteArray> png = m_deps.render(m_deps.stats, m_deps.texts);
    // A picture that could not be made is said, never dropped without a word.
    if (!png) {
        m_deps.files.alert(L("Не удалось сохранить файл"), QString(), this);
        return;
    }
    const std::optional<QString> path =
        m_deps.files.saveFile(suggestedName(), FileDialogs::Kind::png, this);
    // A cancelled file dialog leaves the sheet open with nothing written.
    if (!path) return;
    tav::Files::AtomicFile file(*path);
    file.append(*png);
    QString reason;
    // The bytes are appended, then committed; a failed commit shows its reason and keeps the sheet
    // open.
    if (!file.commit(&reason)) {
        m_deps.files.alert(L("Не удалось сохранить файл"), reason, this);
        return;
    }
    // Only a committed file closes the sheet.
    accept();
}
