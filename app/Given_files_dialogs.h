// The program's boxes, with the open dialog answered once by the files named on the
// command line, so they are opened by the same road as a choice made in the dialog.
#pragma once

#include "platform/Dialogs.h"

#include <filesystem>
#include <utility>

namespace tamvik {

class Given_files_dialogs : public Dialogs {
  public:
    explicit Given_files_dialogs(Dialogs &real) : Real_(real) {}

    // The next open dialog returns these full paths instead of asking. The main window.
    void Give(std::vector<std::string> paths) { Given_ = std::move(paths); }

    void Message_box(const std::string &text) override { Real_.Message_box(text); }
    void Yes_no(const std::string &text, std::function<void(bool)> answer) override {
        Real_.Yes_no(text, std::move(answer));
    }
    void Input_box(const std::string &prompt, const std::string &title,
                   const std::string &default_answer,
                   std::function<void(std::string)> answer) override {
        Real_.Input_box(prompt, title, default_answer, std::move(answer));
    }
    void Open_files(const std::vector<File_filter> &filters, const std::string &folder,
                    std::function<void(Open_choice)> answer) override {
        if (Given_.empty())
            return Real_.Open_files(filters, folder, std::move(answer));
        Open_choice choice{std::exchange(Given_, {}), {}};
        choice.Title = std::filesystem::path(choice.Paths.front()).filename().string();
        answer(std::move(choice));
    }

  private:
    Dialogs &Real_;
    std::vector<std::string> Given_;
};

} // namespace tamvik
