"""A Windows executable read as Windows' loader reads it, with nothing but the file format:
the PE header, its resource tree and the resources' own formats (icon groups, bitmaps,
version information, JPEG frames). No tool's output is trusted here, since the tools' texts
differ between releases."""

import struct
import xml.etree.ElementTree as ElementTree

# Resource types, as Windows' headers number them.
RT_ICON = 3
RT_RCDATA = 10
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24

IMAGE_FILE_MACHINE_AMD64 = 0x8664
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
DIRECTORY_RESOURCE = 2
DIRECTORY_DEBUG = 6


class FormatError(ValueError):
    pass


class Image:
    """A PE file: its header's fields and its sections, with reads by relative address."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise FormatError("no MZ header")
        (pe,) = struct.unpack_from("<I", data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise FormatError("no PE signature")
        (self.machine, sections, self.timestamp, _, _, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        (magic,) = struct.unpack_from("<H", data, optional)
        # PE32 and PE32+ differ in where the directories start.
        count_at, directories_at = {0x10B: (92, 96), 0x20B: (108, 112)}.get(magic, (0, 0))
        if not count_at:
            raise FormatError(f"unknown optional header magic {magic:#x}")
        (self.subsystem,) = struct.unpack_from("<H", data, optional + 68)
        (count,) = struct.unpack_from("<I", data, optional + count_at)
        self.directories = [struct.unpack_from("<II", data, optional + directories_at + 8 * i)
                            for i in range(count)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, virtual_size, address, raw_size, raw_at = struct.unpack_from(
                "<8sIIII", data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode("ascii", "replace"),
                                  address, max(virtual_size, raw_size), raw_at, raw_size))

    def offset(self, rva):
        for _, address, size, raw_at, raw_size in self.sections:
            if address <= rva < address + size:
                if rva - address >= raw_size:
                    raise FormatError(f"address {rva:#x} lies in no stored bytes")
                return raw_at + rva - address
        raise FormatError(f"address {rva:#x} lies in no section")

    def read(self, rva, size):
        at = self.offset(rva)
        return self.data[at:at + size]

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def debug_timestamps(self):
        """The time stamps of the debug directory's entries (none where there is none)."""
        rva, size = self.directory(DIRECTORY_DEBUG)
        if not rva:
            return []
        raw = self.read(rva, size)
        return [struct.unpack_from("<I", raw, at + 4)[0] for at in range(0, size - 27, 28)]

    def resources(self):
        """Every resource as {(type, name, language): bytes}; a type or name is a number, or
        an upper-case string as resource compilers store names."""
        return self.resource_tree()[0]

    def resource_tree(self):
        """The resources and the time stamps of the tree's directories."""
        rva, _ = self.directory(DIRECTORY_RESOURCE)
        found, stamps = {}, []
        if not rva:
            return found, stamps
        base = self.offset(rva)

        def name_at(value):
            if value & 0x80000000:
                at = base + (value & 0x7FFFFFFF)
                (length,) = struct.unpack_from("<H", self.data, at)
                return self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            return value

        def walk(at, path):
            _, stamp, _, _, named, numbered = struct.unpack_from("<IIHHHH", self.data, base + at)
            stamps.append(stamp)
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, base + at + 16 + 8 * i)
                key = path + (name_at(name),)
                if target & 0x80000000:
                    walk(target & 0x7FFFFFFF, key)
                else:
                    data_rva, size, _, _ = struct.unpack_from("<IIII", self.data, base + target)
                    found[key] = self.read(data_rva, size)

        walk(0, ())
        return found, stamps


def by_type_and_name(resources, kind, name):
    """The one resource of `kind` and `name`, in whatever language; None if there is none."""
    matches = [data for (k, n, _), data in resources.items() if k == kind and n == name]
    if len(matches) > 1:
        raise FormatError(f"{len(matches)} resources of type {kind} named {name!r}")
    return matches[0] if matches else None


def icon_group(resources, name):
    """The images of icon group `name`, each as (width, height, bits per pixel) read from the
    image itself (a bitmap's header or a PNG's), with the group's own entry beside it."""
    group = by_type_and_name(resources, RT_GROUP_ICON, name)
    if group is None:
        return None
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    if reserved != 0 or kind != 1:
        raise FormatError(f"icon group {name!r} is no icon directory")
    images = []
    for i in range(count):
        width, height, colours, _, planes, bits, size, ident = struct.unpack_from(
            "<BBBBHHIH", group, 6 + 14 * i)
        data = by_type_and_name(resources, RT_ICON, ident)
        if data is None:
            raise FormatError(f"icon group {name!r} names icon {ident}, which is missing")
        images.append({"entry": (width or 256, height or 256, bits), "image": image_format(data),
                       "size": size, "data": data, "stored": len(data)})
    return images


def image_format(data):
    """(width, height, bits per pixel) of an icon image: a PNG, or a bitmap whose header
    counts the image and its mask as twice the height."""
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        width, height, depth, colour = struct.unpack_from(">IIBB", data, 16)
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
        return width, height, depth * channels
    header_size, width, height, _, bits = struct.unpack_from("<IiiHH", data, 0)
    if header_size < 40:
        raise FormatError("icon image with an unknown header")
    return width, height // 2, bits


def icon_file_images(data):
    """The images of an .ico file, as the bytes each holds."""
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    if kind != 1:
        raise FormatError("no icon file")
    images = []
    for i in range(count):
        size, at = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        images.append(data[at:at + size])
    return images


def jpeg_size(data):
    """(width, height) from a JPEG's frame header; None if the data is no JPEG."""
    if data[:2] != b"\xff\xd8":
        return None
    at = 2
    while at + 4 <= len(data):
        if data[at] != 0xFF:
            return None
        marker = data[at + 1]
        (length,) = struct.unpack_from(">H", data, at + 2)
        # Start-of-frame markers, all but the ones that are no frame (DHT, JPG, DAC).
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            height, width = struct.unpack_from(">HH", data, at + 5)
            return width, height
        at += 2 + length
    return None


def version_info(data):
    """A VERSIONINFO resource as (fixed, strings): the fixed part's file and product
    versions as four numbers each (None without a fixed part), and every string of its
    string tables."""
    key, value, children = version_node(data, 0, len(data))
    if key != "VS_VERSION_INFO":
        raise FormatError(f"version resource named {key!r}")
    fixed = None
    if len(value) >= 52:
        signature, _, file_most, file_least, product_most, product_least = struct.unpack_from(
            "<IIIIII", value, 0)
        if signature != 0xFEEF04BD:
            raise FormatError("fixed version information without its signature")
        fixed = {"file": split_version(file_most, file_least),
                 "product": split_version(product_most, product_least)}
    strings = {}
    for name, _, tables in children:
        if name == "StringFileInfo":
            for _, _, entries in tables:
                for entry, text, _ in entries:
                    strings[entry] = text
    return fixed, strings


def version_node(data, at, end):
    """One node of version information: (key, value, children), a text value decoded."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    stop = min(at + length, end)
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = align4(key_end + 2)
    if kind == 1:
        # Counted in characters by the format, though some compilers count bytes: the text
        # ends at its NUL either way.
        raw = data[value_at:min(value_at + 2 * value_length, stop)]
        value = raw.decode("utf-16-le", "replace").split("\0", 1)[0]
        children_at = align4(value_at + 2 * value_length)
    else:
        value = data[value_at:value_at + value_length]
        children_at = align4(value_at + value_length)
    children = []
    while children_at + 6 <= stop:
        (child_length,) = struct.unpack_from("<H", data, children_at)
        if child_length == 0:
            break
        children.append(version_node(data, children_at, stop))
        children_at = align4(children_at + child_length)
    return key, value, children


def align4(at):
    return (at + 3) & ~3


def split_version(most, least):
    return (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)


def manifest(data):
    """The application manifest's XML as {local element name: [(attributes, text)]}."""
    root = ElementTree.fromstring(data.decode("utf-8-sig"))
    elements = {}
    for element in root.iter():
        local = element.tag.rsplit("}", 1)[-1]
        attributes = {name.rsplit("}", 1)[-1]: value for name, value in element.attrib.items()}
        elements.setdefault(local, []).append((attributes, (element.text or "").strip()))
    return elements
