#pragma once

#include "platform/Moment.h"

#include <QCache>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QUuid>

class AppLanguage;
struct Entry;

// Paints the rows of the entries list from the model's data roles: a day header (the day's
// title and total), or one entry (title with emoji, project, comment, time range, net duration
// and the stop or continue button). No widget per row: everything is drawn, the button's click
// is caught here. Each text is shaped once and kept, with its elision, until its text, font or
// width changes, so a repaint (a scroll, the running row's second) shapes nothing it drew
// before; an emoji is drawn from its picture (EmojiPixmap); the row heights come from font
// metrics taken once per font.
class EntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit EntryDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Row geometry, for the view and the tests.
    static constexpr int inset = 20;   // the inset list's side margins
    static constexpr int spacing = 14; // between the row's items
    static constexpr int durationWidth = 88;
    static constexpr int buttonSide = 22;
    // The button's rectangle inside a row's rectangle.
    static QRect buttonRect(const QRect& row);
    // Where an entry row shows its duration, and a day header its total: what the running
    // entry's second repaints.
    static QRect durationRect(const QRect& row);
    static QRect totalRect(const QRect& header);
    // The texts a row shows (duration at `now`).
    static QString titleText(const Entry& entry);
    static QString durationText(const AppLanguage& language, const Entry& entry, Moment now);
    // The total of a day at `now`: the net time of all its entries, each at least 0.
    static double dayTotal(const QList<Entry>& entries, Moment now);
    // The fonts the rows are drawn in: the day header's, the title's, the caption's, the
    // callout's.
    static QList<QFont> rowFonts();

signals:
    // The row's button was clicked: the entry stops while it runs, else it is continued.
    void buttonClicked(const QUuid& id);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    enum Face { header, title, caption, callout, faces };
    struct Fonts {
        QFont base; // the application's font they were made from
        QFont font[faces];
        int height[faces] = {};
        int ascent[faces] = {};
        double space[faces] = {};       // the width of a space
        double emojiAscent[faces] = {}; // the baseline of an emoji's picture
    };
    struct TextKey {
        QString text;
        int face;
        int width; // the width it is elided to; -1: whole
        bool operator==(const TextKey&) const = default;
        friend size_t qHash(const TextKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.text, k.face, k.width);
        }
    };
    struct IconKey {
        QString name;
        QRgb tint;
        qreal dpr;
        bool operator==(const IconKey&) const = default;
        friend size_t qHash(const IconKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.name, k.tint, k.dpr);
        }
    };

    const Fonts& fonts() const;
    // Nothing of `rect` would show through the painter's clip (a repaint of a row's time).
    static bool outsideClip(const QPainter* p, const QRect& rect);
    // The text shaped in the face, elided to `width` when it is not negative.
    const QStaticText& shaped(const QString& text, Face face, int width) const;
    // Draws a shaped text in a rectangle, centred vertically, at its left or right edge.
    void drawText(QPainter* p, const QRect& rect, Qt::Alignment align, const QString& text,
                  Face face, bool elide) const;
    // An emoji (none when empty), a space and a shaped text elided to what is left.
    void drawWithEmoji(QPainter* p, const QRect& rect, const QString& emoji, const QString& text,
                       Face face) const;
    void drawIcon(QPainter* p, const QRectF& target, const QString& name, const QColor& tint) const;
    void paintHeader(QPainter* p, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const;
    void paintEntry(QPainter* p, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;

    mutable Fonts m_fonts;
    mutable bool m_fontsKnown = false;
    // The least recently drawn go first, one at a time: emptied at once, thousands of shaped
    // texts freed together made a scrolling frame ten times slower than the others.
    mutable QCache<TextKey, QStaticText> m_texts;
    mutable QHash<IconKey, QPixmap> m_icons;
};
