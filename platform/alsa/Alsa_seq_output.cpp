/*
 * Lists the ALSA sequencer ports that can be written to, and sends short MIDI messages to one of
 * them, chosen by name. Listing uses a brief connection of its own; an output keeps its connection
 * from Open to Close. Open subscribes the chosen port to a port it creates, and Send relies on
 * that subscription for delivery. A null Seq_ means closed.
 */
#include "platform/alsa/Alsa_seq_output.h"

#include "common/Translation.h"

#include <alsa/asoundlib.h>

#include <functional>

namespace tamvik {

namespace {

// Both bits are required: one allows writing, the other allows the subscription that Open makes.
constexpr unsigned Writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// Joins client and port names, as in "Synth:In". This text identifies the port later, since client
// numbers can change between sessions.
std::string Name_of(snd_seq_client_info_t *client, snd_seq_port_info_t *port) {
    return std::string(snd_seq_client_info_get_name(client)) + ":" +
           snd_seq_port_info_get_name(port);
}

// Calls `visit` with the name and address of each port other programs can write to,
// apart from the system's own client and ours.
void Each_writable_port(snd_seq_t *seq,
                        const std::function<bool(const std::string &, int, int)> &visit) {
    snd_seq_client_info_t *client;
    snd_seq_port_info_t *port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // -1 starts the query before the first client; the port query below restarts the same way for
    // each client.
    snd_seq_client_info_set_client(client, -1);
    const int self = snd_seq_client_id(seq);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || id == self)
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0)
            if ((snd_seq_port_info_get_capability(port) & Writable) == Writable &&
                !(snd_seq_port_info_get_capability(port) & SND_SEQ_PORT_CAP_NO_EXPORT))
                if (!visit(Name_of(client, port), id, snd_seq_port_info_get_port(port)))
                    return;
    }
}

void Quiet(const char *, int, const char *, int, const char *, ...) {}

int Open_sequencer(snd_seq_t **seq) {
    // The handler applies to the whole process, not just this connection.
    snd_lib_error_set_handler(Quiet); // failures are reported to the user, not to stderr
    return snd_seq_open(seq, "default", SND_SEQ_OPEN_OUTPUT, 0);
}

} // namespace

std::vector<Midi_device> Alsa_ports() {
    std::vector<Midi_device> ports;
    snd_seq_t *seq = nullptr;
    if (Open_sequencer(&seq) < 0)
        return ports;
    Each_writable_port(seq, [&](const std::string &name, int, int) {
        // The name serves as both Id and Nom, so the stored Id is what Open searches for.
        ports.push_back({name, name});
        return true;
    });
    snd_seq_close(seq);
    return ports;
}

Alsa_seq_output::Alsa_seq_output(std::string port) : Port_(std::move(port)) {}

Alsa_seq_output::~Alsa_seq_output() {
    Close();
}

Midi_result Alsa_seq_output::Open() {
    if (Seq_)
        return {};
    if (const int e = Open_sequencer(&Seq_); e < 0) {
        // Close and Send test this pointer, so a failed open must leave it null.
        Seq_ = nullptr;
        return {e, Fill(Tr("the ALSA sequencer is not available: %1"), snd_strerror(e))};
    }
    snd_seq_set_client_name(Seq_, "Tamvik");
    Own_port_ = snd_seq_create_simple_port(
        Seq_, "Tamvik preview", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    int client = -1, port = -1;
    Each_writable_port(Seq_, [&](const std::string &name, int c, int p) {
        if (name != Port_)
            return true;
        // Returning false ends the search, so the first of several ports with the same name is
        // taken.
        client = c;
        port = p;
        return false;
    });
    // A failure to create our own port skips the lookup result and the connection, and is reported
    // by the common error exit below.
    int e = Own_port_ < 0 ? Own_port_ : 0;
    if (e == 0 && client < 0) {
        Close();
        return {-ENODEV, Fill(Tr("the MIDI port %1 is not there any more"), Port_)};
    }
    if (e == 0)
        e = snd_seq_connect_to(Seq_, Own_port_, client, port);
    if (e < 0) {
        Close();
        return {e, Fill(Tr("the MIDI port %1 cannot be opened: %2"), Port_, snd_strerror(e))};
    }
    return {};
}

Midi_result Alsa_seq_output::Close() {
    // Closing the handle also removes its port and subscription. The resets allow a second Close
    // or a new Open.
    if (Seq_)
        snd_seq_close(Seq_);
    Seq_ = nullptr;
    Own_port_ = -1;
    return {};
}

void Alsa_seq_output::Send(uint32_t message) {
    if (!Seq_)
        return;
    const Midi_parts m = Decode_short_message(message);
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    snd_seq_ev_set_source(&ev, Own_port_);
    // Addresses the event to the subscribers of our port; direct mode then bypasses the queues, so
    // it goes out without scheduling.
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    switch (m.Kind) {
    case Midi_kind::Note_on:
        snd_seq_ev_set_noteon(&ev, m.Canal, m.Data1, m.Data2);
        break;
    case Midi_kind::Note_off:
        // A note-on with velocity 0 also lands here: 0x90, 60, 0 is decoded as Note_off for note
        // 60.
        snd_seq_ev_set_noteoff(&ev, m.Canal, m.Data1, 0);
        break;
    case Midi_kind::Program_change:
        snd_seq_ev_set_pgmchange(&ev, m.Canal, m.Data1);
        break;
    case Midi_kind::Other:
        return;
    }
    snd_seq_event_output_direct(Seq_, &ev);
}

} // namespace tamvik
