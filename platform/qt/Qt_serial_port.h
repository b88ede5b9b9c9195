// The serial port over QSerialPort: the device chosen by its path, else the one
// Serial_device_path gives for its number; the line is raw 8-bit at 115200 8N1 without
// flow control, and a vanished device closes it.
#pragma once

#include "platform/Serial_port.h"

#include <QSerialPort>

namespace tamvik {

class Qt_serial_port : public Serial_port {
  public:
    Qt_serial_port();
    ~Qt_serial_port() override;
    bool Set_port_number(int number) override;
    int Port_number() const override { return Number_; }
    bool Set_device_path(const std::string &path) override;
    bool Open() override;
    void Close() override;
    bool Is_open() const override { return Port_.isOpen(); }
    std::string Last_error() const override { return Error_; }
    bool Last_open_refused() const override { return Refused_; }
    void Configure(const Line_settings &settings) override;
    void Write(std::string_view text) override;
    std::string Device_path(int number) const override;
    std::string Read_all() override;
    bool Bytes_waiting() const override { return Port_.isOpen() && Port_.bytesAvailable() > 0; }

  private:
    void Error_occurred(QSerialPort::SerialPortError error);

    QSerialPort Port_;
    int Number_ = 0;
    std::string Path_; // the device chosen by its path; empty: the device of Number_
    std::string Error_;
    bool Refused_ = false;
};

} // namespace tamvik
