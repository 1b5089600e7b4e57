#include "player/ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

namespace {

constexpr char kFullText[] = "palmoraFullText";
constexpr char kMaxLines[] = "palmoraMaxLines";

void elide(QLabel* label)
{
    const QString text = label->property(kFullText).toString();
    const int width = label->contentsRect().width();
    const ElidedText shown =
        width > 0 ? elideToLines(text, label->font(), width, label->property(kMaxLines).toInt())
                  : ElidedText{text, false};
    label->setText(shown.text);
    label->setToolTip(shown.cut ? text : QString());
}

// Elides the label's text afresh when its width changes.
class ElideOnResize : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            elide(static_cast<QLabel*>(watched));
        return false;
    }
};

} // namespace

ElidedText elideToLines(const QString& text, const QFont& font, int width, int maxLines)
{
    // The lines are laid out here and joined by explicit breaks, so the label shows exactly these
    // lines and never widens for a word it could not break itself.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    ElidedText result;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() + 1 < std::max(maxLines, 1)) {
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
            continue;
        }
        // The last line holds the rest, cut to fit.
        const QString rest = text.mid(line.textStart()).trimmed();
        const QString last = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
        result.cut = last != rest;
        lines << last;
        break;
    }
    layout.endLayout();
    result.text = lines.join(QLatin1Char('\n'));
    return result;
}

void setElidedText(QLabel* label, const QString& text, int maxLines)
{
    if (label->property(kFullText).isNull())
        label->installEventFilter(new ElideOnResize(label));
    label->setProperty(kFullText, text);
    label->setProperty(kMaxLines, maxLines);
    // Assistive technology reads the whole text, however much of it fits.
    label->setAccessibleName(text);
    elide(label);
}
