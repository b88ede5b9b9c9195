// A folder that holds only a few kilobytes, as a full disk does: a tmpfs of that size
// mounted there when the test may mount one (as root), else a limit on the size of any file
// this process and its children write (SIGXFSZ ignored, so a write past it fails EFBIG).
#pragma once

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>

namespace tamvik::test {

class Small_disk {
  public:
    Small_disk(const std::filesystem::path &folder, std::size_t bytes) : Folder_(folder) {
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes);
        Mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (Mounted_)
            return;
        ::getrlimit(RLIMIT_FSIZE, &Before_);
        Signal_before_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Before_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~Small_disk() {
        if (Mounted_) {
            ::umount(Folder_.c_str());
            return;
        }
        ::setrlimit(RLIMIT_FSIZE, &Before_);
        std::signal(SIGXFSZ, Signal_before_);
    }
    Small_disk(const Small_disk &) = delete;
    Small_disk &operator=(const Small_disk &) = delete;

  private:
    std::filesystem::path Folder_;
    bool Mounted_ = false;
    rlimit Before_{};
    void (*Signal_before_)(int) = SIG_DFL;
};

} // namespace tamvik::test
