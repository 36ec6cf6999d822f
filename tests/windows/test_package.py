"""What a Windows player downloads, checked from outside: the program's file as Windows'
loader reads it (the DLLs it needs, its resources, its header, the same bytes from every
build), the portable zip, and the installer, installed silently under Wine for the current
user, played, and uninstalled with nothing left behind."""

import datetime
import glob
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import peimage

SOURCE = os.environ.get("PELMARO_SOURCE_DIR", os.path.join(HERE, "..", ".."))
BUILD = os.environ.get("PELMARO_BUILD_DIR", "")
EXE = os.environ.get("PELMARO_EXE", "")
VERSION = os.environ.get("PELMARO_VERSION", "")
INSTALLER = os.environ.get("PELMARO_INSTALLER", "")
PORTABLE = os.environ.get("PELMARO_PORTABLE", "")
ICON = os.environ.get("PELMARO_WINDOWS_ICON", "")  # what the installer is made with
OBJDUMP = os.environ.get("PELMARO_OBJDUMP", "x86_64-w64-mingw32-objdump")
PRESET = os.environ.get("PELMARO_PRESET", "windows")
SECOND_BUILD = os.environ.get("PELMARO_SECOND_BUILD", "")
DIST_SCRIPT = os.path.join(SOURCE, "packaging", "windows", "dist.sh")

CAPTION = "pelmaro_ostrev&dunmel"
# Keys that each start of Wine writes anew: its volatile copy of the desktop's settings, made
# when the first window of a session opens, and the hardware's description (the processors'
# clock among it), which Windows too makes again at every start.
WINE_SESSION_KEYS = ("HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters",
                     "HKEY_LOCAL_MACHINE\\Hardware\\")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\pelmaro"

# Windows' own DLLs, each on every Windows the program is for; the C runtime either as the
# system's msvcrt or as the universal CRT's API sets.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "dwmapi.dll", "gdi32.dll", "imm32.dll",
    "kernel32.dll", "msimg32.dll", "msvcrt.dll", "ntdll.dll", "ole32.dll", "oleacc.dll",
    "oleaut32.dll", "shcore.dll", "shell32.dll", "shlwapi.dll", "ucrtbase.dll", "user32.dll",
    "uxtheme.dll", "version.dll", "windowscodecs.dll", "winmm.dll", "bcrypt.dll",
}
SYSTEM_DLL_PATTERN = re.compile(r"api-ms-win-crt-[a-z]+-l1-1-0\.dll")
# The MinGW runtime, which no Windows has: linked in statically or the program does not start.
MINGW_RUNTIME = {"libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"}


def run(*argv, timeout=600, **kwargs):
    return subprocess.run(list(map(str, argv)), capture_output=True, text=True,
                          timeout=timeout, stdin=subprocess.DEVNULL, **kwargs)


def read(path):
    with open(path, "rb") as stream:
        return stream.read()


def first_difference(a, b):
    """None if the bytes are the same; else their sizes and where they first differ."""
    if a == b:
        return None
    at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return f"{len(a)} and {len(b)} bytes, first differing at {at:#x}"


def required(path, what):
    if not path or not os.path.isfile(path):
        raise AssertionError(f"{what} is not built: {path!r} is missing")
    return path


class ProgramImports(unittest.TestCase):
    """The program needs nothing but what every Windows has: a player copies one file."""

    def test_every_imported_dll_is_windows_own(self):
        result = run(OBJDUMP, "-p", required(EXE, "the program"))
        self.assertEqual(result.returncode, 0, result.stderr)
        imported = [name.lower() for name in
                    re.findall(r"^\s*DLL Name:\s*(\S+)\s*$", result.stdout, re.MULTILINE)]
        print("imports:", ", ".join(imported))
        self.assertIn("kernel32.dll", imported, "no import table read")
        runtime = sorted(set(imported) & MINGW_RUNTIME)
        self.assertEqual(runtime, [], "the MinGW runtime is not linked in statically")
        unknown = sorted(name for name in set(imported)
                         if name not in SYSTEM_DLLS and not SYSTEM_DLL_PATTERN.fullmatch(name))
        self.assertEqual(unknown, [], "DLLs that are not Windows' own")


class ProgramResources(unittest.TestCase):
    """The resources the program loads by name, in the formats Windows reads them in."""

    @classmethod
    def setUpClass(cls):
        cls.image = peimage.Image(read(required(EXE, "the program")))
        cls.resources = cls.image.resources()

    def test_a_64_bit_windows_program(self):
        self.assertEqual(self.image.machine, peimage.IMAGE_FILE_MACHINE_AMD64)
        self.assertEqual(self.image.subsystem, peimage.IMAGE_SUBSYSTEM_WINDOWS_GUI,
                         "not a windowed program")

    def test_icons(self):
        # (name, width, height, bits per pixel): the one image of each icon group.
        for name, width, height, bits in (("MAINICON", 32, 32, 4), ("WINDOWICON", 32, 32, 8)):
            with self.subTest(name):
                images = peimage.icon_group(self.resources, name)
                self.assertIsNotNone(images, f"no icon group {name}")
                self.assertEqual(len(images), 1, [i["image"] for i in images])
                (image,) = images
                self.assertEqual(image["image"], (width, height, bits), "the image itself")
                self.assertEqual(image["entry"][:2], (width, height), "the group's entry")
                self.assertEqual(image["size"], image["stored"], "the group's size of it")

    def test_picture_is_the_jpeg(self):
        picture = peimage.by_type_and_name(self.resources, peimage.RT_RCDATA, "PICTURE")
        self.assertIsNotNone(picture, "no RCDATA resource PICTURE")
        self.assertEqual(peimage.jpeg_size(picture), (92, 60))
        self.assertEqual(picture, read(os.path.join(SOURCE, "assets", "picture.jpg")),
                         "not the project's picture")

    def test_version_information(self):
        data = peimage.by_type_and_name(self.resources, peimage.RT_VERSION, 1)
        self.assertIsNotNone(data, "no VERSIONINFO resource")
        fixed, strings = peimage.version_info(data)
        print("version strings:", strings)
        numbers = tuple(int(part) for part in VERSION.split(".")) + (0,)
        self.assertEqual(fixed, {"file": numbers, "product": numbers})
        self.assertEqual(strings.get("ProductVersion"), VERSION)
        self.assertIn(strings.get("FileVersion"), (VERSION, f"{VERSION}.0"))
        self.assertEqual(strings.get("ProductName"), "pelmaro")

    def test_manifest(self):
        data = peimage.by_type_and_name(self.resources, peimage.RT_MANIFEST, 1)
        self.assertIsNotNone(data, "no application manifest (RT_MANIFEST 1)")
        elements = peimage.manifest(data)
        levels = [attributes.get("level") for attributes, _ in
                  elements.get("requestedExecutionLevel", [])]
        self.assertEqual(levels, ["asInvoker"], "the program asks for rights of its own")
        # Either declaration makes the program DPI-aware: the 2005 one (Windows Vista on),
        # the 2016 one (Windows 10 1607 on), which takes precedence where both are read.
        aware = [text.lower() for _, text in elements.get("dpiAware", [])
                 if text.lower() in ("true", "true/pm", "per monitor")]
        aware += [text.lower() for _, text in elements.get("dpiAwareness", [])
                  if any(kind in text.lower() for kind in ("permonitorv2", "permonitor", "system"))]
        self.assertTrue(aware, "no DPI awareness declared: " + repr(
            elements.get("dpiAware", []) + elements.get("dpiAwareness", [])))


class ProgramReproducible(unittest.TestCase):
    """The same sources give the same program, byte for byte, in whatever folder they are
    built: nothing of the build's time or place gets in."""

    def test_no_time_stamps(self):
        image = peimage.Image(read(required(EXE, "the program")))
        self.assertEqual(image.timestamp, 0, "the PE header's TimeDateStamp")
        self.assertEqual(set(image.debug_timestamps()) - {0}, set(), "the debug directory's")
        _, stamps = image.resource_tree()
        self.assertEqual(set(stamps) - {0}, set(), "the resource directories'")

    def test_a_second_build_is_the_same(self):
        self.assertTrue(SECOND_BUILD, "PELMARO_SECOND_BUILD names the second build's folder")
        first = read(required(EXE, "the program"))
        # Configured by the same preset in another folder, with the flags the first build
        # folder holds (a folder keeps those it was first configured with); kept, so that a
        # later run builds only what changed.
        result = run("cmake", "-S", SOURCE, "--preset", PRESET, "-B", SECOND_BUILD,
                     *self.flags_of(os.path.dirname(EXE)))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        result = run("cmake", "--build", SECOND_BUILD, "--target", "pelmaro")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        second = read(os.path.join(SECOND_BUILD, os.path.basename(EXE)))
        self.assertIsNone(first_difference(first, second))


    @staticmethod
    def flags_of(build):
        """The build type and the compiler's and linker's flags in `build`'s cache, as -D
        options."""
        with open(os.path.join(build, "CMakeCache.txt")) as cache:
            return [f"-D{name}:{kind}={value}" for name, kind, value in re.findall(
                r"^(CMAKE_BUILD_TYPE|CMAKE_(?:CXX|RC)_FLAGS\w*|CMAKE_EXE_LINKER_FLAGS\w*)"
                r":(\w+)=(.*)$", cache.read(), re.MULTILINE)]


class PortableZip(unittest.TestCase):
    """The zip holds the program alone, as built."""

    def test_holds_exactly_the_program(self):
        with zipfile.ZipFile(required(PORTABLE, "the portable zip")) as archive:
            self.assertEqual(archive.namelist(), ["pelmaro.exe"])
            self.assertIsNone(archive.testzip())
            self.assertIsNone(first_difference(archive.read("pelmaro.exe"),
                                               read(required(EXE, "the program"))),
                              "not the program as built")


class DistributionFiles(unittest.TestCase):
    """The installer and the zip made twice from the same program, in different folders,
    time zones, locales and file modes and from a copy of another time stamp, are the same
    byte for byte, and keep the time they are given."""

    EPOCH = 1700000000  # even: a zip keeps its times to two seconds

    def make(self, kind, folder, zone, mode, stamp, epoch):
        program = os.path.join(folder, "some", "where", "program.exe")
        os.makedirs(os.path.dirname(program))
        shutil.copyfile(required(EXE, "the program"), program)
        os.chmod(program, mode)
        os.utime(program, (stamp, stamp))
        out = os.path.join(folder, "out", "result")
        args = [kind, program]
        args += [VERSION, out] + ([ICON] if ICON and os.path.isfile(ICON) else []) \
            if kind == "installer" else [out]
        env = dict(os.environ, SOURCE_DATE_EPOCH=str(epoch), TZ=zone,
                   LC_ALL="C.UTF-8" if zone == "UTC" else "C")
        result = run(DIST_SCRIPT, *args, cwd=folder, env=env)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return read(out)

    def three(self, kind):
        """Made from the same time twice, and in between from a time two days later: had a
        time from the clock got in, the one in between would share it with at least one of
        the others."""
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b, \
                tempfile.TemporaryDirectory() as c:
            first = self.make(kind, a, "UTC", 0o755, time.time(), self.EPOCH)
            later = self.make(kind, c, "UTC", 0o755, time.time(), self.EPOCH + 2 * 86400)
            second = self.make(kind, b, "Asia/Kathmandu", 0o600, 1000000000, self.EPOCH)
            return first, second, later

    def test_installer(self):
        first, second, later = self.three("installer")
        self.assertIsNone(first_difference(first, second),
                          "the same program and time made different installers")
        self.assertTrue(first != later, "the installer keeps no time it is given")

    def test_portable_zip(self):
        first, second, later = self.three("portable")
        self.assertIsNone(first_difference(first, second),
                          "the same program and time made different zips")
        self.assertTrue(first != later, "the zip keeps no time it is given")
        with tempfile.NamedTemporaryFile(suffix=".zip") as stream:
            stream.write(first)
            stream.flush()
            with zipfile.ZipFile(stream.name) as archive:
                (entry,) = archive.infolist()
        given = datetime.datetime.fromtimestamp(self.EPOCH, datetime.timezone.utc)
        self.assertEqual(entry.date_time, given.timetuple()[:6])
        # Nothing of this machine's: no owner, no further time fields.
        self.assertEqual(entry.extra, b"")
        # The local header, at the start of a zip of one file, has its own.
        _, extra_length = struct.unpack_from("<HH", first, 26)
        self.assertEqual(extra_length, 0, "the local header's extra fields")


def icon_images(resources, name=None):
    """The images of icon group `name`, or of the one group of a program that has one, each
    as its size and depth with a digest of its bytes."""
    if name is None:
        groups = [group for kind, group, _ in resources if kind == peimage.RT_GROUP_ICON]
        if len(groups) != 1:
            raise AssertionError(f"icon groups {groups}, not one")
        name = groups[0]
    return sorted((image["image"], hashlib.sha256(image["data"]).hexdigest()[:16])
                  for image in peimage.icon_group(resources, name))


def program_icon():
    """The images of the program's own icon, the one its file shows."""
    return icon_images(peimage.Image(read(required(EXE, "the program"))).resources(),
                       "MAINICON")


class InstallerFile(unittest.TestCase):
    """The installer as Windows reads it before it runs: 64-bit, asking no rights of its own,
    with its version and the program's icon."""

    @classmethod
    def setUpClass(cls):
        cls.image = peimage.Image(read(required(INSTALLER, "the installer")))
        cls.resources = cls.image.resources()

    def test_64_bit(self):
        self.assertEqual(self.image.machine, peimage.IMAGE_FILE_MACHINE_AMD64)

    def test_asks_no_administrator_rights(self):
        elements = peimage.manifest(peimage.by_type_and_name(self.resources,
                                                             peimage.RT_MANIFEST, 1))
        levels = [attributes.get("level") for attributes, _ in
                  elements.get("requestedExecutionLevel", [])]
        self.assertEqual(levels, ["asInvoker"])

    def test_version_information(self):
        fixed, strings = peimage.version_info(
            peimage.by_type_and_name(self.resources, peimage.RT_VERSION, 1))
        numbers = tuple(int(part) for part in VERSION.split(".")) + (0,)
        self.assertEqual(fixed, {"file": numbers, "product": numbers})
        self.assertEqual(strings.get("ProductVersion"), VERSION)
        self.assertEqual(strings.get("ProductName"), "pelmaro")

    def test_icon_is_the_programs(self):
        self.assertEqual(icon_images(self.resources), program_icon())


def windows_path_in(prefix, path):
    r"""The Unix path in `prefix` of a path on Wine's drive C: (C:\users\... )."""
    drive, _, rest = path.partition(":")
    assert drive.upper() == "C", path
    return os.path.join(prefix, "drive_c", *[part for part in rest.split("\\") if part])


def reg_query(session, key):
    """The values of `key` as {name: (type, data)} read by Wine's reg.exe; None if the key
    does not exist. Its lines end in CRLF, and it lists a value as four spaces, the name,
    four spaces, the type, four spaces, the data (empty data: the type and nothing after)."""
    try:
        out = session.wine("reg", "query", key).decode("utf-8", "replace")
    except subprocess.CalledProcessError:
        return None
    values = {}
    for line in out.replace("\r\n", "\n").split("\n"):
        found = re.match(r"^    (.*?)    (REG_[A-Z_]+)(?:    (.*))?$", line)
        if found:
            values[found[1]] = (found[2], found[3] or "")
    return values


def registry_export(session, root, folder):
    """A whole registry root (HKCU, HKLM) as {key: [value lines]}, exported by Wine's reg.exe:
    a reading of the registry as Windows' own API gives it."""
    path = os.path.join(folder, root + ".reg")
    session.wine("reg", "export", root, "Z:" + path.replace("/", "\\"), "/y")
    with open(path, encoding="utf-16") as stream:
        text = stream.read()
    os.unlink(path)
    keys, key, pending = {}, None, ""
    for line in text.replace("\r\n", "\n").split("\n"):
        if pending:
            line, pending = pending + line.lstrip(), ""
        if line.endswith("\\"):
            pending = line[:-1]
            continue
        if line.startswith("[") and line.endswith("]"):
            key = line[1:-1]
            keys[key] = []
        elif line and key is not None:
            keys[key].append(line)
    return keys


def files_under(folder):
    """Every file, folder and link under `folder`, each with what tells a change: a file's
    size and time, a link's target."""
    found = {}
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(root, name)
            relative = os.path.relpath(path, folder)
            if os.path.islink(path):
                found[relative] = ("link", os.readlink(path))
            elif os.path.isdir(path):
                found[relative] = ("folder",)
            else:
                status = os.stat(path)
                found[relative] = ("file", status.st_size, status.st_mtime_ns)
    return found


def shortcut_target(data):
    """The target path, working folder and icon of a shell link (.lnk), read as the
    format has them: the link information's local base path, then the string data."""
    header_size, = struct.unpack_from("<I", data, 0)
    if header_size != 0x4C:
        raise ValueError("no shell link")
    flags, = struct.unpack_from("<I", data, 0x14)
    at = header_size
    if flags & 0x1:  # HasLinkTargetIDList
        size, = struct.unpack_from("<H", data, at)
        at += 2 + size
    target = None
    if flags & 0x2:  # HasLinkInfo
        size, header, info_flags, _, base_at = struct.unpack_from("<IIIII", data, at)
        if info_flags & 0x1:  # VolumeIDAndLocalBasePath
            if header >= 0x24:
                unicode_at, = struct.unpack_from("<I", data, at + 0x1C)
                end = data.index(b"\0\0", at + unicode_at)
                end += (end - at - unicode_at) % 2
                target = data[at + unicode_at:end].decode("utf-16-le")
            else:
                end = data.index(b"\0", at + base_at)
                target = data[at + base_at:end].decode("mbcs" if os.name == "nt" else "latin-1")
        at += size
    strings = {}
    unicode = bool(flags & 0x80)
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count, = struct.unpack_from("<H", data, at)
            width = 2 if unicode else 1
            raw = data[at + 2:at + 2 + count * width]
            # Wine's writer counts the closing NUL too; the format does not.
            strings[name] = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            at += 2 + count * width
    return target, strings


class InstallUnderWine(unittest.TestCase):
    maxDiff = None
    """The installer run silently (/S) in a Wine prefix of its own, as a player's Windows runs
    it: what it installs, the game started from the Start menu's target, and the silent
    uninstall that the list of installed apps names, after which the prefix is as it was."""

    def setUp(self):
        required(INSTALLER, "the installer")
        import winplay
        from desktop import wait_for
        self.wait_for = wait_for

        class Session(winplay.Session):
            @property
            def env(self):
                # Wine's menu builder would copy the Start menu's shortcut into this machine's
                # own desktop menus, outside the prefix.
                env = super().env
                env["WINEDLLOVERRIDES"] += ";winemenubuilder.exe=d"
                return env

        self.session = Session()
        self.session.__enter__()
        self.addCleanup(self.session.close)
        self.scratch = tempfile.mkdtemp(prefix="pelmaro-package-")
        self.addCleanup(shutil.rmtree, self.scratch, True)

    def snapshot(self):
        return (files_under(os.path.join(self.session.prefix, "drive_c")),
                {root: registry_export(self.session, root, self.scratch)
                 for root in ("HKCU", "HKLM")})

    def temp_folder(self):
        """The user's Temp folder in the prefix: users\\NAME\\Temp under Wine 8,
        ...\\AppData\\Local\\Temp under Wine 10, as on Windows."""
        out = self.session.wine("cmd", "/c", "echo %TEMP%").decode("utf-8", "replace")
        return windows_path_in(self.session.prefix, out.strip())

    def user_folder(self):
        (folder,) = [path for path in glob.glob(os.path.join(self.session.prefix, "drive_c",
                                                             "users", "*"))
                     if os.path.basename(path) != "Public"]
        return folder

    def test_install_play_uninstall(self):
        # What Wine writes when a session first opens the display (its volatile device keys)
        # comes before the first reading: a program that reads the display's metrics.
        self.session.inspect("pelmaro.exe")
        before = self.snapshot()
        self.session.wine(INSTALLER, "/S", timeout=120)
        user = self.user_folder()
        windows_user = "C:\\users\\" + os.path.basename(user)
        install_folder = windows_user + r"\AppData\Local\Programs\pelmaro"
        program = install_folder + r"\pelmaro.exe"
        unix_folder = windows_path_in(self.session.prefix, install_folder)

        with self.subTest("the files"):
            self.assertEqual(sorted(os.listdir(unix_folder)), ["pelmaro.exe", "uninstall.exe"])
            self.assertIsNone(first_difference(read(os.path.join(unix_folder, "pelmaro.exe")),
                                               read(EXE)), "not the program as built")
            uninstaller = peimage.Image(read(os.path.join(unix_folder, "uninstall.exe")))
            self.assertEqual(icon_images(uninstaller.resources()), program_icon(),
                             "the uninstaller's icon")

        link = os.path.join(user, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                            "Programs", "pelmaro.lnk")
        with self.subTest("the Start menu's shortcut"):
            self.assertTrue(os.path.isfile(link), link)
            target, strings = shortcut_target(read(link))
            self.assertEqual(target, program)
            self.assertEqual(strings.get("folder"), install_folder)

        values = reg_query(self.session, UNINSTALL_KEY)
        with self.subTest("the entry among the installed apps"):
            self.assertIsNotNone(values, f"no key {UNINSTALL_KEY}")
            size = sum(os.path.getsize(os.path.join(unix_folder, name))
                       for name in os.listdir(unix_folder))
            expected = {
                "DisplayName": ("REG_SZ", "pelmaro"),
                "DisplayVersion": ("REG_SZ", VERSION),
                "Publisher": ("REG_SZ", "pelmaro"),
                "DisplayIcon": ("REG_SZ", program),
                "InstallLocation": ("REG_SZ", install_folder),
                "UninstallString": ("REG_SZ", f'"{install_folder}\\uninstall.exe"'),
                "QuietUninstallString": ("REG_SZ", f'"{install_folder}\\uninstall.exe" /S'),
                "NoModify": ("REG_DWORD", "0x1"),
                "NoRepair": ("REG_DWORD", "0x1"),
            }
            self.assertEqual({name: values.get(name) for name in expected}, expected)
            kind, estimated = values.get("EstimatedSize", (None, "0"))
            self.assertEqual(kind, "REG_DWORD")
            self.assertIn(int(estimated, 16), (size // 1024, -(-size // 1024)),
                          f"EstimatedSize for {size} bytes")

        with self.subTest("the game from the installed program"):
            self.play(windows_path_in(self.session.prefix, program))

        if not values or "QuietUninstallString" not in values:
            self.fail("no QuietUninstallString to uninstall with")
        self.uninstall(values["QuietUninstallString"][1], unix_folder)
        with self.subTest("uninstalled"):
            self.assertFalse(os.path.exists(unix_folder), f"left: {unix_folder}")
            self.assertFalse(os.path.exists(link), link)
            self.assertIsNone(reg_query(self.session, UNINSTALL_KEY), UNINSTALL_KEY)
        after = self.snapshot()
        self.assert_as_before(before, after, os.path.relpath(
            self.temp_folder(), os.path.join(self.session.prefix, "drive_c")))

    def test_a_player_installs_with_the_wizard_and_plays(self):
        """The installer started as a double click starts it: Enter takes its suggested
        folder, Enter on the last page finishes with "Play pelmaro now" as it comes, and the
        game opens."""
        installer = self.session.start(INSTALLER)
        name = os.path.basename(INSTALLER)

        last = {}

        def page(text):
            def shown():
                last["reading"] = self.session.inspect(name)
                windows = [w for w in last["reading"]["windows"] if w["visible"]]
                return windows if any(child["visible"] and text in child["text"]
                                      for window in windows
                                      for child in window["children"]) else None
            return shown

        def wait_for_page(text, timeout, what):
            try:
                self.wait_for(page(text), timeout=timeout, what=what)
            except TimeoutError:
                shot = self.session.save_screen(f"{self.id()}-{int(time.time() * 1000)}.png")
                self.fail(f"{what} did not come: the installer's windows were "
                          f"{json.dumps(last.get('reading'))}; the screen: {shot}")
        # The first page waits for the session's first Wine processes too (wineserver, the
        # services, explorer), which four Wine sessions side by side on two cores make slow.
        wait_for_page("Choose Install Location", 90, "the folder page")
        self.session.xdotool("key", "Return")
        wait_for_page("Play pelmaro now", 60, "the last page")
        self.session.xdotool("key", "Return")
        try:
            installer.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.fail("the installer did not end with its last page")
        self.assertEqual(installer.returncode, 0)
        self.wait_for(self.game_windows, timeout=30, what=f"a visible window {CAPTION!r}")

    def game_windows(self):
        """The game's visible windows of its caption, read by the inspector."""
        reading = self.session.inspect("pelmaro.exe")
        return [w for w in reading["windows"] if w["visible"] and w["text"] == CAPTION]

    def play(self, program):
        """Starts the installed program, waits for its window, and closes it as Windows
        closes a program's windows when asked to (WM_CLOSE, from taskkill)."""
        game = self.session.start(program)
        try:
            self.wait_for(self.game_windows, timeout=30, what=f"a visible window {CAPTION!r}")
            self.session.wine("taskkill", "/im", "pelmaro.exe")
            try:
                game.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.fail("the game did not end when its window was closed")
        finally:
            # Ended whatever happened, so that the uninstall is judged on its own.
            if game.poll() is None:
                self.session.wine("taskkill", "/f", "/im", "pelmaro.exe")
                game.wait(timeout=30)

    def uninstall(self, command, unix_folder):
        """Runs the quiet uninstall command and waits until it has done its work: it copies
        itself into the user's Temp folder, starts the copy and returns at once; the copy
        uninstalls and ends."""
        found = re.fullmatch(r'"([^"]+)"\s*(.*)', command)
        self.assertIsNotNone(found, command)
        self.session.wine(found[1], *found[2].split(), timeout=60)
        temp = self.temp_folder()

        def ended():
            copies = {os.path.basename(path) for path in
                      glob.glob(os.path.join(temp, "~nsu*.tmp", "*.exe"))}
            return copies and all(self.session.inspect(name)["processes"] == 0
                                  for name in copies)
        self.wait_for(ended, timeout=60, what="the uninstaller's copy to run and end")
        # Windows deletes that copy when it next starts, as the copy asked: so does Wine's
        # restart.
        self.session.wine("wineboot", "--restart", timeout=120)

    def assert_as_before(self, before, after, temp):
        """Every file of drive C: and every key of the user's and the machine's registry as
        it was before the install, but for what Wine itself changes. `temp` is the user's
        Temp folder, relative to drive C:."""
        files_before, registry_before = before
        files_after, registry_after = after
        changes = [(path, files_before.get(path), files_after.get(path))
                   for path in sorted(set(files_before) | set(files_after))
                   if files_before.get(path) != files_after.get(path)
                   and not self.wine_own_file(path, files_after.get(path), temp)]
        for root in registry_before:
            keys_before, keys_after = registry_before[root], registry_after[root]
            changes += [(key, keys_before.get(key), keys_after.get(key))
                        for key in sorted(set(keys_before) | set(keys_after))
                        if not key.startswith(WINE_SESSION_KEYS)
                        and self.values(keys_before.get(key)) != self.values(keys_after.get(key))]
        self.assertEqual(changes, [], "(what, before, after) changed by install and uninstall")

    @staticmethod
    def wine_own_file(path, now, temp):
        """What is not the installer's: the empty folder of the uninstaller's copy, which
        Wine's restart leaves once it has deleted the copy in it."""
        return (re.fullmatch(re.escape(temp) + r"/~nsu[^/]*\.tmp", path) is not None
                and now == ("folder",))

    @staticmethod
    def values(lines):
        """A key's values, without those Wine itself sets anew whenever a session starts."""
        if lines is None:
            return None
        return sorted(line for line in lines if not line.startswith('"DriverDateData"='))
