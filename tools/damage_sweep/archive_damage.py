"""Damaged copies of an "eRC2" resource archive, for the damage sweep.

Every copy is a valid archive apart from the one damage asked for: the
other entries keep their stored bytes unchanged and only the index's
offsets move, so that whatever the program does differently comes from
that one damage. The layout follows resources/archive_format.h; layouts
and level data are ini record images (resources/ini_format.h), rewritten
record by record.
"""

import struct
import zlib

MAGIC = b"eRC2"
HEADER_SIZE = 48
COUNT_OFFSET = 32
ENTRY_SIZE = 80
PART_TABLE_HEAD = 8
PART_PAIR_SIZE = 8


class ArchiveError(Exception):
    pass


def read_bytes(path):
    with open(path, "rb") as source:
        return source.read()


class Entry:
    def __init__(self, row, stored):
        self.row = bytearray(row)
        self.stored = stored
        self.id, self.offset, _, self.unpacked = struct.unpack_from("<IIII", row, 0)
        self.packing, self.kind = struct.unpack_from("<Hh", row, 16)
        self.tag = bytes(row[24:32]).split(b"\0")[0].decode("ascii", "replace")
        self.name = bytes(row[32:80]).split(b"\0")[0].decode("ascii", "replace")

    def parts(self):
        """The (unpacked, stored) pairs of a multi-part entry, or None."""
        if self.kind <= 1 or len(self.stored) < PART_TABLE_HEAD:
            return None
        count = struct.unpack_from("<I", self.stored, 0)[0]
        if count <= 1:
            return None
        pairs = []
        at = PART_TABLE_HEAD
        for _ in range(count - 1):
            pairs.append(struct.unpack_from("<II", self.stored, at))
            at += PART_PAIR_SIZE
        return pairs

    def unpack(self):
        parts = self.parts()
        if parts is None:
            if self.packing == 0:
                return bytes(self.stored)
            return zlib.decompress(self.stored)
        data = b""
        at = PART_TABLE_HEAD + PART_PAIR_SIZE * len(parts)
        for _, stored in parts:
            piece = self.stored[at : at + stored]
            at += stored
            data += piece if self.packing == 0 else zlib.decompress(piece)
        return data

    def repacked(self, data):
        """The stored bytes of `data` in this entry's packing and parts."""
        parts = self.parts()
        if parts is None:
            return data if self.packing == 0 else zlib.compress(data, 9)
        table = struct.pack("<II", len(parts) + 1, 0)
        body = b""
        at = 0
        for index, (unpacked, _) in enumerate(parts):
            size = unpacked if index + 1 < len(parts) else len(data) - at
            piece = data[at : at + size]
            at += size
            stored = piece if self.packing == 0 else zlib.compress(piece, 9)
            table += struct.pack("<II", len(piece), len(stored))
            body += stored
        return table + body


class Archive:
    def __init__(self, data):
        if data[:4] != MAGIC or len(data) < HEADER_SIZE:
            raise ArchiveError("not an eRC2 archive")
        self.header = bytearray(data[:HEADER_SIZE])
        count = struct.unpack_from("<I", data, COUNT_OFFSET)[0]
        if HEADER_SIZE + count * ENTRY_SIZE > len(data):
            raise ArchiveError("index runs past the end")
        self.entries = []
        for index in range(count):
            row = data[HEADER_SIZE + index * ENTRY_SIZE : HEADER_SIZE + (index + 1) * ENTRY_SIZE]
            offset, stored = struct.unpack_from("<II", row, 4)
            if offset + stored > len(data):
                raise ArchiveError("entry %d runs past the end" % index)
            self.entries.append(Entry(row, data[offset : offset + stored]))

    def build(self, skip=None, replace=None):
        """The archive's bytes without entry index `skip`, and with entry
        index `replace[0]` holding the unpacked bytes `replace[1]`."""
        entries = [e for i, e in enumerate(self.entries) if i != skip]
        header = bytearray(self.header)
        struct.pack_into("<I", header, COUNT_OFFSET, len(entries))
        index = b""
        body = b""
        offset = HEADER_SIZE + ENTRY_SIZE * len(entries)
        for entry in entries:
            row = bytearray(entry.row)
            stored = entry.stored
            unpacked = entry.unpacked
            if replace is not None and entry is self.entries[replace[0]]:
                stored = entry.repacked(replace[1])
                unpacked = len(replace[1])
            # The writer starts each entry's bytes on a four-byte boundary.
            body += b"\0" * (-len(body) % 4)
            struct.pack_into("<III", row, 4, offset + len(body), len(stored), unpacked)
            index += bytes(row)
            body += stored
        return bytes(header) + index + body


def read_records(image):
    """An ini record image as a list of [kind, name, value] with kind
    "section" or "key" (value None for a section)."""
    records = []
    at = 0
    while at + 2 <= len(image):
        length = struct.unpack_from("<H", image, at)[0]
        if length < 2 or at + length > len(image):
            raise ArchiveError("record at %d has length %d" % (at, length))
        body = image[at + 2 : at + length]
        at += length
        if body.startswith(b"["):
            name = body[1:].split(b"]")[0]
            records.append(["section", name.decode("latin-1"), None])
        else:
            key, _, rest = body.partition(b"\0")
            value = rest.split(b"\0")[0]
            records.append(["key", key.decode("latin-1"), value.decode("latin-1")])
    if at != len(image):
        raise ArchiveError("trailing bytes after the last record")
    return records


def write_records(records):
    """The record image of `records` as tools/respack writes it."""
    image = b""
    for kind, name, value in records:
        if kind == "section":
            body = b"[" + name.encode("latin-1") + b"]\0\n"
        else:
            body = name.encode("latin-1") + b"\0" + value.encode("latin-1") + b"\0\n"
        if (len(body) + 2) % 2:
            body += b"\0"
        image += struct.pack("<H", len(body) + 2) + body
    return image
