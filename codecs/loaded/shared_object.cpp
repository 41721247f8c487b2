// SPDX-License-Identifier: GPL-2.0-or-later
// dlopen and dlsym with their failures put in words.
#include "codecs/loaded/shared_object.h"

#include <dlfcn.h>

namespace {

// Wraps the dynamic loader so that a failure leaves a readable reason in the SharedObject. Only
// the first failure is kept.
void keepFailure(SharedObject& library)
{
    const char* why = dlerror();
    if (library.reason.empty())
        library.reason =
            std::string("cannot load ") + library.soname + ": " + (why ? why : "unknown error");
}

}  // namespace

bool openSharedObject(SharedObject& library)
{
    // RTLD_NOW makes unresolved symbols fail here instead of at some later call; RTLD_LOCAL keeps
    // the library's symbols from resolving those of objects loaded later.
    library.handle = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr)
        keepFailure(library);
    return library.handle != nullptr;
}

void* sharedObjectSymbol(SharedObject& library, const char* name)
{
    // Clears any older error, so that keepFailure reports this lookup's.
    dlerror();
    void* address = dlsym(library.handle, name);
    if (address == nullptr)
        keepFailure(library);
    return address;
}

void closeSharedObject(SharedObject& library)
{
    if (library.handle != nullptr)
        dlclose(library.handle);
    library.handle = nullptr;
}
