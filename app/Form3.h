// The about box: what the program is, its version, and the maker's web page.
#pragma once

#include <QDialog>
#include <functional>

namespace tamvik {

class Form3 : public QDialog {
  public:
    // `Open_maker_page` opens the maker's web page (the main window's handler).
    Form3(QWidget *parent, const QString &web_page, std::function<void()> Open_maker_page);
};

} // namespace tamvik
