#pragma once

#include "reports/ReportCard.h"

#include <QVariantAnimation>
#include <functional>
#include <optional>

class ShrinkText;
class TextLine;

// A number tile: its caption (callout, secondary), the number counting to its value (26
// semibold) and a hint line (caption, secondary; a space when there is none, so every tile has
// the same height), in a report card.
class ReportTile : public ReportCard {
    Q_OBJECT
public:
    using Format = std::function<QString(double)>;

    ReportTile(const QString& caption, Format format, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    void setFormat(Format format);
    void setHint(const std::optional<QString>& hint);
    // Counts from the value shown now to `number` in 0.65 s, easing out; at once when motion is
    // still. The first call counts up from 0.
    void setNumber(double number);
    // Jumps to the end of a count that is running.
    void finishCount();

    double number() const { return m_number; }
    double shown() const { return m_shown; }
    QString numberText() const;
    QString hintText() const;
    QString captionText() const;
    bool isCounting() const;

    static constexpr int countMilliseconds = 650;

private:
    void show(double value);

    TextLine* m_caption;
    ShrinkText* m_value;
    TextLine* m_hint;
    Format m_format;
    double m_number = 0;
    double m_shown = 0;
    QVariantAnimation m_count;
};
