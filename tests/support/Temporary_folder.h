// A fresh folder under the system's temporary folder for one test, removed afterwards,
// with a helper that writes a file of bytes into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace tamvik::test {

class Temporary_folder {
  public:
    Temporary_folder() {
        std::random_device seed;
        Path_ = std::filesystem::temp_directory_path() /
                ("tamvik-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(Path_);
    }
    ~Temporary_folder() {
        std::error_code ec;
        std::filesystem::remove_all(Path_, ec);
    }
    Temporary_folder(const Temporary_folder &) = delete;
    Temporary_folder &operator=(const Temporary_folder &) = delete;

    const std::filesystem::path &Path() const { return Path_; }

    // Writes the bytes to a file of that name in the folder and returns its full path.
    std::string Write(const std::string &name, const std::vector<uint8_t> &bytes) const {
        auto path = Path_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

  private:
    std::filesystem::path Path_;
};

} // namespace tamvik::test
