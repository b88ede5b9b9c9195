#include "app/Language_start.h"

#include "app/Language_choice.h"
#include "common/Translation.h"
#include "platform/qt/Qt_settings_store.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tamvik {

void Start_in_chosen_language(QApplication &app) {
    Qt_settings_store store;
    const std::string language = Chosen_language(store);
    Start_translation(language);
    QLocale::setDefault(language.empty() ? QLocale::system()
                                         : QLocale(QString::fromStdString(language)));
    // Qt's own texts (standard buttons, the file dialog) from the system's Qt catalogues;
    // they stay English when there is none for the language. A second start replaces them.
    delete app.findChild<QTranslator *>("Qt_texts", Qt::FindDirectChildrenOnly);
    auto *qt = new QTranslator(&app);
    qt->setObjectName("Qt_texts");
    if (qt->load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
}

} // namespace tamvik
