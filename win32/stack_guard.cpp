// The stack protector's guard, seeded from the system's random number generator before
// anything else of the program runs.
//
// MinGW's stack protector run-time (GCC's libssp) seeds the guard in a constructor of its own,
// which does nothing if the guard is already set, and otherwise asks a cryptographic service
// provider for it: CryptAcquireContext loads the provider (rsaenh, with bcrypt and crypt32),
// CryptGenRandom gives eight bytes, and the provider is unloaded again, some 3 ms of every
// start under Wine. RtlGenRandom is the system's own generator, the one the C run-time's rand_s
// reads and the one MinGW-w64's own stack protector run-time (from version 11) seeds the guard
// from: the same eight random bytes, with no provider loaded. Should it fail, the guard is left
// unset, and libssp seeds it as before.

#include <windows.h>

#include <ntsecapi.h>

// libssp's guard, which every protected frame copies and checks on return.
extern "C" void *__stack_chk_guard; // NOLINT(bugprone-reserved-identifier)

namespace {

// Before every other constructor (the first priority a program may take), libssp's among
// them. Not protected itself: it changes the guard that a protected frame would check on the
// way out.
__attribute__((constructor(101), no_stack_protector)) void seedStackGuard()
{
    if (__stack_chk_guard != nullptr)
        return;
    if (RtlGenRandom(&__stack_chk_guard, sizeof __stack_chk_guard) == FALSE)
        __stack_chk_guard = nullptr;
}

} // namespace
