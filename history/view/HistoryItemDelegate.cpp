/*
 * Paints one history row in two stages. First the style draws the background and selection with
 * the text removed. Then the row's own parts are drawn in the row's palette: a heart for a liked
 * entry, the time label flush right, and the elided track line between them. The liked flag and
 * the time come from HistoryModel's roles, and the line is the display text that initStyleOption
 * copies in.
 */
#include "history/view/HistoryItemDelegate.h"

#include "history/HistoryModel.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int kMargin = 6;
const QString kHeart = QStringLiteral("\u2665");

} // namespace

void HistoryItemDelegate::paint(QPainter* painter,
                                const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    // The text is taken out before the style draws, so the style paints background and selection
    // only and the line is not drawn twice.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString line = item.text;
    item.text.clear();
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const bool selected = item.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        item.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    // A selected row uses the highlighted-text colour so every part stays readable on the
    // selection; the time uses that colour at 60% opacity.
    const QColor text =
        item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    QColor faint = text;
    faint.setAlphaF(0.6);

    const QFontMetrics metrics(item.font);
    QRect area = item.rect.adjusted(kMargin, 0, -kMargin, 0);
    painter->save();
    painter->setFont(item.font);
    if (index.data(HistoryModel::LikedRole).toBool()) {
        painter->setPen(selected ? text : QColor(0xd0, 0x30, 0x4a));
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, kHeart);
    }
    // The heart's width is reserved on every row, liked or not, so track lines all start at the
    // same x.
    area.setLeft(area.left() + metrics.horizontalAdvance(kHeart) + kMargin);

    const QString time = index.data(HistoryModel::TimeLabelRole).toString();
    painter->setPen(faint);
    painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, time);
    area.setRight(area.right() - metrics.horizontalAdvance(time) - kMargin);

    painter->setPen(text);
    // A line break or a control character from the station shows as one line all the same.
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      metrics.elidedText(line, Qt::ElideRight, area.width()));
    painter->restore();
}

QSize HistoryItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // Every row is one font line plus a margin above and below, which fits the uniform item sizes
    // the list assumes.
    return {item.rect.width(), QFontMetrics(item.font).height() + 2 * kMargin};
}
