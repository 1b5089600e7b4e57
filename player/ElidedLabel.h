#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// A text laid out in lines of a given width.
struct ElidedText
{
    QString text; // its lines, joined by line breaks
    bool cut = false;
};

// The text wrapped at word boundaries (or anywhere, for a word longer than a line) into at most
// maxLines lines of that width. Where it needs more, the last line is cut and ends with "…".
ElidedText elideToLines(const QString& text, const QFont& font, int width, int maxLines);

// Shows the text on the label within maxLines lines of the label's width, and again whenever the
// label is resized. A text that had to be cut is shown whole in the label's tooltip; the whole text
// is always the label's accessible name.
void setElidedText(QLabel* label, const QString& text, int maxLines);
