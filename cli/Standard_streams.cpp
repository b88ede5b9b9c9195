/*
 * Carries "-" through both standard streams. Input is read in blocks straight from the descriptor
 * up to a byte limit. Output goes through a working file: the constructor makes it, the command
 * writes to its path, Deliver copies it to standard output and the destructor removes it. A named
 * file passes through untouched, so a caller checks the path, writes, then delivers in both cases.
 */
#include "cli/Standard_streams.h"

#include "cli/Cli_platform.h"
#include "cli/Console_text.h"
#include "common/Translation.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace tamvik::cli {

bool Read_standard_input(std::vector<uint8_t> &bytes, std::uintmax_t limit, std::string &error) {
    bytes.clear();
    if (::isatty(STDIN_FILENO) == 1) {
        error = Tr("standard input is a terminal: redirect a file into it or pipe one");
        return false;
    }
    uint8_t block[65536];
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, block, sizeof block);
        // A signal that interrupts the read before any byte came is no failure: the read is tried
        // again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const std::string why = std::strerror(errno);
            error = Fill(Tr("standard input cannot be read: %1"), why);
            return false;
        }
        if (count == 0)
            return true;
        // Checked before the block is added, so `bytes` never grows past the limit; an input of
        // exactly `limit` bytes passes.
        if (bytes.size() + static_cast<std::size_t>(count) > limit) {
            error = Fill(Tr("standard input holds more than the %1 bytes a MIDI file may have"),
                         std::to_string(limit));
            return false;
        }
        bytes.insert(bytes.end(), block, block + count);
    }
}

std::string Cache_folder() {
    return Cache_home() + "/tamvik";
}

Output_target::Output_target(std::string named, const std::string &suffix)
    : Standard_(named == Standard_stream_name) {
    if (!Standard_) {
        Path_ = std::move(named);
        return;
    }
    namespace fs = std::filesystem;
    const std::string folder = Cache_folder();
    std::error_code ec;
    // Climbs to the first folder that exists, leaving the outermost missing one: for /a/b/tamvik
    // with only /a there, Made_folder_ ends as /a/b. It must run before the folders are created,
    // or nothing would seem missing.
    for (fs::path missing = folder; !missing.empty() && !fs::exists(missing, ec);
         missing = missing.parent_path())
        Made_folder_ = missing.string();
    if (!Made_folder_.empty() && !fs::create_directories(folder, ec)) {
        Error_ = Fill(Tr("the working folder %1 cannot be made (%2)"), folder, ec.message());
        return;
    }
    std::string pattern = folder + "/standard-output-XXXXXX" + suffix;
    // Replaces the six X in `pattern` itself with a unique name, the suffix length telling where
    // they end. The file now exists, so the descriptor can be closed and the writer opens it by
    // name.
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        const std::string why = std::strerror(errno);
        Error_ = Fill(Tr("no working file can be made in %1 (%2)"), folder, why);
        return;
    }
    ::close(fd);
    Path_ = pattern;
}

Output_target::~Output_target() {
    if (!Standard_)
        return;
    namespace fs = std::filesystem;
    std::error_code ec;
    // The file goes first, since a folder that still holds it could not be removed.
    if (!Path_.empty())
        fs::remove(Path_, ec);
    if (Made_folder_.empty())
        return;
    // Each folder made, from the innermost out, as long as nothing else came into it.
    for (fs::path folder = Cache_folder(); fs::remove(folder, ec) && folder != Made_folder_;)
        folder = folder.parent_path();
}

bool Output_target::Deliver() {
    if (!Standard_)
        return true;
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> in(std::fopen(Path_.c_str(), "rb"),
                                                              std::fclose);
    if (!in) {
        const std::string why = std::strerror(errno);
        Error_ = Fill(Tr("the working file %1 cannot be read (%2)"), Path_, why);
        return false;
    }
    Flush_output();
    // A reader that stops early is an error said here, not a signal that ends the run.
    std::signal(SIGPIPE, SIG_IGN);
    char block[65536];
    std::size_t count = 0;
    while ((count = std::fread(block, 1, sizeof block, in.get())) > 0)
        if (std::fwrite(block, 1, count, stdout) != count)
            break;
    // The last bytes may still sit in the buffer, so a full disk can show only at this flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || std::ferror(in.get())) {
        const std::string why = std::strerror(errno);
        Error_ = Fill(Tr("standard output cannot be written: %1"), why);
        return false;
    }
    return true;
}

} // namespace tamvik::cli
