#pragma once

#include <QWidget>

class TextLine;

// The card frame around every block of the report: an optional title (callout, medium,
// secondary) 12 above the content, 16 of padding, as wide as it is given, on a faint tint of the
// text colour with a fainter border inside its edge, corners of 12.
class ReportCard : public QWidget {
    Q_OBJECT
public:
    // The title is shown as it is (callers translate it); none leaves no title line.
    explicit ReportCard(QWidget* content, const QString& title = QString(),
                        QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // The title line; null without a title.
    TextLine* titleLine() const { return m_title; }

    static constexpr int padding = 16;
    static constexpr int titleGap = 12;
    static constexpr double radius = 12;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* m_content;
    TextLine* m_title = nullptr;
};
