#include "player/Volume.h"

#include "config/Preferences.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kKey = QString::fromLatin1(kVolumeKey);
constexpr double kDefaultVolume = 1.0;
// How far off a step a volume may be and still count as on it: a stored or computed volume
// carries rounding errors far below this.
constexpr double kOnStep = 1e-6;

} // namespace

std::optional<double> clampedVolume(double volume)
{
    if (std::isnan(volume))
        return std::nullopt;
    return std::clamp(volume, 0.0, 1.0);
}

double steppedVolume(double volume, int steps)
{
    const double at = clampedVolume(volume).value_or(kDefaultVolume) / kVolumeStep;
    // The step at or just behind the volume in the direction it moves.
    const double from = steps > 0 ? std::floor(at + kOnStep) : std::ceil(at - kOnStep);
    return *clampedVolume((from + steps) * kVolumeStep);
}

Volume::Volume(AudioPlayer& player, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_player(player)
    , m_defaults(defaults)
{
    m_defaults.registerDefaults({{kKey, kDefaultVolume}});
    // A stored value that is no number (a hand-edited file) gives way to the default.
    bool isNumber = false;
    const double stored = m_defaults.value(kKey).toDouble(&isNumber);
    m_level = isNumber ? clampedVolume(stored).value_or(kDefaultVolume) : kDefaultVolume;
    m_player.setVolume(m_level);
    connect(&m_player, &AudioPlayer::volumeChanged, this, &Volume::take);
}

// The player plays at it already.
void Volume::take(double level)
{
    if (std::isnan(level) || level < 0.0 || level == m_level)
        return;
    m_level = level;
    m_defaults.setValue(kKey, m_level);
    emit changed(m_level);
}

void Volume::setLevel(double level)
{
    const std::optional<double> clamped = clampedVolume(level);
    if (!clamped || *clamped == m_level)
        return;
    m_level = *clamped;
    m_player.setVolume(m_level);
    m_defaults.setValue(kKey, m_level);
    emit changed(m_level);
}

void Volume::stepBy(int steps)
{
    if (steps != 0)
        setLevel(steppedVolume(m_level, steps));
}
