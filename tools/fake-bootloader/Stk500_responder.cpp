/*
 * Answers a programmer's STK500v1 byte stream and keeps the flash image it writes. Receive
 * collects bytes in Pending_, asks Command_length whether a whole command stands at the front,
 * cuts it off and wraps the result of Answer between INSYNC and OK. Load address sets Address_,
 * which the page commands then use without advancing it, so each new page needs its own address
 * first. Reset starts a new session but leaves the flash, its written end and the address as they
 * were.
 */
#include "tools/fake-bootloader/Stk500_responder.h"

#include <algorithm>

namespace tamvik::fake_bootloader {

namespace {

// STK500v1 bytes.
constexpr uint8_t Eop = 0x20;
// Plain char, unlike the command codes, because these are joined to the std::string replies.
constexpr char Insync = 0x14, Ok = 0x10, Nosync = 0x15;
enum : uint8_t {
    Get_sync = 0x30,
    Get_parameter = 0x41,
    Set_device = 0x42,
    Set_device_ext = 0x45,
    Enter_progmode = 0x50,
    Leave_progmode = 0x51,
    Chip_erase = 0x52,
    Load_address = 0x55,
    Universal = 0x56,
    Prog_page = 0x64,
    Read_page = 0x74,
    Read_sign = 0x75,
};
constexpr uint8_t Parm_sw_major = 0x81, Parm_sw_minor = 0x82;

// Bytes between the command byte and the end-of-packet byte, for fixed-size commands.
int Fixed_arguments(uint8_t command) {
    switch (command) {
    case Get_sync:
    case Enter_progmode:
    case Leave_progmode:
    case Chip_erase:
    case Read_sign:
        return 0;
    case Get_parameter:
        return 1;
    case Load_address:
        return 2;
    case Read_page:
        return 3;
    case Universal:
        return 4;
    case Set_device:
        return 20;
    default:
        // Unknown commands, and the two whose length is carried in the packet itself;
        // Command_length tells them apart.
        return -1;
    }
}

// Without the cast a byte such as 0x95 is negative where char is signed, and comparisons and
// shifts on it would go wrong.
uint8_t Byte(std::string_view text, size_t i) {
    return static_cast<uint8_t>(text[i]);
}

} // namespace

Stk500_responder::Stk500_responder(std::array<uint8_t, 3> signature)
    : Signature_(signature), Flash_(Flash_size, 0xFF) {}

void Stk500_responder::Reset() {
    Pending_.clear();
    Left_ = false;
    Commands_ = 0;
}

// Pending_ must not be empty. A page command holds its data size in bytes 1 and 2, high byte
// first: 0x00 0x80 means 128 data bytes, so 5 + 128 = 133 in all with the command, size, memory
// type and end byte.
size_t Stk500_responder::Command_length() const {
    const uint8_t command = Byte(Pending_, 0);
    size_t length = 0;
    if (const int fixed = Fixed_arguments(command); fixed >= 0)
        length = 2 + static_cast<size_t>(fixed);
    else if (command == Set_device_ext && Pending_.size() >= 2) // its first byte counts itself
        length = 2 + std::max<size_t>(Byte(Pending_, 1), 1);
    else if (command == Prog_page && Pending_.size() >= 3)
        length = 5 + (static_cast<size_t>(Byte(Pending_, 1)) << 8 | Byte(Pending_, 2));
    else if (command != Set_device_ext && command != Prog_page)
        length = 2; // unknown: the bootloader only checks the end of packet
    return length != 0 && Pending_.size() >= length ? length : 0;
}

std::string Stk500_responder::Receive(std::string_view bytes) {
    Pending_ += bytes;
    std::string reply;
    while (!Pending_.empty()) {
        const size_t length = Command_length();
        if (length == 0)
            break;
        const std::string command = Pending_.substr(0, length);
        Pending_.erase(0, length);
        // The whole measured length is dropped, not just one byte, and the command is neither
        // counted nor carried out.
        if (Byte(command, length - 1) != Eop) {
            reply += Nosync;
            continue;
        }
        ++Commands_;
        reply += Insync + Answer(command) + Ok;
    }
    return reply;
}

std::string Stk500_responder::Answer(std::string_view command) {
    switch (Byte(command, 0)) {
    case Get_parameter: {
        const uint8_t parameter = Byte(command, 1);
        // Firmware version 4.4, as an Optiboot bootloader reports; 3 for the rest.
        return std::string(1, parameter == Parm_sw_major || parameter == Parm_sw_minor ? 4 : 3);
    }
    case Read_sign:
        return std::string(Signature_.begin(), Signature_.end());
    case Universal:
        return std::string(1, '\0');
    case Load_address: // a word address, low byte first
        // Flash is addressed in 16-bit words, so the value is doubled: bytes 0x40 0x01 give word
        // 0x0140, byte address 0x0280.
        Address_ = 2 * (static_cast<size_t>(Byte(command, 2)) << 8 | Byte(command, 1));
        return {};
    case Prog_page:
        // Data for another memory type is acknowledged but not stored.
        if (command[3] == 'F')
            for (size_t i = 4; i + 1 < command.size() && Address_ + i - 4 < Flash_size; ++i) {
                Flash_[Address_ + i - 4] = Byte(command, i);
                // Data starts at index 4, so the byte just stored lies at Address_ + i - 4 and the
                // end is one further. 128 bytes at 0x0280 finish with i = 131 and an end of
                // 0x0300.
                Written_end_ = std::max(Written_end_, Address_ + i - 3);
            }
        return {};
    case Read_page: {
        // The size comes high byte first, the opposite of the address. The reply always has this
        // size; what lies past the flash, or in another memory type, reads as 0xFF.
        const size_t size = static_cast<size_t>(Byte(command, 1)) << 8 | Byte(command, 2);
        std::string page(size, static_cast<char>(0xFF));
        if (command[3] == 'F')
            for (size_t i = 0; i < size && Address_ + i < Flash_size; ++i)
                page[i] = static_cast<char>(Flash_[Address_ + i]);
        return page;
    }
    case Leave_progmode:
        Left_ = true;
        return {};
    default:
        return {};
    }
}

} // namespace tamvik::fake_bootloader
