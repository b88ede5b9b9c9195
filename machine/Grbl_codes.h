// What Grbl 1.1 means by its numbered replies: the one table of "error:N" and "ALARM:N"
// meanings, and the reading of one reply line into its kind and code.
#pragma once

#include <string>
#include <string_view>

namespace tamvik {

// The meaning of "error:N" in a few words, in the user's language; a neutral text for a code
// Grbl 1.1 does not have.
std::string_view Grbl_error_meaning(int code);
// The meaning of "ALARM:N"; a neutral text for an unknown code.
std::string_view Grbl_alarm_meaning(int code);

// "Machine alarm N: meaning": what the job, the fold marks and the commands tell the user.
// These messages are in the user's language; Grbl's own words stay as Grbl sends them.
std::string Message_alarm(int code);
// The same with what to do next ("$X", "$H", the limit switches): said the moment it comes.
std::string Message_alarm_advice(int code);

// "Grbl rejected LINE: error N, meaning": what the job and the commands say of a rejected line.
std::string Message_rejection(std::string_view line, int code);

enum class Reply_kind {
    Ok,     // "ok": the line was taken
    Error,  // "error:N": the line was rejected; Grbl takes the next one
    Alarm,  // "ALARM:N": Grbl halted and rejects lines until unlocked
    Banner, // "Grbl 1.1h ['$' for help]": printed after every reset
    Other,  // status reports, messages, settings lines, anything else
};

struct Reply_reading {
    Reply_kind Kind = Reply_kind::Other;
    int Code = 0; // N of "error:N" or "ALARM:N"
};

// Reads one reply line (without its line end). Used by the link's reply count.
Reply_reading Read_reply(std::string_view line);

} // namespace tamvik
