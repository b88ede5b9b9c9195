/*
 * Turns repeated folder listings into arrival and removal events by comparing each listing with
 * the previous one, kept in Present_. A device that leaves and returns between two polls goes
 * unnoticed.
 */
#include "platform/qt/Qt_device_notifier.h"

#include <filesystem>

namespace tamvik {

Qt_device_notifier::Qt_device_notifier(std::string folder, std::vector<std::string> prefixes,
                                       int interval_ms)
    : Folder_(std::move(folder)), Prefixes_(std::move(prefixes)) {
    Present_ = List();
    QObject::connect(&Timer_, &QTimer::timeout, [this] { Poll(); });
    Timer_.start(interval_ms);
}

std::set<std::string> Qt_device_notifier::List() const {
    std::set<std::string> names;
    std::error_code ec;
    // An error ends the loop with the names found so far; a missing folder gives an empty set.
    for (std::filesystem::directory_iterator it(Folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const auto &prefix : Prefixes_)
            if (name.starts_with(prefix))
                names.insert(name);
    }
    return names;
}

void Qt_device_notifier::Poll() {
    std::set<std::string> now = List();
    // Present_ is replaced before the handlers run, so a handler that calls Poll does not see the
    // same change again.
    const std::set<std::string> before = std::exchange(Present_, now);
    for (const auto &name : before)
        if (!now.count(name) && On_removal)
            On_removal({Serial_port_type, 0, name, 0});
    for (const auto &name : now)
        if (!before.count(name) && On_arrival)
            On_arrival({Serial_port_type, 0, name, 0});
}

} // namespace tamvik
