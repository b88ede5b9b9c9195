// Serial_link's choice of port: edits of the port field, the search from 32 down to 0,
// and boards plugged in or pulled out.
#include "machine/Port_choice.h"
#include "machine/Serial_link.h"
#include "settings/Reglages_values.h"

#include "common/Numbers.h"

#include <string_view>
#include <utility>

namespace tamvik {

int Serial_link::Numero_port() const {
    return Round_to_int32(Read_values(Reglages_).AdressePort);
}

// A field that holds a path names that device; any other text names the port of the
// number at its start, as stored settings have always been read.
static bool Names_device(const std::string &AdressePort) {
    return AdressePort.starts_with('/');
}

bool Serial_link::Open_port() {
    const bool chosen = Names_device(Reglages_.AdressePort)
                            ? P_.Port.Set_device_path(Reglages_.AdressePort)
                            : P_.Port.Set_port_number(Numero_port());
    return chosen && P_.Port.Open();
}

std::string Serial_link::Port_device() const {
    return Names_device(Reglages_.AdressePort) ? Reglages_.AdressePort.Text()
                                               : P_.Port.Device_path(Numero_port());
}

Task<std::optional<Detection_result>> Serial_link::Open_and_detect() {
    if (!Open_port())
        co_return std::nullopt;
    co_return co_await Connect_link();
}

Task<void> Serial_link::AdressePort_Change() {
    if (!State_.Recherche_port) {
        if (P_.Port.Is_open())
            P_.Port.Close();
        const std::optional<Detection_result> detection = co_await Open_and_detect();
        if (!detection && !P_.Port.Is_open()) {
            // A missing port number is the search's usual answer; a device named by its
            // path that is missing is said, once, as a refusal is.
            const std::string error = P_.Port.Last_error();
            if (!Names_device(Reglages_.AdressePort) || P_.Port.Last_open_refused())
                Announce_refusal();
            else if (Errors_said_.insert(error).second)
                P_.Messages.Append_line(Fill(Tr(Message_port_refuse), error));
        }
    }
    if (!P_.Port.Is_open())
        Disconnect_link();
}

namespace {

// Raised for as long as a procedure that detects runs.
struct Busy_guard {
    explicit Busy_guard(bool &flag) : Flag(flag) { Flag = true; }
    ~Busy_guard() { Flag = false; }
    bool &Flag;
};

} // namespace

Task<void> Serial_link::Prend_port(std::string text) {
    if (text == Reglages_.AdressePort)
        co_return;
    Reglages_.AdressePort = std::move(text);
    co_await AdressePort_Change();
}

Task<void> Serial_link::Change_AdressePort(std::string text) {
    if (text == Reglages_.AdressePort)
        co_return;
    Reglages_.AdressePort = std::move(text);
    Forget_refusal();
    if (Detection_in_progress_) {
        Field_changed_ = true; // the detection under way opens the new port when it ends
        co_return;
    }
    Busy_guard busy(Detection_in_progress_);
    do {
        Field_changed_ = false;
        co_await AdressePort_Change();
    } while (Field_changed_);
}

Task<void> Serial_link::Port_field_entered(std::string text) {
    const Port_choice choice = Choose_port(text);
    if (choice.Kind == Port_kind::Refused) {
        P_.Messages.Append_line(choice.Refusal);
        co_return;
    }
    if (choice.Kind == Port_kind::Number)
        co_return co_await Change_AdressePort(choice.Text);
    co_await P_.Loop.Until([this] { return !Detection_in_progress_; }); // a search ends first
    if (choice.Text == Reglages_.AdressePort && P_.Port.Is_open())
        co_return;
    Busy_guard busy(Detection_in_progress_);
    Field_changed_ = false;
    const bool was_open = P_.Port.Is_open();
    if (was_open)
        P_.Port.Close();
    if (P_.Port.Set_device_path(choice.Text) && P_.Port.Open()) {
        Reglages_.AdressePort = choice.Text;
        co_await Connect_link();
    } else {
        P_.Messages.Append_line(Fill(Tr(Message_port_refuse), P_.Port.Last_error()));
        if (was_open) // the field's port, as it was
            co_await AdressePort_Change();
        else
            Disconnect_link();
    }
    while (std::exchange(Field_changed_, false)) // the field changed meanwhile
        co_await AdressePort_Change();
}

// The probe is the link's own port: opening it is the question whether the port exists,
// and a port that opened stays open for the detection.
Task<void> Serial_link::Search_ports() {
    if (P_.Port.Is_open() || Detection_in_progress_)
        co_return;
    Busy_guard busy(Detection_in_progress_);
    const std::string avant = Reglages_.AdressePort; // kept when no port opens
    co_await Prend_port("32");
    State_.Recherche_port = true;
    P_.Pointer.Show_busy();
    while (State_.Recherche_port) {
        if (P_.Port.Is_open()) {
            State_.Recherche_port = false; // port 32 opened by the field change above
        } else if (P_.Port.Set_port_number(Numero_port()) && P_.Port.Open()) {
            State_.Recherche_port = false;
            co_await Connect_link();
        } else if (Announce_refusal(); Numero_port() > 0) {
            co_await Prend_port(Coordinate_text(Numero_port() - 1));
        } else {
            State_.Recherche_port = false;
            Disconnect_link();
            Reglages_.AdressePort = avant;
            P_.Messages.Append_line(Tr(Message_no_machine));
        }
        co_await P_.Loop.Sleep(0); // back to the loop between two ports: the window stays live
    }
    Field_changed_ = false; // the search went through the field
    P_.Pointer.Show_default();
}

// The port number of a device is the number at the end of its name ("ttyACM12" gives
// 12, as "COM7" gives 7); a name without one names no port.
static std::string Trailing_number(std::string_view name) {
    size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    return std::string(name.substr(start));
}

Task<void> Serial_link::Device_arrival(Device_event event) {
    if (event.Type != Serial_port_type || event.Identifier != 0)
        co_return;
    std::string number = Trailing_number(event.Name);
    if (number.empty())
        co_return;
    P_.Messages.Append_line(Tr(Message_arduino));
    Forget_refusal(); // a board plugged in: its refusal is news
    P_.Pointer.Show_busy();
    if (Detection_in_progress_) { // the board is opened once the detection under way ends
        if (number != Reglages_.AdressePort) {
            Reglages_.AdressePort = std::move(number);
            Field_changed_ = true;
        }
        co_return;
    }
    Busy_guard busy(Detection_in_progress_);
    Field_changed_ = false;
    co_await Prend_port(std::move(number));
    if (!P_.Port.Is_open()) {
        const std::optional<Detection_result> detection = co_await Open_and_detect();
        if (!detection && !P_.Port.Is_open())
            Announce_refusal(); // said once: the field change above may have said it
    }
    while (std::exchange(Field_changed_, false)) // the field changed meanwhile
        co_await AdressePort_Change();
}

void Serial_link::Device_removal(const Device_event &) {
    Disconnect_link();
}

void Serial_link::Listen_to(Device_notifier &notifier) {
    notifier.On_arrival = [this](const Device_event &event) {
        P_.Loop.Spawn(Device_arrival(event));
    };
    notifier.On_removal = [this](const Device_event &event) { Device_removal(event); };
}

} // namespace tamvik
