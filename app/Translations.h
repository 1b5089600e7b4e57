#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

// Palmora's texts, and Qt's own (standard buttons, network errors), in the listener's language:
// the first of their languages that Palmora has a translation for. English, the language the
// texts are written in, ends the search, so a listener who ranks it above a translated language
// keeps it. The translations stay installed while this object lives.
class Translations
{
  public:
    // Installs the translations for the first fitting language of uiLanguages (as
    // QLocale::uiLanguages gives them, most preferred first) and returns the translation's
    // language ("de" for "de-AT" too), or "" where English applies. Needs the application
    // object; call it once.
    QString install(const QStringList& uiLanguages);

  private:
    QTranslator m_palmora;
    QTranslator m_qt;
};
