"""A desktop's global menu, as KDE Plasma's global menu widget offers one: a
com.canonical.AppMenu.Registrar on the session bus, to which an application that gives its
menu bar away registers each window's menu. This one only notes who registered."""

import os
import subprocess
import sys

from desktop import Closing, wait_for

NAME = "com.canonical.AppMenu.Registrar"
PATH = "/com/canonical/AppMenu/Registrar"

REGISTRAR = r'''
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib

INTERFACE = Gio.DBusNodeInfo.new_for_xml("""<node>
  <interface name="com.canonical.AppMenu.Registrar">
    <method name="RegisterWindow">
      <arg type="u" direction="in"/><arg type="o" direction="in"/>
    </method>
    <method name="UnregisterWindow"><arg type="u" direction="in"/></method>
    <method name="GetMenuForWindow">
      <arg type="u" direction="in"/><arg type="s" direction="out"/><arg type="o" direction="out"/>
    </method>
  </interface>
</node>""").interfaces[0]
log = open(sys.argv[1], "a", buffering=1)
menus = {}


def called(connection, sender, path, interface, method, parameters, invocation):
    window = parameters.unpack()[0]
    if method == "RegisterWindow":
        menus[window] = (sender, parameters.unpack()[1])
        log.write(f"{window} {sender} {menus[window][1]}\n")
        invocation.return_value(None)
    elif method == "UnregisterWindow":
        menus.pop(window, None)
        invocation.return_value(None)
    else:
        invocation.return_value(GLib.Variant("(so)", menus.get(window, ("", "/"))))


def bus_acquired(connection, name):
    connection.register_object("''' + PATH + r'''", INTERFACE, called, None, None)


Gio.bus_own_name(Gio.BusType.SESSION, "''' + NAME + r'''", Gio.BusNameOwnerFlags.NONE,
                 bus_acquired, None, lambda *_: sys.exit(1))
GLib.MainLoop().run()
'''


class GlobalMenu(Closing):
    """A registrar on `desktop`'s session bus while the context lasts."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.log = os.path.join(desktop.dir, "global-menu.log")
        open(self.log, "w").close()
        self.process = subprocess.Popen(
            [sys.executable, "-c", REGISTRAR, self.log], env=desktop.env,
            stdin=subprocess.DEVNULL, start_new_session=True)
        try:
            wait_for(self._offered, what="the global menu's registrar on the session bus")
        except BaseException:
            self.close()
            raise

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)

    def _call(self, method, *args):
        return subprocess.run(
            ["dbus-send", "--session", "--print-reply", f"--dest={NAME}", PATH,
             f"{NAME}.{method}", *args],
            env=self.desktop.env, capture_output=True, text=True, check=False)

    def _offered(self):
        return self._call("GetMenuForWindow", "uint32:0").returncode == 0

    def registered(self):
        """The windows whose menus were given to the global menu, as "window sender path".
        A call of its own first: the registrar answers in order, so every registration sent
        before it has been noted by then."""
        if not self._offered():
            raise AssertionError("the global menu's registrar stopped")
        with open(self.log) as log:
            return log.read().splitlines()
