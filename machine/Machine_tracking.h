// Which lines of a job the machine has surely finished: the lines Grbl answered less those
// whose moves may still wait in its planner, as its status reports tell ("Bf:" free blocks).
// A report without "Bf:" tells only when the machine is idle, its planner empty.
#pragma once

#include "machine/Reply_counts.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tamvik {

class Machine_tracking {
  public:
    // A job starts, after its reset: the reports of an earlier Grbl session no longer count.
    void Begin_job(const Reply_counts &count);
    // Line `index` of the job was written as line `number` of the link.
    void Written(int64_t number, int32_t index, std::string_view line);
    // Takes the last status report, unless it was already taken or comes from an alarm or
    // after a reset (Grbl has flushed its planner then); true when more lines are finished.
    bool Is_report(const Reply_counts &count);
    // The index of the first job line not surely finished; `suivante` (the next line to be
    // written) when every line written is.
    int32_t Premiere_non_finie(int32_t suivante) const;

  private:
    struct Sent_line {
        int64_t Number;
        int32_t Index;
        bool Takes_block; // the line surely takes a planner block: a move of some length
    };
    std::vector<Sent_line> Sent_;
    size_t Finished_ = 0; // entries of Sent_ surely finished
    int Capacity_ = -1;   // the planner's blocks, the most free blocks a report showed
    int64_t Reports_ = 0; // reports taken
    int64_t Banners_ = 0;
    double Position_[3] = {0, 0, 0};
    bool Known_[3] = {false, false, false};
};

} // namespace tamvik
