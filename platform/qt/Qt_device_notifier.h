// Device arrival and removal on Linux: the serial devices in /dev are listed about
// once a second, and each name that appears or disappears is notified.
#pragma once

#include "platform/Device_notifier.h"

#include <QTimer>

#include <set>
#include <string>
#include <vector>

namespace tamvik {

class Qt_device_notifier : public Device_notifier {
  public:
    // Watches `folder` for names beginning with one of `prefixes`; the devices present
    // at construction are not notified.
    explicit Qt_device_notifier(std::string folder = "/dev",
                                std::vector<std::string> prefixes = {"ttyACM", "ttyUSB"},
                                int interval_ms = 1000);
    // Lists the folder now and notifies the differences (the timer calls it).
    void Poll();

  private:
    std::set<std::string> List() const;

    std::string Folder_;
    std::vector<std::string> Prefixes_;
    std::set<std::string> Present_;
    QTimer Timer_;
};

} // namespace tamvik
