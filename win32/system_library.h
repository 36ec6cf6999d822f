#pragma once

#include <windows.h>

namespace toolkit {

/// A function of one of Windows' own DLLs, for a DLL the program needs only once something
/// asks for it (a screen reader, say): loaded then, from the system folder alone, and kept,
/// instead of at every start. Null where the DLL or the function is missing.
template <typename Function>
Function *systemFunction(const wchar_t *library, const char *name)
{
    HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr)
        return nullptr;
    // Through the generic function type, as GetProcAddress's own type says nothing of the
    // function's.
    return reinterpret_cast<Function *>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace toolkit
