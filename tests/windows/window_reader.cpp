// What a Windows screen reader and the window tree see of another program's windows, printed
// as one line of JSON for the tests that play the game from outside:
//   window_reader.exe NAME.EXE    the windows of every process run from NAME.EXE (case ignored)
//   window_reader.exe --ready     prints {} (the prefix is then ready for the tests)
//   window_reader.exe --start SHOW PROGRAM.exe
//                                 starts PROGRAM as a shortcut does, with the show command SHOW
//                                 (a number) in its STARTUPINFO, and passes on its exit status
// It reads only what any other program may read: the window tree, scroll bars, the GUI
// thread's focus and the standard accessibility (MSAA) objects. Menus are not read: Wine
// does not let another process read them.
#include "json.h"

#include <windows.h>

#include <oleacc.h>
#include <tlhelp32.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

std::set<DWORD> processesNamed(const std::wstring &name)
{
    std::set<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, name.c_str()) == 0)
            found.insert(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return found;
}

std::wstring textOf(HWND window)
{
    // WM_GETTEXT rather than GetWindowText: the latter does not ask another process's
    // controls, and the tiles' captions are theirs.
    wchar_t buffer[512]{};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer),
        SMTO_ABORTIFHUNG, 2000, &copied);
    return buffer;
}

std::wstring classOf(HWND window)
{
    wchar_t buffer[256]{};
    GetClassNameW(window, buffer, static_cast<int>(std::size(buffer)));
    return buffer;
}

void writeRect(json::Writer &out, const char *key, const RECT &rect)
{
    out.key(key).beginArray();
    out.number(rect.left).number(rect.top).number(rect.right).number(rect.bottom);
    out.endArray();
}

RECT clientOnScreen(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&client), 2);
    return client;
}

void writeBar(json::Writer &out, const char *key, HWND window, int bar, LONG object)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    const bool read = GetScrollInfo(window, bar, &info) != FALSE;
    SCROLLBARINFO bars{};
    bars.cbSize = sizeof bars;
    const bool placed = GetScrollBarInfo(window, object, &bars) != FALSE;
    out.key(key).beginObject();
    out.key("read").boolean(read);
    out.key("min").number(info.nMin).key("max").number(info.nMax);
    out.key("page").number(static_cast<long long>(info.nPage)).key("pos").number(info.nPos);
    out.key("shown").boolean(placed && (bars.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0);
    if (placed)
        writeRect(out, "rect", bars.rcScrollBar);
    out.endObject();
}

// Where `window` is and its client area, both on the screen, and its two scroll bars.
void writePlace(json::Writer &out, HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    writeRect(out, "rect", rect);
    writeRect(out, "client", clientOnScreen(window));
    writeBar(out, "hscroll", window, SB_HORZ, OBJID_HSCROLL);
    writeBar(out, "vscroll", window, SB_VERT, OBJID_VSCROLL);
}

std::wstring bstrText(BSTR text)
{
    std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

VARIANT selfId()
{
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// Role, state, name and place of one accessible object (`child` of `object`), as a screen
// reader announces it.
void writeProperties(json::Writer &out, IAccessible *object, VARIANT child)
{
    VARIANT role{};
    if (SUCCEEDED(object->get_accRole(child, &role)) && role.vt == VT_I4)
        out.key("role").number(role.lVal);
    VARIANT state{};
    if (SUCCEEDED(object->get_accState(child, &state)) && state.vt == VT_I4)
        out.key("state").number(state.lVal);
    BSTR name = nullptr;
    // S_FALSE and a null name: an object with no name, which is not an empty one.
    if (object->get_accName(child, &name) == S_OK && name)
        out.key("name").string(bstrText(name));
    else
        out.key("name").null();
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    if (SUCCEEDED(object->accLocation(&left, &top, &width, &height, child))) {
        out.key("location").beginArray();
        out.number(left).number(top).number(width).number(height);
        out.endArray();
    }
}

void writeTree(json::Writer &out, IAccessible *object, int depth);
void writeAccessible(json::Writer &out, HWND window, LONG which, const char *key, int depth);

// A child control comes as its window's object, which stands for the frame around it (and
// which Wine 8 leaves without a role or a name); the control itself is that window's client
// object, where a screen reader goes on to.
void writeChildObject(json::Writer &out, IAccessible *object, int depth)
{
    HWND window = nullptr;
    VARIANT role{};
    const bool framed = SUCCEEDED(WindowFromAccessibleObject(object, &window)) && window
        && (FAILED(object->get_accRole(selfId(), &role)) || role.vt != VT_I4
            || role.lVal == ROLE_SYSTEM_WINDOW);
    if (!framed) {
        writeTree(out, object, depth);
        return;
    }
    out.beginObject();
    out.key("hwnd").number(reinterpret_cast<INT_PTR>(window));
    writeAccessible(out, window, OBJID_CLIENT, "client", depth);
    out.endObject();
}

// The children a screen reader walks to: objects of their own, or simple elements that
// only their parent describes.
void writeChildren(json::Writer &out, IAccessible *object, int depth)
{
    long count = 0;
    out.key("children").beginArray();
    if (depth > 0 && SUCCEEDED(object->get_accChildCount(&count)) && count > 0) {
        std::vector<VARIANT> children(static_cast<std::size_t>(count));
        long got = 0;
        if (SUCCEEDED(AccessibleChildren(object, 0, count, children.data(), &got))) {
            for (long i = 0; i < got; ++i) {
                VARIANT &child = children[static_cast<std::size_t>(i)];
                IAccessible *inner = nullptr;
                if (child.vt == VT_DISPATCH && child.pdispVal
                    && SUCCEEDED(child.pdispVal->QueryInterface(
                        __uuidof(IAccessible), reinterpret_cast<void **>(&inner)))) {
                    writeChildObject(out, inner, depth - 1);
                    inner->Release();
                } else if (child.vt == VT_I4) {
                    out.beginObject();
                    writeProperties(out, object, child);
                    out.key("children").beginArray().endArray();
                    out.endObject();
                }
                VariantClear(&child);
            }
        }
    }
    out.endArray();
}

void writeTree(json::Writer &out, IAccessible *object, int depth)
{
    out.beginObject();
    writeProperties(out, object, selfId());
    writeChildren(out, object, depth);
    out.endObject();
}

// The window's accessible object and what lies under it, as a screen reader takes them.
// `depth` 0 gives the object alone.
void writeAccessible(json::Writer &out, HWND window, LONG which, const char *key, int depth)
{
    IAccessible *object = nullptr;
    // __uuidof: MinGW's IID_IAccessible is oleacc.dll's data, and a reference to it without
    // dllimport reads the import thunk's bytes instead of the GUID.
    const HRESULT found = AccessibleObjectFromWindow(window, static_cast<DWORD>(which),
        __uuidof(IAccessible), reinterpret_cast<void **>(&object));
    out.key(key);
    if (FAILED(found) || !object) {
        out.null();
        return;
    }
    writeTree(out, object, depth);
    object->Release();
}

void writeChild(json::Writer &out, HWND child)
{
    out.beginObject();
    out.key("hwnd").number(reinterpret_cast<INT_PTR>(child));
    out.key("parent").number(reinterpret_cast<INT_PTR>(GetParent(child)));
    out.key("class").string(classOf(child));
    out.key("text").string(textOf(child));
    out.key("id").number(GetDlgCtrlID(child));
    out.key("visible").boolean(IsWindowVisible(child) != FALSE);
    out.key("style").number(static_cast<long long>(GetWindowLongW(child, GWL_STYLE)));
    writePlace(out, child);
    if (classOf(child) == L"Static") {
        DWORD_PTR icon = 0;
        SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 2000, &icon);
        out.key("icon").boolean(icon != 0);
    }
    writeAccessible(out, child, OBJID_CLIENT, "msaa", 0);
    out.endObject();
}

BOOL CALLBACK collectChild(HWND child, LPARAM list)
{
    reinterpret_cast<std::vector<HWND> *>(list)->push_back(child);
    return TRUE;
}

void writeFocus(json::Writer &out, HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    out.key("focus").beginObject();
    if (GetGUIThreadInfo(thread, &info)) {
        out.key("focus").number(reinterpret_cast<INT_PTR>(info.hwndFocus));
        out.key("active").number(reinterpret_cast<INT_PTR>(info.hwndActive));
        out.key("capture").number(reinterpret_cast<INT_PTR>(info.hwndCapture));
        out.key("menuOwner").number(reinterpret_cast<INT_PTR>(info.hwndMenuOwner));
        out.key("flags").number(static_cast<long long>(info.flags));
    }
    out.endObject();
}

void writeWindow(json::Writer &out, HWND window)
{
    out.beginObject();
    out.key("hwnd").number(reinterpret_cast<INT_PTR>(window));
    out.key("class").string(classOf(window));
    out.key("text").string(textOf(window));
    out.key("visible").boolean(IsWindowVisible(window) != FALSE);
    out.key("enabled").boolean(IsWindowEnabled(window) != FALSE);
    out.key("owner").number(reinterpret_cast<INT_PTR>(GetWindow(window, GW_OWNER)));
    out.key("style").number(static_cast<long long>(GetWindowLongW(window, GWL_STYLE)));
    out.key("exstyle").number(static_cast<long long>(GetWindowLongW(window, GWL_EXSTYLE)));
    out.key("menu").boolean(GetMenu(window) != nullptr);
    writePlace(out, window);
    writeFocus(out, window);
    writeAccessible(out, window, OBJID_CLIENT, "msaa", 0);
    writeAccessible(out, window, OBJID_CLIENT, "msaaTree", 4);
    std::vector<HWND> children;
    EnumChildWindows(window, collectChild, reinterpret_cast<LPARAM>(&children));
    out.key("children").beginArray();
    for (HWND child : children)
        writeChild(out, child);
    out.endArray();
    out.endObject();
}

struct Search {
    std::set<DWORD> processes{};
    std::vector<HWND> windows{};
};

BOOL CALLBACK collectWindow(HWND window, LPARAM search)
{
    auto &wanted = *reinterpret_cast<Search *>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (wanted.processes.contains(process))
        wanted.windows.push_back(window);
    return TRUE;
}

void writeMetrics(json::Writer &out)
{
    static constexpr std::pair<const char *, int> metrics[]
        = {{"cxsize", SM_CXSIZE}, {"cysize", SM_CYSIZE}, {"cxframe", SM_CXFRAME},
            {"cyframe", SM_CYFRAME}, {"cxfixedframe", SM_CXFIXEDFRAME},
            {"cyfixedframe", SM_CYFIXEDFRAME}, {"cxedge", SM_CXEDGE}, {"cyedge", SM_CYEDGE},
            {"cycaption", SM_CYCAPTION}, {"cymenu", SM_CYMENU}, {"cxvscroll", SM_CXVSCROLL},
            {"cyhscroll", SM_CYHSCROLL}, {"cxscreen", SM_CXSCREEN}, {"cyscreen", SM_CYSCREEN}};
    out.key("metrics").beginObject();
    for (const auto &[name, index] : metrics)
        out.key(name).number(GetSystemMetrics(index));
    HDC screen = GetDC(nullptr);
    out.key("dpi").number(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    out.endObject();
}

int startShown(int show, const std::wstring &program)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION started{};
    std::wstring commandLine = L"\"" + program + L"\"";
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
            nullptr, &startup, &started)
        == FALSE) {
        std::fputs("window_reader.exe: the program could not be started\n", stderr);
        return 127;
    }
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return static_cast<int>(status);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc == 4 && std::wstring(argv[1]) == L"--start")
        return startShown(_wtoi(argv[2]), argv[3]);
    // Read in the screen's own pixels, whatever the logical resolution: per monitor, as the
    // program is, or a system that shrinks what it draws shows a reader scaled coordinates.
    if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        SetProcessDPIAware();
    if (argc != 2) {
        std::fputs(
            "usage: window_reader.exe NAME.EXE | --ready | --start SHOW PROGRAM.exe\n", stderr);
        return 2;
    }
    json::Writer out;
    if (std::wstring(argv[1]) == L"--ready") {
        std::puts("{}");
        return 0;
    }
    CoInitialize(nullptr);
    Search search{processesNamed(argv[1]), {}};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
    out.beginObject();
    out.key("processes").number(static_cast<long long>(search.processes.size()));
    writeMetrics(out);
    out.key("windows").beginArray();
    for (HWND window : search.windows)
        writeWindow(out, window);
    out.endArray();
    out.endObject();
    std::puts(out.text().c_str());
    CoUninitialize();
    return 0;
}
