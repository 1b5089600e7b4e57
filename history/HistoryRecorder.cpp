#include "history/HistoryRecorder.h"

HistoryRecorder::HistoryRecorder(HistoryStore& store,
                                 KeepHistory keepHistory,
                                 Clock clock,
                                 QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_keepHistory(std::move(keepHistory))
    , m_clock(std::move(clock))
{
}

void HistoryRecorder::trackOnAir(const QString& artist, const QString& title)
{
    m_onAir = PlayedTrack{artist, title, m_clock()};
    if (m_keepHistory())
        m_store.record(*m_onAir);
    emit onAirChanged(*m_onAir);
}
