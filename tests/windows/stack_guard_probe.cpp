// A console program built with the game's hardening, for the tests of its stack protector: it
// prints the guard it started with, in hex.
#include <cstdint>
#include <cstdio>

// The stack protector's guard, which the run-time seeds at start.
extern "C" void *__stack_chk_guard; // NOLINT(bugprone-reserved-identifier)

int main()
{
    std::printf("%016llx\n",
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(__stack_chk_guard)));
    return 0;
}
