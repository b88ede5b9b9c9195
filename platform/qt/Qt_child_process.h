// A child process over QProcess: program and argument list, output channels merged, its
// output and its end raised from QProcess's readyRead and finished signals.
#pragma once

#include "platform/Child_process.h"

#include <QProcess>

namespace tamvik {

class Qt_child_process : public Child_process {
  public:
    Qt_child_process();
    ~Qt_child_process() override;
    Qt_child_process(const Qt_child_process &) = delete;
    Qt_child_process &operator=(const Qt_child_process &) = delete;
    Start_result Start(const std::string &program, const std::vector<std::string> &arguments,
                       const std::string &folder) override;
    std::string Error() const override { return Error_; }
    std::string Read_output() override;
    bool Running() override;
    Exit_status Status() const override;
    void Kill() override;

  private:
    QProcess Process_;
    std::string Error_;
};

} // namespace tamvik
