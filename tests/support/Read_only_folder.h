// A folder where files can be read but none made, as on a read-only mount: a tmpfs mounted
// there and made read-only once the test has put its files in (as root), else a folder
// without write permission (which root would still write: Effective tells).
#pragma once

#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace tamvik::test {

class Read_only_folder {
  public:
    explicit Read_only_folder(std::filesystem::path folder) : Folder_(std::move(folder)) {
        std::filesystem::create_directories(Folder_);
        Mounted_ = ::mount("tmpfs", Folder_.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~Read_only_folder() {
        if (Mounted_)
            ::umount(Folder_.c_str());
        else
            std::filesystem::permissions(Folder_, std::filesystem::perms::owner_all);
    }
    Read_only_folder(const Read_only_folder &) = delete;
    Read_only_folder &operator=(const Read_only_folder &) = delete;

    const std::filesystem::path &Path() const { return Folder_; }

    // No file can be made in the folder from now on.
    void Seal() {
        if (!Mounted_ ||
            ::mount(nullptr, Folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            std::filesystem::permissions(Folder_, std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
    }
    // True when the folder refuses a new file indeed.
    bool Effective() const { return ::access(Folder_.c_str(), W_OK) != 0; }

  private:
    std::filesystem::path Folder_;
    bool Mounted_ = false;
};

} // namespace tamvik::test
