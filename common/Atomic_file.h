// Files written whole or not at all: the text goes to a temporary file in the target's own
// folder, is flushed to the disk (unless the program can make it again), and only then put
// in the target's place.
#pragma once

#include "common/Content_hash.h"

#include <string>
#include <string_view>

namespace tamvik {

// How a finished file is made to last. A flushed file reaches the disk before it is renamed
// over the target, so even a power cut leaves the old file or the new one. A file the
// program makes again from the piece whenever it needs it (the G-code) is renamed without
// that wait (a third of a millisecond to several): a crash still leaves it whole or absent,
// and what a power cut may cost is made again at the next opening.
enum class Durability { Flushed, Regenerable };

// Writes `content` as the file `path`. On any failure (full disk, read-only folder) the
// temporary file is removed, the previous file at `path` stays as it was, and the returned
// text says what went wrong, naming the path; empty on success. A file-size limit (SIGXFSZ,
// ignored from the first file on) fails it the same way. Every writer of a file the
// user keeps (G-code, resume file, exports, scripts) goes through here or Atomic_file_stream.
std::string Write_file_atomically(const std::string &path, std::string_view content,
                                  Durability durability = Durability::Flushed);

// Puts the finished file `temporary` in the place of `path` (on the same file system). A
// regenerable file that replaces a regular file is swapped with it, and the old one, now
// under the temporary name, removed: the target is never missing, and ext4 does not write
// the new file out, as it does at a rename over an existing file (a millisecond for a long
// roll), the wait the choice avoids. Anything else, or where the swap is not possible, is
// renamed. False, with errno set, when it could not be done.
bool Put_in_place(const std::string &temporary, const std::string &path, Durability durability);

// The same file written as its text is made, so a long text is never held whole: the writer
// appends to Pending and calls Spill, which writes it out once it holds a block. Finish
// writes the rest and renames the file over `path`; a stream dropped unfinished, or one
// that met a failure, removes its temporary file and leaves `path` as it was.
class Atomic_file_stream {
  public:
    explicit Atomic_file_stream(std::string path, Durability durability = Durability::Flushed);
    ~Atomic_file_stream();
    Atomic_file_stream(const Atomic_file_stream &) = delete;
    Atomic_file_stream &operator=(const Atomic_file_stream &) = delete;

    std::string Pending; // text not yet written
    Content_hash Hash;   // of every byte written so far

    // Writes Pending once it holds a block or more.
    void Spill() {
        if (Pending.size() >= Block)
            Write_pending();
    }
    // Writes what is pending, then `text`, without keeping a copy of it.
    void Write(std::string_view text);
    // Writes what is pending, flushes a Flushed file to the disk and renames the file over the
    // target: empty on success, else the reason, naming the path (the temporary file removed).
    std::string Finish();

    // The temporary file's descriptor, -1 when it could not be made: for a writer that writes
    // and seeks in the file itself (libsndfile's WAV), whose bytes are then not in Hash.
    int Descriptor() const { return Fd; }
    // The writer through Descriptor met `error` (an errno): Finish then says so.
    void Fail(int error) {
        if (Error == 0)
            Error = error;
    }

    static constexpr std::size_t Block = 64 * 1024;

  private:
    void Write_pending();
    std::string Path;
    std::string Temporary;
    Durability Durability_;
    int Fd = -1;
    int Error = 0; // the first failure's errno
};

} // namespace tamvik
