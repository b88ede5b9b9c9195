/*
 * Reads one track chunk and appends a record for each event it keeps, with its time in
 * milliseconds. Read_track checks the chunk header, resets the notes and the clock, then loops
 * over delta time, tempo entries reached and event. Event takes the status byte, or repeats the
 * last one, and hands over to the channel, system or meta reading. A note is appended when it
 * ends, other recorded events as they are read. The tempo map, running status, denominator and
 * latest note end stay in Track_state for the tracks that follow.
 */
#include "midi/Midi_track.h"

#include "common/Numbers.h"
#include "midi/Event_lines.h"
#include "midi/Windows_1252.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace tamvik {

namespace {

// The reading of one track; `S` is the state shared with the other tracks.
struct Track_reader {
    Track_state &S;

    // The time of the event now read; past what an event line holds the piece is refused,
    // so no time or tick is ever cut to its low-order digits.
    int64_t Now_ms() const {
        const int64_t ms = Round_to_int64(Event_ms(S.Clock));
        if (ms > Time_max_ms)
            throw Midi_error(Midi_code::Piece_too_long, S.In.Location());
        if (S.Clock.Tick > Tick_max)
            throw Midi_error(Midi_code::Too_many_ticks, S.In.Location());
        return ms;
    }

    // Appends the event now read with its byte fields and its wide field.
    void Write(Event_kind kind, std::initializer_list<int> octets, int32_t valeur = 0) {
        // Now_ms throws on a time or tick out of range before anything is appended, so both casts
        // keep the full value.
        Midi_event event{
            static_cast<int32_t>(Now_ms()), static_cast<int32_t>(S.Clock.Tick), kind, {}, valeur};
        size_t i = 0;
        for (int octet : octets)
            event.Octets[i++] = static_cast<uint8_t>(octet);
        S.List.Events.push_back(event);
    }

    // Appends a text event; its text goes to the list's texts.
    void Write_text(Event_kind kind, std::string text) {
        // The record comes first: it holds the index its text is about to get, and a refused time
        // then leaves no text without a record.
        Write(kind, {}, static_cast<int32_t>(S.List.Texts.size()));
        S.List.Texts.push_back(std::move(text));
    }

    // Each byte gives seven bits, and a set high bit means another follows: 0x81 0x48 is 1 × 128 +
    // 72 = 200 ticks. A fourth byte that still announces another one fails. The clock moves only
    // once the whole value is read.
    void Read_delta_time() {
        int64_t value = 0;
        for (int i = 0;; ++i) {
            uint8_t b = S.In.Get_byte();
            if (!(b & 0x80)) {
                value += b;
                break;
            }
            if (i == 3)
                throw Midi_error(Midi_code::Delta_time_invalid, S.In.Location());
            value = (value + (b & 0x7F)) * 128;
        }
        S.Clock.Tick += value;
    }

    // A repeated note-on of a sounding key only raises its count; the start tick and velocity stay
    // those of the first.
    void Note_on(int channel, int key, uint8_t velocity) {
        Note_cell &cell = S.Notes.At(channel, key);
        if (cell.Start_tick == -1)
            S.Notes.Start(channel, key, S.Clock.Tick, velocity);
        ++cell.Count;
    }

    // Writes the note once the note-offs have matched all its note-ons.
    void Note_off(int channel, int key) {
        Note_cell &cell = S.Notes.At(channel, key);
        // A note-off with no note sounding is ignored, and testing that first keeps its count from
        // dropping below zero. Two note-ons of a key need two note-offs before the note is
        // written.
        if (cell.Start_tick == -1 || --cell.Count > 0)
            return;
        const Track_clock &c = S.Clock;
        // A tempo change may have moved the start tick, so the time of that tick less the
        // milliseconds already elapsed gives the real start. At 1 ms per tick, a note moved from
        // tick 100 to 300 starts at 300 − 200 = 100 ms.
        float start_sum =
            Ms_since(c.Ms_per_tick, cell.Start_tick, c.Last_change_tick, c.Elapsed_ms);
        float start_ms = start_sum - cell.Elapsed_ms;
        // Start and end are rounded separately and the length is their difference, so start plus
        // length is exactly the rounded end.
        int64_t start = Round_to_int64(start_ms);
        int64_t end = Now_ms();
        S.List.Events.push_back({static_cast<int32_t>(start),
                                 static_cast<int32_t>(c.Tick),
                                 Event_kind::Note,
                                 {static_cast<uint8_t>(channel + 1), static_cast<uint8_t>(key),
                                  static_cast<uint8_t>(Round_to_int64(cell.Velocity))},
                                 static_cast<int32_t>(end - start)});
        S.Notes.Stop(channel, key);
        if (static_cast<float>(end) > S.Latest_end_ms)
            S.Latest_end_ms = static_cast<float>(end);
    }

    void Channel_event(int status) {
        int channel = status & 0x0F;
        auto &in = S.In;
        switch (status >> 4) {
        case 0x8: {
            uint8_t key = in.Get_byte();
            // The release velocity is read only to bring the reader to the next event.
            in.Get_byte();
            Note_off(channel, key);
            break;
        }
        case 0x9: {
            uint8_t key = in.Get_byte();
            uint8_t velocity = in.Get_byte();
            // A note-on with velocity 0 counts as a note-off, which lets one running status serve
            // both.
            if (velocity == 0)
                Note_off(channel, key);
            else
                Note_on(channel, key, velocity);
            break;
        }
        case 0xA: {
            uint8_t key = in.Get_byte();
            uint8_t pressure = in.Get_byte();
            Write(Event_kind::Kaft, {channel + 1, key, pressure});
            break;
        }
        case 0xB: {
            uint8_t controller = in.Get_byte();
            uint8_t value = in.Get_byte();
            Write(Event_kind::Conc, {channel + 1, controller, value});
            break;
        }
        case 0xC:
            Write(Event_kind::Prgc, {channel + 1, in.Get_byte()});
            break;
        case 0xD:
            Write(Event_kind::Caft, {channel + 1, in.Get_byte()});
            break;
        case 0xE: {
            // Each byte is read in its own statement, because the operands of a sum may be
            // evaluated in either order. Low 0 and high 64 give 8192, the centre of the bend.
            uint8_t low = in.Get_byte();
            uint8_t high = in.Get_byte();
            Write(Event_kind::Pben, {channel + 1}, low + 128 * high);
            break;
        }
        }
    }

    void System_event(int status) {
        auto &in = S.In;
        switch (status) {
        case 0xF0:
            // No length is used here: bytes are dropped up to the first 0xF7, and a file that ends
            // before it fails in Get_byte.
            while (in.Get_byte() != 0xF7) {
            }
            break;
        case 0xF1:
            Write(Event_kind::Mqtr, {in.Get_byte()});
            break;
        case 0xF2: {
            uint8_t low = in.Get_byte();
            uint8_t high = in.Get_byte();
            Write(Event_kind::Sngp, {}, low + 128 * high);
            break;
        }
        case 0xF3:
            Write(Event_kind::Sngs, {in.Get_byte()});
            break;
        default: // F4 .. FE: the status byte alone
            Write(Event_kind::Status, {status & 0x0F});
            break;
        }
    }

    void Tempo_event(uint32_t length) {
        auto &in = S.In;
        if (length != 3)
            throw Midi_error(Midi_code::Tempo_length, in.Location());
        if (S.Format == 1 && !S.First_track) {
            in.Skip(3); // the tempo map belongs to the first track
            return;
        }
        auto bytes = in.Take(3);
        // The high byte comes first: 0x07 0xA1 0x20 is 458752 + 41216 + 32 = 500000 microseconds
        // per quarter note.
        int32_t tempo = bytes[0] * 65536 + bytes[1] * 256 + bytes[2];
        if (tempo > Tempo_max)
            throw Midi_error(Midi_code::Tempo_too_slow, in.Location());
        Write(Event_kind::Temp, {}, tempo);
        // Format 1 appends to the map of its first track; formats 0 and 2 replace what
        // this track has not reached yet.
        int index = S.Format == 1 ? S.Map.Count : S.Clock.Next_entry;
        if (index >= Tempo_map::Max_entries)
            throw Midi_error(Midi_code::Tempo_map_full);
        // The index is at most the size of the vector, so a new entry extends it by one. Otherwise
        // an old entry is overwritten, and the new count drops those after it. The tempo takes
        // effect in Reach_tempo_entries after the next delta time.
        if (static_cast<size_t>(index) == S.Map.Entries.size())
            S.Map.Entries.emplace_back();
        S.Map.Entries[static_cast<size_t>(index)] = {S.Clock.Tick, tempo};
        S.Map.Count = index + 1;
    }

    // Returns false at the end-of-track event.
    bool Meta_event() {
        auto &in = S.In;
        uint8_t type = in.Get_byte();
        uint32_t length = in.Get_byte();
        // A length takes one or two bytes: 0x81 0x05 is 1 × 128 + 5 = 133. A second byte above 127
        // would announce a third and fails, so 16383 is the longest length.
        if (length > 127) {
            uint8_t low = in.Get_byte();
            if (low > 127)
                throw Midi_error(Midi_code::Meta_too_long, in.Location());
            length = (length - 128) * 128 + low;
        }
        switch (type) {
        case 0x00: {
            uint8_t b1 = in.Get_byte();
            uint8_t b2 = in.Get_byte();
            Write(Event_kind::Seqn, {}, b1 > 127 ? (b1 - 128) * 128 + b2 : b2);
            break;
        }
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x07: {
            auto text = in.Take(length);
            // Types 1 to 7 map onto consecutive event kinds, type 3 becoming Text + 2, so the
            // order of the enum must follow the MIDI types.
            Write_text(static_cast<Event_kind>(static_cast<int>(Event_kind::Text) + type - 1),
                       Windows_1252_text(std::string_view(
                           reinterpret_cast<const char *>(text.data()), text.size())));
            break;
        }
        case 0x2F:
            return false;
        case 0x51:
            Tempo_event(length);
            break;
        case 0x54: {
            uint8_t hr = in.Get_byte(), mn = in.Get_byte(), se = in.Get_byte();
            uint8_t fr = in.Get_byte(), ff = in.Get_byte();
            Write(Event_kind::Smpt, {hr, mn, se}, fr * 256 + ff);
            break;
        }
        case 0x58: {
            uint8_t nn = in.Get_byte(), dd = in.Get_byte(), cc = in.Get_byte(), bb = in.Get_byte();
            // The byte is a power of two, so 3 gives 8. Above 5 the last denominator stays, even
            // one set by an earlier track.
            if (dd <= 5)
                S.Denominator = 1 << dd;
            Write(Event_kind::Time, {nn, S.Denominator, cc}, bb);
            break;
        }
        case 0x59: {
            uint8_t sf = in.Get_byte(), mi = in.Get_byte();
            Write(Event_kind::Keys, {sf, mi});
            break;
        }
        default:
            in.Skip(length);
            break;
        }
        return true;
    }

    // Returns false at the end-of-track event.
    bool Event() {
        auto &in = S.In;
        // Marked after the delta time, so the location is the offset of the status byte, or of the
        // first data byte in running status.
        in.Mark_location();
        int status = in.Get_byte();
        if (status < 0x80) {
            // Running status: a data byte where a status byte is due.
            if (S.Running_status < 0x80 || S.Running_status > 0xEF)
                throw Midi_error(Midi_code::Running_status_error, in.Location());
            in.Give_back();
            status = S.Running_status;
        } else {
            // System and meta statuses are stored too, so a data byte right after one fails the
            // range test above instead of repeating an older channel status.
            S.Running_status = status;
        }
        if (status < 0xF0)
            Channel_event(status);
        else if (status < 0xFF)
            System_event(status);
        else
            return Meta_event();
        return true;
    }
};

} // namespace

void Read_track(Track_state &state) {
    auto &in = state.In;
    // The size is tested first because Take would otherwise fail with the end-of-file code instead
    // of the missing header one.
    if (in.Remaining() < 4 || std::memcmp(in.Take(4).data(), "MTrk", 4) != 0)
        throw Midi_error(Midi_code::No_header_mtrk);
    // The chunk length is not trusted, since a track ends at its end-of-track event; but a
    // chunk of no bytes, followed by the next chunk or the end of the file, has no such
    // event: it is an empty track.
    bool vide = false;
    if (in.Remaining() >= 4) {
        vide = std::ranges::all_of(in.Take(4), [](uint8_t b) { return b == 0; });
        // With a zero length, the track is empty if fewer than four bytes remain or "MTrk" comes
        // next; otherwise its events are read despite the length. Seek undoes the look-ahead in
        // both cases.
        if (vide && in.Remaining() >= 4) {
            const uint64_t chunk = in.Offset();
            vide = std::memcmp(in.Take(4).data(), "MTrk", 4) == 0;
            in.Seek(chunk);
        }
    } else {
        in.Skip(4); // the next byte needed fails
    }
    // Notes that the previous track never ended are dropped here without a record.
    state.Notes.Clear();
    Start_track(state.Clock, state.Map);
    if (vide)
        return;
    Track_reader reader{state};
    do {
        // The clock must have passed the tempo changes due at its new tick before the event
        // computes its time.
        reader.Read_delta_time();
        Reach_tempo_entries(state.Clock, state.Map, state.Notes);
    } while (reader.Event());
}

} // namespace tamvik
