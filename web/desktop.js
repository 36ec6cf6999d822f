// The desktop the page stands for: its viewport is the screen, a taskbar runs along its bottom
// edge, and windows are drawn there in the classic look. What a window manager and the system's
// own controls do (moving, sizing, maximising, minimising, the system menu, scroll bars, menus,
// the message box) is done here; the program's controls are made and driven from C++
// (web/*.cpp), and every input meant for them is queued here for its message loop.
var pelmaroDesktop = (function () {
    'use strict';

    const document = globalThis.document;
    // The classic frame's measures, in CSS pixels: its border, its caption bar, its smallest size.
    const frame = { border: 4, caption: 18, minWidth: 112, minHeight: 27 };

    // The message loop's queue: the C++ side takes one event at a time with next().
    const queue = [];
    let wake = null;
    let current = null;
    function post(kind, id, a, b) {
        queue.push({ kind, id, a: a || 0, b: b || 0 });
        if (wake) {
            const resolve = wake;
            wake = null;
            resolve();
        }
    }
    async function next() {
        while (queue.length === 0)
            await new Promise((resolve) => { wake = resolve; });
        current = queue.shift();
        return current.kind;
    }

    function element(tag, className, parent) {
        const node = document.createElement(tag);
        if (className)
            node.className = className;
        if (parent)
            parent.appendChild(node);
        return node;
    }
    function systemButton(className, label, parent) {
        const button = element('button', className, parent);
        button.type = 'button';
        button.tabIndex = -1;
        if (label)
            button.setAttribute('aria-label', label);
        keepFocusAway(button);
        return button;
    }
    // Controls of the mouse alone: a press never moves the keyboard focus to them, and a focus
    // that reaches them all the same goes back where it came from.
    function keepFocusAway(node) {
        node.addEventListener('mousedown', (event) => event.preventDefault());
        node.addEventListener('focus', (event) => {
            if (event.relatedTarget && event.relatedTarget.focus)
                event.relatedTarget.focus();
            else
                node.blur();
        });
    }

    // The pictures the page carries start decoding now, while the program's module compiles,
    // and are held: a control that shows one later finds it decoded.
    const resources = globalThis.pelmaroResources || {};
    const decodedAhead = Object.values(resources).map((value) => {
        const early = new Image();
        early.src = Array.isArray(value) ? value[0] : value;
        early.decode().catch(() => {});
        return early;
    });

    let desktop = null;
    let taskbar = null;
    function start() {
        desktop = document.getElementById('desktop');
        taskbar = document.getElementById('taskbar');
        document.addEventListener('pointerdown', (event) => {
            for (const win of windows) {
                if (!win.section.contains(event.target) && !taskbar.contains(event.target))
                    win.activate(false);
            }
            if (openMenu && !openMenu.contains(event.target) && !openMenu.owner.contains(event.target))
                closeMenu();
        }, true);
        document.addEventListener('keydown', keyDown, true);
        addEventListener('resize', () => {
            for (const win of windows)
                win.fitViewport();
        });
    }

    function resourceUrl(name) {
        const value = resources[name];
        if (!value)
            return '';
        return typeof value === 'string' ? value : value[0];
    }
    function iconImage(name, parent, className) {
        const image = element('img', className, parent);
        image.alt = '';
        image.draggable = false;
        const value = resources[name];
        if (Array.isArray(value)) {
            image.src = value[0];
            image.srcset = value[0] + ' 1x, ' + value[1] + ' 2x';
        } else if (value) {
            image.src = value;
        }
        return image;
    }

    // ---- menus: a popup of items, opened from a menu bar entry or the system menu ----
    let openMenu = null;
    function closeMenu() {
        if (!openMenu)
            return;
        const menu = openMenu;
        openMenu = null;
        menu.remove();
        if (menu.owner) {
            menu.owner.classList.remove('open');
            menu.owner.setAttribute('aria-expanded', 'false');
        }
        if (menu.restoreFocus && document.activeElement && menu.contains(document.activeElement))
            menu.restoreFocus.focus();
    }
    // items: [{ caption, mnemonic (index or -1), enabled, action }]
    function popup(owner, items, left, top, restoreFocus) {
        closeMenu();
        const menu = element('div', 'popup', document.body);
        menu.setAttribute('role', 'menu');
        menu.owner = owner;
        menu.restoreFocus = restoreFocus || document.activeElement;
        menu.items = [];
        for (const item of items) {
            const entry = element('div', 'menuentry', menu);
            entry.setAttribute('role', 'menuitem');
            entry.tabIndex = -1;
            captionWithMnemonic(entry, item.caption, item.mnemonic);
            if (!item.enabled)
                entry.setAttribute('aria-disabled', 'true');
            entry.mnemonic = item.mnemonic >= 0 ? item.caption[item.mnemonic].toUpperCase() : '';
            entry.choose = () => {
                if (!item.enabled)
                    return;
                closeMenu();
                item.action();
            };
            entry.addEventListener('mousedown', (event) => event.preventDefault());
            entry.addEventListener('click', entry.choose);
            entry.addEventListener('pointerenter', () => entry.focus());
            menu.items.push(entry);
        }
        owner.classList.add('open');
        owner.setAttribute('aria-expanded', 'true');
        openMenu = menu;
        const width = menu.offsetWidth;
        const height = menu.offsetHeight;
        menu.style.left = Math.max(0, Math.min(left, innerWidth - width)) + 'px';
        menu.style.top = Math.max(0, Math.min(top, innerHeight - height)) + 'px';
        const first = menu.items.find((entry) => !entry.hasAttribute('aria-disabled'));
        if (first)
            first.focus();
        return menu;
    }
    function captionWithMnemonic(node, caption, mnemonic) {
        if (mnemonic < 0) {
            node.textContent = caption;
            return;
        }
        node.append(caption.slice(0, mnemonic));
        element('u', '', node).textContent = caption[mnemonic];
        node.append(caption.slice(mnemonic + 1));
    }
    function menuKey(event) {
        const menu = openMenu;
        const entries = menu.items;
        const at = entries.indexOf(document.activeElement);
        if (event.key === 'Escape') {
            closeMenu();
        } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
            const step = event.key === 'ArrowDown' ? 1 : -1;
            for (let i = 1; i <= entries.length; ++i) {
                const entry = entries[(at + step * i + entries.length * 2) % entries.length];
                if (!entry.hasAttribute('aria-disabled')) {
                    entry.focus();
                    break;
                }
            }
        } else if (event.key === 'Enter' || event.key === ' ') {
            if (at >= 0)
                entries[at].choose();
        } else if (!event.ctrlKey && !event.metaKey && event.key.length === 1) {
            const key = event.key.toUpperCase();
            const entry = entries.find((candidate) => candidate.mnemonic === key);
            if (entry)
                entry.choose();
        } else {
            return;
        }
        event.preventDefault();
        event.stopPropagation();
    }

    // The keys the window's menus answer, and those of a modal move or size: no others.
    function keyDown(event) {
        if (keyboardTracking) {
            keyboardTracking(event);
            return;
        }
        if (openMenu) {
            menuKey(event);
            return;
        }
        if (event.altKey && !event.ctrlKey && !event.metaKey && event.key.length === 1) {
            const key = event.key.toUpperCase();
            const letter = event.code && event.code.startsWith('Key') ? event.code.slice(3) : '';
            for (const win of windows) {
                if (win.minimised || document.querySelector('dialog[open]'))
                    continue;
                const entry = win.menuEntries.find((candidate) => candidate.mnemonic === key
                    || candidate.mnemonic === letter);
                if (entry) {
                    event.preventDefault();
                    event.stopPropagation();
                    entry.open();
                    return;
                }
            }
        }
    }

    // ---- scroll bars, drawn in the classic look so that every browser shows the same ----
    function scrollBar(vertical, parent, onScroll) {
        const bar = element('div', 'scrollbar ' + (vertical ? 'vertical' : 'horizontal'), parent);
        // To a screen reader the bar is one scroll bar with its position; its arrows and thumb
        // are its own drawing.
        bar.setAttribute('role', 'scrollbar');
        bar.setAttribute('aria-orientation', vertical ? 'vertical' : 'horizontal');
        bar.setAttribute('aria-valuemin', '0');
        const back = systemButton('arrow back', '', bar);
        const track = element('div', 'track', bar);
        const thumb = element('div', 'thumb', track);
        const forth = systemButton('arrow forth', '', bar);
        for (const part of [back, track, forth])
            part.setAttribute('aria-hidden', 'true');
        const state = { position: 0, range: 0, page: 1 };
        const line = 8;
        function length() {
            return vertical ? track.clientHeight : track.clientWidth;
        }
        function layout() {
            const max = Math.max(0, state.range - state.page);
            const size = length();
            const thumbSize = Math.max(8, Math.floor(size * state.page / Math.max(state.range, 1)));
            const free = size - thumbSize;
            const offset = max > 0 ? Math.round(free * state.position / max) : 0;
            thumb.style[vertical ? 'height' : 'width'] = thumbSize + 'px';
            thumb.style[vertical ? 'top' : 'left'] = offset + 'px';
            thumb.hidden = max <= 0 || free < 0;
            bar.setAttribute('aria-valuemax', String(max));
            bar.setAttribute('aria-valuenow', String(state.position));
        }
        function scrollTo(position) {
            const max = Math.max(0, state.range - state.page);
            const clamped = Math.max(0, Math.min(max, Math.round(position)));
            if (clamped !== state.position) {
                state.position = clamped;
                onScroll(clamped);
            }
            layout();
        }
        // Held down, an arrow or the track repeats, as the classic bars do.
        function repeat(button, step) {
            button.addEventListener('pointerdown', (event) => {
                if (event.button !== 0)
                    return;
                button.setPointerCapture(event.pointerId);
                button.classList.add('down');
                let timer = 0;
                const tick = (delay) => {
                    if (!step(event))
                        return;
                    timer = setTimeout(() => tick(50), delay);
                };
                tick(400);
                const stop = () => {
                    clearTimeout(timer);
                    button.classList.remove('down');
                    button.removeEventListener('pointerup', stop);
                    button.removeEventListener('pointercancel', stop);
                };
                button.addEventListener('pointerup', stop);
                button.addEventListener('pointercancel', stop);
            });
        }
        repeat(back, () => { scrollTo(state.position - line); return true; });
        repeat(forth, () => { scrollTo(state.position + line); return true; });
        repeat(track, (event) => {
            if (event.target !== track)
                return false;
            const rect = thumb.getBoundingClientRect();
            const at = vertical ? event.clientY : event.clientX;
            const before = at < (vertical ? rect.top : rect.left);
            scrollTo(state.position + (before ? -state.page : state.page));
            return true;
        });
        thumb.addEventListener('pointerdown', (event) => {
            if (event.button !== 0)
                return;
            event.stopPropagation();
            thumb.setPointerCapture(event.pointerId);
            const from = vertical ? event.clientY : event.clientX;
            const start = state.position;
            const max = Math.max(0, state.range - state.page);
            const free = length() - (vertical ? thumb.offsetHeight : thumb.offsetWidth);
            const drag = (move) => {
                const delta = (vertical ? move.clientY : move.clientX) - from;
                scrollTo(start + (free > 0 ? delta * max / free : 0));
            };
            const stop = () => {
                thumb.removeEventListener('pointermove', drag);
                thumb.removeEventListener('pointerup', stop);
            };
            thumb.addEventListener('pointermove', drag);
            thumb.addEventListener('pointerup', stop);
        });
        return {
            node: bar,
            set(range, page) {
                state.range = range;
                state.page = Math.max(1, page);
                scrollTo(state.position);
                layout();
            },
            scrollBy(delta) { scrollTo(state.position + delta); },
            reset() { state.position = 0; },
        };
    }

    // ---- the classic window ----
    const windows = [];
    function createWindow(formId) {
        const win = { formId, minimised: false, maximised: false, active: true, menuEntries: [] };
        const section = element('section', 'window active', desktop);
        section.lang = 'mk';
        // Laid out from the start (a label measures its text), seen once shown.
        section.style.visibility = 'hidden';
        win.section = section;
        const caption = element('div', 'caption', section);
        const systemMenu = systemButton('sysmenu', 'System menu', caption);
        systemMenu.setAttribute('aria-haspopup', 'menu');
        const icon = element('span', 'icon', systemMenu);
        const title = element('span', 'title', caption);
        const minimise = systemButton('box minimise', 'Minimise', caption);
        const maximise = systemButton('box maximise', 'Maximise', caption);
        const close = systemButton('box close', 'Close', caption);
        const menuBar = element('div', 'menubar', section);
        menuBar.setAttribute('role', 'menubar');
        menuBar.hidden = true;
        const client = element('div', 'client', section);
        const view = element('div', 'view', client);
        const contents = element('div', 'contents', view);
        const scroll = { x: 0, y: 0 };
        // Scrolled as the browser scrolls a view, not by moving the contents in it, so that
        // what the browser tells a screen reader of the tiles' places follows the scrolling.
        const place = () => {
            view.scrollLeft = scroll.x;
            view.scrollTop = scroll.y;
        };
        const hbar = scrollBar(false, client, (x) => { scroll.x = x; place(); });
        const vbar = scrollBar(true, client, (y) => { scroll.y = y; place(); });
        const corner = element('div', 'corner', client);
        win.contents = contents;
        win.bounds = { left: 0, top: 0, width: 0, height: 0 };
        win.restored = null;

        win.setCaption = (text) => {
            title.textContent = text;
            section.setAttribute('aria-label', text);
        };
        win.setIcon = (name) => {
            icon.replaceChildren();
            iconImage(name, icon, '');
        };
        win.setFont = (family, height) => {
            section.style.setProperty('--form-font', family);
            contents.style.font = height + 'px ' + family;
        };
        win.outer = () => win.bounds;
        function apply() {
            const b = win.bounds;
            section.style.left = b.left + 'px';
            section.style.top = b.top + 'px';
            section.style.width = b.width + 'px';
            section.style.height = b.height + 'px';
        }
        win.place = (left, top, width, height) => {
            win.bounds = { left, top, width: Math.max(width, frame.minWidth),
                height: Math.max(height, frame.minHeight) };
            apply();
            post(kinds.layout, formId);
        };
        // The client area's size, for the form's scroll bars: what the frame, the caption and
        // the menu bar leave of the outer size.
        win.clientSize = () => {
            return { width: Math.max(0, client.clientWidth), height: Math.max(0, client.clientHeight) };
        };
        Object.defineProperties(win, {
            clientWidth: { get: () => win.clientSize().width },
            clientHeight: { get: () => win.clientSize().height },
        });
        win.contentsElement = () => contents;
        win.hide = () => { section.hidden = true; };
        win.setScrollBars = (horizontal, vertical, rangeWidth, rangeHeight) => {
            client.classList.toggle('hbar', horizontal);
            client.classList.toggle('vbar', vertical);
            hbar.node.hidden = !horizontal;
            vbar.node.hidden = !vertical;
            corner.hidden = !(horizontal && vertical);
            if (!horizontal) {
                hbar.reset();
                scroll.x = 0;
            }
            if (!vertical) {
                vbar.reset();
                scroll.y = 0;
            }
            hbar.set(rangeWidth, view.clientWidth);
            vbar.set(rangeHeight, view.clientHeight);
            place();
        };
        view.addEventListener('wheel', (event) => {
            if (vbar.node.hidden && hbar.node.hidden)
                return;
            event.preventDefault();
            // In lines of the wheel, three bar lines each; a sideways wheel, or the wheel with
            // Shift held (or with no vertical bar), scrolls across.
            const lines = (delta) => (event.deltaMode === 0 ? delta / 16 : delta);
            const step = (delta) => Math.sign(delta) * Math.max(1, Math.round(Math.abs(delta))) * 8 * 3;
            let across = lines(event.deltaX);
            let down = lines(event.deltaY);
            if (event.shiftKey || vbar.node.hidden) {
                across += down;
                down = 0;
            }
            if (across !== 0)
                hbar.scrollBy(step(across));
            if (down !== 0)
                vbar.scrollBy(step(down));
        }, { passive: false });
        // Only the bars scroll the view: whatever else the browser scrolls it by is undone.
        view.addEventListener('scroll', () => {
            if (view.scrollLeft !== scroll.x || view.scrollTop !== scroll.y)
                place();
        });

        win.activate = (active) => {
            win.active = active;
            section.classList.toggle('active', active);
            task.classList.toggle('down', active && !win.minimised);
        };
        win.show = () => {
            section.style.visibility = '';
            task.hidden = false;
            win.activate(true);
            post(kinds.layout, formId);
        };
        win.minimise = () => {
            closeMenu();
            win.minimised = true;
            section.style.visibility = 'hidden';
            win.activate(false);
        };
        win.restoreFromTaskbar = () => {
            win.minimised = false;
            section.style.visibility = '';
            win.activate(true);
            post(kinds.layout, formId);
        };
        win.fitViewport = () => {
            if (!win.maximised)
                return;
            // Maximised, the frame's border lies beyond the screen's edges, as on the desktop.
            win.place(-frame.border, -frame.border, innerWidth + 2 * frame.border,
                desktop.clientHeight + 2 * frame.border);
        };
        win.maximise = () => {
            if (win.maximised)
                return;
            win.restored = { ...win.bounds };
            win.maximised = true;
            section.classList.add('maximised');
            maximise.setAttribute('aria-label', 'Restore');
            win.fitViewport();
        };
        win.restore = () => {
            if (win.minimised) {
                win.restoreFromTaskbar();
                return;
            }
            if (!win.maximised)
                return;
            win.maximised = false;
            section.classList.remove('maximised');
            maximise.setAttribute('aria-label', 'Maximise');
            const b = win.restored;
            win.place(b.left, b.top, b.width, b.height);
        };
        win.requestClose = () => {
            closeMenu();
            post(kinds.close, formId);
        };
        win.destroy = () => {
            closeMenu();
            section.remove();
            windows.splice(windows.indexOf(win), 1);
        };

        minimise.addEventListener('click', win.minimise);
        maximise.addEventListener('click', () => (win.maximised ? win.restore() : win.maximise()));
        close.addEventListener('click', win.requestClose);
        caption.addEventListener('dblclick', (event) => {
            if (event.target === caption || event.target === title)
                win.maximised ? win.restore() : win.maximise();
        });
        systemMenu.addEventListener('click', () => {
            if (openMenu && openMenu.owner === systemMenu) {
                closeMenu();
                return;
            }
            const rect = section.getBoundingClientRect();
            showSystemMenu(win, systemMenu, rect.left + frame.border, rect.top + frame.border + frame.caption);
        });
        systemMenu.addEventListener('dblclick', win.requestClose);
        section.addEventListener('pointerdown', () => win.activate(true), true);

        // Moved by its caption bar, sized by its edges and corners.
        drag(caption, (event) => event.target === caption || event.target === title,
            () => !win.maximised, (dx, dy, from) => {
                win.place(from.left + dx, Math.max(-frame.border, from.top + dy), from.width, from.height);
            });
        for (const edge of ['n', 's', 'e', 'w', 'ne', 'nw', 'se', 'sw']) {
            const handle = element('div', 'edge ' + edge, section);
            drag(handle, () => true, () => !win.maximised, (dx, dy, from) => {
                let { left, top, width, height } = from;
                if (edge.includes('e'))
                    width = Math.max(frame.minWidth, from.width + dx);
                if (edge.includes('s'))
                    height = Math.max(frame.minHeight, from.height + dy);
                if (edge.includes('w')) {
                    width = Math.max(frame.minWidth, from.width - dx);
                    left = from.left + from.width - width;
                }
                if (edge.includes('n')) {
                    height = Math.max(frame.minHeight, from.height - dy);
                    top = from.top + from.height - height;
                }
                win.place(left, top, width, height);
            });
        }
        function drag(handle, accepts, allowed, moveTo) {
            handle.addEventListener('pointerdown', (event) => {
                if (event.button !== 0 || !accepts(event) || !allowed())
                    return;
                event.preventDefault();
                handle.setPointerCapture(event.pointerId);
                const from = { ...win.bounds };
                const x = event.clientX;
                const y = event.clientY;
                const move = (moveEvent) => moveTo(Math.round(moveEvent.clientX - x),
                    Math.round(moveEvent.clientY - y), from);
                const stop = () => {
                    handle.removeEventListener('pointermove', move);
                    handle.removeEventListener('pointerup', stop);
                    handle.removeEventListener('pointercancel', stop);
                };
                handle.addEventListener('pointermove', move);
                handle.addEventListener('pointerup', stop);
                handle.addEventListener('pointercancel', stop);
            });
        }

        // The taskbar entry: the application title and the program's icon.
        // A button of the keyboard's too, so that the context-menu key reaches it.
        const task = element('button', 'task', taskbar);
        task.type = 'button';
        task.hidden = true;
        iconImage(programIcon, task, 'taskicon');
        const taskTitle = element('span', '', task);
        taskTitle.textContent = applicationTitle;
        task.addEventListener('click', () => {
            if (win.minimised)
                win.restoreFromTaskbar();
            else if (win.activeBeforeTask)
                win.minimise();
            else
                win.activate(true);
        });
        task.addEventListener('pointerdown', () => { win.activeBeforeTask = win.active; }, true);
        task.addEventListener('contextmenu', (event) => {
            event.preventDefault();
            const rect = task.getBoundingClientRect();
            const x = event.clientX || rect.left;
            const y = event.clientY || rect.top;
            popup(task, [{ caption: 'Close', mnemonic: 0, enabled: true, action: win.requestClose }],
                x, y - 40);
        });
        win.removeTask = () => task.remove();

        // The menu bar's entries, set by the form's main menu.
        win.addMenuEntry = (caption, mnemonic) => {
            const items = [];
            menuBar.hidden = false;
            const entry = element('div', 'menutitle', menuBar);
            entry.setAttribute('role', 'menuitem');
            entry.setAttribute('aria-haspopup', 'menu');
            entry.setAttribute('aria-expanded', 'false');
            entry.tabIndex = -1;
            captionWithMnemonic(entry, caption, mnemonic);
            if (mnemonic >= 0)
                entry.setAttribute('aria-keyshortcuts', 'Alt+' + caption[mnemonic].toUpperCase());
            entry.mnemonic = mnemonic >= 0 ? caption[mnemonic].toUpperCase() : '';
            entry.open = () => {
                const rect = entry.getBoundingClientRect();
                popup(entry, items.map((item) => ({ caption: item.caption, mnemonic: item.mnemonic,
                    enabled: true, action: () => post(kinds.command, item.id) })),
                rect.left, rect.bottom);
            };
            entry.addEventListener('mousedown', (event) => event.preventDefault());
            entry.addEventListener('pointerdown', (event) => {
                if (event.button !== 0)
                    return;
                if (openMenu && openMenu.owner === entry)
                    closeMenu();
                else
                    entry.open();
            });
            entry.items = items;
            win.menuEntries.push(entry);
        };
        // An item of the menu bar's last entry's menu, which posts `id` when chosen.
        win.addMenuItem = (caption, mnemonic, id) => {
            win.menuEntries[win.menuEntries.length - 1].items.push({ caption, mnemonic, id });
        };
        win.clearMenu = () => {
            menuBar.replaceChildren();
            win.menuEntries = [];
        };

        windows.push(win);
        return win;
    }

    let keyboardTracking = null;
    function showSystemMenu(win, owner, left, top) {
        const items = [
            { caption: 'Restore', mnemonic: 0, enabled: win.maximised || win.minimised, action: win.restore },
            { caption: 'Move', mnemonic: 0, enabled: !win.maximised, action: () => keyboardMove(win, false) },
            { caption: 'Size', mnemonic: 0, enabled: !win.maximised, action: () => keyboardMove(win, true) },
            { caption: 'Minimise', mnemonic: 2, enabled: !win.minimised, action: win.minimise },
            { caption: 'Maximise', mnemonic: 1, enabled: !win.maximised, action: win.maximise },
            { caption: 'Close', mnemonic: 0, enabled: true, action: win.requestClose },
        ];
        popup(owner, items, left, top);
    }
    // Move and Size from the system menu: the arrow keys move the window (or its bottom right
    // corner) until Enter keeps it there or Esc puts it back.
    function keyboardMove(win, size) {
        const from = { ...win.bounds };
        keyboardTracking = (event) => {
            event.preventDefault();
            event.stopPropagation();
            const b = { ...win.bounds };
            const step = { ArrowLeft: [-8, 0], ArrowRight: [8, 0], ArrowUp: [0, -8], ArrowDown: [0, 8] }[event.key];
            if (step) {
                if (size)
                    win.place(b.left, b.top, b.width + step[0], b.height + step[1]);
                else
                    win.place(b.left + step[0], b.top + step[1], b.width, b.height);
            } else if (event.key === 'Enter') {
                keyboardTracking = null;
            } else if (event.key === 'Escape') {
                keyboardTracking = null;
                win.place(from.left, from.top, from.width, from.height);
            }
        };
    }

    // ---- what the C++ side holds: objects by number (0 the desktop), texts on their way ----
    const held = [null];
    const freeHandles = [];
    function hold(object) {
        const handle = freeHandles.length > 0 ? freeHandles.pop() : held.length;
        held[handle] = object;
        return handle;
    }
    function release(handle) {
        held[handle] = undefined;
        freeHandles.push(handle);
    }
    // A text the program passes: its NUL-ended UTF-8 bytes at `pointer` in its memory `heap`.
    const utf8 = new TextDecoder();
    function text(heap, pointer) {
        let end = pointer;
        while (heap[end] !== 0)
            ++end;
        return utf8.decode(heap.subarray(pointer, end));
    }
    let keptText = null;
    // The text's UTF-8 bytes wait here while the program makes room for them: their number.
    function keepText(text) {
        keptText = new TextEncoder().encode(text);
        return keptText.length;
    }
    function takeText() {
        const bytes = keptText;
        keptText = null;
        return bytes;
    }
    // The page's own rules for a character of a caption (one UTF-16 unit): whether it is a
    // letter or a digit, and its capital where that is one character.
    const letterOrDigit = /^[\p{L}\p{N}]$/u;
    function isLetterOrDigit(code) {
        return letterOrDigit.test(String.fromCharCode(code)) ? 1 : 0;
    }
    function toUpperCase(code) {
        const upper = String.fromCharCode(code).toUpperCase();
        return upper.length === 1 ? upper.charCodeAt(0) : code;
    }

    // ---- the program's own controls, made by the C++ side ----
    const kinds = { layout: 1, close: 2, command: 3, press: 4, track: 5, release: 6, cancel: 7,
        activate: 8 };
    function makeButton(parent) {
        const button = element('button', 'speedbutton', parent);
        const id = () => button.pelmaroId;
        button.type = 'button';
        button.tabIndex = -1;
        keepFocusAway(button);
        const inside = (event) => {
            const rect = button.getBoundingClientRect();
            return event.clientX >= rect.left && event.clientX < rect.right
                && event.clientY >= rect.top && event.clientY < rect.bottom ? 1 : 0;
        };
        button.addEventListener('pointerdown', (event) => {
            if (event.button !== 0 || !event.isPrimary)
                return;
            button.setPointerCapture(event.pointerId);
            post(kinds.press, id());
        });
        button.addEventListener('pointermove', (event) => {
            if (button.hasPointerCapture(event.pointerId))
                post(kinds.track, id(), inside(event));
        });
        button.addEventListener('pointerup', (event) => {
            if (event.button === 0 && button.hasPointerCapture(event.pointerId))
                post(kinds.release, id(), inside(event));
        });
        button.addEventListener('pointercancel', () => post(kinds.cancel, id()));
        button.addEventListener('lostpointercapture', () => post(kinds.cancel, id()));
        // A click that no pointer made (a screen reader's press) is a click all the same.
        button.addEventListener('click', (event) => {
            if (event.detail === 0)
                post(kinds.activate, id());
        });
        button.addEventListener('contextmenu', (event) => event.preventDefault());
        return button;
    }
    function makeLabel(parent) {
        return element('span', 'label', parent);
    }
    function makeImage(parent) {
        const image = element('img', 'image', parent);
        image.alt = '';
        image.draggable = false;
        return image;
    }
    async function loadImage(image, name) {
        const url = resourceUrl(name);
        if (!url)
            return 0;
        image.src = url;
        // One the page decoded ahead is there at once.
        if (image.complete && image.naturalWidth > 0)
            return 1;
        try {
            await image.decode();
            return 1;
        } catch (error) {
            image.removeAttribute('src');
            return 0;
        }
    }

    // ---- the message box ----
    async function message(title, text) {
        closeMenu();
        const dialog = element('dialog', 'messagebox', document.body);
        dialog.lang = 'mk';
        dialog.setAttribute('role', 'alertdialog');
        dialog.setAttribute('aria-modal', 'true');
        const caption = element('div', 'caption', dialog);
        const heading = element('span', 'title', caption);
        heading.id = 'message-title';
        heading.textContent = title;
        const close = systemButton('box close', 'Close', caption);
        const body = element('p', 'text', dialog);
        body.id = 'message-text';
        body.textContent = text;
        const row = element('div', 'buttons', dialog);
        const ok = element('button', 'push', row);
        ok.type = 'button';
        ok.textContent = 'OK';
        dialog.setAttribute('aria-labelledby', heading.id);
        dialog.setAttribute('aria-describedby', body.id);
        const closed = new Promise((resolve) => dialog.addEventListener('close', resolve));
        ok.addEventListener('click', () => dialog.close());
        close.addEventListener('click', () => dialog.close());
        // Enter is the OK button's wherever the focus is in the box; Esc cancels (close event).
        dialog.addEventListener('keydown', (event) => {
            if (event.key === 'Enter') {
                event.preventDefault();
                dialog.close();
            }
        });
        dialog.showModal();
        // In the middle of the viewport, on whole pixels, so that its edges stay sharp.
        dialog.style.width = Math.ceil(dialog.getBoundingClientRect().width) + 'px';
        const centre = () => {
            dialog.style.left = Math.round((innerWidth - dialog.offsetWidth) / 2) + 'px';
            dialog.style.top = Math.round((innerHeight - dialog.offsetHeight) / 2) + 'px';
        };
        centre();
        addEventListener('resize', centre);
        ok.focus();
        await closed;
        removeEventListener('resize', centre);
        dialog.remove();
    }

    // ---- the program's title and its end ----
    let applicationTitle = '';
    let programIcon = '';
    // The page's own file name, '%' escapes read as what they stand for; empty for an address
    // with no file name, a folder's index (index.html) or a blob.
    function pageFileName() {
        // A blob's or a data: address's path is no file name.
        if (location.protocol === 'blob:' || location.protocol === 'data:')
            return '';
        const path = location.pathname;
        let name = path.slice(path.lastIndexOf('/') + 1);
        try {
            name = decodeURIComponent(name);
        } catch (error) {
            // Not a valid escape: the name as it is written.
        }
        if (/^index(\.|$)/i.test(name))
            return '';
        return name;
    }
    function setTitle(title) {
        applicationTitle = title;
        document.title = title;
        for (const node of taskbar.querySelectorAll('.task span'))
            node.textContent = title;
    }
    function setProgramIcon(name) {
        const url = resourceUrl(name);
        if (!url)
            return;
        let link = document.querySelector('link[rel="icon"]');
        if (!link) {
            link = element('link', '', document.head);
            link.rel = 'icon';
        }
        link.href = url;
        programIcon = name;
    }
    function ended() {
        closeMenu();
        for (const node of taskbar.querySelectorAll('.task'))
            node.remove();
        const line = document.getElementById('closed');
        line.hidden = false;
        document.getElementById('again').addEventListener('click', () => location.reload());
    }

    const self = {
        start, next, event: () => current, createWindow, makeButton, makeLabel, makeImage, loadImage,
        message, pageFileName, setTitle, setProgramIcon, ended, hold, held: (handle) => held[handle],
        release, text, keepText, takeText, isLetterOrDigit, toUpperCase,
    };
    held[0] = self;
    return self;
})();
