// Message boxes, the input box and the open-file dialog as Qt widgets.
#pragma once

#include "platform/Dialogs.h"

// Gives dialogs whose answers come back through a callback instead of a return value, so work that
// depends on an answer belongs in that callback.
class QWidget;

namespace tamvik {

class Qt_dialogs : public Dialogs {
  public:
    explicit Qt_dialogs(QWidget *parent) : Parent_(parent) {}
    void Message_box(const std::string &text) override;
    void Yes_no(const std::string &text, std::function<void(bool)> answer) override;
    void Input_box(const std::string &prompt, const std::string &title,
                   const std::string &default_answer,
                   std::function<void(std::string)> answer) override;
    void Open_files(const std::vector<File_filter> &filters, const std::string &folder,
                    std::function<void(Open_choice)> answer) override;

  private:
    // A plain pointer that this class does not delete; the widget belongs to whoever passed it in.
    QWidget *Parent_;
};

} // namespace tamvik
