/*
 * Gives the decimal separator of Qt's default locale as UTF-8.
 */
#include "platform/qt/Qt_locale.h"

#include <QLocale>

namespace tamvik {

std::string Qt_locale::Decimal_separator() {
    return QLocale().decimalPoint().toStdString();
}

} // namespace tamvik
