#pragma once

#include <QStyledItemDelegate>

// One line of the history: a heart for a liked track, the track's line (cut short with "…" where
// it does not fit) and, at the right, when it played.
class HistoryItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter,
               const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
