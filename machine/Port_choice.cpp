#include "machine/Port_choice.h"

#include "common/Translation.h"

namespace tamvik {

namespace {

constexpr int Last_port = 32;
// TRANSLATORS: said after why a text typed into the port field names no port
constexpr const char *Takes = Tr_noop("the port field takes a port number from 0 to 32 or a device "
                                      "path such as /dev/ttyUSB0");

std::string_view Trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

Port_choice Refused(std::string_view text, std::string why) {
    return {Port_kind::Refused, std::string(text), std::move(why)};
}

} // namespace

Port_choice Choose_port(std::string_view typed) {
    const std::string_view text = Trimmed(typed);
    if (text.empty())
        // TRANSLATORS: %1 says what the port field takes
        return Refused(text, Fill(Tr("The port field is empty: %1"), Tr(Takes)));
    if (text.front() == '/')
        return {Port_kind::Device, std::string(text), {}};
    if (text.find_first_not_of("0123456789") == std::string_view::npos) {
        const size_t first = text.find_first_not_of('0');
        const std::string_view digits = first == std::string_view::npos ? "0" : text.substr(first);
        if (digits.size() <= 2 && std::stoi(std::string(digits)) <= Last_port)
            return {Port_kind::Number, std::string(text), {}};
        // TRANSLATORS: %1 is the number typed, %2 says what the port field takes
        return Refused(text, Fill(Tr("There is no port %1: %2"), text, Tr(Takes)));
    }
    if (text.starts_with("tty")) // a device's name without its folder
        return Refused(
            text, Fill(Tr("\"%1\" names no port: a device is named by its full path, here /dev/%1"),
                       text));
    // TRANSLATORS: %1 is the text typed, %2 says what the port field takes
    return Refused(text, Fill(Tr("\"%1\" names no port: %2"), text, Tr(Takes)));
}

} // namespace tamvik
