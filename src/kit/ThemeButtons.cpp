/*
 * Builds the theme picker: one capsule button per AppTheme case, a row that keeps exactly one
 * selection in step with the stored "style.theme" setting, and the settings row that puts the
 * label beside it. A click goes through pick, which writes the setting, applies the theme read
 * back from Defaults and refreshes the selection. The selection is also refreshed whenever
 * Defaults reports a change to the theme key.
 */
#include "kit/ThemeButtons.h"

#include "kit/AppIcon.h"
#include "kit/SettingLabel.h"
#include "platform/Language.h"
#include "platform/Settings.h"

#include <QHBoxLayout>
#include <QPainter>

ThemeButton::ThemeButton(AppTheme theme, const AppLanguage& language, QWidget* parent)
    : PaintedButton(parent)
    , m_theme(theme)
{
    setFixedSize(34, 30);
    setToolTip(L(theme.title()));
    setAccessibleName(L(theme.title()));
    // Tooltip and accessible name are set again on every language change; with `this` as context
    // the connection ends with the button.
    connect(&language, &AppLanguage::changed, this, [this] {
        setToolTip(L(m_theme.title()));
        setAccessibleName(L(m_theme.title()));
    });
}

void ThemeButton::setSelected(bool on)
{
    m_selected = on;
    update();
}

bool ThemeButton::inShape(const QPointF& p) const
{
    return capsuleContains(QRectF(rect()), p);
}

void ThemeButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // Unselected buttons get a faint Primary fill at 7% opacity, so the capsule shows on either
    // scheme.
    p.fillPath(capsulePath(r), m_selected ? Theme::color(Role::Accent, this)
                                          : Theme::color(Role::Primary, this, 0.07));
    const AppIcon::Image& img = AppIcon::image(m_theme.icon(), 16);
    // The icon keeps its own side and is centred in the 34 x 30 capsule.
    QRectF target(0, 0, img.side(), img.side());
    target.moveCenter(r.center());
    img.paint(p, target,
              m_selected ? Theme::color(Role::OnAccent, this) : Theme::color(Role::Primary, this));
}

ThemeButtons::ThemeButtons(Defaults& defaults, const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const AppTheme& t : AppTheme::allCases()) {
        // Made without a parent; addWidget reparents it to this row's widget.
        auto* b = new ThemeButton(t, language);
        // `t` is captured by value, so each button picks its own theme.
        connect(b, &QAbstractButton::clicked, this, [this, t] { pick(t); });
        row->addWidget(b, 0, Qt::AlignVCenter);
        m_buttons << b;
    }
    connect(&m_defaults, &Defaults::changed, this, [this](const QString& key) {
        if (Settings::theme.is(key)) refresh();
    });
    refresh();
}

void ThemeButtons::pick(AppTheme theme)
{
    Settings::set(m_defaults, Settings::theme, theme);
    // The applied theme is the one read back from Defaults, not the argument.
    AppTheme::stored(m_defaults).apply();
    // Called directly, so the selection follows the stored value right after the click.
    refresh();
}

void ThemeButtons::refresh()
{
    const std::optional<AppTheme> stored = Settings::storedCase(m_defaults, Settings::theme);
    // Comparing with an empty optional is false, so when no valid theme is stored no button is
    // selected.
    for (ThemeButton* b : m_buttons)
        b->setSelected(b->theme() == stored);
}

ThemePicker::ThemePicker(Defaults& defaults, const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_buttons(new ThemeButtons(defaults, language))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new SettingLabel(QStringLiteral("contrast"), "Тема",
                                    "Окна и раскрытый Notch. Свёрнутый Notch всегда чёрный",
                                    language),
                   1);
    row->addWidget(m_buttons, 0, Qt::AlignVCenter);
}
