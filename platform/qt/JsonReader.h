#pragma once

#include <QByteArrayView>
#include <QJsonValue>
#include <optional>

// Reads a text as exactly one JSON value (RFC 8259) of any type, with white space around it and
// an optional UTF-8 byte order mark before it; nothing when it is not one value.
//
// A document that is JSON but for one odd value is read whole rather than refused: a number out
// of a double's range reads as an infinity (or a zero, when too small), and the bytes of a string
// that are not UTF-8, like a \u escape of half a surrogate pair, read as U+FFFD. Control
// characters in a string are taken as they are. Of a repeated member name, the last one counts.
std::optional<QJsonValue> readJsonValue(QByteArrayView text);
