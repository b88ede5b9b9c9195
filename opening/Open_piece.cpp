/*
 * Ties the parts of one opened piece together and runs its two operations. Each operation builds a
 * Generation_context anew from the members and the caller's services, then passes it to the free
 * function of the same name.
 */
#include "opening/Open_piece.h"

#include <utility>

namespace tamvik {

namespace {

Form2_hooks With_search(Form2_hooks hooks, const Generation_state &generation) {
    if (!hooks.Search_running)
        hooks.Search_running = [&generation] { return generation.Recherche_en_cours; };
    return hooks;
}

} // namespace

// Dialog is declared last in the class, so Record and Generation are already built when it is
// given them.
Open_piece::Open_piece(Form2_hooks hooks)
    : Dialog(Record, With_search(std::move(hooks), Generation)) {}

Generation_context Open_piece::Context_for(const Piece_services &services) {
    return Generation_context{Record,
                              Scale,
                              Piece,
                              Liste_tran,
                              Generation,
                              services.Messages,
                              services.Progress,
                              services.Locale,
                              services.Gcode_folder,
                              services.Redessine,
                              services.Gcode_output,
                              services.Sans_fichier};
}

Piece_result Open_piece::Prepare_piece(const Piece_services &services, Mouse_pointer &pointer,
                                       const std::vector<uint8_t> *octets) {
    Generation_context context = Context_for(services);
    // Qualified, because the plain name would find this member and not the free function.
    return tamvik::Prepare_piece(context, Liste_tran, Dialog, pointer, octets);
}

Generation_result Open_piece::Genere_gcode(const Piece_services &services, Mode_generation mode) {
    Generation_context context = Context_for(services);
    return tamvik::Genere_gcode(context, mode);
}

} // namespace tamvik
