// The Arduino bootloader's side of STK500 version 1, as avrdude -c arduino speaks it:
// sync, parameters, signature, load address, program and read flash pages, leave.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik::fake_bootloader {

inline constexpr size_t Flash_size = 32 * 1024; // ATmega328P
inline constexpr std::array<uint8_t, 3> Signature_m328p{0x1E, 0x95, 0x0F};

class Stk500_responder {
  public:
    explicit Stk500_responder(std::array<uint8_t, 3> signature = Signature_m328p);

    // Takes bytes from the programmer and returns the replies to every command they
    // completed; a command that does not end with the end-of-packet byte gets NOSYNC.
    std::string Receive(std::string_view bytes);
    // The programmer left programming mode (the board then starts the application).
    bool Left() const { return Left_; }
    // Commands answered since the last Reset.
    long Commands() const { return Commands_; }
    // A new session (the board was reset): partial input and the leave are forgotten,
    // the flash is kept.
    void Reset();

    // The flash: 0xFF where never written; Written_end() is one past the last byte written.
    const std::vector<uint8_t> &Flash() const { return Flash_; }
    size_t Written_end() const { return Written_end_; }

  private:
    // Bytes of the command at the front of Pending_, or 0 while it is incomplete.
    size_t Command_length() const;
    std::string Answer(std::string_view command);

    std::array<uint8_t, 3> Signature_;
    std::string Pending_;
    std::vector<uint8_t> Flash_;
    size_t Written_end_ = 0;
    size_t Address_ = 0; // bytes
    bool Left_ = false;
    long Commands_ = 0;
};

} // namespace tamvik::fake_bootloader
