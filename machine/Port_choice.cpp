#include "machine/Port_choice.h"

namespace tamvik {

namespace {

constexpr int Last_port = 32;
constexpr const char *Takes = "the port field takes a port number from 0 to 32 or a device path "
                              "such as /dev/ttyUSB0";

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
        return Refused(text, std::string("The port field is empty: ") + Takes);
    if (text.front() == '/')
        return {Port_kind::Device, std::string(text), {}};
    if (text.find_first_not_of("0123456789") == std::string_view::npos) {
        const size_t first = text.find_first_not_of('0');
        const std::string_view digits = first == std::string_view::npos ? "0" : text.substr(first);
        if (digits.size() <= 2 && std::stoi(std::string(digits)) <= Last_port)
            return {Port_kind::Number, std::string(text), {}};
        return Refused(text, "There is no port " + std::string(text) + ": " + Takes);
    }
    const std::string quoted = "\"" + std::string(text) + "\" names no port: ";
    if (text.starts_with("tty")) // a device's name without its folder
        return Refused(text, quoted + "a device is named by its full path, here /dev/" +
                                 std::string(text));
    return Refused(text, quoted + Takes);
}

} // namespace tamvik
