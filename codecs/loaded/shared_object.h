// SPDX-License-Identifier: GPL-2.0-or-later
// A library opened by its versioned name on first use, and the symbols found in it.
#pragma once

#include <string>

struct SharedObject {
    const char* soname;
    void* handle = nullptr;
    std::string reason;  // the first failure, "cannot load NAME: why"
};

// Opens the library; false, with the reason kept, when the system cannot.
bool openSharedObject(SharedObject& library);

// The address of `name` in the opened library, or nullptr with the reason kept.
void* sharedObjectSymbol(SharedObject& library, const char* name);

// Finds `name` as a function or variable pointer of the table's own type.
template <typename Pointer>
bool findSymbol(SharedObject& library, const char* name, Pointer& pointer)
{
    void* address = sharedObjectSymbol(library, name);
    pointer = reinterpret_cast<Pointer>(address);
    return address != nullptr;
}

// Closes a library whose table could not be filled, keeping the reason.
void closeSharedObject(SharedObject& library);
