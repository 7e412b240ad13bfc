#include "export/ExportPreview.h"

#include "export/core/ExportSheetRules.h"
#include "kit/IconView.h"
#include "kit/LocalizedLine.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The soft shadow under the page: black at 0.2 fading out over 8 points, 2 points down. Eight
// rings of a faint black laid over each other reach 0.2 at the page's edge.
void paintShadow(QPainter& p, const QRectF& page)
{
    constexpr int radius = 8;
    const double ring = 1.0 - std::pow(1.0 - 0.2, 1.0 / radius);
    const QRectF base = page.translated(0, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0, 0, 0, float(ring)));
    for (int k = radius; k >= 1; --k)
        p.drawRoundedRect(base.adjusted(-k, -k, k, k), k, k);
}

// A message in place of the preview: a large icon, a title and a description.
QWidget* emptyMessage(const AppLanguage& language)
{
    auto* w = new QWidget;
    auto* box = new QVBoxLayout(w);
    box->setSpacing(6);
    box->addStretch(1);
    auto* glyph = new IconView(QStringLiteral("clock"), 40);
    glyph->setTint(Tint::of(Role::Secondary));
    box->addWidget(glyph, 0, Qt::AlignHCenter);
    auto* heading = new LocalizedLine("За этот период записей нет", language);
    heading->setFont(Theme::font(18, QFont::DemiBold));
    heading->setElide(false);
    box->addWidget(heading, 0, Qt::AlignHCenter);
    auto* text = new LocalizedLine("Выберите другой период или проекты.", language);
    text->setFont(Theme::font(13));
    text->setTint(Tint::of(Role::Secondary));
    text->setElide(false);
    box->addWidget(text, 0, Qt::AlignHCenter);
    box->addStretch(1);
    return w;
}

} // namespace

ExportPageView::ExportPageView(QWidget* parent)
    : QWidget(parent)
{
}

void ExportPageView::setPage(ExportPage page)
{
    m_page.emplace(std::move(page));
    update();
}

double ExportPageView::scale() const
{
    return ExportSheetRules::previewScale(QSizeF(size()));
}

QRectF ExportPageView::pageRect() const
{
    const double s = scale();
    QRectF r(QPointF(0, 0), ExportPage::kSize * s);
    r.moveCenter(QRectF(rect()).center());
    return r;
}

void ExportPageView::paintEvent(QPaintEvent*)
{
    if (!m_page) return;
    const double s = scale();
    if (s <= 0) return;
    const QRectF target = pageRect();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintShadow(p, target);
    p.translate(target.topLeft());
    p.scale(s, s);
    p.setClipRect(QRectF(QPointF(0, 0), ExportPage::kSize));
    ExportPage::paint(p, *m_page);
}

ExportPreview::ExportPreview(const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
    , m_empty(emptyMessage(language))
    , m_page(new ExportPageView)
    , m_csv(new QPlainTextEdit)
{
    m_csv->setReadOnly(true);
    m_csv->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_csv->setFrameShape(QFrame::NoFrame);
    m_csv->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    m_csv->setFont(mono);
    m_csv->document()->setDocumentMargin(16);
    m_csv->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_csv->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // On the preview's own tint, like the page and the message, in the text colour of the
    // scheme of the moment.
    m_csv->viewport()->setAutoFillBackground(false);
    m_csv->setAutoFillBackground(false);
    Theme::derivePalette(m_csv, [](QPalette& p) { p.setColor(QPalette::Base, Qt::transparent); });

    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_page);
    m_stack->addWidget(m_csv);
    showEmpty();
}

void ExportPreview::showEmpty()
{
    m_state = State::empty;
    m_stack->setCurrentWidget(m_empty);
}

void ExportPreview::showPage(ExportPage page)
{
    m_state = State::pdf;
    m_page->setPage(std::move(page));
    m_stack->setCurrentWidget(m_page);
}

void ExportPreview::showCsv(const QString& csv)
{
    m_state = State::csv;
    QString text = csv;
    text.remove(QChar(0xFEFF));
    // Only a different text is set again, so that the scroll position and a selection survive
    // an edit that does not change the file (the title of a PDF header, say).
    if (text != m_csvText) {
        m_csvText = text;
        m_csv->setPlainText(text);
    }
    m_stack->setCurrentWidget(m_csv);
}

void ExportPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Theme::color(Role::Primary, this, 0.03));
}
