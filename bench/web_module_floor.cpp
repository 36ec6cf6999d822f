// The module floor: what starting a WebAssembly module built as the game's page builds its
// program costs before the page can show anything the program makes. bench/web.sh puts it in
// a copy of the floor page whose window stays hidden until this marks the page as started.
#include <emscripten.h>

EM_JS(void, floor_started, (), { document.body.classList.add('started'); });

int main()
{
    floor_started();
}
