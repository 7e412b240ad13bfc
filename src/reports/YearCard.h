#pragma once

#include "reports/core/YearStats.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QSize>
#include <functional>
#include <optional>

class AppLanguage;
class FileDialogs;
class QPushButton;

// The year review card: a fixed 540 x 675 picture in a dark style with the year's total, its
// facts, the year heatmap and the work clock. The same painter draws the sheet's preview and the
// exported image, so they look alike whatever the appearance of the desktop.
namespace YearCard {

constexpr QSize size(540, 675);

// What the card's texts are written in: the language (translations, dates and numbers) and the
// currency of the income.
struct Texts {
    const AppLanguage& language;
    QString currency;
};

// Paints the card at the painter's origin, in its own size.
void paint(QPainter& p, const YearStats& stats, const Texts& texts);

} // namespace YearCard

// The card rendered to exactly 1080 x 1350 pixels: the card painted at twice its size.
namespace YearCardExport {

QImage image(const YearStats& stats, const YearCard::Texts& texts);
// The image as PNG data; none when it cannot be made.
std::optional<QByteArray> png(const YearStats& stats, const YearCard::Texts& texts);

} // namespace YearCardExport

// The sheet of the year review: the card scaled down, "Закрыть" (Escape), the copy button that
// puts the image on the clipboard, and "Сохранить картинкой…" (Return), which saves it as a PNG
// where the user chooses. A file that cannot be made or written is told in an alert; the sheet
// then stays open.
class YearReviewSheet : public QDialog {
    Q_OBJECT
public:
    struct Deps {
        YearStats stats;
        YearCard::Texts texts;
        FileDialogs& files;
        // Makes the PNG data (the export's by default; tests hand in one that fails).
        std::function<std::optional<QByteArray>(const YearStats&, const YearCard::Texts&)> render =
            {};
    };

    YearReviewSheet(Deps deps, double scale, QWidget* parent = nullptr);

    // Presents the sheet window-modally over `window` without blocking; it deletes itself when
    // closed.
    static YearReviewSheet* present(Deps deps, QWidget* window);

    // What the buttons do.
    void copy();
    void save();

    bool copied() const { return m_copied; }
    QWidget* preview() const { return m_preview; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* saveButton() const { return m_save; }
    // "Tavrine 2025.png".
    QString suggestedName() const;

    static constexpr double pageScale = 0.86;

private:
    Deps m_deps;
    double m_scale;
    bool m_copied = false;
    QWidget* m_preview;
    QPushButton* m_close;
    QPushButton* m_copy;
    QPushButton* m_save;
};
