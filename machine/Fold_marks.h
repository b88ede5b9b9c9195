// Live fold marks with the laser: one short dash on every track across the roll at each
// fold line, forwards from where the user placed the cardboard until cancelled, or
// backwards from beyond the furthest point punched at the end of a laser job.
#pragma once

#include "common/Translation.h"
#include "layout/Generation.h"
#include "machine/Console.h"
#include "machine/Job_state.h"
#include "machine/Serial_link.h"
#include "platform/Dialogs.h"
#include "platform/User_locale.h"

#include <string>
#include <vector>

namespace tamvik {

// The fold marks' box says what the console says without a link.
inline constexpr const char *Message_folds_not_connected = Message_not_connected;

class Fold_marks {
  public:
    // Fin_demandee and Y_atteint are the punch job's; the cancel is its Stop button.
    Fold_marks(Job_state &job, Serial_link &link, const Reglages &record,
               Generation_state &generation, std::string &punch_button_caption, Dialogs &boxes,
               Message_sink &messages, User_locale &locale);

    // Menu "Live folding dots": arms the Fold button, or says the fold length is not defined.
    void Mark_folds_Click();
    // The Fold button: fold lines forwards from Y 0 until cancelled or stopped by an alarm.
    Task<Job_outcome> Plis_direct();
    // After a laser job: fold lines backwards from beyond Y_atteint, alternating directions.
    Task<Job_outcome> Plis_arriere();

  private:
    struct Values {
        std::string X_origin, Power, Feed;
        double First_edge = 0, Spacing = 0, Width = 0, Fold = 0;
        int Pistes = 0;
    };
    Values Read_values() const;
    double Fold_length() const;
    Task<bool> Send(std::string commande);
    // The commands in order; false as soon as one ends the run.
    Task<bool> Send_all(std::vector<std::string> commandes);
    Task<bool> Fold_line(Values v, bool left_to_right);
    Task<Job_outcome> Termine(bool tool_off);

    Job_state &J_;
    Serial_link &Link_;
    const Reglages &Record_;
    Generation_state &Generation_;
    std::string &Caption_;
    Dialogs &Dialogs_;
    Message_sink &Messages_;
    User_locale &Locale_;
    Job_outcome End_ = Job_outcome::Finished;
};

} // namespace tamvik
