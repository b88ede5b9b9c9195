// Form1's machine panel: jogs by step or held, unlock and homing, framing the roll, and the
// overrides of a running job, each asked of the state table first.
#include "app/Form1.h"
#include "machine/Framing.h"
#include "machine/Jog.h"
#include "settings/Reglages_values.h"

#include <utility>

namespace tamvik {

double Form1::Jog_speed() const {
    return Read_values(Opened_.Record).Machine_speed();
}

void Form1::Jog_Click(char axe, int meaning, double pas, double avance) {
    if (!Accept(Command::Machine_keys) || !Link_status_.Connecte)
        return;
    Jog_continuous_ = pas <= 0; // held: as far as it may go, until the button is released
    const double distance = meaning * (Jog_continuous_ ? Jog_continuous_mm : pas);
    Spawn(Link_.Envoi_commande(Jog_line(axe, distance, avance)), [this] { Show_state(); });
}

void Form1::Fin_jog() {
    if (std::exchange(Jog_continuous_, false) && Link_.Port().Is_open())
        Link_.Write_realtime(Jog_cancel); // at once: the head stops where it is
}

void Form1::Unlock_Click() {
    if (Accept(Command::Machine_keys) && Link_status_.Connecte)
        Spawn(Link_.Envoi_commande("$X"), [this] { Show_state(); });
}

void Form1::Home_Click() {
    // The rolls' own homing cycle: Grbl says why when it is off or not built in.
    if (Accept(Command::Machine_keys) && Link_status_.Connecte)
        Spawn(Link_.Envoi_commande("$HX"), [this] { Show_state(); });
}

void Form1::Frame_Click(int puissance) {
    if (!Accept(Command::Frame))
        return;
    const std::string &gcode = Opened_.Generation.Gcode_file;
    if (gcode.empty()) {
        Messages_.Append_line(Tr("Frame: open a piece first, the frame is its roll's"));
        return;
    }
    const bool laser = Opened_.Record.Is_laser();
    const std::optional<int> low =
        laser && puissance > 0 ? std::optional<int>(puissance) : std::nullopt;
    const std::string path = Temp_folder() + Opened_.Piece.File_title + "_frame.gcode";
    if (const std::string failure = Write_framing(gcode, path, low, Jog_speed());
        !failure.empty()) {
        // TRANSLATORS: the machine panel's Frame button failed; %1 says why
        Messages_.Append_line(Fill(Tr("Frame: %1"), failure));
        return;
    }
    Spawn(Punch_.Send_gcode_file(path), [this] { Show_state(); });
}

void Form1::Override_Click(Override kind) {
    if (Accept(Command::Overrides) && Link_.Port().Is_open() && !Job_.Simulation)
        Link_.Write_realtime(Override_byte(kind));
}

} // namespace tamvik
