// The PC mouse driver interface (interrupt 33h), reached with a register set.
#pragma once

#include <cstdint>

struct MouseRegisters {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    // ES:DX of function 9: 16 words of screen mask, then 16 words of cursor mask.
    const std::uint16_t* shape = nullptr;
};

// One driver call: the function number in AX, arguments in BX, CX, DX; answers in place.
void callMouseDriver(MouseRegisters& registers);
