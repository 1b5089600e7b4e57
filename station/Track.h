#pragma once

#include "station/HttpResult.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The now-playing record. Built once and never changed, so the poller and the share action can
// hold the same one.
class Track
{
  public:
    Track(std::optional<QString> title, std::optional<QString> artist);

    const std::optional<QString>& title() const { return m_title; }
    const std::optional<QString>& artist() const { return m_artist; }

    // The status document's "current_track"."title", split at " - ": the first piece is the
    // artist, the last the title, both without the controls that reorder text on screen. Returns
    // nothing when the document lacks that shape.
    static std::shared_ptr<const Track> fromJSON(const QJsonObject& document);
    // A status title split at " - " as above, whichever source sent it.
    static std::shared_ptr<const Track> fromStatusTitle(const QString& statusTitle);

    // Maps an answer to the status request to a record, or nothing for a failure, an unchanged
    // answer (it has no body to map) or a body that is not a JSON object of the right shape.
    // Calls the completion exactly once, before it returns.
    static void fromResponse(const HttpResult& result,
                             const std::function<void(std::shared_ptr<const Track>)>& completion);

  private:
    const std::optional<QString> m_title;
    const std::optional<QString> m_artist;
};
