// Modal boxes and the open-file dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tamvik {

// What the open-file dialog returned: the chosen full paths (empty when cancelled),
// and the dialog's file title (file name without folder of the first choice).
struct Open_choice {
    std::vector<std::string> Paths;
    std::string Title;
};

// One filter entry of the open dialog: caption and its patterns ("*.mid", "*.rep").
struct File_filter {
    std::string Caption;
    std::vector<std::string> Patterns;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A message box with an OK button.
    virtual void Message_box(const std::string &text) = 0;
    // A Yes/No box with No as the default button. Returns at once; `answer` gets true for
    // Yes from the event loop once the user chose (a box that answers itself may call it
    // before returning). Awaited through Ask_yes_no (common/Waits.h).
    virtual void Yes_no(const std::string &text, std::function<void(bool)> answer) = 0;
    // An input box. Returns at once; `answer` gets the typed text (empty when cancelled)
    // from the event loop. Awaited through Ask_text (common/Waits.h).
    virtual void Input_box(const std::string &prompt, const std::string &title,
                           const std::string &default_answer,
                           std::function<void(std::string)> answer) = 0;
    // The open-file dialog with multi-select, showing `folder` (its own choice when empty);
    // the first filter is preselected. Returns at once; `answer` gets the choice (no paths
    // when cancelled) from the event loop. Awaited through Ask_files (common/Waits.h).
    virtual void Open_files(const std::vector<File_filter> &filters, const std::string &folder,
                            std::function<void(Open_choice)> answer) = 0;
};

} // namespace tamvik
