#include "config/Preferences.h"

#include <QString>

std::optional<bool> readBooleanSetting(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qlonglong number = value.toLongLong();
        if (number == 0 || number == 1)
            return number == 1;
        return std::nullopt;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString word = value.toString().trimmed().toLower();
        if (word == u"yes" || word == u"on" || word == u"1" || word == u"true")
            return true;
        if (word == u"no" || word == u"off" || word == u"0" || word == u"false")
            return false;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}
