/*
 * Hands the address to the desktop through Qt; true does not prove that a page opened.
 */
#include "platform/qt/Qt_browser.h"

#include <QDesktopServices>
#include <QUrl>

namespace tamvik {

bool Qt_browser::Open_url(const std::string &url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

} // namespace tamvik
