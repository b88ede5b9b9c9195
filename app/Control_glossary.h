// The main window's classic control names (Label3, Text1, Shape1, ...) and the names the
// code gives them and their events. Nothing to include: a glossary.
#pragma once

// Classic name         Code name                                  What it is
// AdressePort          Reglages::AdressePort, Main_window         the port field: a number or a
// device path Label3               Main_window::Search_ports_button_          the "COM" button,
// click to search
//                      (object "Search_ports_button")
// Label3_Click         Form1::Search_ports_Click, Serial_link::Search_ports
//                                                                 the port search, 32 down to 0
// Shape1               Link_state::Link_indicator                 the connection indicator
// Timer1               Link_state::Detection_timer                the 2500 ms detection time-out
// Timer1_Timer         Serial_link::Detection_timer_fired         that time-out firing
// Text1                Link_state::Console_text                   the console line ("Grbl command")
// Text1 greyed         Link_state::Console_greyed                 a sent command, shown grey
// Text1_KeyPress       Console::Console_key_press                 a character typed in the console
// Text1_MouseDown      Console::Console_mouse_down                a click that empties the console
// Form_KeyDown         Form1::Form_KeyDown                        the key table of the window
//   (Alt keys)         Console::Alt_key                           jogs, homing, test shot, laser
//   (other keys)       View_key                                   scrolling and zoom keys
// Text2                Job_state::Elapsed_time                    a job's elapsed time ("Time")
// (new) Time_left      Job_state::Time_left                       a job's time left
// Timer3               Job_state::Painting_timer, Job_bookkeeping::Painting_tick the painting of a
// job's last holes Label4               Control_state::Punched_file                the open MIDI
// file's name Label8               Main_window, object "Note_on_label"        "Note on in mm"
// gauge1 Main_window::Progress_bar_, Progress_gauge the progress bar Picture1
// Roll_view_widget::Roll_picture             the roll picture Picture2..Picture6
// Roll_drawing::Panneaux                     its five strips HScroll1 Roll_view::Scroll_value,
// Roll_view_widget::Scroll_bar
//                                                                 the roll's scroll bar
// HScroll1_Change      Scroll_changed                             places the strips for its value
// HScroll1 = value     Set_scroll                                 sets it within
// 0..Scroll_max(view) HScroll1.Max         Scroll_max(view) Focus on Picture1
// Form1::Focus_roll_picture                  gives the roll picture the keys Label7 Form3, object
// "Maker_link"                 the about box's web link Label7_Click         Form1::Open_maker_page
// opens the maker's web page Form2 (window)        Settings_dialog, object "Form2"            the
// settings dialog; its inputs
//                                                                 keep the record fields' names
// Form4                Folding_dialog, object "Form4"             the folding-file dialog
// Genere_Click         Folding_dialog::Generate_Click, Form1::Generate_folding_file,
// Generate_folding
//                                                                 writes the folding file
// Form2 / Form4 fields Form2_inputs, Folding_fields                what the dialogs' inputs hold
// (new) Export_roll    Export_dialog (Export_format, Export_paper, Export_file, Export_browse)
//                                                                 File > Export roll...: PDF or SVG
// (new) Transpose      Transpose_dialog (Transposition, Without_percussions, Merge_overlaps,
//                      Min_gap, Cutting_order)
//                                                                 Tools > Transpose...: note
//                                                                 choices
// Punch_button, Pause_button, Stop_button, user_msg_list, the menu entries' objects (Ouvre_midi,
// zoom_plus, Param_perf, fich_GC_pliage, ...) and the forms Form1, Form2, Form3 keep their names;
// the menu entries' events are named for what they do:
// Ouvre_midi_Click     Form1::Open_midi_Click                     File > Open a MIDI file
// quitter_Click        Quit_Click                                 File > Quit
// fich_GC_pliage_Click Folding_file_Click                         the folding-file dialog
// Genere_Click         Folding_dialog::Generate_Click, Form1::Generate_folding_file
// Envoie_Click         Folding_dialog::Send_Click, Form1::Send_folding
// Prog_carte_Click     Upload_firmware_Click                      uploads Grbl to a board
// apropos_Click        About_Click                                the about box
// Param_perf_Click     Settings_Click                             the settings dialog
// zoom_plus_Click      Zoom_in_Click  (zoom_moins: Zoom_out_Click, zoom_defaut: Zoom_reset_Click)
// mode_simu_Click      Simulation_mode_Click                      simulation on or off
// Marque_plis_Click    Mark_folds_Click                           marks the folds with the laser
// Play_morceau_Click   Play_piece_Click  (Arret_lecture_Click: Stop_playback_Click)
// Efface_marques_Click Clear_marks_Click                          clears the marks
// connexion_on/off     Serial_link::Connect_link, Disconnect_link opens / closes the link
// Timer2 (interval)    Playback_tick_ms                           the playback's tick
// Timer3_Timer         Job_bookkeeping::Painting_tick             one tick of the painting timer
