#include "platform/qt/Qt_serial_port.h"

#include "common/Translation.h"
#include "platform/qt/Device_lock.h"
#include "platform/qt/Serial_device_rule.h"

namespace tamvik {

namespace {

std::string In_use(const std::string &path) {
    const Device_holder holder = Holder_of_device(path);
    if (holder.Program.empty())
        return Tr("the machine is in use by another program; end that program's job first");
    return Fill(holder.Tamvik ? Tr("the machine is in use by another Tamvik: %1 (pid %2); end that "
                                   "program's job first")
                              : Tr("the machine is in use by another program: %1 (pid %2); end "
                                   "that program's job first"),
                holder.Program, holder.Pid);
}

} // namespace

Qt_serial_port::Qt_serial_port() {
    Configure(Line_settings{});
    QObject::connect(&Port_, &QSerialPort::readyRead, [this] {
        if (On_receive)
            On_receive(Reception_event);
    });
    QObject::connect(&Port_, &QSerialPort::errorOccurred,
                     [this](QSerialPort::SerialPortError error) { Error_occurred(error); });
}

Qt_serial_port::~Qt_serial_port() {
    // The connected lambdas capture this, so they are cut off before the close: a signal sent
    // during destruction must not reach the callbacks.
    Port_.disconnect();
    if (Port_.isOpen())
        Port_.close();
}

bool Qt_serial_port::Set_port_number(int number) {
    if (Port_.isOpen() || number < 0 || number > 32)
        return false;
    Number_ = number;
    Path_.clear();
    return true;
}

bool Qt_serial_port::Set_device_path(const std::string &path) {
    if (Port_.isOpen())
        return false;
    Path_ = path;
    return true;
}

bool Qt_serial_port::Open() {
    if (Port_.isOpen())
        return false;
    const std::string path = Path_.empty() ? Serial_device_path(Number_) : Path_;
    Port_.setPortName(QString::fromStdString(path));
    if (!Port_.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = Port_.error();
        Refused_ = error != QSerialPort::DeviceNotFoundError;
        Error_ = path + ": " + Port_.errorString().toStdString();
        if (error == QSerialPort::PermissionError && Port_.errorString().contains("lock")) {
            Error_ = path + ": " + In_use(path); // Qt's lock file under the same name
            return false;
        }
        // The system's "Permission denied" (not a lock held by another program).
        if (error == QSerialPort::PermissionError && Port_.errorString().contains("denied"))
            Error_ = Fill(Tr("%1: %2 (the user must be in the dialout group to use the machine: "
                             "sudo usermod -aG dialout $USER, then log in again)"),
                          path, Port_.errorString().toStdString());
        return false;
    }
    // Another program may have the same device open under another name: nothing is written
    // to a machine another job is cutting with.
    if (!Lock_device(static_cast<int>(Port_.handle()))) {
        Port_.close();
        Refused_ = true;
        Error_ = path + ": " + In_use(path);
        return false;
    }
    Refused_ = false;
    Error_.clear();
    return true;
}

void Qt_serial_port::Close() {
    if (Port_.isOpen())
        Port_.close();
}

void Qt_serial_port::Configure(const Line_settings &settings) {
    Port_.setBaudRate(settings.Baud);
    // Values outside the expected ones fall back to the common setting: 8 data bits here, then no
    // parity and one stop bit.
    Port_.setDataBits(settings.Data_bits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
    Port_.setParity(settings.Parity == 'e'   ? QSerialPort::EvenParity
                    : settings.Parity == 'o' ? QSerialPort::OddParity
                                             : QSerialPort::NoParity);
    Port_.setStopBits(settings.Stop_bits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    // Hardware handshake wins when both kinds of flow control are asked for.
    Port_.setFlowControl(settings.Handshake       ? QSerialPort::HardwareControl
                         : settings.Software_flow ? QSerialPort::SoftwareControl
                                                  : QSerialPort::NoFlowControl);
    Port_.setReadBufferSize(settings.Read_limit);
}

void Qt_serial_port::Write(std::string_view text) {
    if (!Port_.isOpen())
        return;
    // A device that takes the bytes no more is as good as a pulled plug: said, not ignored.
    if (Port_.write(text.data(), static_cast<qint64>(text.size())) !=
        static_cast<qint64>(text.size())) {
        Port_.close();
        if (On_lost)
            On_lost();
        return;
    }
    Port_.flush();
}

std::string Qt_serial_port::Device_path(int number) const {
    return Serial_device_path(number);
}

std::string Qt_serial_port::Read_all() {
    // The length is passed along because received bytes may include zeros, which would cut a plain
    // C string short.
    const QByteArray bytes = Port_.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A pulled USB plug shows as a resource error; a pseudo-terminal whose other end went
// away reads end-of-file, which Qt reports as a read error. Either way the device is gone.
void Qt_serial_port::Error_occurred(QSerialPort::SerialPortError error) {
    if (!Port_.isOpen() || (error != QSerialPort::ResourceError && error != QSerialPort::ReadError))
        return;
    Error_ = Port_.errorString().toStdString();
    Port_.close();
    if (On_lost)
        On_lost();
}

} // namespace tamvik
