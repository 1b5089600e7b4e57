/*
 * Builds the Recently Played panel around a HistoryModel that reads the given store. It holds a
 * header, a notice for when saving stops, an empty-state label, the list drawn by
 * HistoryItemDelegate, and a row of action buttons. Copy, like and shop act on the list's current
 * entry, read through current(). updateActions and updateEmpty rerun on selection, data, row,
 * reset and completion changes, so enabled states and labels follow the model. The list has a
 * current entry only while visible: hideEvent clears it, and row insertion or showNewest sets it
 * again.
 */
#include "history/view/RecentlyPlayedView.h"

#include "history/view/HistoryItemDelegate.h"
#include "history/view/TrackClipboard.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFullHeart = QStringLiteral("\u2665 ");
const QString kEmptyHeart = QStringLiteral("\u2661 ");

} // namespace

RecentlyPlayedView::RecentlyPlayedView(HistoryStore& store,
                                       HistoryModel::Clock clock,
                                       QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(store, std::move(clock))
    , m_list(new QListView(this))
    , m_notice(new QLabel(tr("History cannot be saved."), this))
    , m_empty(new QLabel(this))
    , m_back(new QAction(tr("Back"), this))
    , m_copy(new QAction(tr("Copy"), this))
    , m_like(new QAction(this))
    , m_shop(new QAction(tr("Open in Shop"), this))
    , m_likedOnly(new QToolButton(this))
{
    setObjectName(QStringLiteral("recentlyPlayedView"));
    setAccessibleName(tr("Recently Played"));

    m_notice->setObjectName(QStringLiteral("historyNotice"));
    m_notice->setWordWrap(true);
    // Shown from the start if the store already cannot save, and later through savingStopped;
    // nothing here hides it again.
    m_notice->setVisible(!m_store.canSave());
    connect(&m_store, &HistoryStore::savingStopped, m_notice, &QWidget::show);

    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    // Disabled so the empty-state text is drawn greyed out.
    m_empty->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(makeHeader());
    layout->addWidget(m_notice);
    layout->addWidget(m_empty);
    setupList();
    layout->addWidget(m_list, 1);
    layout->addLayout(makeActions());
    followModel();
}

// The back button (Escape too), the title and the liked-only toggle.
QLayout* RecentlyPlayedView::makeHeader()
{
    m_back->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape works wherever focus is inside this view, not only on one child.
    m_back->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_back->setToolTip(tr("Back to the player"));
    addAction(m_back);
    connect(m_back, &QAction::triggered, this, &RecentlyPlayedView::back);

    auto* title = new QLabel(tr("Recently Played"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    m_likedOnly->setObjectName(QStringLiteral("likedOnlyBtn"));
    m_likedOnly->setText(kFullHeart + tr("Liked Only"));
    m_likedOnly->setAccessibleName(tr("Liked Only"));
    m_likedOnly->setToolTip(tr("Show only the tracks you liked"));
    m_likedOnly->setCheckable(true);
    m_likedOnly->setFocusPolicy(Qt::StrongFocus);
    // The empty-state wording depends on likedOnly, so it is refreshed right after the model
    // switches lists.
    connect(m_likedOnly, &QToolButton::toggled, this, [this](bool likedOnly) {
        m_model.setLikedOnly(likedOnly);
        updateEmpty();
    });

    auto* header = new QHBoxLayout;
    QToolButton* back = addButton(m_back, QStringLiteral("backBtn"));
    header->addWidget(back);
    header->addWidget(title, 1);
    header->addWidget(m_likedOnly);
    // Together with setupList and makeActions, Tab runs through back, liked-only, list, copy, like
    // and shop.
    setTabOrder(back, m_likedOnly);
    return header;
}

void RecentlyPlayedView::setupList()
{
    m_list->setObjectName(QStringLiteral("recentlyPlayedList"));
    m_list->setAccessibleName(tr("Recently played tracks"));
    m_list->setModel(&m_model);
    m_list->setItemDelegate(new HistoryItemDelegate(m_list));
    m_list->setUniformItemSizes(true); // ten thousand rows laid out without measuring each
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Focusing the view hands focus to the list, where the Copy shortcut and the context menu
    // live.
    setFocusProxy(m_list);
    setTabOrder(m_likedOnly, m_list);
}

// Copy, like and shop: buttons under the list, the list's context menu, and Ctrl+C in the list.
QLayout* RecentlyPlayedView::makeActions()
{
    m_copy->setShortcut(QKeySequence::Copy);
    // WidgetShortcut limits Ctrl+C to the focused list, so copying in other widgets is left alone.
    m_copy->setShortcutContext(Qt::WidgetShortcut);
    m_copy->setToolTip(tr("Copy artist and title"));
    connect(m_copy, &QAction::triggered, this, &RecentlyPlayedView::copyCurrent);
    connect(m_like, &QAction::triggered, this, &RecentlyPlayedView::likeCurrent);
    m_shop->setToolTip(tr("Open this track's page in the shop"));
    connect(m_shop, &QAction::triggered, this, [this] {
        // With no current entry, a trigger emits nothing.
        if (const HistoryEntry* entry = current())
            emit shopRequested(entry->track);
    });
    m_list->addActions({m_copy, m_like, m_shop});

    auto* actions = new QHBoxLayout;
    QWidget* previous = m_list;
    for (const auto& [action, name] : {std::pair{m_copy, "copyBtn"}, std::pair{m_like, "likeBtn"},
                                       std::pair{m_shop, "shopBtn"}}) {
        QToolButton* button = addButton(action, QLatin1String(name));
        // The like button is kept so updateActions can give it an accessible name without the
        // heart glyph.
        if (action == m_like)
            m_likeButton = button;
        actions->addWidget(button);
        // Each button follows the previous widget in tab order, starting after the list.
        setTabOrder(previous, button);
        previous = button;
    }
    actions->addStretch(1);
    return actions;
}

void RecentlyPlayedView::followModel()
{
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &RecentlyPlayedView::updateActions);
    // dataChanged covers a like or unlike of the current entry, which changes the like action's
    // text.
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &RecentlyPlayedView::updateActions);
    for (const auto changed :
         {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        // Both insertion and removal can change whether there is a current entry and whether the
        // list is empty.
        connect(&m_model, changed, this, [this] {
            // The keyboard starts on the newest entry, once the view shows (a current entry of a
            // hidden list would be read out as focused).
            if (isVisible() && !m_list->currentIndex().isValid() && m_model.rowCount() > 0)
                m_list->setCurrentIndex(m_model.index(0));
            updateActions();
            updateEmpty();
        });
    }
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        updateActions();
        updateEmpty();
    });
    // completed matters because updateEmpty waits for isComplete before calling the list empty.
    connect(&m_model, &HistoryModel::completed, this, &RecentlyPlayedView::updateEmpty);
    updateActions();
    updateEmpty();
}

QToolButton* RecentlyPlayedView::addButton(QAction* action, const QString& objectName)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setDefaultAction(action);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

void RecentlyPlayedView::hideEvent(QHideEvent* event)
{
    // Clearing the current index fires currentChanged, which disables the actions; showNewest sets
    // it again when the view opens.
    m_list->setCurrentIndex({});
    QWidget::hideEvent(event);
}

void RecentlyPlayedView::showNewest()
{
    if (m_model.rowCount() > 0)
        m_list->setCurrentIndex(m_model.index(0));
    m_list->scrollToTop();
}

const HistoryEntry* RecentlyPlayedView::current() const
{
    const QModelIndex index = m_list->currentIndex();
    // The pointer refers to the model's entry for that row; each caller here uses it at once and
    // does not keep it.
    return index.isValid() ? &m_model.entry(index.row()) : nullptr;
}

void RecentlyPlayedView::copyCurrent()
{
    if (const HistoryEntry* entry = current())
        copyTrackLine(entry->track.artist, entry->track.title);
}

void RecentlyPlayedView::likeCurrent()
{
    if (const HistoryEntry* entry = current())
        m_store.setLiked(entry->track, !entry->liked);
}

void RecentlyPlayedView::updateActions()
{
    // With no current entry every action is disabled, and the like action reads "Like" with the
    // empty heart.
    const HistoryEntry* entry = current();
    for (QAction* action : {m_copy, m_like, m_shop})
        action->setEnabled(entry != nullptr);
    const bool liked = entry && entry->liked;
    const QString like = liked ? tr("Unlike") : tr("Like");
    m_like->setText((liked ? kFullHeart : kEmptyHeart) + like);
    m_like->setToolTip(liked ? tr("Take the like back") : tr("Like this track"));
    if (m_likeButton)
        m_likeButton->setAccessibleName(like); // without the heart
}

void RecentlyPlayedView::updateEmpty()
{
    // A list that is still loading is not called empty: with rowCount 0 and isComplete false the
    // label stays hidden until the model reports completion.
    const bool empty = m_model.rowCount() == 0 && m_model.isComplete();
    m_empty->setText(m_model.likedOnly() ? tr("No liked tracks yet.")
                                         : tr("No tracks yet. Tracks that play appear here."));
    m_empty->setVisible(empty);
}
