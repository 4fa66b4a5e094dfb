#include "ui/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void InstallUiLanguage(tevra::Language language) {
    // One translator for the life of the program, reloaded on each change.
    static QTranslator* translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    translator = new QTranslator(QCoreApplication::instance());
    tevra::SetUiLanguage(language);
    const bool loaded = language == tevra::Language::English
                            ? translator->load(QStringLiteral(":/i18n/tevra_en.qm"))
                            : translator->load(QStringLiteral("qtbase_ja"),
                                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded) QCoreApplication::installTranslator(translator);
}
