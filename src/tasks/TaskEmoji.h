#pragma once

#include "model/TodoTask.h"
#include "tasks/TaskMenu.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class Store;
class QAbstractButton;
class QGridLayout;

// The 24 emoji offered for a task, a timer, a pin or a project, in their fixed order. Two carry
// the variation selector U+FE0F and are compared with it.
const QStringList& taskEmojis();

// A title after its emoji: the emoji, one space and the title, or the title alone. Neither is
// translated.
namespace EmojiText {
QString text(const std::optional<QString>& emoji, const QString& title);
}

// One emoji drawn as literal text at a point size.
class EmojiGlyph : public QWidget {
    Q_OBJECT
public:
    EmojiGlyph(QString emoji, double size, QWidget* parent = nullptr);
    void setEmoji(const QString& emoji);
    const QString& emoji() const { return m_emoji; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_emoji;
    double m_size;
};

// The grid of the 24 emoji (8 columns of 34 points) with "Без эмодзи" under it. It shows the
// selection its owner gives it and reports what a click asks for; the owner stores it and hands
// the new selection back.
class EmojiGrid : public QWidget {
    Q_OBJECT
public:
    explicit EmojiGrid(std::optional<QString> selection, QWidget* parent = nullptr);
    void setSelection(const std::optional<QString>& selection);
    const std::optional<QString>& selection() const { return m_selection; }

    // What a click on the cell of `emoji` makes of `current`: none when it was that emoji,
    // else that emoji.
    static std::optional<QString> toggled(const std::optional<QString>& current,
                                          const QString& emoji);
    // Clicks, for the panel's checks.
    void clickCell(int index);
    void clickNone();
    bool noneEnabled() const;
    // The highlighted cell; -1 for none.
    int selectedCell() const;

    static constexpr int columns = 8;
    static constexpr int cellSide = 34;
    static constexpr int spacing = 4;

signals:
    void picked(const std::optional<QString>& selection);

private:
    void refresh();
    std::optional<QString> m_selection;
    QList<QAbstractButton*> m_cells;
    QAbstractButton* m_none;
};

// The "Эмодзи" submenu of a task: "Без эмодзи" and the 24 emoji, the task's emoji checked. A
// choice changes only the emoji of the task the store holds under that id.
namespace EmojiMenu {
TaskMenuItem menu(const TodoTask& task, Store& store);
// The change a choice makes: the stored task read afresh, its emoji replaced (an empty value
// clears it) and written back; nothing for an id the store does not hold.
void choose(Store& store, const QUuid& id, const QString& value);
} // namespace EmojiMenu
