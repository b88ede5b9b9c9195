// Serial_link's choice of port: edits of the port field, the search from 32 down to 0,
// and boards plugged in or pulled out.
#include "machine/Serial_link.h"
#include "settings/Reglages_valeurs.h"

#include "common/Numbers.h"
#include "common/Waits.h"

#include <string_view>

namespace tamvik {

int Serial_link::Numero_port() const { return Round_to_int32(Lit_valeurs(Reglages_).AdressePort); }

std::optional<Resultat_detection> Serial_link::Ouvre_et_detecte() {
    if (!P_.Port.Set_port_number(Numero_port()) || !P_.Port.Open())
        return std::nullopt;
    return connexion_on();
}

void Serial_link::AdressePort_Change() {
    if (!State_.Recherche_port) {
        if (P_.Port.Is_open())
            P_.Port.Close();
        Ouvre_et_detecte();
    }
    if (!P_.Port.Is_open())
        connexion_off();
}

void Serial_link::Change_AdressePort(const std::string &text) {
    if (text == Reglages_.AdressePort)
        return;
    Reglages_.AdressePort = text;
    AdressePort_Change();
}

// The probe is the link's own port: opening it is the question whether the port exists,
// and a port that opened stays open for the detection.
void Serial_link::Search_ports() {
    if (P_.Port.Is_open())
        return;
    Change_AdressePort("32");
    State_.Recherche_port = true;
    P_.Pointer.Show_busy();
    while (State_.Recherche_port) {
        if (P_.Port.Is_open()) {
            State_.Recherche_port = false; // port 32 opened by the field change above
        } else if (P_.Port.Set_port_number(Numero_port()) && P_.Port.Open()) {
            State_.Recherche_port = false;
            connexion_on();
        } else if (Numero_port() > 0) {
            Change_AdressePort(Coordinate_text(Numero_port() - 1));
        } else {
            State_.Recherche_port = false;
            connexion_off();
        }
        Attente_ms(P_.Clock_, P_.Pump, 20);
        P_.Pump.Process_events();
    }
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

void Serial_link::Device_arrival(const Device_event &event) {
    if (event.Type != Type_port_serie || event.Identifier != 0)
        return;
    const std::string number = Trailing_number(event.Name);
    if (number.empty())
        return;
    P_.Messages.Append_line(Message_arduino);
    P_.Pointer.Show_busy();
    Change_AdressePort(number);
    if (!P_.Port.Is_open())
        Ouvre_et_detecte();
}

void Serial_link::Device_removal(const Device_event &) { connexion_off(); }

void Serial_link::Listen_to(Device_notifier &notifier) {
    notifier.On_arrival = [this](const Device_event &event) { Device_arrival(event); };
    notifier.On_removal = [this](const Device_event &event) { Device_removal(event); };
}

} // namespace tamvik
