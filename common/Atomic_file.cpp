#include "common/Atomic_file.h"

#include "common/Translation.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tamvik {

namespace {

std::string Failure(const std::string &path, int error) {
    return Fill(Tr("The file %1 could not be written (%2); the previous file is kept"), path,
                std::strerror(error));
}

// Writes every byte, across short writes and interruptions; false with errno set.
bool Write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        // write may take fewer bytes than asked: if 4096 of 10000 go out, the next pass offers the
        // remaining 5904.
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Past a file-size limit (ulimit -f) the system raises SIGXFSZ, which ends the program and
// leaves the temporary file behind; ignored, the write fails with EFBIG like a full disk.
// A disposition the program chose itself is left as it is.
void Ignore_file_size_signal() {
    static const bool ignored = [] {
        struct sigaction old {};
        if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
            ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

} // namespace

bool Put_in_place(const std::string &temporary, const std::string &path, Durability durability) {
    struct stat target {};
    // lstat does not follow links, so a symbolic link at path takes the rename below and is itself
    // replaced.
    if (durability == Durability::Regenerable && ::lstat(path.c_str(), &target) == 0 &&
        S_ISREG(target.st_mode) &&
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temporary.c_str());
        return true;
    }
    return ::rename(temporary.c_str(), path.c_str()) == 0;
}

Atomic_file_stream::Atomic_file_stream(std::string path, Durability durability)
    : Path(std::move(path)), Durability_(durability) {
    Ignore_file_size_signal();
    const std::filesystem::path target(Path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    Temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    Fd = ::mkstemp(Temporary.data());
    if (Fd < 0) {
        Error = errno;
        return;
    }
    // A new file gets the usual permissions (mkstemp makes it private to the user).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(Fd, 0666 & ~mask);
}

Atomic_file_stream::~Atomic_file_stream() {
    if (Fd >= 0) {
        ::close(Fd);
        ::unlink(Temporary.c_str());
    }
}

void Atomic_file_stream::Write_pending() {
    Hash.Add(Pending);
    if (Fd >= 0 && Error == 0 && !Write_all(Fd, Pending))
        Error = errno;
    Pending.clear();
}

void Atomic_file_stream::Write(std::string_view text) {
    Write_pending();
    Hash.Add(text);
    if (Fd >= 0 && Error == 0 && !Write_all(Fd, text))
        Error = errno;
}

std::string Atomic_file_stream::Finish() {
    if (Fd < 0)
        return Failure(Path, Error);
    Write_pending();
    if (Error == 0 && Durability_ == Durability::Flushed && ::fsync(Fd) != 0)
        Error = errno;
    // Fd is given up before closing so that the destructor neither closes it again nor unlinks the
    // temporary name.
    const int fd = Fd;
    Fd = -1;
    if (::close(fd) != 0 && Error == 0)
        Error = errno;
    if (Error == 0 && !Put_in_place(Temporary, Path, Durability_))
        Error = errno;
    if (Error == 0)
        return {};
    ::unlink(Temporary.c_str());
    return Failure(Path, Error);
}

std::string Write_file_atomically(const std::string &path, std::string_view content,
                                  Durability durability) {
    Atomic_file_stream file(path, durability);
    file.Write(content);
    return file.Finish();
}

} // namespace tamvik
