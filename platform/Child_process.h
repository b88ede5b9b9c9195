// A program run as a child process: started from a program name and an argument list
// (never a shell line), its output and its end told by notifications from the event loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tamvik {

enum class Start_result { Started, Not_found, Failed };

// How the child ended: its exit code, or a crash (killed by a signal).
struct Exit_status {
    bool Crashed = false;
    int Code = 0;
};

class Child_process {
  public:
    virtual ~Child_process() = default;
    // Starts `program` (looked up on the PATH unless it holds a "/") with `arguments`,
    // in the working folder `folder`; standard output and error come back as one stream.
    // Not_found when there is no such program; Error() says why it failed otherwise.
    virtual Start_result Start(const std::string &program,
                               const std::vector<std::string> &arguments,
                               const std::string &folder) = 0;
    virtual std::string Error() const = 0;
    // The output that arrived since the last call (empty when none).
    virtual std::string Read_output() = 0;
    // True from a successful Start until the end of the child has been noticed.
    virtual bool Running() = 0;
    // How the child ended; meaningful once Running() is false.
    virtual Exit_status Status() const = 0;
    // Tells a child that hangs to end at once and returns without waiting; its end comes
    // later as On_finished, like any other.
    virtual void Kill() = 0;

    // Raised from the event loop, never from inside a call above: new output can be read;
    // the child has ended (Running() is false by then, its last output readable).
    std::function<void()> On_output;
    std::function<void()> On_finished;
};

} // namespace tamvik
