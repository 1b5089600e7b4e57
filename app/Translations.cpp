#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace {

// Where the build embeds the compiled translations, named palmora_<language>.qm.
const QString kEmbedded = QStringLiteral(":/i18n");

bool isSourceLanguage(const QString& language)
{
    return language == u"en" || language.startsWith(u"en_");
}

} // namespace

QString Translations::install(const QStringList& uiLanguages)
{
    for (QString language : uiLanguages) {
        language.replace(u'-', u'_');
        if (isSourceLanguage(language))
            return {};
        // load() also tries the shorter names ("de_AT" finds palmora_de.qm); the file name's
        // stem alone is never there, so a language without a translation finds nothing.
        if (!m_palmora.load(QStringLiteral("palmora_") + language, kEmbedded))
            continue;
        QCoreApplication::installTranslator(&m_palmora);
        // Qt's own texts only where Palmora speaks the language too, so a dialog never mixes two;
        // they are optional (a separate package), and English stays where they are missing.
        if (m_qt.load(QStringLiteral("qtbase_") + language,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&m_qt);
        return m_palmora.language();
    }
    return {};
}
