// Init_Midi and the short messages of the preview.
#include "preview/Midi_preview.h"
#include "preview/Short_messages.h"

#include "common/Translation.h"

namespace tamvik {

namespace {

// Records the message before sending it, so the state holds the latest one even if the output
// fails.
void Send(Preview_context &ctx, uint32_t message) {
    ctx.State.Midi_message = message;
    ctx.Output.Send(message);
}

} // namespace

// Closes the output before opening it, so each playback starts on a newly opened one. Midi_retour
// ends up with the code from Open.
void Init_Midi(Preview_context &ctx) {
    Preview_state &s = ctx.State;
    s.Midi_canal = 0;
    s.Midi_velocite = 127;
    s.Midi_programme = 79;
    s.Midi_retour = ctx.Output.Close().Code;
    const Midi_result opened = ctx.Output.Open();
    s.Midi_retour = opened.Code;
    // A failed open is only reported; the program change is still sent and the caller is not told.
    if (!opened.Ok())
        ctx.View.Messages.Append_line(
            Fill(Tr("No MIDI output could be opened: %1"), opened.Raison));
    Program_Change(ctx, s.Midi_programme, 0);
}

void Play_Note(Preview_context &ctx, int note) {
    Send(ctx, Message_note_on(ctx.State.Midi_canal, note, ctx.State.Midi_velocite));
}

void Stop_Note(Preview_context &ctx, int note) {
    Send(ctx, Message_note_off(ctx.State.Midi_canal, note));
}

void Stop_all_Notes(Preview_context &ctx) {
    // Sends a note-off for each note number, so nothing has to track which notes are still
    // sounding.
    for (int note = 0; note < Midi_note_count; ++note)
        Stop_Note(ctx, note);
}

void Program_Change(Preview_context &ctx, int programme, int canal) {
    Send(ctx, Message_program(programme, canal));
}

void Close_midi(Preview_context &ctx) {
    ctx.State.Midi_retour = ctx.Output.Close().Code;
}

} // namespace tamvik
